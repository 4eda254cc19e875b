#pragma once
#include "app/mainwindow.h"
#include "core/result.h"

#include <QSize>
#include <chrono>
#include <memory>

namespace orvanti {

// Runs the start-up sequence against the current working directory for a
// screen of `screen` pixels: the application's font
// (useProgramFont), icon, console lines, layout, canvas, entry,
// stimulus list, buttons, menu bar. Fails, with a one-line message, when
// "r.ico", the stimulus list or "pic/ok.png" cannot be read; the window is
// not shown either way. `options`: the session's limits for the sound
// device and its store worker (the program's defaults unless a test sets them).
Result<std::unique_ptr<MainWindow>> createMainWindow(AppState& st, Dialogs& dialogs, QSize screen,
                                                     RecorderOptions options = {});

// What --list-devices prints: "Input devices:", one line per input device
// ("* " before the system's default, two blanks before the others, then the
// name, or the description with the name in brackets, and the host API in
// parentheses), then the same for the outputs.
QString formatDeviceList(const DeviceList& list);

// The devices --input-device and --output-device give, as the session takes
// them: a device named by its description becomes the device's own name
// and host API (DeviceList::named); one named by its name, the default and
// one that is not listed stay as they are.
DeviceChoice resolveGivenDevices(const DeviceList& list, DeviceChoice given);

// How long the window waits for the device list before it opens with the
// devices given on the command line taken by their names.
inline constexpr std::chrono::milliseconds givenDevicesBound{10'000};

// The whole program: the command line (commandline.h), the working
// directory (--folder, --choose-folder: testfolder.h), Qt's texts in
// Traditional Chinese, start-up, then the event loop. Returns the exit
// status: 0 after quitting (also when the folder dialog is cancelled), 1 when
// the program cannot start, 2 for a wrong command line.
int runApp(int argc, char** argv);

} // namespace orvanti
