#include "app/startup.h"
#include "app/qtdialogs.h"

#include "session/texts.h"

#include "session/commandline.h"
#include "session/devicesettings.h"
#include "session/displaysettings.h"
#include "app/fonts.h"
#include "app/platformentry.h"
#include "app/qttexts.h"
#include "app/reviewwindow.h"
#include "session/testfolder.h"
#include "folder/itemfile.h"
#include "folder/versions.h"
#include "stimuli/stimuluslist.h"
#include "study/listcheck.h"
#include "study/reviewcommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QScreen>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <iostream>
#include <utility>

namespace orvanti {
namespace {

Result<QImage> readStartupImage(const QString& path, const char* what)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        Reason r = Reason::of(ReasonKind::startFileUnreadable, path,
                              QStringLiteral("%1: cannot read the %2: %3").arg(path, QLatin1String(what), reader.errorString()));
        r.system = reader.errorString();
        return Result<QImage>::fail(std::move(r));
    }
    return Result<QImage>::ok(std::move(image));
}

// The launcher's way in (--choose-folder): the folder dialog opens in the
// folder chosen last time (home at first), and the folder taken is
// remembered for the next start; then the participant is asked for, and is
// not remembered. Empty when the examiner cancels.
std::optional<TestStart> chooseRememberedTestStart(Dialogs& dialogs, const StudyCodes& given)
{
    QSettings settings;
    const QString key = QStringLiteral("testFolder");
    const QString last = settings.value(key).toString();
    const QString start = !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
    const QString demo = findDemoSet(QCoreApplication::applicationDirPath(), QStringLiteral(ORVANTI_BUILD_TREE_DEMO));
    std::optional<TestStart> chosen = chooseTestStart(dialogs, start, demo, given);
    if (chosen)
        settings.setValue(key, chosen->folder);
    return chosen;
}

// The names the desktop knows the program by: the settings file
// (~/.config/Orvanti/orvanti.conf), the window's class (WM_CLASS
// "orvanti"), and the desktop entry that matches its windows to the
// launcher and the icon (the app id on Wayland).
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvanti"));
    QCoreApplication::setApplicationName(QStringLiteral("orvanti"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVANTI_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvanti.Orvanti"));
}

// The program's language: `given` (--language) for this run, else the one
// kept in the settings; its texts and Qt's installed. After nameApplication.
Language useChosenLanguage(std::optional<Language> given)
{
    const Language language = given ? *given : [] {
        QSettings settings;
        return loadLanguage(settings);
    }();
    if (Status texts = useLanguage(language); !texts)
        std::cerr << texts.error().toStdString() << std::endl;
    return language;
}

// `orvanti --check`: the report on standard output, in the words of the
// menu's box. Pictures are decoded without a display.
int checkListCommand(int& argc, char** argv, const QString& list, std::optional<Language> language)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    nameApplication();
    useChosenLanguage(language);
    const ListCheck check = checkList(list);
    std::cout << texts::listCheckReport(check).toStdString() << std::endl;
    return listCheckStatus(check);
}

