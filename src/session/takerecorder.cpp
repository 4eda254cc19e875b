#include "session/takerecorder.h"

#include "session/texts.h"
#include "audio/duration.h"
#include "audio/resample.h"
#include "folder/itemfile.h"
#include "audio/wavfile.h"
#include "stimuli/stepping.h"
#include "folder/participant.h"

#include <QDir>
#include <QDateTime>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QFileInfo>
#include <QTimer>

#include <iostream>
#include <thread>

namespace orvanti {

namespace {

void diagnose(const char* action, const QString& message)
{
    std::cerr << action << ": " << message.toStdString() << std::endl;
}

// Where a take that could not be saved goes when the examiner gives up on
// saving it: the user's own data folder, never the temporary one.
QString unsavedTakesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral(u"/未存錄音");
}

// From the picture onset to the take's first frame, when an onset is known.
std::optional<double> pictureToCapture(const std::optional<std::chrono::steady_clock::time_point>& onset,
                                       std::chrono::steady_clock::time_point firstFrame)
{
    if (!onset)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(firstFrame - *onset).count();
}

} // namespace

// What the writable-folder check found. On the store worker: it writes and
// removes probe files and may flush a folder.
struct FolderVerdict {
    DirCheck recordingDir;   // of wavpath
    QString folder;          // the take's folder, when it is wavpath's subfolder
    Status folderOk = Status::ok(); // that folder made (at the first take) and writable
    qint64 bytesFree = -1;          // on the take's folder's volume; -1 when unknown
    bool ok() const { return recordingDir.fault == DirFault::none && folderOk.isOk(); }
};

// What a take of `seconds` needs on its volume: the take, a copy of the
// item's earlier take kept under replaced/ (as long, at most, when the
// duration was not changed), and 16 KiB for its journal row and the
// folder's blocks.
qint64 bytesNeeded(int seconds)
{
    const qint64 take = 44 + 2LL * seconds * fs;
    return 2 * take + 16 * 1024;
}

// The participant's folder (and the session's inside it) is made here at
// the first take (`make`); a check when the codes are chosen or the window
// is shown only looks at a folder that is there already (picrecwav/ itself
// was found writable), so that no folder is made for a participant who is
// never recorded. The codes were checked when they were given, and are
// checked again by makeStudyCodes, so that no code can lead outside
// picrecwav/.
static FolderVerdict checkFolders(const QString& recordingDir, const StudyCodes& codes, bool make = true)
{
    FolderVerdict verdict;
    verdict.recordingDir = inspectRecordingDir(recordingDir);
    if (verdict.recordingDir.fault == DirFault::none) {
        const QStorageInfo volume(recordingDir);
        if (volume.isValid() && volume.isReady())
            verdict.bytesFree = volume.bytesAvailable();
    }
    if (verdict.recordingDir.fault != DirFault::none || !codes.any())
        return verdict;
    verdict.folder = recordingFolder(recordingDir, codes);
    if (!make && !QFileInfo::exists(verdict.folder))
        return verdict; // made by the first take's save
    verdict.folderOk = makeRecordingFolder(recordingDir, codes);
    if (verdict.folderOk)
        verdict.folderOk = checkRecordingDir(verdict.folder);
    return verdict;
}

