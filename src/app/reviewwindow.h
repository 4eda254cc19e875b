#pragma once
// The review window: every take of a recording folder in a list, and for the
// selected one its picture, waveform, spectrogram, onset line and end of
// speech, with the keys that score it. A thin view over a ReviewSession
// (session/reviewsession.h), which owns the folder, its marks and their
// writes: the window lays out, paints what the session's signals say, and
// forwards its keys and clicks. Playback runs on the program's one audio
// engine, shared with the main window: while a take or a 聽聽看 playback
// runs there, the play buttons are disabled and "play_reason" says why; a
// take asked for during a playback here stops it. Closing the window stops
// its playback.
//
// Opened for a second examiner (第二評分者), it shows and writes only that
// examiner's marks (scores-second.csv), never the first one's, and writes no
// TextGrids (they carry the first one's scores).
//
// Tests reach the widgets by their object names: "take_list", "signal_view",
// "take_picture", "take_info", "examiner_entry", "answer_entry", "note_entry",
// "play_all_button", "play_onset_button", "play_reason", "textgrid_button", "review_status",
// "review_notice" (why the folder is read-only, or that marks are unsaved),
// "study_picker" (the study's recording folders with their counts),
// "review_progress" ("已評分 n/N") and "auto_advance".
//
// The keyboard stays with scoring: the buttons never take the focus, the
// model's keys act wherever the focus is but in 備註 and 評分者, and Esc
// leaves those two. F5 reads the folder again.
#include "session/dialogs.h"
#include "study/backgroundwriter.h"
#include "session/reviewsession.h"

#include <QWidget>

#include <chrono>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QLayout;
class QSettings;

namespace orvanti {

class ReviewTakes;
class SignalView;

class ReviewWindow : public QWidget {
public:
    // Opens `folder` (a recording folder: picrecwav/ or a participant's);
    // the take list appears once the folder has been read. Pictures are
    // looked for in `pictureDir`. Boxes go through `dialogs` (the Qt boxes
    // when null); the marks are written through `write` (writeFileAtomic
    // when empty), as `examiner`'s.
    ReviewWindow(const QString& folder, QString pictureDir = QStringLiteral("pic/"), QWidget* parent = nullptr,
                 Dialogs* dialogs = nullptr, BackgroundWriter::WriteFile write = {},
                 Examiner examiner = Examiner::first);
    ~ReviewWindow() override;

    // The model once the folder has been read; null before, or when it
    // could not be read (review_status says why).
    const ReviewModel* model() const { return session_->model(); }
    // The signal of the selected take has been drawn.
    bool signalShown() const { return session_->signalShown(); }

    // The longest a close waits for the writes under way before it asks.
    static constexpr std::chrono::seconds closeWait = ReviewSession::closeWait;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, made once by the constructor.
    QLayout* makeTopRow(const QSettings& settings);
    QLayout* makeTakePane();
    QLayout* makeButtonRow(const QSettings& settings);
    void layOut(QLayout* top, QLayout* head, QLayout* buttons);
    void connectEntries();
    void connectSession();
    // Where this role's examiner name is kept (QSettings).
    QString examinerKey() const;

    // What the session's signals show.
    void folderChanged();
    void itemsChanged();
    void takeSelected(int row);
    void showTake(int row);
    void showProgress(int scored, int total);
    void showPlayState();
    void showPicture(const QImage& picture, const QString& text);
    void listStudy(const QList<PickedFolder>& folders, const QString& open, bool pick);
    // The list's current row set to `row` without asking the session again.
    void setListRow(int row);

    std::unique_ptr<Dialogs> ownDialogs_;
    std::unique_ptr<ReviewSession> session_;
    ReviewTakes* takes_ = nullptr;
    bool settingRow_ = false; // the list follows the session, which knows

    QListView* takeList_ = nullptr;
    SignalView* signalView_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* notice_ = nullptr;
    QLineEdit* examiner_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* playAll_ = nullptr;
    QPushButton* playOnset_ = nullptr;
    QLabel* playReason_ = nullptr;
    QPushButton* textGrids_ = nullptr;
    QComboBox* picker_ = nullptr;
    QCheckBox* autoAdvance_ = nullptr;
    QLabel* progress_ = nullptr;
};

} // namespace orvanti
