/*
 * Runs the scoring of one folder of takes, tying the ReviewModel, which holds the marks, to
 * background reads, drawings, writes, playback and the dialogs. openFolder clears the old state
 * and reads on the worker; folderRead then builds the writer and the model. Edits go to the model,
 * its writes to the writer, and the outcomes back through writeReported. Results that belong to
 * one folder or take are compared with what is open now (opening_, signal_) and dropped when that
 * has changed. A close is held back while marks are unsaved, until they are written, kept
 * elsewhere or given up.
 */
#include "session/reviewsession.h"

#include "session/takedrawing.h"
#include "session/texts.h"
#include "storage/atomicfile.h"
#include "study/reviewdrawing.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace orvanti {

namespace {

void diagnose(const QString& english) { std::cerr << "review: " << english.toStdString() << std::endl; }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The marks a failed write left unsaved, written beside scores.csv, else in
// `fallback`; the file they went to, empty when none took them. File work:
// on the worker, but for the session's last moment.
QString rescueUnsaved(const QString& folder, const QString& fallback, const QByteArray& bytes, int count,
                      const QString& scoresPath)
{
    // Named after the examiner's own file (scores-unsaved-…, scores-second-unsaved-…):
    // the two examiners' marks never meet in one file, nor replace each other.
    const QString name = QStringLiteral("%1-unsaved-%2.csv")
                             .arg(QFileInfo(scoresPath).completeBaseName(),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // The folder of the takes is tried first and the fallback only when that write fails. Just the
    // fallback is created if need be. The first write that succeeds ends the loop.
    for (const QString& dir : {folder, fallback}) {
        if (dir == fallback && !QDir().mkpath(dir)) {
            std::cerr << "review: cannot create the folder " << dir.toStdString() << std::endl;
            continue;
        }
        const QString path = QDir(dir).filePath(name);
        if (Status saved = writeFileAtomic(path, bytes); saved) {
            std::cerr << "review: " << count << " marks could not be written to " << scoresPath.toStdString()
                      << "; they were saved to " << path.toStdString() << std::endl;
            return path;
        } else {
            diagnose(saved.error());
        }
    }
    std::cerr << "review: " << count << " marks could not be written anywhere and are lost" << std::endl;
    return {};
}

} // namespace

ReviewSession::ReviewSession(Dialogs& dialogs, QString pictureDir, BackgroundWriter::WriteFile write, Examiner examiner,
                             std::shared_ptr<AudioEngine> engine, QObject* parent)
    : QObject(parent), dialogs_(dialogs), givenPictureDir_(std::move(pictureDir)), write_(std::move(write)),
      whose_(examiner), engine_(std::move(engine))
{
    // Single shot and started again by each change, so a burst of saved files ends in one read.
    rescanTimer_.setSingleShot(true);
    rescanTimer_.setInterval(rescanDelay);
    connect(&rescanTimer_, &QTimer::timeout, this, [this] { rescan(); });
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(std::chrono::milliseconds(closeWait));
    connect(&closeTimer_, &QTimer::timeout, this, [this] { closeTimedOut(); });
    // This timer repeats and serves two ends, told apart by watchingLock_: renewing the lock held
    // here, or looking whether another's has come free.
    lockTimer_.setInterval(std::chrono::milliseconds(refreshEvery));
    connect(&lockTimer_, &QTimer::timeout, this, [this] { refreshLock(); });
    if (engine_) {
        audioWatcher_ = engine_->watch([this](const AudioActivity& activity) { showAudioActivity(activity); });
        // The engine may be busy already, so its present activity is taken in without waiting for
        // the next change.
        showAudioActivity(engine_->activity());
    }
}

ReviewSession::~ReviewSession()
{
    // From here on outcomes still reach the model, but writeReported emits no signal and opens no
    // box, and rescanSoon starts no read.
    destroying_ = true;
    // The playback stops within a block; the engine closes its stream.
    if (engine_) {
        // Both callbacks capture `this`. The watcher goes first, so that the end of the playback
        // is not reported to a session half gone.
        engine_->unwatch(audioWatcher_);
        if (playing_)
            engine_->forget(playing_);
    }
    // The folder's read, a drawing and the TextGrids stop at their next
    // take; the writes under way end, and their outcomes are taken in, so
    // that a failure of the last one is told.
    for (const JobHandle& job : {reading_, drawing_, spectrum_, textGrids_})
        job.cancel();
    if (writer_ && !writer_->finish())
        diagnose(QStringLiteral("a write of the marks was still running when the review closed"));
    if (!worker_.close(Executor::Pending::cancel, std::chrono::seconds(2)))
        diagnose(QStringLiteral("a background read was still running when the review closed"));
    // The last chance for the marks. The worker is closed by now, so the file is written on this
    // thread. With rescued_ set, closeKeepingMarks has already made its attempt.
    if (model_ && !model_->closable() && !rescued_)
        (void)rescueUnsaved(folder_, unsavedMarksFolder(), model_->scoresBytes(), model_->unsavedCount(),
                            model_->scoresPath());
}

QString ReviewSession::unsavedMarksFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("unsaved-scores"));
}

