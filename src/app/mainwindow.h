#pragma once
// The main window with its fixed layout: a thin view over the Session. It
// shows what the session tells it and forwards the clicks, bound with
// lambdas to the session's actions. Everything runs on the GUI thread.
//
// Tests reach the widgets by their object names: "client", "mycanvas",
// "label_text", "myentry", "ok_button", "next_button", "pre_button",
// "listen1_button", "picture", "study_text"; the canvas's texts by theirs:
// "card_word1", "showno_text", "card_word".
#include "session/session.h"
#include "stimuli/layout.h"

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace orvanti {

inline constexpr const char* BACKGROUND_COLOR = "#B1DDC6"; // the main window's background

class Canvas;
class FlatButton;
class InputShield;
class PictureArea;
class ReviewWindow;

class MainWindow : public QMainWindow, private SessionView {
public:
    // Builds the whole window in the start-up order: title, icon, size and
    // position, margin and colour, the canvas with its three texts, the
    // label, the entry, the four buttons with the picture area above them,
    // and the menu bar. The session's list has been loaded by then.
    MainWindow(std::unique_ptr<Session> session, const Layout& layout, const QIcon& icon,
               const QImage& ok_image);
    ~MainWindow() override;

    Session& session() { return *session_; }
    const Layout& layout() const { return layout_; }

    // Client-area position of a content-area point.
    static QPoint toClient(QPoint content) { return content + QPoint(windowMargin, windowMargin); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Refused while a take or a playback runs, so that neither is cut off.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window's parts, made once by the constructor in this order: the
    // client area of swidth x sheight, the canvas with its three texts, the
    // duration entry with its label, the buttons, the lines under the
    // buttons (the participant, the last take's notice, the run's state),
    // the menus, and the shield that drops input during a take.
    void makeClientArea();
    void makeCanvas();
    void makeDurationEntry();
    void createButtons(const QImage& ok_image);
    void makeStatusLines();
    void makeShield();
    // The menu bar and its entries.
    void manuq();
    // Setup → 語言: a checkable entry per language.
    void makeLanguageMenu(QMenu* filemenu);
    void refreshNextButton(const AppState& st);
    // "檢視與評分…": the review window on the current recording folder.
    void openReview();

    // SessionView
    void showItem(const AppState& st) override;
    void showPicture(const Result<QImage>& picture) override;
    void blankPicture() override;
    void showFixation() override;
    void showRun(const QString& state) override;
    void takeStoring() override;
    void showPosition(const AppState& st) override;
    void audioStarted(AudioAction action, double seconds) override;
    void audioProgress(AudioAction action, double secondsLeft, double peak) override;
    void audioEnded(AudioAction action) override;
    void showStudy(const AppState& st) override;
    void takeNotice(const QString& text) override;
    void showSettings(const AppState& st) override;
    void showOpening(const AppState& st) override;
    FlatButton* busyButton(AudioAction action) const;
    // Dims every control but the busy button and refuses their input.
    void setControlsBusy(AudioAction action, bool busy);

    std::unique_ptr<Session> session_;
    const Layout layout_;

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
    // The participant and session, below 上一題; hidden without a participant.
    QLabel* study_text = nullptr;
    QLabel* take_notice = nullptr; // the examiner's word about the last take
    QLabel* run_state = nullptr;   // a list that runs by itself: running, paused
    // Covers the whole window while a take runs and is stored, and during a playback.
    InputShield* shield = nullptr;
    QPointer<QWidget> focusBefore; // the focus to give back after the action
    QPointer<ReviewWindow> review; // open while the review window is
    QAction* hideCaptionAction = nullptr; // "隱藏目標詞", checkable
    QAction* keepAspectAction = nullptr;  // "保持圖片比例", checkable
    QAction* recordOnPictureAction = nullptr;
    QAction* autoNextAction = nullptr;
    int shownSeconds = -1;         // the whole seconds on the busy button
    bool painted = false;
};

} // namespace orvanti
