#pragma once
// Why something failed, as data: a kind and its details. app/texts.h renders
// a Reason in Traditional Chinese for the boxes and the status lines;
// `english` is the whole diagnostic for standard error. Every room may make
// one; only texts turns one into a sentence for the examiner.
#include <QString>
#include <QStringList>

#include <utility>

namespace orvanti {

enum class ReasonKind {
    // Not yet given a kind of its own: only `english` says what happened.
    other,

    // The system's file calls. `code` is errno (POSIX) or GetLastError
    // (Windows), `system` the system's own text for it.
    fileMissing,   // the file or folder does not exist
    noPermission,  // the system refused access
    readOnly,      // a read-only file system, or a file marked read-only
    diskFull,      // no space left, or a quota reached
    fileInUse,     // another program holds the file (a Windows sharing violation)
    notFolder,     // a path that should be a folder is not one
    nameTaken,     // a file of that name exists and must not be replaced
    ioFailed,      // any other failure of the system's call

    // The content of a study's files. `file` names it; `line` (1-based) and
    // `column` where it applies.
    notUtf8,       // bytes that are not UTF-8 text
    notAJournal,   // a header without the journal's columns
    rowCut,        // a row cut off by a kill or a full disk, left out
    badValue,      // a field that cannot be read (`column`; `args`: the text)
    unknownLabel,  // a score that is not among the labels (`args`: the score)
    duplicateRow,  // a take named by two rows (`args`: the take)
    heldByOther,   // the folder is being scored in another window (`args`: who, machine, since)
    badName,       // a name that cannot be a folder or file (`args`: the name, the rule broken)
};

struct Reason {
    ReasonKind kind = ReasonKind::other;
    QString file;      // the file or folder concerned; empty when none
    int line = 0;      // 1-based line in `file`; 0 when none
    QString column;    // the column or field concerned; empty when none
    int code = 0;      // the system's error number, for the file kinds
    QString system;    // the system's or library's own text for the failure
    QStringList args;  // the kind's further details, as its comment says
    QString english;   // the whole diagnostic, for standard error

    // A reason of `kind` about `file`, with its English diagnostic.
    static Reason of(ReasonKind kind, QString file, QString english)
    {
        Reason r;
        r.kind = kind;
        r.file = std::move(file);
        r.english = std::move(english);
        return r;
    }

    // The same reason inside a larger step: `context` goes before the
    // English diagnostic ("<context>: <english>"); the kind and details stay.
    Reason within(const QString& context) const
    {
        Reason r = *this;
        r.english = context + QStringLiteral(": ") + english;
        return r;
    }
};

} // namespace orvanti