bool ReviewSession::closable() const { return !model_ || model_->closable(); }

void ReviewSession::setStatus(const QString& status)
{
    status_ = status;
    emit statusChanged(status_);
}

// ------------------------------------------------------------ the folder

void ReviewSession::openFolder(const QString& folder)
{
    if (model_ && !model_->closable()) {
        // Another folder only once this one's marks are on disk.
        setStatus(texts::review::notYetWrittenToSwitch());
        // The listing goes out again with folder_ unchanged, so a list that already shows the
        // refused folder can return to the open one.
        listStudy(false);
        return;
    }
    clearFolder();
    // What was seen of a lock counts for its own folder only. Opening the same folder again, as
    // lookAtLock does, keeps the sighting.
    if (folder != folder_)
        sighting_ = {};
    folder_ = folder;
    const QString found = pictureFolderOf(folder);
    const QString given = QDir(givenPictureDir_).absolutePath();
    // The pictures found for the folder win over the directory given at construction. With
    // neither, pictureDir_ is empty and drawSelected asks for no picture.
    pictureDir_ = !found.isEmpty() ? found : QFileInfo(given).isDir() ? given : QString();
    emit folderChanged();
    setStatus(texts::review::reading());
    showProgress();
    startReading(folder);
    listStudy(false);
}

// What belongs to the folder open goes: its lock with the model, its
// watcher, its drawing.
void ReviewSession::clearFolder()
{
    // Jobs started under the old number find it changed and drop their results. Cancelling alone
    // would not do, as a result may already be on its way.
    ++opening_;
    lockTimer_.stop();
    watcher_.reset();
    reading_.cancel();
    drawing_.cancel();
    spectrum_.cancel();
    textGridsWaiting_ = false;
    signal_.reset();
    spectrumWidth_ = 0;
    // The model goes before the writer, because its write function holds a bare pointer to the
    // writer.
    model_.reset();
    writer_.reset(); // nothing pending: closable
    watchingLock_ = false;
}

void ReviewSession::startReading(const QString& folder)
{
    struct Opened {
        bool onlyParticipants = false;
        Result<ReviewFolder> read = Result<ReviewFolder>::fail(QString());
        LockSighting seen;
    };
    // The job works on copies and hands back one shared Opened, so the two threads do not use the
    // session's members at the same time. The sighting travels this way too: a copy goes in and
    // the handler stores what comes back.
    reading_ = worker_.run<std::shared_ptr<Opened>>(
        [folder, who = systemUserName(), whose = whose_, seen = sighting_](const CancelToken& cancel) {
            auto opened = std::make_shared<Opened>();
            opened->seen = seen;
            opened->onlyParticipants = holdsOnlyParticipants(folder);
            if (!opened->onlyParticipants)
                opened->read = openReviewFolder(folder, who, whose, cancel, &opened->seen);
            return opened;
        },
        [this, opening = opening_](std::shared_ptr<Opened> opened) {
            if (opening != opening_)
                return;
            sighting_ = opened->seen;
            if (opened->onlyParticipants) {
                setStatus(texts::review::onlyParticipants());
                listStudy(true);
                return;
            }
            folderRead(std::move(opened->read));
        });
}

void ReviewSession::folderRead(Result<ReviewFolder> read)
{
    // After a failed read there is no model, and edits and rescans return at their first check.
    if (!read) {
        diagnose(read.error());
        setStatus(texts::review::cannotRead(read.reason()));
        return;
    }
    for (const QString& note : read.value().notes)
        diagnose(note);
    // The notes are read before this line, which moves the folder into the model; the steps below
    // all rely on the model.
    makeModel(std::move(read).value());
    setStatus(texts::review::takesRead(model_->count(), !pictureDir_.isEmpty()));
    emit editableChanged(editable());
    showNotice();
    showProgress();
    // Held by another window: looked at again, and opened afresh once free.
    watchingLock_ = !model_->lock() && model_->readOnly() && model_->readOnly()->kind == ReasonKind::heldByOther;
    if (model_->lock() || watchingLock_)
        lockTimer_.start();
    watchFolder();
    emit itemsChanged();
    // The first take is drawn at once.
    if (model_->count() > 0)
        select(0);
    emit folderShown();
}

