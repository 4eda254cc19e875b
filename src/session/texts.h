#pragma once
// The texts the examiner and the participant are shown, written in
// Traditional Chinese and looked up in the language in use (translations/,
// app/qttexts.h): the boxes (what happened, with the file or folder it concerns,
// and what to do next), the windows' labels, buttons and menus. Kept apart
// from the logic that decides to show them, so that each text is written
// once and the tests can compare against the same words. Grouped by where
// they are shown.
#include "audio/device.h"
#include "audio/soundcheck.h"
#include "folder/itemfile.h"
#include "folder/journal.h"
#include "core/reason.h"
#include "study/listcheck.h"
#include "study/reviewmodel.h"
#include "audio/audioengine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanti::texts {

QString recTitle();
QString playTitle();
QString listTitle();
QString pictureTitle();

// A text as a box quotes it (the duration entry, an item number): a long
// one is cut after 20 characters, so that the box stays readable.
QString shortened(const QString& text);

// The duration entry was refused: not a whole number (`notInteger`) or out
// of range; `entry` as typed, `max` the largest duration, `kept` the one in force.
QString durationRefused(const QString& entry, bool notInteger, int max, int kept);
QString itemNameRefused(const QString& itemno);
// The recording folder `shownPath` (as the examiner should find it: the
// full path) cannot take the take; `check` says why.
QString recordingDirRefused(const QString& shownPath, const DirCheck& check);
QString participantDirRefused(const QString& folder);

// A capture that failed: why, what to check, and that the record button
// can be pressed again. `partialSeconds` > 0 with `partialPath` when the
// frames captured before the failure were kept there; `partialFailed` when
// keeping them failed.
QString captureFailed(AudioFault fault, double partialSeconds, const QString& partialPath, bool partialFailed);
QString playbackFailed(AudioFault fault);
// The device dialog ("錄音裝置").
QString devicesTitle();
// The first line of a device list: the system's default, and which device that is now.
QString systemDefaultDevice(const QString& currentName);
// A device's line: its description with its name beside it ("USB 耳機麥克風
// （headsetmic） [ALSA]"), or its name alone where it has no description; its
// host API, and "（系統預設）" for the default.
QString deviceLabel(const QString& description, const QString& name, const QString& hostApi, bool isDefault);
// Another window records or plays.
QString deviceBusy();
// The sound check's figures and its verdict with the remedy, in lines.
QString soundCheckReport(const SoundCheck& check);
QString soundVerdictText(SoundVerdict verdict);
// At start: the chosen input or output device (or both) is not there.
QString devicesMissing(const QString& input, const QString& output);

// 聽聽看 while the review window plays.
QString playWhileReviewPlays();

QString saveRetry(const QString& path);
// A take that could not be saved at `path` (its full path) for `why`
// (texts::reason): try again, save it to another folder, or cancel (it is
// then kept in the user's data folder).
QString saveFailed(const QString& path, const QString& why);
QString takeKeptElsewhere(const QString& path);
QString takeNotKept(const QString& why);
// Too little space for a take in `folder`: `free` bytes left, `needed` wanted.
QString diskSpaceShort(const QString& folder, qint64 free, qint64 needed);
// The review closes with `count` marks that could not be written to
// `scoresPath`: they were kept in `keptPath` instead, or (empty) nowhere.
QString unsavedMarksKept(int count, const QString& scoresPath, const QString& keptPath);
// Asked before such a close: the marks will be kept beside `scoresPath`, or
// in `fallbackFolder` when that folder takes no file.
QString closeKeepingUnsavedMarks(int count, const QString& scoresPath, const QString& fallbackFolder);
QString journalFailed(const QString& path, const QString& journal);
// The take is saved; its journal could not take the row in its own form
// and was converted (appendJournal): what was found, and where the original
// is kept.
QString journalConverted(const JournalConversion& conversion);
QString notOnDisk(const QString& path);
QString framesLost();
QString takeSilent();
QString takeClipped();
QString speechAtStart();
// The state of a list that runs by itself, for the examiner.
QString runRunning();
QString runPaused();
QString runEnded();
QString runStopped(); // paused by itself: the last take was not stored

QString nothingToPlay();
QString cannotReadTake(const QString& path);

