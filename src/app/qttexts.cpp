#include "app/qttexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace orvanti {

Status useTraditionalChineseQtTexts()
{
    // Sizes, dates and the file types of the file dialog follow the default
    // locale, not the catalogue: under a C or English system locale they
    // would stay "394 bytes", "15 Dec" and "CSV document".
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    // Embedded by qt_add_resources (src/app/CMakeLists.txt).
    const QString catalogue = QStringLiteral(":/orvanti/translations/qtbase_zh_TW.qm");
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(catalogue)) {
        delete translator;
        return Status::fail(QStringLiteral("%1: cannot load Qt's Traditional Chinese texts").arg(catalogue));
    }
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return Status::fail(QStringLiteral("%1: Qt refused the catalogue").arg(catalogue));
    }
    return Status::ok();
}

} // namespace orvanti