void ReviewSession::makeModel(ReviewFolder read)
{
    // The round trip of a write: the model calls its write function with path, bytes and
    // generation, the writer does the file work on the worker, and the outcome returns to
    // writeReported with its generation, by which the model knows the write it belongs to.
    writer_ = std::make_unique<BackgroundWriter>(
        worker_, [this](const QString&, const Status& status, quint64 generation) { writeReported(generation, status); },
        write_);
    BackgroundWriter* writer = writer_.get();
    model_ = std::make_unique<ReviewModel>(std::move(read),
                                           [writer](const QString& path, const QByteArray& bytes, quint64 generation) {
                                               writer->submit(path, bytes, generation);
                                           });
    model_->setAsks({[this](const ReviewModel::PlaySpan& span) { playSpan(span); },
                     [this] {
                         // Once, without taking the focus from scoring.
                         setStatus(texts::review::examinerWanted());
                         emit examinerWanted();
                     }});
    // The session keeps the name and the auto-advance setting itself, as each opened folder gets a
    // new model.
    model_->setExaminer(examiner_);
    model_->setAutoAdvance(autoAdvance_);
}

// Takes saved, saved again or deleted while the folder is open.
void ReviewSession::watchFolder()
{
    // Watching the directory tells of files added, removed or renamed, but not reliably of one
    // whose content alone changes, so an existing journal is watched by itself.
    watcher_ = std::make_unique<QFileSystemWatcher>();
    watcher_->addPath(folder_);
    if (QFileInfo::exists(folder_ + QStringLiteral("/journal.csv")))
        watcher_->addPath(folder_ + QStringLiteral("/journal.csv"));
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, [this] { rescanSoon(); });
    connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, [this] { rescanSoon(); });
}

void ReviewSession::pick(const QString& folder)
{
    if (!folder.isEmpty() && folder != folder_)
        openFolder(folder);
}

void ReviewSession::listStudy(bool pick)
{
    // The two threads may hand listings back out of order: only the one
    // asked for last is shown.
    const quint64 listing = ++listings_;
    worker_.run<Result<QList<PickedFolder>>>(
        [root = studyRootOf(folder_), whose = whose_] { return studyFolders(root, whose); },
        [this, pick, listing](Result<QList<PickedFolder>> folders) {
            if (listing != listings_)
                return;
            if (!folders) {
                diagnose(folders.error());
                return;
            }
            emit studyListed(folders.value(), QFileInfo(folder_).absoluteFilePath(), pick);
        });
}

void ReviewSession::reload()
{
    // Lets takesRead answer even when nothing has changed; a rescan started by the watcher is
    // silent in that case.
    reloadAsked_ = true;
    setStatus(texts::review::rereading());
    rescan();
    listStudy(false);
}

void ReviewSession::rescanSoon()
{
    // Starting a running timer sets it back, so the read comes rescanDelay after the last change,
    // not after the first.
    if (model_ && !destroying_)
        rescanTimer_.start();
}

// One read of the folder at a time: a change seen during one is read once
// it has ended.
void ReviewSession::rescan()
{
    if (!model_)
        return;
    if (rescanning_) {
        rescanAgain_ = true;
        return;
    }
    // The list of files to compare with is taken from the model here, on the GUI thread; the
    // worker does not touch the model.
    rescanning_ = true;
    worker_.run<Result<TakesNow>>(
        [folder = folder_, before = model_->files()](const CancelToken& cancel) { return readTakesNow(folder, before, cancel); },
        [this, opening = opening_](Result<TakesNow> now) {
            if (opening != opening_) {
                // clearFolder does not reset these flags, so a read for a folder since left has to
                // release them, or later rescans would only be put off.
                rescanning_ = rescanAgain_ = false;
                return;
            }
            takesRead(std::move(now));
        });
}

