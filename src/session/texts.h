#pragma once
// The texts the examiner is shown in boxes, in Traditional Chinese: what
// happened, with the file or folder it concerns, and what to do next. Kept
// apart from the logic that decides to show them, so that each text is
// written once and the tests can compare against the same words.
#include "audio/device.h"
#include "audio/soundcheck.h"
#include "folder/itemfile.h"
#include "folder/journal.h"
#include "core/reason.h"
#include "study/listcheck.h"

#include <QString>

namespace orvanti::texts {

inline const QString recTitle = QStringLiteral(u"錄音");
inline const QString playTitle = QStringLiteral(u"播放");
inline const QString listTitle = QStringLiteral(u"資料檔");
inline const QString pictureTitle = QStringLiteral(u"圖片");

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
inline const QString devicesTitle = QStringLiteral(u"錄音裝置");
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
// Traditional Chinese, with what to do. The system's own text is shown, in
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

} // namespace orvanti::texts
