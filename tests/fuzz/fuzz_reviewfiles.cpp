// The readers of the files the review reads back, fed raw bytes: the
// journal, scores.csv and the score labels.
//
// Properties:
// - every row a journal gives begins on a line of the file, and every row
//   left out (one cut anywhere, also inside a character) is named
//   "<source>:<line>: " with a line of the file;
// - the rows a journal gives, written again by the journal's own writer
//   (without the time column) and read back, give the same items, captions,
//   pictures, files, codes, positions and retake flags;
// - marks read from scores.csv, written again by scoresFile (without their
//   times) and read back, are the same marks;
// - a labels file that is accepted has one to ten labels, each key a digit
//   and each label not empty, no key or label twice.
#include "fuzzcheck.h"
#include "folder/scores.h"
#include "folder/takelist.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

using namespace orvanti;
using orvanti::fuzz::shown;

namespace {

qsizetype lineCount(const QString& text)
{
    return text.count(u'\n') + text.count(u'\r') - text.count(QStringLiteral("\r\n")) + 1;
}

QString rowText(const JournalRow& r)
{
    return QStringList{r.itemno, r.showord, r.picname, r.file, r.participant, r.session, QString::number(r.position),
                       r.retake ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QStringLiteral(" | "));
}

void journal(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const auto read = parseJournal(bytes, QStringLiteral("j.csv"));
    if (!read) {
        FUZZ_CHECK(read.error().startsWith(QStringLiteral("j.csv:")), read.error());
        return;
    }
    const qsizetype lines = lineCount(text);
    for (int line : read.value().lines)
        FUZZ_CHECK(line >= 1 && line <= lines, QStringLiteral("row on line %1 of %2").arg(line).arg(lines));
    for (const QString& note : read.value().notes) {
        FUZZ_CHECK(note.startsWith(QStringLiteral("j.csv:")), note);
        const int line = note.section(u':', 1, 1).toInt();
        FUZZ_CHECK(line >= 1 && line <= lines, note);
    }

    QStringList columns = journalColumns();
    columns.removeAll(QStringLiteral("time"));
    QByteArray again = columns.join(u',').toUtf8() + "\r\n";
    for (const JournalRow& r : read.value().rows)
        again += journalLine(r, columns);
    const auto back = parseJournal(QString::fromUtf8(again), QStringLiteral("again.csv"));
    FUZZ_CHECK(back.isOk(), back.error());
    FUZZ_CHECK(back.value().rows.size() == read.value().rows.size(),
               QStringLiteral("%1 rows, %2 read back; %3")
                   .arg(read.value().rows.size())
                   .arg(back.value().rows.size())
                   .arg(back.value().notes.join(u'\n')));
    for (qsizetype i = 0; i < read.value().rows.size(); ++i)
        FUZZ_CHECK(rowText(read.value().rows.at(i)) == rowText(back.value().rows.at(i)),
                   shown(rowText(read.value().rows.at(i))) + QStringLiteral(" became ") +
                       shown(rowText(back.value().rows.at(i))));
}

QString markText(const ScoreMark& m)
{
    QStringList parts{m.itemno, msText(m.checkedOnsetMs), m.score, m.answer, m.note, m.checkedBy, m.takeFingerprint};
    for (auto cell = m.others.cbegin(); cell != m.others.cend(); ++cell)
        parts << cell.key() + QStringLiteral("=") + cell.value();
    return parts.join(QStringLiteral(" | "));
}

void scores(const QString& text)
{
    QStringList columns;
    const auto read = parseScores(text, QStringLiteral("s.csv"), nullptr, &columns);
    if (!read) {
        FUZZ_CHECK(read.error().startsWith(QStringLiteral("s.csv:")), read.error());
        return;
    }
    ScoreMarks marks = read.value();
    for (ScoreMark& m : marks) {
        m.checkedAt = {};
        m.takeSaved = {};
        FUZZ_CHECK(m.kept(), shown(markText(m)));
    }
    // Written in the file's own columns: the cells of the columns the
    // program does not own come back too.
    const QByteArray again = scoresFile(TakeList{}, marks, {}, columns);
    const auto back = parseScores(QString::fromUtf8(again), QStringLiteral("again.csv"));
    FUZZ_CHECK(back.isOk(), back.error());
    FUZZ_CHECK(back.value().size() == marks.size(), QStringLiteral("%1 marks, %2 read back").arg(marks.size()).arg(back.value().size()));
    for (const ScoreMark& m : marks) {
        const auto found = back.value().constFind(m.itemno);
        FUZZ_CHECK(found != back.value().constEnd(), shown(m.itemno));
        // The onset is written to 0.1 ms: once written, it stays.
        ScoreMark rounded = m;
        if (m.checkedOnsetMs)
            rounded.checkedOnsetMs = msText(m.checkedOnsetMs).toDouble();
        FUZZ_CHECK(markText(*found) == markText(rounded), shown(markText(rounded)) + QStringLiteral(" became ") + shown(markText(*found)));
    }
}

void labels(const QByteArray& bytes)
{
    const auto read = parseScoreLabels(bytes, QStringLiteral("l.csv"));
    if (!read)
        return;
    const QList<ScoreLabel>& l = read.value().labels;
    FUZZ_CHECK(!l.isEmpty() && l.size() <= 10, QStringLiteral("%1 labels").arg(l.size()));
    QSet<int> keys;
    QSet<QString> names;
    for (const ScoreLabel& label : l) {
        FUZZ_CHECK(label.key >= 0 && label.key <= 9 && !label.label.isEmpty(), shown(label.label));
        keys.insert(label.key);
        names.insert(label.label);
    }
    FUZZ_CHECK(keys.size() == l.size() && names.size() == l.size(), QStringLiteral("a key or a label twice"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    journal(bytes);
    scores(text);
    labels(bytes);
    return 0;
}