void ReviewSession::takesRead(Result<TakesNow> now)
{
    rescanning_ = false;
    // Noted now, because the value is moved out of `now` below.
    const bool read = now.isOk();
    // A journal rewritten whole (renamed over) is a new file to watch.
    const QString journal = folder_ + QStringLiteral("/journal.csv");
    if (watcher_ && !watcher_->files().contains(journal) && QFileInfo::exists(journal))
        watcher_->addPath(journal);
    if (!now) {
        diagnose(now.error());
        setStatus(texts::review::cannotReadAgain(now.reason()));
    } else if (const ReviewModel::Changes changes = model_->takesChanged(std::move(now).value()); !changes.items.isEmpty()) {
        // The changed takes are the answer to a reload, so the check further down must not replace
        // it with "nothing changed".
        reloadAsked_ = false;
        setStatus(texts::review::takesChanged(changes.items));
        emit itemsChanged();
        showProgress();
        if (changes.selectedChanged && model_->selected() >= 0)
            select(model_->selected());
    }
    // The request is cleared in any case; after a failed read the error stays as the status.
    if (std::exchange(reloadAsked_, false) && read)
        setStatus(texts::review::nothingChanged());
    if (rescanAgain_) {
        // rescanning_ is already false here, so the call starts a new read instead of being put
        // off again.
        rescanAgain_ = false;
        rescan();
    }
}

// ------------------------------------------------------------ the lock

void ReviewSession::refreshLock()
{
    if (watchingLock_) {
        lookAtLock();
        return;
    }
    // One refresh at a time: the lock is used by one thread at a time, and
    // the worker has two.
    if (!model_ || !model_->lock() || refreshing_)
        return;
    refreshing_ = true;
    worker_.run<Status>([lock = model_->lock(), who = examiner_] { return lock->refresh(who); },
                        [this, opening = opening_](Status refreshed) {
                            // Cleared before the folder is compared: a refresh for a folder since
                            // left would otherwise block all later ones.
                            refreshing_ = false;
                            if (opening == opening_)
                                lockRefreshed(refreshed);
                        });
}

void ReviewSession::lockRefreshed(const Status& refreshed)
{
    if (refreshed || !model_)
        return;
    diagnose(refreshed.error());
    // Only a lock taken over by another ends the editing. After any other failure the timer runs
    // on and the next tick tries again.
    if (refreshed.reason().kind != ReasonKind::heldByOther)
        return;
    model_->lockLost(refreshed.reason());
    lockTimer_.stop();
    emit editableChanged(false);
    showNotice();
}

void ReviewSession::lookAtLock()
{
    if (!model_ || looking_)
        return;
    looking_ = true;
    worker_.run<std::pair<bool, LockSighting>>(
        [folder = folder_, who = systemUserName(), name = scoringLockFileNameOf(whose_), seen = sighting_]() mutable {
            // `seen` is the job's own copy, hence the mutable lambda; it returns with the result,
            // so that the next look starts from what this one saw.
            auto taken = FolderLock::take(folder, who, name, &seen);
            // Released again at once: the folder is opened afresh, the
            // lock taken before it is read.
            return std::pair{taken && taken.value().lock != nullptr, seen};
        },
        [this, opening = opening_](std::pair<bool, LockSighting> looked) {
            looking_ = false;
            if (opening != opening_ || !model_ || !watchingLock_)
                return;
            sighting_ = looked.second;
            // openFolder refuses while marks are unsaved, so it is called only when it would go
            // through; otherwise a later tick looks again.
            if (looked.first && model_->closable())
                openFolder(folder_);
        });
}

// ------------------------------------------------------------ the takes

void ReviewSession::select(int row)
{
    if (!model_ || row < 0 || !model_->select(row))
        return;
    // Until the new take's signal arrives, click and drawSpectrum return at once and playSpan
    // starts no sound. A width of 0 never equals one that drawSpectrum accepts, so the new take
    // gets its spectrum even when its span is the same as the last.
    signal_.reset();
    spectrum_.cancel();
    spectrumWidth_ = 0;
    emit selected(row);
    emit takeChanged(row);
    showProgress();
    drawSelected(row);
}

void ReviewSession::drawSelected(int row)
{
    const TakeEntry& take = model_->take(row);
    // Nothing to read. A drawing still under way for another row is dropped by its handler, as
    // that row is no longer selected.
    if (take.missing)
        return;
    const QString path = folder_ + u'/' + take.file;
    const QString picture = take.picname.isEmpty() || pictureDir_.isEmpty() ? QString() : pictureDir_ + u'/' + take.picname;
    // A drawing not started for the take before is passed over, as when ↓
    // is held through the list.
    drawing_.cancel();
    drawing_ = worker_.run<std::shared_ptr<TakeDrawing>>(
        [path, picture] { return drawTake(path, picture); },
        [this, row, opening = opening_, picname = take.picname](std::shared_ptr<TakeDrawing> drawing) {
            if (opening == opening_ && model_ && row == model_->selected())
                takeDrawn(row, drawing, picname); // else another take (or folder) was selected meanwhile
        });
}

