/*
 * Runs a recording test: steps through a list of picture items, captures the answer to the one on
 * display, saves and journals it, and plays the last saved take back. The actions work on the
 * shared AppState and report to a SessionView, which may be null. busy_ protects that state: it is
 * set once the engine has started and cleared by endAudio, and the stepping, audio, list and
 * participant actions return at once while it is set. Captures, playbacks and list checks end in
 * callbacks, where results are handled and boxes shown.
 */
#include "app/session.h"

#include "app/studyentry.h"
#include "audio/duration.h"
#include "audio/itemfile.h"
#include "audio/versions.h"
#include "audio/voicekey.h"
#include "audio/wavfile.h"
#include "credits.h"
#include "stimuli/stepping.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <iostream>

namespace orvanti {

namespace {

void diagnose(const char* action, const QString& message)
{
    std::cerr << action << ": " << message.toStdString() << std::endl;
}

// A text as a message box quotes it (the duration entry, an item number):
// a long one is cut after 20 characters, so that the box stays readable.
// The stderr line keeps it whole.
QString shortened(const QString& text)
{
    // The limit counts UTF-16 units, and the ellipsis comes on top: a text of 20 passes unchanged,
    // one of 21 becomes its first 20 and "…".
    constexpr qsizetype shown = 20;
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral(u"…");
}

const QString recTitle = QStringLiteral(u"錄音");
const QString playTitle = QStringLiteral(u"播放");

// "*.*" alone would hide files without a dot; "*" shows those too.
const QString listFilters = QStringLiteral("csv files (*.csv);;all files (*.* *)");

const QString instructionText = QStringLiteral(
    u"1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。\n"
    u" 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。\n"
    u" 3.題項呈現順序可用Setup manu第2項改隨機呈現。\n"
    u" 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz");

QString creditsText()
{
    return QStringLiteral(u"此程式為") + QString::fromUtf8(credits::institution) + u' '
        + QString::fromUtf8(credits::department) + u' ' + QString::fromUtf8(credits::developer)
        + QStringLiteral(u"教授開發，\n 敬請指教，") + QString::fromUtf8(credits::contact);
}

} // namespace

void clearStaleScratch(const QString& folder)
{
    // The second pass covers the subfolder where saves keep the takes they replace. Problems are
    // only printed, so a file that cannot be removed holds nothing up.
    for (const QString& dir : {folder, folder + u'/' + replacedFolder}) {
        const ScratchCleanup cleaned = removeStaleScratch(dir);
        for (const QString& name : cleaned.removed)
            std::cerr << "removed \"" << dir.toStdString() << '/' << name.toStdString()
                      << "\", the scratch file of a save that was cut off" << std::endl;
        for (const QString& problem : cleaned.problems)
            std::cerr << problem.toStdString() << std::endl;
    }
}

Session::Session(AppState& state, Dialogs& dlg, QSize pictureSize, AudioLimits limits)
    : st(state), dialogs(dlg), rng_(freshGenerator()), prefetch_(pictureSize), engine_(limits)
{
    // Connected once for the session's life: checklist hands each new future to this same watcher,
    // so every check ends in showListCheck on the GUI thread.
    connect(&checkWatcher_, &QFutureWatcherBase::finished, this, [this] { showListCheck(); });
}

Session::~Session() = default;

void Session::setView(SessionView* view, QWidget* dialogParent)
{
    view_ = view;
    dialogParent_ = dialogParent;
}

void Session::nextsti()
{
    if (!busy_)
        showStep(stepNext(st));
}

void Session::presti()
{
    if (!busy_)
        showStep(stepPrev(st));
}

// Shared end of nextsti and presti. By now the step has already changed st or failed, so this only
// brings the picture, the timing state and the view into line with it.
void Session::showStep(const Status& step)
{
    if (!step) {
        std::cerr << "Step failed: " << step.error().toStdString() << std::endl;
        // A failed step leaves the onset and the retake flag alone, because the same item is still
        // on display.
        if (view_)
            view_->showPosition(st);
        return;
    }
    // A provisional onset, which stands when there is no window. With one, the first
    // picturePainted call after this step replaces it; clearing onsetPainted_ is what lets that
    // call through.
    pictureOnset_ = std::chrono::steady_clock::now();
    onsetPainted_ = false;
    takenAtStep_ = false;
    const QString path = picdir + st.picnameL;
    // A missing or unreadable picture does not stop the step: the error goes to stderr and, inside
    // the Result, to the view, so the item can still be shown and recorded.
    Result<QImage> image = prefetch_.take(path).image;
    if (!image)
        std::cerr << image.error().toStdString() << std::endl;
    if (view_)
        view_->showItem(st, image);
    // Comes after the current picture has been taken and shown, since it moves the prepared set on
    // to the new position's neighbours.
    prepareNeighbours();
}

void Session::picturePainted(std::chrono::steady_clock::time_point when)
{
    // The first painting after the step is when the participant could see it.
    if (!pictureOnset_ || onsetPainted_)
        return;
    pictureOnset_ = when;
    onsetPainted_ = true;
}

void Session::prepareNeighbours()
{
    QStringList paths;
    // Before the first step the next position is 1; at the ends the step
    // stays where it is, whose picture the area already shows.
    for (const int position : {st.showno + 1, st.showno - 1}) {
        // Positions count from 1. With 10 items at position 10, 11 is dropped and 9 prepared;
        // before the first step showno is 0, so -1 is dropped and 1 prepared.
        if (position < 1 || position > st.to_show.size() || position == st.showno)
            continue;
        // to_show counts from 0, hence the minus 1: position 1 is to_show.at(0).
        const QString picname = st.to_show.at(position - 1).value(QStringLiteral("picname"));
        if (!picname.isEmpty())
            paths << picdir + picname;
    }
    // The second argument names the picture on display, which is to be kept; it is empty before
    // the first step, when there is none.
    prefetch_.prepare(paths, st.showno >= 1 ? picdir + st.picnameL : QString());
}

void Session::windowShown()
{
    engine_.renewSession();
    prepareNeighbours();
}

Status Session::loadStartList()
{
    ListNotes notes;
    if (Status loaded = csvread(st, &notes); !loaded)
        return loaded;
    // This runs before the event loop does, so the box is put off with `later`; popupwin1 shows it
    // directly.
    reportListNotes(notes, true);
    return Status::ok();
}

void Session::endAudio(AudioAction action)
{
    // Cleared before the view is told, so that a view asking busy() from audioEnded already gets
    // the idle answer.
    busy_.reset();
    if (view_)
        view_->audioEnded(action);
    // After the boxes about the take or playback, which follow at once.
    if (checkReportWaiting_)
        QTimer::singleShot(0, this, [this] { showListCheck(); });
}

void Session::setStudyCodes(const StudyCodes& codes)
{
    st.participant = codes.participant();
    st.session = codes.session();
    if (view_)
        view_->showStudy(st);
}

QString Session::recordingDir() const
{
    // The codes are checked again on every call. Codes that do not pass give an empty string,
    // which callers must not take for a usable folder.
    const Result<StudyCodes> codes = makeStudyCodes(st.participant, st.session);
    return codes ? recordingFolder(wavpath, codes.value()) : QString();
}

// Works in three stages: settle the duration, prove that the take can be stored, then snapshot the
// item and start the capture. Everything after the capture happens in recFinished.
void Session::rec(const QString& entryText)
{
    if (busy_)
        return;
    // The duration entry; an empty entry keeps the last duration.
    const DurationEntry entry = parseDuration(entryText);
    switch (entry.kind) {
    case DurationEntry::Kind::Empty:
        break;
    case DurationEntry::Kind::Seconds:
        // Kept from here on, even if a later check refuses this take; an empty entry next time
        // uses this value.
        st.seconds = entry.seconds;
        break;
    case DurationEntry::Kind::NotInteger:
    case DurationEntry::Kind::OutOfRange: {
        const QString problem = entry.kind == DurationEntry::Kind::NotInteger
            ? QStringLiteral(u"不是整數")
            : QStringLiteral(u"超出範圍");
        diagnose("rec", entry.diagnostic);
        dialogs.warn(dialogParent_, recTitle,
                     QStringLiteral(u"錄音秒數「%1」%2，未錄音。\n請輸入 1 到 %3 的整數；目前仍為 %4 秒。")
                         .arg(shortened(entryText), problem)
                         .arg(maxSeconds)
                         .arg(st.seconds));
        return;
    }
    }

    // Nothing is captured unless the take can be stored.
    if (const Status name = checkItemName(st.itemno); !name) {
        diagnose("rec", name.error());
        dialogs.warn(dialogParent_, recTitle,
                     QStringLiteral(u"題號「%1」無法作為錄音檔名，未錄音。").arg(shortened(st.itemno)));
        return;
    }
    // The base directory is never created here: a missing one is reported for the examiner to
    // make. Only the folders for the codes inside it are made below.
    if (const Status dir = checkRecordingDir(wavpath); !dir) {
        diagnose("rec", dir.error());
        dialogs.warn(dialogParent_, recTitle,
                     QStringLiteral(u"錄音目錄「%1」不存在或無法寫入，未錄音。\n請先建立此目錄。").arg(wavpath));
        return;
    }
    // The participant's folder (and the session's inside it) is made at the
    // first take; the codes were checked when they were given, and are
    // checked again here, so that no code can lead outside picrecwav/.
    const Result<StudyCodes> codes = makeStudyCodes(st.participant, st.session);
    if (!codes) {
        diagnose("rec", codes.error());
        dialogs.warn(dialogParent_, recTitle, codes.error() + QStringLiteral(u"\n未錄音。"));
        return;
    }
    const QString folder = recordingFolder(wavpath, codes.value());
    // Without codes the takes go straight into wavpath, which has just been checked. With codes
    // the folder is first made and then tested for writing, as a folder that exists may still
    // refuse files.
    if (codes.value().any()) {
        Status ready = makeRecordingFolder(wavpath, codes.value());
        if (ready)
            ready = checkRecordingDir(folder);
        if (!ready) {
            diagnose("rec", ready.error());
            dialogs.warn(dialogParent_, recTitle,
                         QStringLiteral(u"受試者的錄音目錄「%1」無法建立或無法寫入，未錄音。").arg(folder));
            return;
        }
    }
    const QString path = recordingPath(folder, st.itemno);

    // Emptied before the capture starts, so that a capture that fails leaves no record instead of
    // the previous take's.
    lastTake_.reset();
    // What is on display now goes into the journal with the take; nothing
    // can change it while the take runs.
    JournalRow row;
    row.participant = codes.value().participant();
    row.session = codes.value().session();
    row.listFile = listNameInFolder(st.csvfile);
    // Read at the request, before recFinished sets the flag: the first take at a step is journaled
    // with false, the following ones with true.
    row.retake = takenAtStep_;
    row.position = st.showno;
    row.itemno = st.itemno;
    row.picname = st.picnameL;
    row.showord = st.current_card.value(QStringLiteral("showord"));
    row.seconds = st.seconds;
    row.file = path;
    // Copied by value into the handler, so the time used is the one known at the request, even if
    // a painting is reported while the take runs.
    const auto onset = pictureOnset_;
    // Stamped after the checks and the making of folders, so their time does not count as capture
    // delay.
    const auto requested = std::chrono::steady_clock::now();
    CaptureHandlers handlers;
    handlers.progress = [this](const BlockProgress& p) {
        if (view_)
            view_->audioProgress(AudioAction::recording, p.secondsLeft, p.peak);
    };
    handlers.finished = [this, requested, row, onset](Result<Capture> captured) {
        // The order matters: busy_ is cleared and the controls released first, because recFinished
        // may stop at a box for as long as the examiner leaves it open.
        endAudio(AudioAction::recording);
        recFinished(requested, row, onset, std::move(captured));
    };
    if (!engine_.startCapture(st.seconds, fs, std::move(handlers)))
        return;
    // Set only after a successful start, so a refused capture does not lock the session. This
    // relies on `finished` arriving as a queued call: run inside startCapture, it would clear
    // busy_ before this line set it for good.
    busy_ = AudioAction::recording;
    if (view_)
        view_->audioStarted(AudioAction::recording, st.seconds);
}

// Judges, saves and journals a finished capture, in that order of need: measurements first, then
// the file, then the row that describes the file, and last the warnings about quality.
void Session::recFinished(std::chrono::steady_clock::time_point requested, JournalRow row,
                          std::optional<std::chrono::steady_clock::time_point> pictureOnset, Result<Capture> captured)
{
    // Nothing was captured, so takenAtStep_ stays as it was and the next attempt is not counted as
    // a retake on this one's account.
    if (!captured) {
        diagnose("rec", captured.error());
        dialogs.warn(dialogParent_, recTitle, QStringLiteral(u"無法錄音：錄音裝置無法開啟或發生錯誤，未存檔。"));
        return;
    }
    const Capture& cap = captured.value();
    const QString path = row.file;
    // The participant has seen this picture and answered once: whatever
    // comes of this take, the next at this step is a retake.
    takenAtStep_ = true;
    // Filled before the save, so a take that is given up still leaves its measurements, with
    // journaled false.
    lastTake_.emplace();
    lastTake_->path = path;
    lastTake_->requested = requested;
    lastTake_->streamRunning = cap.streamRunning;
    lastTake_->firstFrame = cap.firstFrame;
    lastTake_->overflows = cap.overflows;
    lastTake_->level = measureTake(cap.take.samples);
    const VoiceOnset voice = findVoiceOnset(cap.take.samples, cap.take.rate);
    // Frames to milliseconds, in floating point: onset frame 11025 at a rate of 22050 gives 11025
    // * 1000.0 / 22050 = 500 ms.
    if (voice.onsetFrame)
        lastTake_->voiceOnsetMs = static_cast<double>(*voice.onsetFrame) * 1000.0 / cap.take.rate;
    lastTake_->speechAtStart = voice.speechAtStart;
    // Measured to the first captured frame and not to the request, so the time the device needs to
    // start is included.
    if (pictureOnset)
        lastTake_->pictureToCaptureMs = std::chrono::duration<double, std::milli>(cap.firstFrame - *pictureOnset).count();

    // A take that cannot be written stays in memory while the examiner may
    // try again (e.g. after freeing disk space). A take that replaced its
    // file but may not be on disk yet is saved: it is the one to play back,
    // and the examiner is told.
    QString notOnDisk;
    // There is no limit on attempts: the loop ends with a successful save or with the examiner
    // declining, and the samples stay in `captured` until then.
    for (;;) {
        // An earlier take of the item is kept under replaced/, never lost.
        Result<SavedTake> saved = saveWavAtomic(path, cap.take.samples, cap.take.rate, SaveOptions{true});
        if (saved) {
            notOnDisk = saved.value().warning;
            lastTake_->replaced = saved.value().replaced;
            break;
        }
        diagnose("rec", saved.error());
        if (!dialogs.askRetry(dialogParent_, QStringLiteral(u"存檔失敗"),
                              QStringLiteral(u"錄音已完成，但無法存入「%1」。\n要再試一次存檔嗎？").arg(path))) {
            diagnose("rec", QStringLiteral("take for \"%1\" discarded after a failed save").arg(path));
            // Leaves before st.filename1 is set, so playrec still offers the last take that was
            // saved, and no journal row is written for the lost one.
            return;
        }
    }
    // From here on this is the take that playrec plays, whatever the warnings below say about it.
    st.filename1 = path;

    // The take is stored; a journal that cannot be written is reported and
    // changes nothing about it.
    row.time = QDateTime::currentDateTime();
    row.replaced = lastTake_->replaced;
    row.frames = cap.take.frames();
    row.rate = cap.take.rate;
    row.peakDbfs = lastTake_->level.peakDbfs;
    // The level holds a share, the journal a percentage: 0.012 becomes 1.2.
    row.clippedPercent = lastTake_->level.clippedFraction * 100;
    row.overflows = cap.overflows;
    row.pictureToCaptureMs = lastTake_->pictureToCaptureMs;
    row.voiceOnsetMs = lastTake_->voiceOnsetMs;
    // The journal lies beside the take, so each recording folder has its own.
    const QString journal = QFileInfo(path).path() + u'/' + journalFileName;
    if (Status added = appendJournal(journal, row); !added) {
        diagnose("rec", added.error());
        dialogs.warn(dialogParent_, recTitle,
                     QStringLiteral(u"錄音已存入「%1」，但無法寫入錄音紀錄「%2」。").arg(path, journal));
    } else {
        lastTake_->journaled = true;
    }

    if (!notOnDisk.isEmpty()) {
        diagnose("rec", notOnDisk);
        dialogs.warn(dialogParent_, recTitle,
                     QStringLiteral(u"錄音已存入「%1」，但可能尚未完全寫入磁碟。\n若電腦此時斷電或當機，這段錄音可能遺失。")
                         .arg(path));
    }

    // Does not return: the level is still judged, so one take can raise both this box and one of
    // those below.
    if (cap.overflows > 0) {
        diagnose("rec", QStringLiteral("\"%1\": %2 input overflows, frames were lost")
                            .arg(path)
                            .arg(cap.overflows));
        dialogs.warn(dialogParent_, recTitle, QStringLiteral(u"錄音時有部分聲音遺失，建議重錄此題。"));
    }
    const TakeLevel& level = lastTake_->level;
    switch (judgeTake(level)) {
    case TakeVerdict::Silent:
        diagnose("rec", QStringLiteral("\"%1\" may be silent: peak %2 dBFS").arg(path).arg(level.peakDbfs, 0, 'f', 1));
        dialogs.warn(dialogParent_, recTitle, QStringLiteral(u"錄音可能無聲，請檢查麥克風後重錄。"));
        break;
    case TakeVerdict::Clipped:
        diagnose("rec", QStringLiteral("\"%1\" may be clipped: %2 % of samples at full scale")
                            .arg(path)
                            .arg(level.clippedFraction * 100, 0, 'f', 1));
        dialogs.warn(dialogParent_, recTitle, QStringLiteral(u"錄音音量過大，可能失真，請調低音量後重錄。"));
        break;
    case TakeVerdict::Ok:
        // Asked only when the level is fine; a silent or clipped take already has its own advice
        // to record again.
        if (lastTake_->speechAtStart) {
            diagnose("rec", QStringLiteral("\"%1\": speech within the first 50 ms, the answer may have begun before the recording")
                                .arg(path));
            dialogs.warn(dialogParent_, recTitle,
                         QStringLiteral(u"錄音開始時已有語音，答案開頭可能被截掉，建議重錄此題。"));
        }
        break;
    }
}

// Plays st.filename1, the last take saved, which need not belong to the item on display if the
// examiner has stepped on since.
void Session::playrec()
{
    if (busy_)
        return;
    if (st.filename1.isEmpty()) {
        diagnose("playrec", QStringLiteral("no recording has been made in this run"));
        dialogs.warn(dialogParent_, playTitle, QStringLiteral(u"尚未錄音，沒有可播放的錄音。"));
        return;
    }
    // Read back from disk and not from memory, so the examiner hears what was really stored.
    Result<Take> take = readWav(st.filename1);
    if (!take) {
        diagnose("playrec", take.error());
        dialogs.warn(dialogParent_, playTitle, QStringLiteral(u"無法讀取錄音檔「%1」。").arg(st.filename1));
        return;
    }

    const Take& loaded = take.value();
    // The cast keeps the fraction: 33075 frames at 22050 are 1.5 s, where whole-number division
    // would give 1. It is worked out here because `loaded` refers into `take`, which is moved away
    // at the start below.
    const double seconds = static_cast<double>(loaded.frames()) / loaded.rate;
    PlaybackHandlers handlers;
    handlers.progress = [this](const BlockProgress& p) {
        if (view_)
            view_->audioProgress(AudioAction::playing, p.secondsLeft, p.peak);
    };
    handlers.finished = [this](Result<Playback> played) {
        endAudio(AudioAction::playing);
        playFinished(std::move(played));
    };
    if (!engine_.startPlayback(std::move(take).value(), std::move(handlers)))
        return;
    busy_ = AudioAction::playing;
    if (view_)
        view_->audioStarted(AudioAction::playing, seconds);
}

void Session::playFinished(Result<Playback> played)
{
    if (!played) {
        diagnose("playrec", played.error());
        dialogs.warn(dialogParent_, playTitle, QStringLiteral(u"無法播放：播放裝置無法開啟或發生錯誤。"));
        return;
    }
    // The closing message hangs on playback: it appears after a take has been played with the last
    // item on display, not after the recording itself.
    if (lastItemOnDisplay(st))
        dialogs.inform(dialogParent_, QStringLiteral("The end"), QStringLiteral(u"測試完畢，請檢視錄音音檔!"));
}
void Session::popupwin1()
{
    if (busy_)
        return;
    const QString chosen = dialogs.openFile(dialogParent_, QDir::currentPath(), listFilters);
    // Cancelling the file box is not a way out: the empty answer selects the default list, which
    // is then loaded like a chosen one.
    st.csvfile = chosen.isEmpty() ? defaultcsv : chosen;
    std::cout << st.csvfile.toStdString() << std::endl;

    // On failure csvread leaves to_show as it was; csvfile keeps the new path.
    ListNotes notes;
    if (const Status loaded = csvread(st, &notes); !loaded) {
        std::cerr << "Cannot load the stimulus list " << st.csvfile.toStdString() << ": "
                  << loaded.error().toStdString() << std::endl;
        dialogs.warn(dialogParent_, QStringLiteral(u"資料檔"),
                     QStringLiteral(u"無法載入資料檔 %1，題目清單維持不變。\n\n%2")
                         .arg(st.csvfile, loaded.error()));
        return;
    }
    // The display keeps the previous item until the next step.
    if (view_)
        view_->showPosition(st);
    // The same positions may now hold other items, so the pictures prepared from the old list no
    // longer fit.
    prepareNeighbours();
    dialogs.inform(dialogParent_, QStringLiteral(u"資料檔"), QStringLiteral(u"資料檔為 ") + st.csvfile + QStringLiteral(u" !"));
    reportListNotes(notes, false);
}

void Session::reportListNotes(const ListNotes& notes, bool later)
{
    if (!notes.encoding.isEmpty())
        std::cerr << notes.path.toStdString() << ": the text is not UTF-8; read as "
                  << notes.encoding.toStdString() << std::endl;
    if (notes.lossyItems.isEmpty())
        return;
    std::cerr << notes.path.toStdString() << ": " << notes.lossyItems.size()
              << " item(s) with \"??\" in the caption or picture name (items "
              << notes.lossyItems.join(QStringLiteral(", ")).toStdString()
              << "): characters were probably lost when the list was saved; save it as \"CSV UTF-8\"" << std::endl;
    // The box names at most five items: with seven, the first five and "…". The stderr line above
    // has them all.
    const QString shown = notes.lossyItems.size() > 5
        ? QStringList(notes.lossyItems.mid(0, 5)).join(QStringLiteral("、")) + QStringLiteral(u"…")
        : notes.lossyItems.join(QStringLiteral("、"));
    const QString message =
        QStringLiteral(u"資料檔 %1 有 %2 題的文字或圖檔名稱變成「??」（題號 %3），"
                       u"可能是存檔時遺失了中文字。\n請在試算表中另存為「CSV UTF-8」後重新載入。")
            .arg(notes.path)
            .arg(notes.lossyItems.size())
            .arg(shown);
    // The message is captured by value, as the notes may be gone when the timer fires. Zero delay
    // means the first turn of the event loop.
    if (later)
        QTimer::singleShot(0, this, [this, message] { dialogs.warn(dialogParent_, QStringLiteral(u"資料檔"), message); });
    else
        dialogs.warn(dialogParent_, QStringLiteral(u"資料檔"), message);
}

void Session::popupwin2()
{
    if (busy_)
        return;
    if (!dialogs.askYesNo(dialogParent_, QStringLiteral(u"題項順序?"), QStringLiteral(u"題項順序是否要改為隨機順序?")))
        return;
    // Reorders to_show in place and leaves showno and the item on display alone, so the position
    // stays while the items before and after it change.
    shuffleCards(st.to_show, rng_);
    if (view_)
        view_->showPosition(st);
    prepareNeighbours();
}

void Session::chooseparticipant()
{
    if (busy_)
        return;
    // Either sign is enough: a position past 0 or a saved take. A fresh session skips the
    // question.
    const bool underway = st.showno > 0 || !st.filename1.isEmpty();
    if (underway
        && !dialogs.askYesNo(dialogParent_, participantTitle,
                             QStringLiteral(u"測驗進行中。更換受試者後會回到開頭的說明，從第一題重新開始（題目清單不變）。\n"
                                            u"要更換受試者嗎？")))
        return;
    // If the present codes do not pass the check, the dialog starts from empty ones and any choice
    // counts as a change; otherwise choosing the same codes again leaves the test where it is.
    const Result<StudyCodes> current = makeStudyCodes(st.participant, st.session);
    const std::optional<StudyCodes> chosen =
        askStudyCodes(dialogs, dialogParent_, current ? current.value() : StudyCodes());
    if (!chosen || (current && *chosen == current.value()))
        return;
    // The codes go in before the restart, so that showOpening receives an AppState that already
    // names the new participant.
    setStudyCodes(*chosen);
    if (chosen->any())
        clearStaleScratch(recordingFolder(wavpath, *chosen));
    restartAtOpening();
}

// Undoes what steps and takes have set. The list, its order and the recording duration are left
// alone, so the next participant gets the same test.
void Session::restartAtOpening()
{
    st.showno = 0;
    st.current_card.clear();
    st.itemno = QStringLiteral("0");
    st.picnameL.clear();
    st.caption.clear();
    // 聽聽看 plays the last take of this participant, never the one before.
    st.filename1.clear();
    lastTake_.reset();
    pictureOnset_.reset();
    onsetPainted_ = false;
    takenAtStep_ = false;
    if (view_)
        view_->showOpening(st);
    prepareNeighbours();
}

void Session::checklist()
{
    if (busy_ || checkWatcher_.isRunning())
        return;
    // The list in use: the one asked for, or the default read in its place.
    const QString path = QFileInfo::exists(st.csvfile) ? st.csvfile : defaultcsv;
    checkReportWaiting_ = false;
    // The worker gets its own copy of the path and nothing else of the session, so st may change
    // while the check runs.
    checkWatcher_.setFuture(QtConcurrent::run([path] { return checkList(path); }));
}

void Session::showListCheck()
{
    // Called by the watcher and by endAudio's timer, so it may come with nothing to report: a
    // check still running, none made, or one already shown.
    if (checkWatcher_.isRunning() || !checkWatcher_.future().isValid() || checkWatcher_.future().resultCount() == 0)
        return;
    // A box in the middle of a take would hide the picture: it waits.
    if (busy_) {
        checkReportWaiting_ = true;
        return;
    }
    checkReportWaiting_ = false;
    const ListCheck check = checkWatcher_.result();
    // The result is copied out and the future dropped before the box opens, so a further call
    // finds no result and the report appears once.
    checkWatcher_.setFuture(QFuture<ListCheck>());
    const QString title = QStringLiteral(u"檢查資料檔");
    // Status 0 gives a plain notice, any other value a warning; the report text is made the same
    // way for both.
    if (listCheckStatus(check) == 0)
        dialogs.inform(dialogParent_, title, listCheckReport(check));
    else
        dialogs.warn(dialogParent_, title, listCheckReport(check));
}

void Session::instruction() { dialogs.inform(dialogParent_, QStringLiteral(u"注意事項"), instructionText); }

void Session::credits() { dialogs.inform(dialogParent_, QStringLiteral(u"開發"), creditsText()); }

} // namespace orvanti