// A Reason as the examiner reads it: where (the file, the line) and why, in
// the language in use, with what to do. The system's own text is shown, in
// brackets, only where the kind alone does not say enough; a reason of
// kind `other` gets a plain lead with its English in brackets.
QString reason(const Reason& r);
// The same without the place: for a box that names the file itself.
QString why(const Reason& r);
// Why a system call failed (the file kinds of ReasonKind), without the
// place: "沒有權限" and its remedy. Empty for the other kinds.
QString systemWhy(const Reason& r);

// Why an item number cannot name its recording file (a badName reason of
// checkItemName), with what to do.
QString itemNumberWhy(const Reason& r);

// One problem of the list check, as one line.
QString listProblem(const ListProblem& problem);
// The list check's report, the same words on the command line and in the
// box: the list, the encoding, each problem, and a summary line with the
// number of items and of problems. Ends without a line break.
QString listCheckReport(const ListCheck& check);

// A picture that could not be shown at a step: the item, the file and why.
QString pictureNotShown(const QString& itemno, const QString& path, const QString& reason);

// ------------------------------------------------------------------ the review
// The review window (ReviewWindow) and its session (ReviewSession).
namespace review {

QString pickerName();
QString pickerChoose();
QString secondExaminer();
QString examinerLabel();
QString examinerName();
QString writeTextGrids();
QString secondWritesNoTextGrids();
QString playAll();
QString playSpeech();
QString autoAdvance();
QString answerLabel();
QString answerName();
QString noteLabel();
QString noteName();
// The help line under the drawing.
QString keys();

// The window's title for `folder` (as the examiner finds it), and whose marks it shows.
QString title(const QString& folder, bool second);
// A folder's line in the picker: its label and how many of its takes are scored.
QString pickerLine(const QString& label, int scored, int total);
// "已評分 n/N", and that all are done.
QString progress(int scored, int total);
// A time in ms with a tenth, or a dash when unknown.
QString ms(std::optional<double> value);

// The take list's line of take `i`, and the details of the selected one.
QString row(const ReviewModel& model, int i);
QString takeInfo(const ReviewModel& model, int i);
QString takeFileMissing(const QString& file);
QString pictureMissing(const QString& picname);
// The drawing's level labels: the waveform's top edge, the spectrogram's range.
QString waveformTop(double dbfs);
QString spectrumRange(double floorDb, double topDb);
QString cannotDrawSpectrum(const Reason& why);

// The status line.
QString reading();
QString rereading();
QString takesRead(int count, bool picturesFound);
QString cannotRead(const Reason& why);
QString cannotReadTake(const Reason& why);
QString cannotReadAgain(const Reason& why);
QString onlyParticipants();
QString notYetWrittenToSwitch();
QString takesChanged(const QStringList& items);
QString nothingChanged();
QString examinerWanted();
QString refusal(ReviewModel::Refusal refusal, const std::optional<Reason>& readOnly);
QString cannotPlay(const Reason& why);
QString playbackStopped();
// Why the play buttons are disabled: what the main window's engine does.
QString playBlocked(AudioActivity::Kind busy);
QString writingTextGrids();
QString cannotWriteTextGrids(const Reason& why);
QString textGridsWritten(int written, const QList<Reason>& problems);

// The marks and their writes: the notice line, the status and the boxes.
QString readOnlyNotice(const Reason& why);
QString unsavedNotice(int count, const QString& scoresPath, const Reason& why);
QString savedElsewhereNotice(int count, const QString& scoresFile);
QString marksNotSaved(const Reason& why);
QString marksNotSavedTitle();
QString marksBeingWrittenTitle();
// The save dialog's filter for the marks saved elsewhere.
QString csvFilter();
QString writeFailed(const QString& scoresPath, const Reason& why, int unsaved);
QString retrying();
QString savingElsewhere();
QString cannotSaveElsewhere(const Reason& why);
QString savedElsewhere(const QString& path);
QString waitingForWrites();
// The close has waited `seconds` for the writes to `scoresPath`.
QString stillWriting(const QString& scoresPath, long long seconds, const QString& fallbackFolder);
QString keepingUnsaved();

} // namespace review

// ------------------------------------------------------------------ the testing window
// The main window (app/mainwindow): its labels, buttons and menus.