void ReviewSession::takeDrawn(int row, const std::shared_ptr<TakeDrawing>& drawing, const QString& picname)
{
    // The picture is handled before the signal, so it shows even when the recording cannot be
    // read. A named picture that is not found goes out as an empty image with a text.
    if (!drawing->picture.isNull())
        emit pictureShown(drawing->picture, QString());
    else if (drawing->pictureMissing || (pictureDir_.isEmpty() && !picname.isEmpty()))
        emit pictureShown(QImage(), texts::review::pictureMissing(picname));
    if (!drawing->signal) {
        diagnose(drawing->signal.error());
        setStatus(texts::review::cannotReadTake(drawing->signal.reason()));
        return;
    }
    // Shared and constant, as a spectrum job may still read the old signal while a new take
    // replaces this pointer. drawSpectrum also compares the pointer to tell whether a result is
    // still wanted.
    signal_ = std::make_shared<const TakeSignal>(std::move(drawing->signal).value());
    model_->takeShown(row, drawing->file, signal_->lengthMs);
    if (model_->selectedChangedUnderView())
        rescanSoon(); // the file changed while it was read
    emit signalDrawn();
    emit takeChanged(row);
}

void ReviewSession::drawSpectrum(int width)
{
    if (!model_ || !signal_)
        return;
    const std::pair<double, double> span = model_->shownSpanMs(signal_->lengthMs);
    // The same span and width again, as on a mere repaint, start no job. The pair is noted before
    // the job runs, so calls made meanwhile are turned away too.
    if (width < 1 || (span == spectrumSpan_ && width == spectrumWidth_))
        return;
    spectrumSpan_ = span;
    spectrumWidth_ = width;
    spectrum_.cancel();
    spectrum_ = worker_.run<Result<QImage>>(
        [signal = signal_, span, width] {
            return spectrumView(signal->frames, signal->rate, span.first, span.second, width);
        },
        [this, signal = signal_, span](Result<QImage> image) {
            if (signal != signal_)
                return; // another take is shown meanwhile
            if (!image)
                diagnose(image.error());
            emit spectrumDrawn(image, span);
        });
}

// ------------------------------------------------------------ the edits

bool ReviewSession::key(int key, int modifiers)
{
    if (!model_)
        return false;
    // Handled here and not by the model, since it concerns the folder and not a take. The result
    // is true for a key dealt with, which includes a refused one whose reason was shown; false
    // leaves the key to the caller.
    if (key == Qt::Key_F5) {
        reload();
        return true;
    }
    // The model may move the selection while it handles the key. Comparing with the row before
    // tells the two cases apart: a new take has to be drawn, a mere edit needs only its row and
    // the progress shown again.
    const int before = model_->selected();
    const bool taken = model_->key(key, modifiers);
    if (!taken) {
        if (model_->refusal() == ReviewModel::Refusal::none)
            return false;
        explainRefusal();
        return true;
    }
    if (model_->selected() != before) {
        // A score that moved on (after scoring, to the next unscored take):
        // the row it left shows its new mark too.
        if (before >= 0)
            emit takeChanged(before);
        select(model_->selected());
    } else {
        afterEdit();
    }
    return true;
}

void ReviewSession::click(double x, int width, double startMs, double endMs)
{
    if (!model_ || !signal_)
        return;
    // The caller passes the width and the span it shows, so the pixel is placed by what was on
    // display at the click.
    if (model_->setOnsetAtPixel(x, width, startMs, endMs))
        afterEdit();
    else
        explainRefusal();
}

void ReviewSession::zoom(int steps)
{
    if (model_ && model_->zoomBy(steps))
        afterEdit();
}

void ReviewSession::setNote(const QString& note)
{
    if (model_)
        edited(model_->setNote(note));
}

void ReviewSession::setAnswer(const QString& answer)
{
    if (model_)
        edited(model_->setAnswer(answer));
}

void ReviewSession::edited(bool changed)
{
    // False alone does not mean a refusal: when nothing had to change the model names none, and
    // that passes in silence.
    if (changed)
        afterEdit();
    else if (model_->refusal() != ReviewModel::Refusal::none)
        explainRefusal();
}

