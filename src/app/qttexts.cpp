#include "app/qttexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace orvanti {

Status useTraditionalChineseQtTexts()
{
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
