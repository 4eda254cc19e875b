#pragma once
#include <functional>
// The main window as the program builds it, for the tests that drive it: the
// start-up sequence run in the current working directory on a screen of
// 1000 x 720 unless told otherwise; its widgets found by their object names;
// and the audio actions waited for.
#include "session/dialogs.h"
#include "app/mainwindow.h"
#include "stimuli/appstate.h"

#include <QSize>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;

namespace orvanti {
class Canvas;
class FlatButton;
class PictureArea;
} // namespace orvanti

namespace orvanti::testing {

inline constexpr QSize testScreen(1000, 720);

// Runs the start-up sequence in the current working directory and keeps the
// window in `w` (not shown). Returns why it could not start; empty when it did.
QString startWindow(AppState& st, Dialogs& dialogs, std::unique_ptr<MainWindow>& w,
                    QSize screen = testScreen, RecorderOptions options = {});

// The window's widgets by their object names, and the canvas's text ids by
// the texts' names. A widget that is not found is null.
struct WindowParts {
    QWidget* client = nullptr;
    Canvas* mycanvas = nullptr;
    int card_word1 = -1;
    int showno_text = -1;
    int card_word = -1;
    QLabel* label_text = nullptr;
    QLineEdit* myentry = nullptr;
    FlatButton* ok_button = nullptr;
    FlatButton* next_button = nullptr;
    FlatButton* pre_button = nullptr;
    FlatButton* listen1_button = nullptr;
    PictureArea* picture = nullptr;
};
WindowParts parts(MainWindow& w);
inline WindowParts parts(const std::unique_ptr<MainWindow>& w) { return parts(*w); }

// Runs the event loop until no take or playback runs in `session` and the
// action's end (its boxes included) has been handled. False when that has
// not happened within `ms`.
bool waitIdle(Session& session, int ms = 120'000);
// Runs the event loop, looking every `tickMs`, until `done` holds; false
// when it still does not after `ms`.
bool runUntil(const std::function<bool()>& done, int ms, int tickMs);

// A step forward (or back) through the session, with the event loop run
// until the new item's picture has reached the window, or the reason it
// cannot be shown. False when that has not happened within `ms`.
bool stepAndWait(Session& session, bool forward = true, int ms = 30'000);

// What clicking the record button or 聽聽看 does, waited for to the end: the
// session's rec with the entry's text, or playrec. False when the action had
// not ended within the bound.
bool recAndWait(MainWindow& w);
bool playAndWait(MainWindow& w);

} // namespace orvanti::testing