namespace {

// The journal's row of a take of what `st` has on display, going to
// `folder`; what the capture and the save find is filled in later.
JournalRow rowOnDisplay(const AppState& st, const StudyCodes& codes, const QString& folder, bool retake)
{
    JournalRow row;
    row.participant = codes.participant();
    row.session = codes.session();
    row.listFile = listNameInFolder(st.csvfile);
    row.retake = retake;
    row.position = st.showno;
    row.itemno = st.itemno;
    row.picname = st.picnameL;
    row.showord = st.current_card.value(QStringLiteral("showord"));
    row.seconds = st.seconds;
    row.file = recordingPath(folder, st.itemno);
    return row;
}

// What the store worker hands back for one take.
struct StoreOutcome {
    std::shared_ptr<const Take> converted; // the take at fs, when it came at another rate
    std::optional<TakeAnalysis> analysis;
    Result<StoredTake> stored = Result<StoredTake>::fail(QString());
    FolderVerdict folder; // checked again after the save
};

// The store worker's part of a take, on the worker: the take converted to
// fs when it came at the device's rate (an armed stream's), analysed unless
// `known` (a save tried again keeps the first analysis), saved with its
// journal row, and its folder checked again for the next take.
StoreOutcome storeOnWorker(std::shared_ptr<const Take> take, JournalRow row, const std::optional<TakeAnalysis>& known,
                           const StudyCodes& codes, double deviceRate)
{
    StoreOutcome out;
    if (take->rate != fs) {
        auto converted = resample(take->samples, 1, deviceRate, fs, static_cast<long long>(row.seconds) * fs);
        if (!converted) {
            out.analysis = TakeAnalysis{};
            out.stored = Result<StoredTake>::fail(converted.reason().within(QStringLiteral("capture")));
            return out;
        }
        Take at;
        at.rate = fs;
        at.channels = 1;
        at.samples = std::move(converted).value();
        take = out.converted = std::make_shared<const Take>(std::move(at));
    }
    out.analysis = known ? *known : analyseTake(*take);
    recordAnalysis(row, *out.analysis);
    // The folder is made now if it went meanwhile; a failure shows as the save's.
    if (codes.any())
        (void)makeRecordingFolder(wavpath, codes);
    out.stored = storeTake(*take, std::move(row));
    out.folder = checkFolders(wavpath, codes);
    return out;
}

} // namespace

struct TakeRecorder::Pending {
    JournalRow row; // what was on display at the request; `file` is where the take goes
    std::chrono::steady_clock::time_point requested;
    std::optional<std::chrono::steady_clock::time_point> pictureOnset;
    std::function<void()> captured;
    std::shared_ptr<const Take> take;
    StudyCodes codes;
    QString folder; // recordingFolder(wavpath, codes): where the take and its journal row go
    Capture capture; // without its samples, which are in `take`
    std::optional<TakeAnalysis> analysis;
    AudioLoss loss;
    double lostSeconds = 0; // the length of loss's frames, once they are being stored
};

TakeRecorder::TakeRecorder(AppState& state, Dialogs& dlg, RecorderOptions options)
    : st(state), dialogs(dlg), options_(options), engine_(AudioEngine::shared(options.limits))
{
}

void TakeRecorder::setView(SessionView* view)
{
    view_ = view;
}

QString TakeRecorder::recordingDir() const
{
    const Result<StudyCodes> codes = makeStudyCodes(st.participant, st.session);
    return codes ? recordingFolder(wavpath, codes.value()) : QString();
}

void TakeRecorder::begin(AudioAction action, double seconds)
{
    busy_ = action;
    tellView(action, seconds);
}

void TakeRecorder::tellView(AudioAction action, double seconds)
{
    viewTold_ = true;
    if (view_)
        view_->audioStarted(action, seconds);
}

void TakeRecorder::end(AudioAction action)
{
    // The view drops the input made meanwhile before anything can act again.
    if (view_ && viewTold_)
        view_->audioEnded(action);
    viewTold_ = false;
    busy_.reset();
    if (idle_)
        idle_();
}

std::shared_ptr<TakeRecorder::Pending> TakeRecorder::prepare(const QString& entryText, const TakeContext& context,
                                                             std::function<void()> captured)
{
    // The duration entry; an empty entry keeps the last duration.
    const DurationEntry entry = parseDuration(entryText);
    switch (entry.kind) {
    case DurationEntry::Kind::Empty:
        break;
    case DurationEntry::Kind::Seconds:
        st.seconds = entry.seconds;
        break;
    case DurationEntry::Kind::NotInteger:
    case DurationEntry::Kind::OutOfRange:
        diagnose("rec", entry.diagnostic);
        dialogs.warn(texts::recTitle(),
                     texts::durationRefused(entryText, entry.kind == DurationEntry::Kind::NotInteger, maxSeconds,
                                            st.seconds));
        return nullptr;
    }

    // Nothing is captured unless the take can be stored.
    if (const Status name = checkItemName(st.itemno); !name) {
        diagnose("rec", name.error());
        dialogs.warn(texts::recTitle(), texts::itemNameRefused(st.itemno));
        return nullptr;
    }
    const Result<StudyCodes> codes = makeStudyCodes(st.participant, st.session);
    if (!codes) {
        diagnose("rec", codes.error());
        dialogs.warn(texts::recTitle(), texts::codesRefusedForTake(texts::reason(codes.reason())));
        return nullptr;
    }
    const QString folder = recordingFolder(wavpath, codes.value());

    lastTake_.reset();
    // What is on display now goes into the journal with the take; nothing
    // can change it while the take runs.
    auto pending = std::make_shared<Pending>();
    pending->row = rowOnDisplay(st, codes.value(), folder, context.retake);
    pending->pictureOnset = context.pictureOnset;
    pending->captured = std::move(captured);
    pending->requested = std::chrono::steady_clock::now();
    pending->codes = codes.value();
    pending->folder = folder;
    return pending;
}