void ReviewSession::setExaminer(const QString& name)
{
    examiner_ = name.trimmed();
    if (model_)
        model_->setExaminer(examiner_);
}

// Renews the lock at once, so that the name just entered goes to it without waiting for the next
// tick.
void ReviewSession::examinerEntered() { refreshLock(); }

void ReviewSession::setAutoAdvance(bool on)
{
    autoAdvance_ = on;
    if (model_)
        model_->setAutoAdvance(on);
}

void ReviewSession::afterEdit()
{
    if (!model_ || model_->selected() < 0)
        return;
    emit takeChanged(model_->selected());
    showProgress();
}

void ReviewSession::explainRefusal()
{
    if (!model_ || model_->refusal() == ReviewModel::Refusal::none)
        return;
    setStatus(texts::review::refusal(model_->refusal(), model_->readOnly()));
    emit refused(model_->refusal());
}

void ReviewSession::showProgress()
{
    if (model_)
        emit progressChanged(model_->scoredCount(), model_->scorableCount());
}

// review_notice: read-only, unsaved marks, a failed write.
void ReviewSession::showNotice()
{
    if (!model_)
        return;
    QString text;
    // One notice at a time, in this order: read-only, a failed write, marks that are not in the
    // scores file. The last waits until no write is pending, since such a write may still bring
    // them in. When none applies, the empty text clears the notice.
    if (const auto& why = model_->readOnly())
        text = texts::review::readOnlyNotice(*why);
    else if (const auto& failed = model_->saveFailure())
        text = texts::review::unsavedNotice(model_->unsavedCount(), native(model_->scoresPath()), *failed);
    else if (model_->notInScoresCount() > 0 && !model_->writesPending())
        text = texts::review::savedElsewhereNotice(model_->notInScoresCount(), QFileInfo(model_->scoresPath()).fileName());
    notice_ = text;
    emit noticeChanged(notice_);
}

// ------------------------------------------------------------ playback

void ReviewSession::play(bool speechOnly)
{
    if (model_)
        if (const auto span = model_->playSpan(speechOnly))
            playSpan(*span);
}

void ReviewSession::playSpan(const ReviewModel::PlaySpan& span)
{
    // Sent before the checks, so a listener hears of the request even when no sound follows:
    // without an engine, before the signal is there, or during a playback, which is not
    // interrupted.
    emit playRequested(span);
    if (!engine_ || !model_ || !signal_ || playing_)
        return;
    Take take;
    take.rate = signal_->rate;
    take.channels = 1;
    // Rounds to the nearest frame and keeps it within the signal. At a rate of 22050, 1500 ms is
    // frame 33075; a negative time gives 0, and one past the end gives the number of frames, the
    // end of the half-open range.
    const auto frameAt = [&](double ms) {
        return std::clamp(static_cast<long long>(std::llround(ms * take.rate / 1000.0)), 0LL,
                          static_cast<long long>(signal_->frames.size()));
    };
    const long long first = frameAt(span.fromMs);
    const long long last = span.toMs ? frameAt(*span.toMs) : static_cast<long long>(signal_->frames.size());
    // A span wholly past the end is clamped to nothing, and no empty playback is started.
    if (last <= first)
        return;
    take.samples.assign(signal_->frames.begin() + first, signal_->frames.begin() + last);
    PlaybackHandlers handlers;
    handlers.finished = [this](Result<Playback> played) {
        playing_ = 0;
        if (!played) {
            diagnose(played.error());
            setStatus(texts::review::cannotPlay(played.reason()));
        } else if (played.value().stopped) {
            setStatus(texts::review::playbackStopped());
        }
        showAudioActivity(engine_->activity());
    };
    playing_ = engine_->startPlayback(std::move(take), std::move(handlers));
    // An activity reported while startPlayback runs is compared with a playing_ still at 0 and
    // would count as foreign. With the id known it is judged again.
    showAudioActivity(engine_->activity());
}

void ReviewSession::showAudioActivity(const AudioActivity& activity)
{
    // The session's own playback does not count as busy; an activity with another id does, and
    // gives the reason.
    const bool busy = activity.kind != AudioActivity::Kind::idle && activity.id != playing_;
    playReason_ = busy ? texts::review::playBlocked(activity.kind) : QString();
    emit playStateChanged();
}

// ------------------------------------------------------------ TextGrids

