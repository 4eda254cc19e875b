// The stimulus list reader, fed raw bytes as a file on disk.
//
// Properties:
// - an accepted list has the three required columns in every row, the same
//   columns in every row, fewer rows than the file has lines, and survives
//   being written out again (every cell quoted) and read back unchanged;
// - written out again with empty cells (bare, quoted and blank) beyond the
//   header on every row, it reads back unchanged too; with a cell of text
//   beyond the header on its last row, it is refused with the message for
//   that row and its line;
// - a refused list has a message "<path>:<line>: <why>" whose line lies
//   within the file.
#include "fuzzcheck.h"
#include "stimuli/stimuluslist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvanti;
using orvanti::fuzz::shown;

namespace {

QByteArray quoted(const QString& cell)
{
    QString s = cell;
    s.replace(u'"', QStringLiteral("\"\""));
    return '"' + s.toUtf8() + '"';
}

// Lines of `bytes`, ended by LF, CRLF or a lone CR as the reader counts them;
// text after the last line end is one more line.
qsizetype lineCount(const QByteArray& bytes)
{
    return bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n") + 1;
}

// One card as a data row of the list file, every cell quoted, without its
// line end.
QByteArray row(const QStringList& columns, const Card& card)
{
    QByteArray out;
    for (qsizetype c = 0; c < columns.size(); ++c)
        out += (c ? "," : "") + quoted(card.value(columns.at(c)));
    return out;
}

// The cards as a list file: header from the first card's columns, every cell
// quoted, CRLF line ends. `beyond` is appended to every data row before its
// line end.
QByteArray written(const QList<Card>& cards, const QByteArray& beyond = {})
{
    QByteArray out;
    const QStringList columns = cards.first().keys();
    for (qsizetype c = 0; c < columns.size(); ++c)
        out += (c ? "," : "") + quoted(columns.at(c));
    out += "\r\n";
    for (const Card& card : cards)
        out += row(columns, card) + beyond + "\r\n";
    return out;
}

// The file every input is written to. It lives in memory (/dev/shm) where the
// machine has that: writing each input to a disk file makes the target about
// thirty times slower.
const QString& listPath()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/orvanti-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/orvanti-fuzz-XXXXXX"));
    static const QString path = [] {
        if (!dir.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::abort();
        }
        return dir.filePath(QStringLiteral("list.csv"));
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString& path = listPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::abort();
        }
    }
    const qsizetype lines = lineCount(bytes);
    const auto cards = readStimulusList(path);

    if (!cards) {
        static const QRegularExpression form(QStringLiteral("^(.*):([0-9]+): \\S"),
                                             QRegularExpression::DotMatchesEverythingOption);
        const auto m = form.match(cards.error());
        FUZZ_CHECK(m.hasMatch() && m.captured(1) == path,
                   QStringLiteral("message %1 does not start with \"%2:<line>: \"")
                       .arg(shown(cards.error()), path));
        const qsizetype line = m.captured(2).toLongLong();
        FUZZ_CHECK(line >= 1 && line <= lines,
                   QStringLiteral("line %1 named, but the file has %2 lines").arg(line).arg(lines));
        return 0;
    }

    const QList<Card>& list = cards.value();
    FUZZ_CHECK(list.size() < lines,
               QStringLiteral("%1 rows and a header from %2 lines").arg(list.size()).arg(lines));
    if (list.isEmpty())
        return 0;
    const QStringList columns = list.first().keys();
    for (qsizetype r = 0; r < list.size(); ++r) {
        const Card& card = list.at(r);
        for (const QString& column : requiredColumns)
            FUZZ_CHECK(card.contains(column),
                       QStringLiteral("row %1 has no column %2").arg(r + 1).arg(column));
        FUZZ_CHECK(card.keys() == columns,
                   QStringLiteral("row %1 has columns %2, row 1 has %3")
                       .arg(r + 1)
                       .arg(shown(card.keys().join(u'|')), shown(columns.join(u'|'))));
    }

    const QByteArray again = written(list);
    const auto reread = parseStimulusList(again, path);
    FUZZ_CHECK(reread.isOk(), QStringLiteral("the list written out again is refused: %1")
                                  .arg(shown(reread.error())));
    FUZZ_CHECK(reread.value() == list,
               QStringLiteral("the list written out again reads differently: %1")
                   .arg(shown(QString::fromUtf8(again))));

    // Three empty cells beyond the header: bare, quoted, and blanks only.
    const QByteArray padded = written(list, ",,\"\", \t");
    const auto paddedRead = parseStimulusList(padded, path);
    FUZZ_CHECK(paddedRead.isOk(), QStringLiteral("the list with empty cells beyond the header is refused: %1")
                                      .arg(shown(paddedRead.error())));
    FUZZ_CHECK(paddedRead.value() == list,
               QStringLiteral("the list with empty cells beyond the header reads differently: %1")
                   .arg(shown(QString::fromUtf8(padded))));

    // An empty cell and then text beyond the header, on the last row only.
    const QByteArray lastRow = row(columns, list.last());
    const QByteArray before = again.left(again.size() - lastRow.size() - 2); // "\r\n" ends the row
    const QByteArray withText = before + lastRow + ",,x\r\n";
    const qsizetype lastLine = lineCount(before);
    const auto refusedRead = parseStimulusList(withText, path);
    const QString expected = QStringLiteral("%1:%2: the row has %3 cells but the header names %4 columns")
                                 .arg(path)
                                 .arg(lastLine)
                                 .arg(columns.size() + 2)
                                 .arg(columns.size());
    FUZZ_CHECK(!refusedRead.isOk() && refusedRead.error() == expected,
               QStringLiteral("the list with text beyond the header on its last row gives %1, expected %2: %3")
                   .arg(refusedRead.isOk() ? QStringLiteral("no refusal") : shown(refusedRead.error()),
                        shown(expected), shown(QString::fromUtf8(withText))));
    return 0;
}