void TakeRecorder::whenFolderReady(std::shared_ptr<Pending> pending,
                                   std::function<void(std::shared_ptr<Pending>)> start)
{
    // The folder was found writable when it was chosen, or after the last
    // take: the take starts at once. Otherwise it is checked first, on the
    // store worker, and a folder that fails stops the take before anything
    // is captured.
    const QString& folder = pending->folder;
    if (folderReady_ && readyFor_ == folder) {
        if (enoughSpace(folder))
            start(pending);
        return;
    }
    begin(AudioAction::recording, st.seconds);
    storer_.run<FolderVerdict>([codes = pending->codes] { return checkFolders(wavpath, codes); },
                               [this, pending, folder, start](FolderVerdict verdict) {
                                   folderChecked(folder, verdict);
                                   if (!verdict.ok()) {
                                       end(AudioAction::recording);
                                       refuseFolder(verdict);
                                       return;
                                   }
                                   if (!enoughSpace(folder)) {
                                       end(AudioAction::recording);
                                       return;
                                   }
                                   start(pending);
                               });
}

void TakeRecorder::rec(const QString& entryText, const TakeContext& context, std::function<void()> captured)
{
    if (busy_)
        return;
    if (auto pending = prepare(entryText, context, std::move(captured)))
        whenFolderReady(std::move(pending), [this](std::shared_ptr<Pending> p) { startCapture(std::move(p)); });
}

void TakeRecorder::recFromOnset(const QString& entryText, std::chrono::steady_clock::time_point onset,
                                const TakeContext& context, std::function<void()> captured)
{
    if (busy_)
        return;
    if (auto pending = prepare(entryText, context, std::move(captured)))
        whenFolderReady(std::move(pending),
                        [this, onset](std::shared_ptr<Pending> p) { startArmedTake(std::move(p), onset); });
}

TakeRecorder::~TakeRecorder()
{
    if (engineWatch_)
        engine_->unwatch(engineWatch_);
    if (armedId_)
        engine_->forget(armedId_);
}

void TakeRecorder::setRecordOnPicture(bool on)
{
    recordOnPicture_ = on;
    if (!on) {
        if (engineWatch_)
            engine_->unwatch(std::exchange(engineWatch_, 0));
        if (armedId_ && !busy_)
            engine_->stop(armedId_);
        return;
    }
    // Armed again whenever the engine falls idle: after a playback, the
    // device dialog's meter, or a review's playback.
    if (!engineWatch_)
        engineWatch_ = engine_->watch([this](const AudioActivity& activity) {
            if (activity.kind == AudioActivity::Kind::idle && !armedId_ && !armFailure_)
                QTimer::singleShot(0, timers_.get(), [this] {
                    if (!armFailure_)
                        arm();
                });
        });
    arm();
}

void TakeRecorder::arm()
{
    if (!recordOnPicture_ || armedId_ || busy_)
        return;
    armFailure_.reset();
    CaptureHandlers handlers;
    handlers.progress = [this](const BlockProgress&) {
        if (warm_)
            return;
        warm_ = true;
        if (armHandler_)
            armHandler_(true);
    };
    handlers.lost = [this](AudioLoss loss) { armLoss_ = std::move(loss); };
    handlers.finished = [this](Result<Capture> result) { armedEnded(std::move(result)); };
    CaptureOptions options;
    options.device = input_;
    armedId_ = engine_->startArmed(std::move(handlers), options);
    // 0: another action runs; the watcher arms once it has ended.
}

void TakeRecorder::armedEnded(Result<Capture> result)
{
    armedId_ = 0;
    warm_ = false;
    if (result || armLoss_.fault == AudioFault::cancelled)
        return; // stopped, or given way to another action: armed again once idle
    diagnose("rec", QStringLiteral("keeping the input open for the picture's takes: %1").arg(result.error()));
    armFailure_ = armLoss_;
    armLoss_ = AudioLoss();
    if (armHandler_)
        armHandler_(false);
}

