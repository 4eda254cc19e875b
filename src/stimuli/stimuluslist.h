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
// file in messages. Refused as a whole, with "source:line: reason": UTF-16
// text, a NUL byte, invalid UTF-8, an unterminated quote, a data row with a
// non-empty cell beyond the header's columns, a header that lacks one of
// requiredColumns or names one of them twice. Short rows get empty cells;
// empty cells beyond the header (nothing, a quoted "", or only blanks, since
// blanks around an unquoted cell are dropped) are ignored, as spreadsheets
// write them for columns that once held something; blank lines are skipped;
// a quote inside an unquoted cell is kept as text.
Result<QList<Card>> parseStimulusList(const QByteArray& bytes, const QString& source);

// Reads the file at `path` (relative to the working directory) as a stimulus
// list; a file over maxListBytes is refused unread.
Result<QList<Card>> readStimulusList(const QString& path);

// Loads st.csvfile into st.to_show / st.total_num. When that file does not
// exist, the default list is read instead and st.csvfile keeps its value. On
// failure nothing in `st` changes. Nothing else in `st` is touched.
Status csvread(AppState& st);

// Puts the Cards into a uniformly random order in place (Fisher-Yates).
void shuffleCards(QList<Card>& cards, std::mt19937_64& rng);

// A generator seeded afresh from the operating system's entropy source.
std::mt19937_64 freshGenerator();

} // namespace orvanti