void ReviewSession::writeTextGrids()
{
    // A second examiner's TextGrids would carry the first one's scores.
    if (!model_ || whose_ == Examiner::second)
        return;
    emit textGridsBusy(true);
    setStatus(texts::review::writingTextGrids());
    // The TextGrids carry the scores: they are written after the marks
    // given so far are on disk.
    if (model_->writesPending()) {
        // writeReported calls this method again once no write is pending; clearFolder drops the
        // wait.
        textGridsWaiting_ = true;
        return;
    }
    textGridsWaiting_ = false;
    // The wait may have ended in a failed write; then no TextGrids are made.
    if (const auto failure = model_->saveFailure()) {
        emit textGridsBusy(false);
        setStatus(texts::review::cannotWriteTextGrids(*failure));
        return;
    }
    SpeechEnds ends;
    for (int i = 0; i < model_->count(); ++i)
        if (const auto end = model_->speechEndMs(i))
            ends.insert(model_->take(i).itemno, *end);
    // The call is qualified because this method hides the function of the same name. The speech
    // ends go along as a copy, so edits made meanwhile do not reach the files.
    textGrids_ = worker_.run<Result<TextGridsWritten>>(
        [folder = folder_, ends](const CancelToken& cancel) { return orvanti::writeTextGrids(folder, ends, cancel); },
        [this, opening = opening_](Result<TextGridsWritten> written) {
            // Another folder opened meanwhile: its status is not this one's.
            if (opening == opening_)
                textGridsDone(std::move(written));
        });
}

void ReviewSession::textGridsDone(Result<TextGridsWritten> written)
{
    emit textGridsBusy(false);
    if (!written) {
        diagnose(written.error());
        setStatus(texts::review::cannotWriteTextGrids(written.reason()));
        return;
    }
    for (const Reason& problem : written.value().problems)
        diagnose(problem.english);
    setStatus(texts::review::textGridsWritten(written.value().written, written.value().problems));
}

// ------------------------------------------------------------ the writes

void ReviewSession::writeReported(quint64 generation, const Status& status)
{
    if (!model_)
        return;
    // The model is told even during destruction, since its closable() then decides whether the
    // destructor has to rescue marks.
    model_->writeReported(generation, status);
    if (!status)
        diagnose(status.error());
    if (destroying_)
        return;
    emit itemsChanged();
    afterEdit();
    showProgress();
    showNotice();
    // Comes after a failed write too: writeTextGrids then finds the failure, reports it and ends
    // the busy state.
    if (textGridsWaiting_ && !model_->writesPending())
        writeTextGrids();
    if (!status) {
        setStatus(texts::review::marksNotSaved(status.reason()));
        emit writeFailed(status.reason());
        // Later failures while the box is open are shown in the notice.
        if (asking_ || model_->writesPending())
            return;
        // Outcomes can arrive while a box is open, so asking_ keeps a second one from opening over
        // it.
        askThenGoOn();
        return;
    }
    closeIfDone();
}

void ReviewSession::closeIfDone()
{
    // closing_ is set only while a close waits, so a write that succeeds in the middle of scoring
    // closes nothing.
    if (closing_ && model_ && model_->closable())
        emit closeNow();
}

void ReviewSession::askThenGoOn()
{
    // True means that a new attempt is under way or that no failure is left; the report of that
    // attempt goes on from there. False gives up, which leads further only while a close waits.
    if (askAboutFailure())
        closeIfDone();
    else if (closing_)
        closeLosingMarks();
}

bool ReviewSession::askAboutFailure()
{
    if (!model_ || !model_->saveFailure())
        return true;
    asking_ = true;
    const Dialogs::SaveAnswer answer = dialogs_.askAboutFailedSave(
        texts::review::marksNotSavedTitle(),
        texts::review::writeFailed(native(model_->scoresPath()), *model_->saveFailure(), model_->unsavedCount()));
    asking_ = false;
    switch (answer) {
    case Dialogs::SaveAnswer::retry:
        setStatus(texts::review::retrying());
        // True says that the write was started again, not that it succeeded; that comes with
        // writeReported.
        if (model_->retrySave())
            return true;
        // Refused (the folder turned read-only): said, not silently dropped.
        explainRefusal();
        return false;
    case Dialogs::SaveAnswer::saveElsewhere:
        return saveElsewhere();
    case Dialogs::SaveAnswer::cancel:
        break;
    }
    return false;
}