void TakeRecorder::startArmedTake(std::shared_ptr<Pending> pending, std::chrono::steady_clock::time_point onset)
{
    quint64 id = 0;
    if (armedId_)
        id = engine_->takeArmed(armedId_, onset, st.seconds, captureHandlers(pending));
    if (!id) {
        diagnose("rec", QStringLiteral("the input is not running for the picture's take"));
        if (busy_)
            end(AudioAction::recording);
        dialogs.warn(texts::recTitle(),
                     texts::captureFailed(armFailure_ ? armFailure_->fault : AudioFault::cannotOpen, 0, QString(), false));
        return;
    }
    if (!busy_)
        begin(AudioAction::recording, st.seconds);
}

void TakeRecorder::checkFolder()
{
    const Result<StudyCodes> codes = makeStudyCodes(st.participant, st.session);
    if (!codes)
        return;
    const QString folder = recordingFolder(wavpath, codes.value());
    folderReady_ = false;
    storer_.run<FolderVerdict>([codes = codes.value()] { return checkFolders(wavpath, codes, false); },
                               [this, folder](FolderVerdict verdict) { folderChecked(folder, verdict); });
}

void TakeRecorder::folderChecked(const QString& folder, const FolderVerdict& verdict)
{
    // A check of a folder no longer in use says nothing about the one in use.
    if (folder != recordingDir())
        return;
    folderReady_ = verdict.ok();
    readyFor_ = folder;
    bytesFree_ = verdict.bytesFree;
}

bool TakeRecorder::enoughSpace(const QString& folder)
{
    // As the folder's last check found it (when it was chosen, or after the
    // last take): a take that cannot be saved is not started.
    if (bytesFree_ < 0 || bytesFree_ >= bytesNeeded(st.seconds))
        return true;
    const QString full = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    diagnose("rec", QStringLiteral("\"%1\": %2 bytes free, a take of %3 s needs %4: not recorded")
                        .arg(folder)
                        .arg(bytesFree_)
                        .arg(st.seconds)
                        .arg(bytesNeeded(st.seconds)));
    dialogs.warn(texts::recTitle(), texts::diskSpaceShort(full, bytesFree_, bytesNeeded(st.seconds)));
    return false;
}

void TakeRecorder::refuseFolder(const FolderVerdict& verdict)
{
    if (verdict.recordingDir.fault != DirFault::none) {
        diagnose("rec", verdict.recordingDir.message);
        dialogs.warn(texts::recTitle(),
                     texts::recordingDirRefused(QDir::toNativeSeparators(QFileInfo(wavpath).absoluteFilePath()),
                                                verdict.recordingDir));
        return;
    }
    diagnose("rec", verdict.folderOk.error());
    dialogs.warn(texts::recTitle(), texts::participantDirRefused(verdict.folder));
}

CaptureHandlers TakeRecorder::captureHandlers(std::shared_ptr<Pending> pending)
{
    CaptureHandlers handlers;
    handlers.progress = [this](const BlockProgress& p) {
        if (view_)
            view_->audioProgress(AudioAction::recording, p.secondsLeft, p.peak);
    };
    handlers.lost = [pending](AudioLoss loss) { pending->loss = std::move(loss); };
    handlers.finished = [this, pending](Result<Capture> captured) { captureEnded(pending, std::move(captured)); };
    return handlers;
}

void TakeRecorder::startCapture(std::shared_ptr<Pending> pending)
{
    // A review playback that runs is stopped first, never recorded.
    CaptureOptions capture;
    capture.device = input_;
    capture.stopPlayback = true;
    if (!engine_->startCapture(st.seconds, fs, captureHandlers(pending), capture)) {
        if (busy_)
            end(AudioAction::recording);
        return;
    }
    if (!busy_)
        begin(AudioAction::recording, st.seconds);
}

void TakeRecorder::captureEnded(std::shared_ptr<Pending> pending, Result<Capture> captured)
{
    if (!captured) {
        diagnose("rec", captured.error());
        if (!pending->loss.frames.empty()) {
            // Frames came: the participant has seen this picture and may
            // have answered into them. The next take at this step counts
            // from the same picture, so it is a retake without a latency.
            if (pending->captured)
                pending->captured();
            storePartial(pending);
            return;
        }
        end(AudioAction::recording);
        dialogs.warn(texts::recTitle(), texts::captureFailed(pending->loss.fault, 0, QString(), false));
        return;
    }
    Capture cap = std::move(captured).value();
    pending->take = std::make_shared<const Take>(std::move(cap.take));
    cap.take = Take();
    pending->capture = std::move(cap);
    // The participant has seen this picture and answered once: whatever
    // comes of this take, the next at this step is a retake.
    if (pending->captured)
        pending->captured();
    store(pending);
}

