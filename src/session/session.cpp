/*
 * Turns the examiner's actions into work for the display and the recorder, around one shared
 * AppState. An action first asks busy() where it could disturb a take or playback, then changes
 * the state, tells the view if there is one, and calls the settings or devices handler where a
 * choice is to be kept. When the picture starts the take, control passes from step() to the
 * painting of the picture, on to the recorder, and back through its idle handler. That handler is
 * also what lets a self-running list go on and a waiting check report appear.
 */
#include "session/session.h"

#include "session/studyentry.h"
#include "session/texts.h"
#include "folder/itemfile.h"
#include "folder/versions.h"
#include "credits.h"
#include "stimuli/stepping.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <iostream>

namespace orvanti {

namespace {

QString creditsText()
{
    return texts::creditsText(QString::fromUtf8(credits::institution), QString::fromUtf8(credits::department),
                              QString::fromUtf8(credits::developer), QString::fromUtf8(credits::contact));
}

} // namespace

void clearStaleScratch(const QString& folder)
{
    for (const QString& dir : {folder, folder + u'/' + replacedFolder}) {
        const ScratchCleanup cleaned = removeStaleScratch(dir);
        for (const QString& name : cleaned.removed)
            std::cerr << "removed \"" << dir.toStdString() << '/' << name.toStdString()
                      << "\", the scratch file of a save that was cut off" << std::endl;
        for (const QString& problem : cleaned.problems)
            std::cerr << problem.toStdString() << std::endl;
    }
}

Session::Session(AppState& state, Dialogs& dlg, QSize pictureSize, RecorderOptions options)
    : st(state), dialogs(dlg), rng_(freshGenerator()), display_(state, dlg, pictureSize), recorder_(state, dlg, options)
{
    // After the boxes about the take or playback, which follow at once.
    recorder_.setArmHandler([this](bool warm) { armed(warm); });
    // Both follow-ups go through a zero timer, so they run from the event loop and not inside the
    // recorder's own call. Each tests busy() again when it runs, because a new take may have begun
    // by then.
    recorder_.setIdleHandler([this] {
        if (running_)
            QTimer::singleShot(0, this, [this] { takeEnded(); });
        if (checkReportWaiting_)
            QTimer::singleShot(0, this, [this] { showListCheck(); });
    });
}

Session::~Session() = default;

void Session::setView(SessionView* view)
{
    view_ = view;
    display_.setView(view);
    recorder_.setView(view);
}

void Session::nextsti(const QString& entryText) { step(1, entryText); }

void Session::presti(const QString& entryText) { step(-1, entryText); }

// Without recordOnPicture this only moves the display. With it, the step may start or pause the
// self-running list, waits for a warm input, and leaves the take to picturePainted(). A forward
// step while the run is paused meets neither branch below, so it takes that one item and the run
// stays paused.
void Session::step(int direction, const QString& entryText)
{
    if (busy())
        return;
    if (!st.recordOnPicture) {
        waitingStep_ = 0;
        takeAtPaint_ = false;
        direction > 0 ? display_.next() : display_.previous();
        return;
    }
    stepEntry_ = entryText;
    // A step of its own ends the pause under way.
    ++gap_;
    gapPending_ = false;
    if (st.autoNext && direction > 0 && !running_) {
        running_ = true;
        paused_ = stopped_ = false;
        showRun();
    } else if (running_ && direction < 0 && !paused_) {
        paused_ = true;
        ++gap_;
        gapPending_ = false;
        showRun();
    }
    // On a cold input the step ends here and armed() calls step() again with the same direction.
    // running_ is already true on that second pass, so the run is not started twice.
    if (!recorder_.warm()) {
        // Shown once the input runs (armed), so that its frames hold the
        // picture's onset.
        waitingStep_ = direction;
        recorder_.arm();
        return;
    }
    waitingStep_ = 0;
    takeAtPaint_ = true;
    direction > 0 ? display_.next() : display_.previous();
}

void Session::armed(bool warm)
{
    // The waiting step is taken out before step() is called, so one request leads to one step, and
    // step() can set it anew if the input is cold again.
    const int waiting = std::exchange(waitingStep_, 0);
    if (!waiting || !st.recordOnPicture)
        return;
    if (warm) {
        step(waiting, stepEntry_);
        return;
    }
    dialogs.warn(texts::recTitle(), texts::captureFailed(armFault(), 0, QString(), false));
}

// Starts the take once per step: takeAtPaint_ is cleared before recording, so repaints of the same
// picture start nothing. If a condition fails the flag stays set and a later painting can still
// start the take. The onset is dereferenced below, which relies on picturePaintedSinceStep()
// having been true.
void Session::picturePainted(std::chrono::steady_clock::time_point when)
{
    display_.picturePainted(when);
    if (!takeAtPaint_ || !st.recordOnPicture || !display_.picturePaintedSinceStep() || busy())
        return;
    takeAtPaint_ = false;
    TakeContext context;
    context.pictureOnset = display_.pictureOnset();
    context.retake = false; // a picture of its own
    recorder_.recFromOnset(stepEntry_, *context.pictureOnset, context, [this] { display_.markTaken(); });
}

// Reached each time the recorder falls idle, not only after a take of the run. gapPending_ keeps a
// second idle report during the pause from scheduling another step.
void Session::takeEnded()
{
    if (!running_ || paused_ || gapPending_ || busy())
        return;
    // Only a take stored whole goes on by itself; any other end (refused,
    // failed, not saved) waits for the examiner.
    const bool stored = lastTake() && lastTake()->journaled && st.filename1 == lastTake()->path;
    if (!stored) {
        // stopped_ only changes the text that showRun() picks; the run is held by paused_.
        // pauseRun() clears both and goes on with the next item.
        paused_ = stopped_ = true;
        showRun();
        return;
    }
    scheduleNext();
}

void Session::scheduleNext()
{
    // showno counts the items shown: with 20 cards, 19 still schedules a step and 20 ends the run.
    // The end text is sent directly, since showRun() would send an empty one once running_ is
    // false.
    if (st.showno >= static_cast<int>(st.to_show.size())) {
        running_ = false;
        if (view_)
            view_->showRun(texts::runEnded());
        return;
    }
    gapPending_ = true;
    const quint64 gap = ++gap_;
    const auto pause = std::chrono::milliseconds(std::max(st.gapMs, 0));
    // The cross takes its time out of the pause and does not lengthen it. With gapMs 2000 the area
    // is blank for 1500 ms and the cross shows for 500; with 300 the blank part is 0 and the cross
    // shows for 300; a negative gapMs counts as 0.
    const auto fixation = std::min(pause, fixationLast);
    if (view_)
        view_->blankPicture();
    // The timers are never cancelled; each compares the number it captured with gap_. If this
    // pause is number 7 and pauseRun() raises gap_ to 8, both timers return without touching the
    // view. Code that ends a pause must therefore raise gap_.
    QTimer::singleShot(pause - fixation, this, [this, gap, fixation] {
        if (gap != gap_ || !running_ || paused_)
            return;
        if (view_)
            view_->showFixation();
        QTimer::singleShot(fixation, this, [this, gap] {
            if (gap != gap_ || !running_ || paused_)
                return;
            gapPending_ = false;
            step(1, stepEntry_);
        });
    });
}

// Pausing during a take does not cut it off: takeEnded() sees paused_ and schedules nothing.
// Resuming during a take schedules nothing here either, as takeEnded() does it when the take is
// over; otherwise the full pause starts again.
void Session::pauseRun()
{
    if (!running_)
        return;
    paused_ = !paused_;
    stopped_ = false;
    ++gap_;
    gapPending_ = false;
    showRun();
    if (!paused_ && !busy())
        scheduleNext();
}

void Session::stopRun()
{
    if (!running_)
        return;
    // stopped_ may stay set: showRun() looks at running_ first, and step() clears it when the next
    // run starts.
    running_ = paused_ = gapPending_ = false;
    ++gap_;
    showRun();
}

AudioFault Session::armFault() const
{
    // Falls back to cannotOpen when the recorder holds no failure, so that the box always has a
    // reason to give.
    return recorder_.armFailure() ? recorder_.armFailure()->fault : AudioFault::cannotOpen;
}

void Session::showRun()
{
    if (!view_)
        return;
    view_->showRun(!running_ ? QString() : !paused_ ? texts::runRunning() : stopped_ ? texts::runStopped() : texts::runPaused());
}

// Switching it on starts nothing by itself; the next forward step with recordOnPicture on does.
// Switching it off ends a run, but does not touch a take under way.
void Session::setAutoNext(bool on)
{
    st.autoNext = on;
    if (!on)
        stopRun();
    if (view_)
        view_->showSettings(st);
    if (settingsChanged_)
        settingsChanged_(st);
}

void Session::setRecordOnPicture(bool on)
{
    st.recordOnPicture = on;
    if (!on)
        stopRun();
    // Drops a step still waiting for the input and a take still waiting for a painting, so neither
    // happens after the setting has changed.
    waitingStep_ = 0;
    takeAtPaint_ = false;
    recorder_.setRecordOnPicture(on);
    if (view_)
        view_->showSettings(st);
    if (settingsChanged_)
        settingsChanged_(st);
}

void Session::windowShown()
{
    recorder_.renewAudio();
    if (st.recordOnPicture)
        recorder_.setRecordOnPicture(true);
    recorder_.checkFolder();
    // Listing the devices is needed only if one was chosen by name. The answer comes through the
    // callback, so the neighbouring pictures are requested without waiting for it.
    if (!devices_.input.isDefault() || !devices_.output.isDefault())
        recorder_.engine().listDevices([this](Result<DeviceList> list) {
            if (list)
                checkChosenDevices(list.value());
            else
                std::cerr << "devices: " << list.error().toStdString() << std::endl;
        });
    display_.prepareNeighbours();
}

Status Session::loadStartList()
{
    ListNotes notes;
    if (Status loaded = csvread(st, &notes); !loaded)
        return loaded;
    reportListNotes(notes, true);
    return Status::ok();
}

void Session::setStudyCodes(const StudyCodes& codes)
{
    st.participant = codes.participant();
    st.session = codes.session();
    recorder_.checkFolder();
    if (view_)
        view_->showStudy(st);
}

void Session::rec(const QString& entryText)
{
    if (busy())
        return;
    // The picture starts the take: the item is shown afresh, and its new
    // onset starts the take, which is then no retake.
    if (st.recordOnPicture && st.showno >= 1) {
        // This press is not remembered: waitingStep_ is left alone, so a warm input later starts
        // no take for it and the button must be pressed again.
        if (!recorder_.warm()) {
            recorder_.arm();
            if (recorder_.armFailure())
                dialogs.warn(texts::recTitle(), texts::captureFailed(armFault(), 0, QString(), false));
            return;
        }
        stepEntry_ = entryText;
        takeAtPaint_ = true;
        // Ends a pause of the self-running list; otherwise its timer would step to the next item
        // while this one is being shown again. If the run is not paused, takeEnded() carries it on
        // after this take.
        ++gap_;
        gapPending_ = false;
        display_.represent(representBlank);
        return;
    }
    TakeContext context;
    context.pictureOnset = display_.pictureOnset();
    // True when markTaken() was already called for this step, so a second press on the same item
    // is passed on as a retake.
    context.retake = display_.takenAtStep();
    recorder_.rec(entryText, context, [this] { display_.markTaken(); });
}

void Session::playrec()
{
    if (!busy())
        recorder_.playrec();
}

void Session::popupwin1()
{
    if (busy())
        return;
    const QString chosen = dialogs.openFile(QDir::currentPath(), texts::listFilters());
    // A cancelled dialog gives an empty name and loads the default list; it does not keep the list
    // in use.
    st.csvfile = chosen.isEmpty() ? defaultcsv : chosen;
    std::cout << st.csvfile.toStdString() << std::endl;

    // On failure csvread leaves to_show as it was; csvfile keeps the new path.
    ListNotes notes;
    if (const Status loaded = csvread(st, &notes); !loaded) {
        std::cerr << "Cannot load the stimulus list " << st.csvfile.toStdString() << ": "
                  << loaded.error().toStdString() << std::endl;
        dialogs.warn(texts::listTitle(), texts::listNotLoaded(st.csvfile, texts::reason(loaded.reason())));
        return;
    }
    // The display keeps the previous item until the next step.
    if (view_)
        view_->showPosition(st);
    prepareNeighbours();
    dialogs.inform(texts::listTitle(), texts::listLoaded(st.csvfile));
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
    const QString message = texts::listLostText(notes.path, notes.lossyItems);
    if (later)
        QTimer::singleShot(0, this, [this, message] { dialogs.warn(texts::listTitle(), message); });
    else
        dialogs.warn(texts::listTitle(), message);
}

void Session::popupwin2()
{
    if (busy())
        return;
    if (!dialogs.askYesNo(texts::orderTitle(), texts::orderQuestion()))
        return;
    // Reorders the cards in place and leaves st.showno as it is, so the position count does not
    // start again.
    shuffleCards(st.to_show, rng_);
    if (view_)
        view_->showPosition(st);
    prepareNeighbours();
}

void Session::chooseparticipant()
{
    if (busy())
        return;
    const bool underway = st.showno > 0 || !st.filename1.isEmpty();
    if (underway
        && !dialogs.askYesNo(texts::participantTitle(), texts::changeParticipantQuestion()))
        return;
    // If the codes in use do not form a valid pair, the dialog starts empty and whatever is chosen
    // counts as a change.
    const Result<StudyCodes> current = makeStudyCodes(st.participant, st.session);
    const std::optional<StudyCodes> chosen =
        askStudyCodes(dialogs, current ? current.value() : StudyCodes());
    if (!chosen || (current && *chosen == current.value()))
        return;
    setStudyCodes(*chosen);
    if (chosen->any())
        clearStaleScratch(recordingFolder(wavpath, *chosen));
    restartAtOpening();
}

void Session::restartAtOpening()
{
    // The state is reset before display_.restart(). to_show is not touched, so a shuffled order
    // carries over to the next participant.
    st.showno = 0;
    st.current_card.clear();
    st.itemno = QStringLiteral("0");
    st.picnameL.clear();
    st.caption.clear();
    // 聽聽看 plays the last take of this participant, never the one before.
    st.filename1.clear();
    recorder_.forgetLastTake();
    display_.restart();
}

void Session::checklist()
{
    if (busy() || checkPending_)
        return;
    // The list in use: the one asked for, or the default read in its place.
    const QString path = QFileInfo::exists(st.csvfile) ? st.csvfile : defaultcsv;
    checkReportWaiting_ = false;
    checkPending_ = true;
    // The path is copied into the job, so the worker does not read st while the GUI thread may
    // change it.
    checker_.run<ListCheck>([path](const CancelToken& cancel) { return checkList(path, listCheckPictureSize, cancel); },
                            [this](ListCheck check) {
                                checked_ = std::move(check);
                                showListCheck();
                            });
}

// Called when the check ends and again from the idle handler after a take. Whichever call finds
// the report while nothing is busy shows it; a later one finds checked_ empty and returns.
void Session::showListCheck()
{
    if (!checked_)
        return;
    // A box in the middle of a take would hide the picture: it waits.
    if (busy()) {
        checkReportWaiting_ = true;
        return;
    }
    checkReportWaiting_ = false;
    checkPending_ = false;
    // The report is moved out and the flags are cleared before the box opens, so a call arriving
    // while it is open finds nothing to show twice.
    const ListCheck check = std::move(*checked_);
    checked_.reset();
    const QString title = texts::checkListTitle();
    if (listCheckStatus(check) == 0)
        dialogs.inform(title, texts::listCheckReport(check));
    else
        dialogs.warn(title, texts::listCheckReport(check));
}

void Session::setHideCaption(bool hide)
{
    st.hideCaption = hide;
    if (view_)
        view_->showSettings(st);
    if (settingsChanged_)
        settingsChanged_(st);
}

void Session::setKeepAspect(bool keep)
{
    st.keepAspect = keep;
    if (view_)
        view_->showSettings(st);
    display_.fitChanged();
    if (settingsChanged_)
        settingsChanged_(st);
}

// Does not call the devices handler, so a choice set at the start is not handed back to be kept;
// choosedevices() does that itself.
void Session::setDeviceChoice(const DeviceChoice& choice)
{
    devices_ = choice;
    recorder_.setDevices(choice.input, choice.output);
}

void Session::checkChosenDevices(const DeviceList& list)
{
    const QString input = list.find(devices_.input, true) ? QString() : devices_.input.name;
    const QString output = list.find(devices_.output, false) ? QString() : devices_.output.name;
    if (input.isEmpty() && output.isEmpty())
        return;
    for (const QString& name : {input, output})
        if (!name.isEmpty())
            std::cerr << "devices: the chosen device \"" << name.toStdString() << "\" is not there" << std::endl;
    // Until the examiner answers, a take fails on the missing device: none
    // is recorded silently from another.
    const auto answer = dialogs.askAboutMissingDevice(texts::devicesTitle(), texts::devicesMissing(input, output));
    if (answer == Dialogs::MissingDeviceAnswer::chooseDevice) {
        choosedevices();
        return;
    }
    // For this run only: the choice is kept for when the device is back.
    DeviceChoice fallback = devices_;
    if (!input.isEmpty())
        fallback.input = DeviceRef{};
    if (!output.isEmpty())
        fallback.output = DeviceRef{};
    recorder_.setDevices(fallback.input, fallback.output);
}

void Session::choosedevices()
{
    if (busy())
        return;
    const std::optional<DeviceChoice> chosen = dialogs.chooseDevices(recorder_.engine(), devices_);
    if (!chosen)
        return;
    setDeviceChoice(*chosen);
    if (devicesChanged_)
        devicesChanged_(devices_);
}

void Session::instruction() { dialogs.inform(texts::instructionTitle(), texts::instructionText()); }

void Session::credits() { dialogs.inform(texts::creditsTitle(), creditsText()); }

void Session::chooselanguage(Language chosen)
{
    if (chosen == language_)
        return;
    language_ = chosen;
    // Handed on before the box is shown, so keeping the choice does not wait for the box to be
    // closed.
    if (languageChosen_)
        languageChosen_(chosen);
    dialogs.inform(texts::languageTitle(), texts::languageAtNextStart(languageName(chosen)));
}

} // namespace orvanti