// `orvanti --list-devices`: the devices on standard output, inputs then
// outputs, "* " before the system's default.
int listDevicesCommand(int& argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    auto engine = AudioEngine::shared();
    engine->listDevices([&](Result<DeviceList> list) {
        if (!list) {
            std::cerr << "Cannot list the sound devices: " << list.error().toStdString() << std::endl;
            status = 1;
        } else {
            for (const QString& note : list.value().notes)
                std::cerr << "devices: " << note.toStdString() << std::endl;
            std::cout << formatDeviceList(list.value()).toStdString() << std::flush;
        }
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}

} // namespace

QString formatDeviceList(const DeviceList& list)
{
    QString out;
    for (const bool input : {true, false}) {
        out += input ? QStringLiteral("Input devices:\n") : QStringLiteral("Output devices:\n");
        for (const DeviceInfo& d : list.devices) {
            if ((input ? d.inputChannels : d.outputChannels) < 1)
                continue;
            const bool isDefault = input ? d.defaultInput : d.defaultOutput;
            const QString mark = isDefault ? QStringLiteral("* ") : QStringLiteral("  ");
            out += d.description.isEmpty()
                ? QStringLiteral("%1%2 (%3)\n").arg(mark, d.name, d.hostApi)
                : QStringLiteral("%1%2 [%3] (%4)\n").arg(mark, d.description, d.name, d.hostApi);
        }
    }
    return out;
}

DeviceChoice resolveGivenDevices(const DeviceList& list, DeviceChoice given)
{
    for (const bool input : {true, false}) {
        DeviceRef& ref = input ? given.input : given.output;
        if (ref.isDefault() || list.find(ref, input))
            continue;
        if (const std::optional<DeviceInfo> device = list.named(ref.name, input))
            ref = device->ref();
    }
    return given;
}

Result<std::unique_ptr<MainWindow>> createMainWindow(AppState& st, Dialogs& dialogs, QSize screen,
                                                     RecorderOptions options)
{
    using R = Result<std::unique_ptr<MainWindow>>;
    // Before any widget measures its text (the label and the entry are sized
    // by their font).
    useProgramFont();

    // A save cut off by a crash or a kill leaves its scratch file behind; the
    // takes themselves are whole either way. Failing to remove one is no
    // reason not to start.
    // The same holds for a copy of an earlier take on its way to replaced/.
    clearStaleScratch(wavpath);
    if (const Result<StudyCodes> codes = makeStudyCodes(st.participant, st.session); codes && codes.value().any())
        clearStaleScratch(recordingFolder(wavpath, codes.value()));

    const QString iconPath = QStringLiteral("r.ico");
    auto iconImage = readStartupImage(iconPath, "window icon");
    if (!iconImage)
        return R::fail(iconImage.reason());
    const QIcon icon(iconPath);

    const Layout layout = Layout::forScreen(screen);
    std::printf("Screen width: %d\nScreen height: %d\n", layout.swidth, layout.sheight);
    std::fflush(stdout);

    auto session = std::make_unique<Session>(st, dialogs, layout.picture.size(), options);
    if (Status loaded = session->loadStartList(); !loaded)
        return R::fail(loaded.reason());

    auto okImage = readStartupImage(picdir + QStringLiteral("ok.png"), "record button's image");
    if (!okImage)
        return R::fail(okImage.reason());
    auto window = std::make_unique<MainWindow>(std::move(session), layout, icon, okImage.value());
    return R::ok(std::move(window));
}

namespace {

void cannotStart(const Reason& why)
{
    std::cerr << "Orvanti cannot start: " << why.english.toStdString() << std::endl;
    showStartFailure(texts::cannotStart(texts::reason(why)));
}

// The program's names, its language and the font for it.
void prepareApplication(std::optional<Language> given)
{
    nameApplication();
    useLanguageFont(useChosenLanguage(given));
}

// Started from the desktop (--choose-folder): the test folder and the codes
// chosen in the folder dialog, entered. Empty when the program goes on;
// otherwise its exit status (0: the examiner cancelled).
std::optional<int> enterChosenFolder(QtDialogs& dialogs, StudyCodes& codes)
{
    // No terminal shows standard error there, so a failure is also shown in a box.
    const std::optional<TestStart> chosen = chooseRememberedTestStart(dialogs, codes);
    if (!chosen)
        return 0;
    codes = chosen->codes;
    if (Status entered = enterTestFolder(chosen->folder); !entered) {
        cannotStart(entered.reason());
        if (!startFailuresInABox)
            dialogs.warn(texts::programTitle(), texts::cannotStart(texts::reason(entered.reason())));
        return 1;
    }
    return std::nullopt;
}

// The settings kept between runs into `st`, and the devices to use, with
// what the command line gives for this run only: the kept choice stays as
// it is.
DeviceChoice settingsForThisRun(const CommandLine& command, AppState& st)
{
    DeviceChoice devices;
    {
        QSettings settings;
        loadDisplaySettings(settings, st);
        devices = loadDeviceChoice(settings);
    }
    if (command.recordOnPicture)
        st.recordOnPicture = true;
    if (command.autoNext)
        st.autoNext = true;
    if (command.gapMs)
        st.gapMs = *command.gapMs;
    if (!command.inputDevice.isEmpty())
        devices.input = DeviceRef{command.inputDevice, QString()};
    if (!command.outputDevice.isEmpty())
        devices.output = DeviceRef{command.outputDevice, QString()};
    return devices;
}

// What the examiner changes in the Setup menu and the device dialog is kept.
// Setup → 語言 starts from the language kept, which --language leaves as it is.
void keepSettings(Session& session)
{
    QSettings kept;
    session.setLanguage(loadLanguage(kept), [](Language chosen) {
        QSettings settings;
        saveLanguage(settings, chosen);
    });
    session.setSettingsHandler([](const AppState& changed) {
        QSettings settings;
        saveDisplaySettings(settings, changed);
    });
    session.setDevicesHandler([](const DeviceChoice& chosen) {
        QSettings settings;
        saveDeviceChoice(settings, chosen);
    });
}

// A device given on the command line is named by its name or by its
// description: the session gets the device's own name, so that what it
// starts (the input kept open for --record-on-picture among them) opens
// the device. `start` runs once the devices are listed, or after
// givenDevicesBound without a listing (a sound server that does not
// answer), with the names as given: a take then fails on a device that
// is not there rather than record from another.
void startWithGivenDevices(QObject* context, const std::function<void(const DeviceChoice&)>& start,
                           const DeviceChoice& devices)
{
    auto started = std::make_shared<bool>(false);
    AudioEngine::shared()->listDevices([start, started, devices](Result<DeviceList> list) {
        if (std::exchange(*started, true))
            return;
        if (!list)
            std::cerr << "devices: " << list.error().toStdString() << std::endl;
        start(list ? resolveGivenDevices(list.value(), devices) : devices);
    });
    QTimer::singleShot(givenDevicesBound, context, [start, started, devices] {
        if (std::exchange(*started, true))
            return;
        std::cerr << "devices: no device list within " << givenDevicesBound.count()
                  << " ms; the devices given are taken by their names" << std::endl;
        start(devices);
    });
}

// The testing window: the folder chosen at the start when asked for, the
// settings and devices kept, the window shown. Returns the exit status.
int runMainWindow(const CommandLine& command, StudyCodes codes, QtDialogs& dialogs)
{
    if (command.chooseFolder) {
        if (const std::optional<int> status = enterChosenFolder(dialogs, codes))
            return *status;
    }
    AppState st;
    st.participant = codes.participant();
    st.session = codes.session();
    const DeviceChoice devices = settingsForThisRun(command, st);
    auto window = createMainWindow(st, dialogs, QGuiApplication::primaryScreen()->size());
    if (!window) {
        cannotStart(window.reason());
        if (command.chooseFolder && !startFailuresInABox)
            dialogs.warn(texts::programTitle(), texts::cannotStart(texts::reason(window.reason())));
        return 1;
    }
    keepSettings(window.value()->session());
    const QPointer<MainWindow> shown = window.value().get();
    const auto start = [shown](const DeviceChoice& choice) {
        if (!shown)
            return;
        shown->session().setDeviceChoice(choice);
        shown->show();
    };
    if (command.inputDevice.isEmpty() && command.outputDevice.isEmpty())
        start(devices);
    else
        startWithGivenDevices(shown, start, devices);
    return QApplication::exec();
}

// The tasks that need no window: --export, --agreement and --textgrids on
// the working directory that --folder gave, then --check and
// --list-devices, each with an application of its own in the program's
// language. Empty for the windows' modes.
std::optional<int> runWithoutWindow(const CommandLine& command, std::vector<char*>& qtArgv)
{
    int qtArgc = static_cast<int>(qtArgv.size()) - 1;
    const bool review = command.mode == CommandLine::Mode::exportTable || command.mode == CommandLine::Mode::agreement
        || command.mode == CommandLine::Mode::textGrids;
    if (review) {
        // The workbook's sheets, titles and notes in the program's language.
        QCoreApplication app(qtArgc, qtArgv.data());
        nameApplication();
        useChosenLanguage(command.language);
        if (command.mode == CommandLine::Mode::exportTable)
            return exportCommand(command.exportFolders, command.sites, command.output, command.excelCsv, std::cout,
                                 std::cerr, command.force);
        if (command.mode == CommandLine::Mode::agreement)
            return agreementCommand(command.reviewFolder, std::cout, std::cerr);
        return textGridsCommand(command.reviewFolder, std::cout, std::cerr);
    }
    if (command.mode == CommandLine::Mode::check)
        return checkListCommand(qtArgc, qtArgv.data(), command.list, command.language);
    if (command.mode == CommandLine::Mode::listDevices)
        return listDevicesCommand(qtArgc, qtArgv.data());
    return std::nullopt;
}

// The review window alone: the folder given, else the participant's (and
// session's), else picrecwav/.
int runReview(const CommandLine& command, const StudyCodes& codes, QApplication& app)
{
    const QString folder = command.reviewFolder.isEmpty() ? recordingFolder(wavpath, codes) : command.reviewFolder;
    ReviewWindow review(folder, picdir, nullptr, nullptr, {}, command.secondExaminer ? Examiner::second : Examiner::first);
    review.resize(1100, 700);
    review.show();
    return app.exec();
}

} // namespace

int runApp(int argc, char** argv)
{
    const CommandLine command = parseCommandLine(programArguments(argc, argv));
    switch (command.mode) {
    case CommandLine::Mode::help:
    case CommandLine::Mode::version:
        std::cout << command.text.toStdString() << std::flush;
        return 0;
    case CommandLine::Mode::error:
        std::cerr << command.text.toStdString() << std::flush;
        return 2;
    case CommandLine::Mode::exportTable:
    case CommandLine::Mode::agreement:
    case CommandLine::Mode::textGrids:
    case CommandLine::Mode::review:
    case CommandLine::Mode::run:
    case CommandLine::Mode::check:
    case CommandLine::Mode::listDevices:
        break;
    }
    if (!command.folder.isEmpty()) {
        if (Status entered = enterTestFolder(command.folder); !entered) {
            cannotStart(entered.reason());
            return 1;
        }
    }
    std::vector<char*> qtArgv = argumentsForQt(argc, argv);
    if (const std::optional<int> status = runWithoutWindow(command, qtArgv))
        return *status;

    int qtArgc = static_cast<int>(qtArgv.size()) - 1;
    QApplication app(qtArgc, qtArgv.data());
    prepareApplication(command.language);
    QtDialogs dialogs;
    // Checked by the command line already; checked again as they become paths.
    const Result<StudyCodes> given = makeStudyCodes(command.participant, command.session);
    if (!given) {
        cannotStart(given.reason());
        return 2;
    }
    if (command.mode == CommandLine::Mode::review)
        return runReview(command, given.value(), app);
    return runMainWindow(command, given.value(), dialogs);
}

} // namespace orvanti