void TakeRecorder::store(std::shared_ptr<Pending> pending)
{
    busy_ = AudioAction::recording;
    // The view holds its input from here (takeStoring), also on a retry
    // after the take had ended: its end is told again.
    viewTold_ = true;
    if (view_)
        view_->takeStoring();
    pending->row.overflows = pending->capture.overflows;
    pending->row.inputDevice = pending->capture.device.name;
    pending->row.pictureToCaptureMs = pictureToCapture(pending->pictureOnset, pending->capture.firstFrame);
    // A sound path that held its frames back leaves their time unknown: the
    // take has no picture-to-capture time, and so no latency, rather than a
    // wrong one.
    if (!pending->capture.timed() && pending->row.pictureToCaptureMs) {
        diagnose("rec", QStringLiteral("\"%1\": the input delivered its frames %2 s behind the stream's start; "
                                       "the take's start is not timed and it gets no naming latency")
                            .arg(pending->row.file)
                            .arg(pending->capture.lagSeconds, 0, 'f', 2));
        pending->row.pictureToCaptureMs.reset();
    }
    const auto delay = options_.storeDelay;
    // Analysed once: a save tried again keeps the first analysis.
    storer_.run<StoreOutcome>(
        [take = pending->take, row = pending->row, known = pending->analysis, codes = pending->codes, delay,
         deviceRate = pending->capture.deviceRate]() mutable {
            if (delay.count() > 0)
                std::this_thread::sleep_for(delay);
            return storeOnWorker(std::move(take), std::move(row), known, codes, deviceRate);
        },
        [this, pending](StoreOutcome out) {
            if (out.converted)
                pending->take = out.converted;
            pending->analysis = out.analysis;
            folderChecked(pending->folder, out.folder);
            stored(pending, std::move(out.stored));
        });
}

void TakeRecorder::stored(std::shared_ptr<Pending> pending, Result<StoredTake> result)
{
    const QString& path = pending->row.file;
    const TakeAnalysis& analysis = *pending->analysis;
    lastTake_.emplace();
    lastTake_->path = path;
    lastTake_->requested = pending->requested;
    lastTake_->streamRunning = pending->capture.streamRunning;
    lastTake_->firstFrame = pending->capture.firstFrame;
    lastTake_->overflows = pending->capture.overflows;
    lastTake_->level = analysis.level;
    lastTake_->voiceOnsetMs = analysis.voiceOnsetMs;
    lastTake_->speechAtStart = analysis.speechAtStart;
    lastTake_->pictureToCaptureMs = pending->row.pictureToCaptureMs;

    if (!result) {
        // A take that cannot be written stays in memory while the examiner
        // may try again (e.g. after freeing disk space), or saves it to
        // another folder; given up, it is written to the user's own data
        // folder, never dropped.
        diagnose("rec", result.error());
        end(AudioAction::recording);
        const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        switch (dialogs.askAboutFailedSave(texts::saveFailedTitle(),
                                           texts::saveFailed(full, texts::reason(result.reason())))) {
        case Dialogs::SaveAnswer::retry:
            store(pending);
            return;
        case Dialogs::SaveAnswer::saveElsewhere: {
            const QString folder = dialogs.chooseFolder(texts::saveElsewhereTitle(), QDir::homePath());
            if (!folder.isEmpty()) {
                keepUnsaved(pending, folder);
                return;
            }
            break;
        }
        case Dialogs::SaveAnswer::cancel:
            break;
        }
        keepUnsaved(pending, unsavedTakesFolder());
        return;
    }
    const StoredTake& saved = result.value();
    st.filename1 = path;
    lastTake_->replaced = saved.replaced;
    lastTake_->journaled = saved.journaled.isOk();
    end(AudioAction::recording);
    warnAfterStore(*pending, saved);
}

