#pragma once
// A participant's code and an optional session label, and the recording
// folder they give. Both codes become folder names under picrecwav/, so they
// are checked as folder names on every system the program runs on before
// anything uses them.
#include "core/result.h"

#include <QString>

namespace orvanti {

// The longest code, in characters.
inline constexpr qsizetype maxCodeLength = 64;

// Checks `typed` as the name of one folder and gives it back trimmed of the
// blanks around it and in Unicode NFC, so that the same name typed on two
// systems (macOS keeps names decomposed) gives one folder. Refused with kind
// badName (args: the code, its namerule, a detail; folder/itemfile.h): a
// name that checkPortableName refuses, as item numbers are; longer than
// maxCodeLength characters; or, in any case, "replaced" or "partial", the
// folders the program keeps in a recording folder itself.
Result<QString> checkCode(const QString& typed);

// The participant and session of a study, as the examiner gave them. Only
// made through makeStudyCodes, so both are checked codes or empty.
class StudyCodes {
public:
    StudyCodes() = default;
    const QString& participant() const { return participant_; }
    const QString& session() const { return session_; }
    bool any() const { return !participant_.isEmpty(); }
    bool operator==(const StudyCodes&) const = default;

private:
    friend Result<StudyCodes> makeStudyCodes(const QString&, const QString&);
    QString participant_;
    QString session_;
};

// A participant and a session as typed. An empty (or blank) participant
// means none, today's layout; a session needs a participant (refused with
// namerule::noParticipant). Each code that is given goes through checkCode;
// a refusal's column names the field: "participant" or "session".
Result<StudyCodes> makeStudyCodes(const QString& participant, const QString& session);

// Where the takes of `codes` go inside `wavpath`: `wavpath` itself without a
// participant; "<wavpath>/<participant>" with one; and
// "<wavpath>/<participant>/<session>" with a session as well.
QString recordingFolder(const QString& wavpath, const StudyCodes& codes);

// Creates recordingFolder(wavpath, codes) below `wavpath`, which must exist
// (the program never creates it), one level at a time, each made durable in
// its parent. Folders that exist are fine. The failure names the folder.
Status makeRecordingFolder(const QString& wavpath, const StudyCodes& codes);

// The list as the examiner chose it, for the journal: relative to the
// working directory (the test folder) when `path` lies inside it, else the
// path as given.
QString listNameInFolder(const QString& path);

} // namespace orvanti
