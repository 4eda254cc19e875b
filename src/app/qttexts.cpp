#include "app/qttexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace orvanti {
namespace {

QLocale localeOf(Language language)
{
    switch (language) {
    case Language::english:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case Language::simplifiedChinese:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    case Language::traditionalChinese:
        break;
    }
    return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
}

// The translators installed by the last call; the application owns none of them.
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// Loads the embedded catalogue `name` (qt_add_resources and
// qt_add_translations, src/app/CMakeLists.txt) and installs it.
Status install(const QString& name, const char* what)
{
    const QString catalogue = QStringLiteral(":/orvanti/translations/%1.qm").arg(name);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(catalogue))
        return Status::fail(QStringLiteral("%1: cannot load %2").arg(catalogue, QLatin1String(what)));
    if (!QCoreApplication::installTranslator(translator.get()))
        return Status::fail(QStringLiteral("%1: Qt refused the catalogue").arg(catalogue));
    installed().push_back(std::move(translator));
    return Status::ok();
}

} // namespace

Status useLanguage(Language language)
{
    for (const auto& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
    // Sizes, dates and the file types of the file dialog follow the default
    // locale, not the catalogue: under a C system locale they would stay
    // "394 bytes", "15 Dec" and "CSV document" whatever the language.
    QLocale::setDefault(localeOf(language));
    const QString code = languageCode(language);
    if (language != Language::traditionalChinese) {
        if (Status own = install(QStringLiteral("orvanti_") + code, "the program's texts"); !own)
            return own;
    }
    // Qt's own texts are written in English.
    if (language == Language::english)
        return Status::ok();
    return install(QStringLiteral("qtbase_") + code, "Qt's own texts");
}

Status useTraditionalChineseQtTexts() { return useLanguage(Language::traditionalChinese); }

} // namespace orvanti