void TakeRecorder::keepUnsaved(std::shared_ptr<Pending> pending, const QString& folder)
{
    // A name of its own in `folder`: the item, when it was taken, and the
    // participant and session, so that nothing there is replaced.
    const JournalRow& row = pending->row;
    QString stem = QStringLiteral("w_") + row.itemno;
    for (const QString& code : {row.participant, row.session})
        if (!code.isEmpty())
            stem += u'_' + code;
    stem += u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    busy_ = AudioAction::recording;
    viewTold_ = true;
    if (view_)
        view_->takeStoring();
    storer_.run<Result<QString>>(
        [take = pending->take, folder, stem]() -> Result<QString> {
            if (!QDir().mkpath(folder))
                return Result<QString>::fail(Reason::of(ReasonKind::ioFailed, folder,
                                                        QStringLiteral("making \"%1\" failed").arg(folder)));
            QString path = folder + u'/' + stem + QStringLiteral(".wav");
            for (int n = 2; QFileInfo::exists(path); ++n)
                path = folder + u'/' + stem + u'-' + QString::number(n) + QStringLiteral(".wav");
            auto saved = saveWavAtomic(path, take->samples, take->rate);
            if (!saved)
                return Result<QString>::fail(saved.reason());
            return Result<QString>::ok(path);
        },
        [this, pending](Result<QString> kept) {
            end(AudioAction::recording);
            if (!kept) {
                // Still in memory: the examiner may try again.
                diagnose("rec", QStringLiteral("the take for \"%1\" could not be kept elsewhere either: %2")
                                    .arg(pending->row.file, kept.error()));
                dialogs.warn(texts::saveFailedTitle(), texts::takeNotKept(texts::reason(kept.reason())));
                stored(pending, Result<StoredTake>::fail(kept.reason()));
                return;
            }
            const QString where = QDir::toNativeSeparators(kept.value());
            diagnose("rec", QStringLiteral("the take for \"%1\" was kept as \"%2\", outside the test folder")
                                .arg(pending->row.file, kept.value()));
            dialogs.warn(texts::saveFailedTitle(), texts::takeKeptElsewhere(where));
        });
}

void TakeRecorder::warnAfterStore(const Pending& pending, const StoredTake& saved)
{
    const QString& path = saved.path;
    warnSaveProblems(saved);
    if (pending.capture.overflows > 0) {
        diagnose("rec", QStringLiteral("\"%1\": %2 input overflows, frames were lost")
                            .arg(path)
                            .arg(pending.capture.overflows));
        dialogs.warn(texts::recTitle(), texts::framesLost());
    }
    // The examiner's warnings go to the notice beside the record button when
    // there is a window to show it, so that no box opens over the picture.
    const auto notice = [this](const QString& text) {
        if (view_)
            view_->takeNotice(text);
        else
            dialogs.warn(texts::recTitle(), text);
    };
    if (view_)
        view_->takeNotice(QString());
    const TakeAnalysis& analysis = *pending.analysis;
    const TakeLevel& level = analysis.level;
    switch (judgeTake(level)) {
    case TakeVerdict::Silent:
        diagnose("rec", QStringLiteral("\"%1\" may be silent: peak %2 dBFS").arg(path).arg(level.peakDbfs, 0, 'f', 1));
        notice(texts::takeSilent());
        break;
    case TakeVerdict::Clipped:
        diagnose("rec", QStringLiteral("\"%1\" may be clipped: %2 % of samples at full scale")
                            .arg(path)
                            .arg(level.clippedFraction * 100, 0, 'f', 1));
        notice(texts::takeClipped());
        break;
    case TakeVerdict::Ok:
        if (analysis.speechAtStart) {
            diagnose("rec", QStringLiteral("\"%1\": speech within the first 50 ms, the answer may have begun before the recording")
                                .arg(path));
            notice(texts::speechAtStart());
        }
        break;
    }
}

void TakeRecorder::storePartial(std::shared_ptr<Pending> pending)
{
    viewTold_ = true;
    if (view_)
        view_->takeStoring();
    JournalRow row = pending->row;
    row.overflows = 0;
    // The device asked for: the one that failed gave no name of its own.
    row.inputDevice = input_.isDefault() ? QStringLiteral("default") : input_.name;
    const AudioLoss& lost = pending->loss;
    pending->lostSeconds = static_cast<double>(lost.frames.size()) / lost.deviceRate;
    auto loss = std::make_shared<const AudioLoss>(
        AudioLoss{lost.fault, std::move(pending->loss.frames), lost.deviceRate, lost.rate});
    storer_.run<Result<StoredTake>>(
        [loss, row]() mutable {
            const Take take = partialTake(*loss);
            if (take.frames() == 0)
                return Result<StoredTake>::fail(QStringLiteral("the frames could not be converted to %1 Hz").arg(loss->rate));
            recordAnalysis(row, analyseTake(take));
            return storePartialTake(take, std::move(row));
        },
        [this, pending](Result<StoredTake> result) { partialStored(pending, std::move(result)); });
}