bool ReviewSession::saveElsewhere()
{
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("scores-%1.csv")
                                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString path = dialogs_.saveFile(suggested, texts::review::csvFilter());
    if (path.isEmpty())
        return false;
    setStatus(texts::review::savingElsewhere());
    // Bytes and generation are taken together, so the model later learns which state of the marks
    // the file holds, whatever was scored meanwhile.
    worker_.run<Status>([path, bytes = model_->scoresBytes()] { return writeFileAtomic(path, bytes); },
                        [this, path, generation = model_->generation()](Status saved) {
                            savedElsewhereReported(path, generation, saved);
                        });
    return true;
}

void ReviewSession::savedElsewhereReported(const QString& path, quint64 generation, const Status& saved)
{
    if (!model_)
        return;
    if (!saved) {
        diagnose(saved.error());
        setStatus(texts::review::cannotSaveElsewhere(saved.reason()));
        // Back to the question after a failure, unless a box is already open.
        if (!asking_)
            askThenGoOn();
        return;
    }
    model_->savedElsewhere(generation);
    setStatus(texts::review::savedElsewhere(native(path)));
    emit itemsChanged();
    showProgress();
    showNotice();
    closeIfDone();
}

// ------------------------------------------------------------ the close

bool ReviewSession::askToClose()
{
    // Reached when a close was allowed while a write still ran and marks are unsaved now that it
    // has ended. False holds the window open; closeNow follows when the marks are kept.
    if (closeAnyway_ && model_ && !model_->closable() && !model_->writesPending() && !rescued_) {
        // The marks are kept elsewhere first, and the examiner told where.
        closeKeepingMarks();
        return false;
    }
    // closeAnyway_ lets the close through even with a write pending; the destructor then finishes
    // the writer and rescues what is still unsaved.
    if (!model_ || model_->closable() || closeAnyway_)
        return true;
    closing_ = true;
    if (model_->writesPending()) {
        // Closed once the writer reports them written.
        setStatus(texts::review::waitingForWrites());
        // Bounds the wait: after closeWait, closeTimedOut asks whether to go on waiting.
        closeTimer_.start();
        return false;
    }
    if (!askAboutFailure())
        closeLosingMarks();
    return false; // else closed when written
}

void ReviewSession::closeLosingMarks()
{
    // Cleared before the question, so that after a "no" the window stays and a later successful
    // write does not close it.
    closing_ = false;
    if (!dialogs_.askYesNo(texts::review::marksNotSavedTitle(),
                           texts::closeKeepingUnsavedMarks(model_->unsavedCount(), native(model_->scoresPath()),
                                                           native(unsavedMarksFolder()))))
        return;
    closeAnyway_ = true;
    // Within the window's close a close does nothing: the marks are kept
    // first, and their job's end closes the window.
    if (!model_->writesPending() && !rescued_)
        closeKeepingMarks();
    else
        emit closeNow();
}

void ReviewSession::closeTimedOut()
{
    // The timer is not stopped when the wait ends early, so a late tick must find nothing to do.
    if (!closing_ || !model_ || !model_->writesPending())
        return;
    closing_ = false;
    if (dialogs_.askYesNo(texts::review::marksBeingWrittenTitle(),
                          texts::review::stillWriting(native(model_->scoresPath()), std::chrono::seconds(closeWait).count(),
                                                      native(unsavedMarksFolder())))) {
        closeAnyway_ = true;
        emit closeNow();
    }
}

void ReviewSession::closeKeepingMarks()
{
    // Closing again while the file is being written starts no second rescue.
    if (!model_ || rescuing_)
        return;
    rescuing_ = true;
    setStatus(texts::review::keepingUnsaved());
    // Count, path and bytes are taken at the same moment, so the message speaks of the marks that
    // are in the file.
    const int count = model_->unsavedCount();
    const QString scoresPath = model_->scoresPath();
    worker_.run<QString>(
        [folder = folder_, fallback = unsavedMarksFolder(), bytes = model_->scoresBytes(), count, scoresPath] {
            return rescueUnsaved(folder, fallback, bytes, count, scoresPath);
        },
        [this, count, scoresPath](QString kept) {
            rescuing_ = false;
            // Says that the rescue was tried, not that it worked: `kept` is empty when neither
            // folder took the file. Once it is set, askToClose lets the close through and the
            // destructor makes no second attempt.
            rescued_ = true;
            dialogs_.inform(texts::review::marksNotSavedTitle(),
                            texts::unsavedMarksKept(count, native(scoresPath), native(kept)));
            emit closeNow();
        });
}

} // namespace orvanti
