#include "app/startup.h"

#include "app/fonts.h"
#include "audio/itemfile.h"
#include "stimuli/stimuluslist.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMenuBar>
#include <QScreen>

#include <cstdio>
#include <iostream>

namespace orvanti {
namespace {

Result<QImage> readStartupImage(const QString& path, const char* what)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return Result<QImage>::fail(
            QStringLiteral("%1: cannot read the %2: %3").arg(path, QLatin1String(what), reader.errorString()));
    return Result<QImage>::ok(std::move(image));
}

} // namespace

Result<std::unique_ptr<MainWindow>> createMainWindow(AppState& st, Dialogs& dialogs, QSize screen)
{
    using R = Result<std::unique_ptr<MainWindow>>;
    // Before any widget measures its text (the label and the entry are sized
    // by their font).
    useTraditionalChineseFont();

    // A save cut off by a crash or a kill leaves its scratch file behind; the
    // takes themselves are whole either way. Failing to remove one is no
    // reason not to start.
    const ScratchCleanup cleaned = removeStaleScratch(wavpath);
    for (const QString& name : cleaned.removed)
        std::cerr << "removed \"" << wavpath.toStdString() << '/' << name.toStdString()
                  << "\", the scratch file of a save that was cut off" << std::endl;
    for (const QString& problem : cleaned.problems)
        std::cerr << problem.toStdString() << std::endl;

    const QString iconPath = QStringLiteral("r.ico");
    auto iconImage = readStartupImage(iconPath, "window icon");
    if (!iconImage)
        return R::fail(iconImage.error());
    const QIcon icon(iconPath);

    const Layout layout = Layout::forScreen(screen);
    std::printf("Screen width: %d\nScreen height: %d\n", layout.swidth, layout.sheight);
    std::fflush(stdout);

    auto window = std::make_unique<MainWindow>(st, dialogs, layout, icon);

    ListNotes notes;
    if (Status loaded = csvread(st, &notes); !loaded)
        return R::fail(loaded.error());
    window->reportListNotes(notes, true);

    auto okImage = readStartupImage(picdir + QStringLiteral("ok.png"), "record button's image");
    if (!okImage)
        return R::fail(okImage.error());
    window->createButtons(okImage.value());

    window->manuq();
    // The client area keeps swidth x sheight; the menu bar adds to the window.
    window->resize(layout.swidth, layout.sheight + window->menuBar()->sizeHint().height());
    return R::ok(std::move(window));
}

int runApp(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppState st;
    QtDialogs dialogs;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    auto window = createMainWindow(st, dialogs, screen);
    if (!window) {
        std::cerr << "Orvanti cannot start: " << window.error().toStdString() << std::endl;
        return 1;
    }
    window.value()->show();
    return app.exec();
}

} // namespace orvanti
