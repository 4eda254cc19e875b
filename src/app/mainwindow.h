#pragma once
// The main window with its fixed layout. It shows what the actions leave in
// the AppState; the actions are its member functions, bound to the buttons
// and menu entries with lambdas. Everything runs on the GUI thread.
#include "app/dialogs.h"
#include "audio/pasession.h"
#include "core/result.h"
#include "stimuli/appstate.h"
#include "stimuli/layout.h"
#include "stimuli/picture.h"
#include "stimuli/stimuluslist.h"

#include <QMainWindow>
#include <chrono>
#include <optional>
#include <random>

class QLabel;
class QLineEdit;

namespace orvanti {

inline constexpr const char* BACKGROUND_COLOR = "#B1DDC6"; // the main window's background
// The opening instruction on the canvas, cleared at the first step.
inline const QString introword =
    QStringLiteral(u"請先按[下一題]看圖，再按[V]錄音，之後可按[聽聽看]。");

class Canvas;
class FlatButton;
class PictureArea;

class MainWindow : public QMainWindow {
public:
    // Builds the window through step 9 of the start-up sequence: title, icon,
    // size and position, margin and colour, the canvas with its three texts,
    // the label and the entry. The list, the buttons and the menu follow
    // through the calls below, in the start-up order.
    MainWindow(AppState& st, Dialogs& dialogs, const Layout& layout, const QIcon& icon);

    // Step 11: the four buttons, in creation order, and the picture area above them.
    void createButtons(const QImage& ok_image);

    // The actions. None takes arguments; each runs to completion.
    void nextsti();
    void presti();
    void rec();
    void playrec();
    void manuq();
    void popupwin1();
    void popupwin2();
    void instruction();
    void credits();

    // Shows the picture named by st.picnameL in the picture area.
    void showcard_L();
    // Tells what a list load noticed: a Big5 list on stderr; captions or
    // picture names turned into "??" on stderr and in a box, shown now or,
    // with `later`, once the event loop runs (at start-up, over the window).
    void reportListNotes(const ListNotes& notes, bool later);
    // next_button is disabled exactly while the last item of the list is on display.
    void refreshNextButton();
    // Starts decoding the pictures of the next and previous positions, and
    // drops any other prepared picture but the one on display. Run after
    // every step, load and shuffle, and once the window has first been painted.
    void prepareNeighbours();
    // The prepared pictures: their paths, for tests.
    QStringList preparedPictures() const { return prefetch.held(); }

    AppState& st;
    Dialogs& dialogs;
    const Layout layout;
    std::mt19937_64 rng; // seeded afresh on every run, for the shuffle

    QWidget* client = nullptr; // the client area below the menu bar
    Canvas* mycanvas = nullptr;
    int card_word1 = -1; // canvas item ids
    int showno_text = -1;
    int card_word = -1;
    QLabel* label_text = nullptr;
    QLineEdit* myentry = nullptr;
    FlatButton* ok_button = nullptr;
    FlatButton* next_button = nullptr;
    FlatButton* pre_button = nullptr;
    FlatButton* listen1_button = nullptr;
    PictureArea* picture = nullptr;

    // What the last take of rec measured, from the start of the action: when
    // the stream ran, when its first frame was captured (see Capture), and the
    // input overflows. For the benchmark and diagnostics; empty before a take.
    struct TakeTiming {
        std::chrono::steady_clock::duration toStreamRunning{};
        std::chrono::steady_clock::duration toFirstFrame{};
        long overflows = 0;
    };
    std::optional<TakeTiming> lastTake;

    // The PortAudio session kept open between the audio actions, so that a
    // click does not wait for PortAudio to probe its host APIs (ALSA, JACK:
    // 50 to 200 ms). captureTake and playTake open their own session, which
    // inside this one only counts up and down. Opened once the window has
    // been painted first, and renewed after every audio action, both on the
    // GUI thread from the event loop, so that each take finds the devices
    // present since the last one ended. When it cannot be opened, there is
    // none, and the next action opens its own and reports why it fails.
    void renewAudioSession();
    bool holdsAudioSession() const { return audioSession.has_value(); }

    // Client-area position of a content-area point.
    static QPoint toClient(QPoint content) { return content + QPoint(windowMargin, windowMargin); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStep(const Status& step);
    // Renews the audio session once control is back in the event loop.
    void renewAudioSessionLater();

    PicturePrefetch prefetch;
    std::optional<PaSession> audioSession;
    bool audioRenewalPosted = false;
    bool audioActionRunning = false; // from before a capture or playback until the action ends
    bool painted = false;
};

} // namespace orvanti