// The window's title, and the title of the start-up's boxes.
QString programTitle();
// The opening instruction on the canvas, cleared at the first step.
QString introword();
// The duration entry: its label and its name for screen readers.
QString durationLabel();
QString durationName();
// The record button shows only an image; a screen reader speaks this name.
QString recordButtonName();
QString nextButton();
QString previousButton();
QString listenButton();
// The menus, and their entries in their order.
QString setupMenu();
QString helpMenu();
QString menuChooseList();
QString menuOrder();
QString menuParticipant();
QString menuCheckList();
QString menuReview();
QString menuDevices();
QString menuHideCaption();
QString menuKeepAspect();
QString menuRecordOnPicture();
QString menuAutoNext();
QString menuInstruction();
QString menuCredits();
QString menuQuit();
// Setup's language entry, and the box after a language is chosen: the
// language `name` (its own name) is used from the next start on.
QString menuLanguage();
QString languageTitle();
QString languageAtNextStart(const QString& name);
// The participant and the session under the buttons; empty without a participant.
QString studyLine(const QString& participant, const QString& session);
// On the busy button: the device being opened, the take being stored, and
// the whole seconds left of a take or of playback.
QString preparing();
QString storing();
QString recordingCountdown(int seconds);
QString playingCountdown(int seconds);

// ------------------------------------------------------------------ the session's boxes
// The session (Session): the list, the order, the participant, the help.

// The file dialog's filters for the stimulus list.
QString listFilters();
// The list `path` could not be loaded for `why` (texts::reason); the list in use stays.
QString listNotLoaded(const QString& path, const QString& why);
QString listLoaded(const QString& path);
// Items of the list `path` whose caption or picture name became "??": the
// first five item numbers are named.
QString listLostText(const QString& path, const QStringList& itemnos);
QString orderTitle();
QString orderQuestion();
// The participant box and its warnings.
QString participantTitle();
// Asked before the participant changes in the middle of a test.
QString changeParticipantQuestion();
QString checkListTitle();
QString instructionTitle();
QString instructionText();
QString creditsTitle();
// The credits box: the names are build settings (credits.h).
QString creditsText(const QString& institution, const QString& department, const QString& developer,
                    const QString& contact);

// ------------------------------------------------------------------ the take's boxes
// The recorder (TakeRecorder).

// The participant's or session's code was refused (`why`, texts::reason): nothing is recorded.
QString codesRefusedForTake(const QString& why);
QString saveFailedTitle();
// The folder dialog for a take saved elsewhere.
QString saveElsewhereTitle();
// After the last item's playback.
QString endTitle();
QString endText();

// ------------------------------------------------------------------ the participant's codes
// Asked for by askStudyCodes in the participant box (app/qtdialogs).

// A code refused (`why`, texts::reason): the box opens again.
QString codesRefusedRetry(const QString& why);
QString participantCodeName();
QString sessionName();
QString participantCodeLabel();
QString sessionLabel();
// Under the two entries: where the takes go.
QString participantNote();

// ------------------------------------------------------------------ the test folder and start-up
// The folder chooser (session/testfolder) and start-up (app/startup).

QString testFolderTitle();
QString chooseTestFolderTitle();
// The folder `chosen` lacks `missing` (one part a line). Empty: the demo set
// is offered; lacking only the recording folder `recordings`: it is offered to be made.
QString testFolderEmpty(const QString& chosen, const QStringList& missing);
QString testFolderLacksRecordings(const QString& chosen, const QString& recordings);
QString testFolderLacksFiles(const QString& chosen, const QStringList& missing);
QString demoSetNotCopied(const QString& why);
QString folderNotMade(const QString& folder, const QString& why);
// The program cannot start, for `why` (texts::reason).
QString cannotStart(const QString& why);

// ------------------------------------------------------------------ the device dialog
// The device dialog (app/devicedialog) over DeviceModel.

QString inputDevicesName();
QString outputDevicesName();
QString inputLevelName();
QString inputDevicesLabel();
QString inputLevelLabel();
QString outputDevicesLabel();
QString soundCheckButton();
// Before the first check: speak for `seconds` seconds.
QString soundCheckPrompt(int seconds);
QString soundCheckRunning();
QString playTestButton();
QString listingDevices();

// ------------------------------------------------------------------ the boxes' buttons
// The buttons of the Qt boxes (app/qtdialogs).

QString retrySaveButton();
QString saveElsewhereButton();
QString cancelButton();
QString chooseAgainButton();
QString fillWithDemoButton();
QString createRecordingsButton();
QString chooseDeviceButton();
QString useDefaultDeviceButton();

} // namespace orvanti::texts