void TakeRecorder::partialStored(std::shared_ptr<Pending> pending, Result<StoredTake> result)
{
    const double seconds = pending->lostSeconds;
    end(AudioAction::recording);
    if (!result) {
        diagnose("rec", QStringLiteral("the %1 s captured before the failure could not be kept: %2")
                            .arg(seconds, 0, 'f', 2)
                            .arg(result.error()));
        dialogs.warn(texts::recTitle(), texts::captureFailed(pending->loss.fault, 0, QString(), true));
        return;
    }
    const StoredTake& saved = result.value();
    diagnose("rec", QStringLiteral("the %1 s captured before the failure were kept as \"%2\"")
                        .arg(seconds, 0, 'f', 2)
                        .arg(saved.path));
    dialogs.warn(texts::recTitle(),
                 texts::captureFailed(pending->loss.fault, seconds, QDir::toNativeSeparators(saved.path), false));
    warnSaveProblems(saved);
}

void TakeRecorder::warnSaveProblems(const StoredTake& saved)
{
    // The take is stored; a journal that cannot be written is reported and
    // changes nothing about it.
    if (!saved.journaled) {
        diagnose("rec", saved.journaled.error());
        dialogs.warn(texts::recTitle(), texts::journalFailed(saved.path, saved.journal));
    }
    if (!saved.warning.isEmpty()) {
        diagnose("rec", saved.warning);
        dialogs.warn(texts::recTitle(), texts::notOnDisk(saved.path));
    }
    // A journal in a form this program cannot append to was converted, its
    // original kept beside it: the examiner hears where.
    if (saved.journalConverted) {
        diagnose("rec", saved.journalConverted->english);
        dialogs.warn(texts::recTitle(), texts::journalConverted(*saved.journalConverted));
    }
}

void TakeRecorder::playrec()
{
    if (busy_)
        return;
    if (st.filename1.isEmpty()) {
        diagnose("playrec", QStringLiteral("no recording has been made in this run"));
        dialogs.warn(texts::playTitle(), texts::nothingToPlay());
        return;
    }
    // The file is read on the store worker, after any save still queued;
    // the view is told of the playback once its length is known. Meanwhile
    // the recorder is busy and takes no other action.
    const QString path = st.filename1;
    busy_ = AudioAction::playing;
    storer_.run<Result<Take>>([path] { return readWav(path); },
                              [this, path](Result<Take> take) {
                                  if (take && take.value().rate > 0)
                                      tellView(AudioAction::playing,
                                               static_cast<double>(take.value().frames()) / take.value().rate);
                                  if (!take) {
                                      diagnose("playrec", take.error());
                                      end(AudioAction::playing);
                                      dialogs.warn(texts::playTitle(), texts::cannotReadTake(path));
                                      return;
                                  }
                                  PlaybackHandlers handlers;
                                  handlers.progress = [this](const BlockProgress& p) {
                                      if (view_)
                                          view_->audioProgress(AudioAction::playing, p.secondsLeft, p.peak);
                                  };
                                  handlers.lost = [this](AudioLoss l) { lastLoss_ = std::move(l); };
                                  handlers.finished = [this](Result<Playback> played) { playEnded(std::move(played)); };
                                  PlaybackOptions playback;
                                  playback.device = output_;
                                  if (!engine_->startPlayback(std::move(take).value(), std::move(handlers), playback)) {
                                      // The review window plays.
                                      end(AudioAction::playing);
                                      dialogs.warn(texts::playTitle(), texts::playWhileReviewPlays());
                                  }
                              });
}

void TakeRecorder::playEnded(Result<Playback> played)
{
    end(AudioAction::playing);
    if (!played) {
        diagnose("playrec", played.error());
        dialogs.warn(texts::playTitle(), texts::playbackFailed(lastLoss_.fault));
        return;
    }
    if (lastItemOnDisplay(st))
        dialogs.inform(texts::endTitle(), texts::endText());
}

} // namespace orvanti
