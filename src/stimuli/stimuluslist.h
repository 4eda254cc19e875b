#pragma once
// Reading and reordering the stimulus list.
#include "appstate.h"
#include "result.h"

#include <QByteArray>
#include <QStringList>
#include <random>

namespace orvanti {

// The columns that every stimulus list must name in its header.
inline const QStringList requiredColumns = {QStringLiteral("itemno"), QStringLiteral("picname"),
                                            QStringLiteral("showord")};

// Parses CSV text (RFC 4180: quoted cells, doubled quotes, commas and line
// breaks inside quotes, CRLF or LF, optional UTF-8 byte-order mark) into
// Cards keyed by the header row. `source` names the file in messages.
// Refused as a whole, with "source:line: reason": invalid UTF-8, an
// unterminated quote, a data row with more cells than the header, a header
// that lacks one of requiredColumns. Short rows get empty cells; blank lines
// are skipped; blanks around an unquoted cell are dropped.
Result<QList<Card>> parseStimulusList(const QByteArray& bytes, const QString& source);

// Reads the file at `path` (relative to the working directory) as a stimulus list.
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
