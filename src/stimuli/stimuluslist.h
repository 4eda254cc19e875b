#pragma once
// Reading and reordering the stimulus list.
#include "core/result.h"
#include "stimuli/appstate.h"

#include <QByteArray>
#include <QStringList>
#include <random>

namespace orvanti {

// The columns that every stimulus list must name in its header.
inline const QStringList requiredColumns = {QStringLiteral("itemno"), QStringLiteral("picname"),
                                            QStringLiteral("showord")};

// Largest stimulus list file read, in bytes. A list of a few thousand items
// is a few hundred kB; a 1 MB cell still fits. The cap bounds the time and
// memory of a load (about 30 bytes of memory per byte of list).
inline constexpr qsizetype maxListBytes = qsizetype{8} * 1024 * 1024;

// Parses CSV text (RFC 4180: quoted cells, doubled quotes, commas and line
// breaks inside quotes, CRLF, LF or lone CR line ends, optional UTF-8
// byte-order mark) into Cards keyed by the header row. `source` names the
// file in reasons. Refused as a whole, with a Reason of one of the list's
// kinds (its line where it applies; in English "source:line: reason"): a
// spreadsheet workbook (xlsx, ods or xls) rather than CSV text, UTF-16
// text, a NUL byte, invalid UTF-8, an unterminated quote, a data row with a
// non-empty cell beyond the header's columns, a header that lacks one of
// requiredColumns (with the reason when its columns are separated by ";" or
// a tab instead of commas) or names one of them twice. Short rows get empty cells;
// empty cells beyond the header (nothing, a quoted "", or only blanks, since
// blanks around an unquoted cell are dropped) are ignored, as spreadsheets
// write them for columns that once held something; blank lines are skipped;
// a quote inside an unquoted cell is kept as text.
Result<QList<Card>> parseStimulusList(const QByteArray& bytes, const QString& source);

// What a successful read noticed about the file, for the examiner.
struct ListNotes {
    QString path;     // the file read
    QString encoding; // "Big5 (code page 950)" when the text was not UTF-8; empty for UTF-8
    // itemno of each item whose caption or picture name holds a run of "??":
    // what a spreadsheet writes for characters that the code page it saved
    // in lacks, so the list probably lost its Chinese text.
    QStringList lossyItems;
};

// The text of a list file as UTF-8. Valid UTF-8 stays as it is. Other text
// that decodes completely as code page 950 (Big5, as Excel on a Traditional
// Chinese Windows saves "CSV") is converted, and `encoding` names it.
// Anything else is refused with the line of its first byte that is not
// UTF-8; the message names both encodings and how to save as CSV UTF-8.
struct ListText {
    QByteArray utf8;
    QString encoding; // empty when the file was UTF-8
};
Result<ListText> decodeListText(const QByteArray& bytes, const QString& source);

// Reads the file at `path` (relative to the working directory) as a stimulus
// list, in UTF-8 or Big5 (decodeListText); a file over maxListBytes is
// refused unread. `notes`, when given, receives what the read noticed.
Result<QList<Card>> readStimulusList(const QString& path, ListNotes* notes = nullptr);

// Loads st.csvfile into st.to_show / st.total_num. When that file does not
// exist, the default list is read instead and st.csvfile keeps its value. On
// failure nothing in `st` changes. Nothing else in `st` is touched. `notes`
// as for readStimulusList.
Status csvread(AppState& st, ListNotes* notes = nullptr);

// Puts the Cards into a uniformly random order in place (Fisher-Yates).
void shuffleCards(QList<Card>& cards, std::mt19937_64& rng);

// A generator seeded afresh from the operating system's entropy source.
std::mt19937_64 freshGenerator();

} // namespace orvanti
