#pragma once
// The CSV of the files a study writes and reads back (journal, scores,
// labels, the export): RFC 4180 quoting, any line end, and rows that a kill
// cut off told apart from whole ones.
#include "core/result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvanti::csv {

// `text` as one CSV field: quoted, with quotes doubled, when it holds a
// comma, a quote or a line break (or begins or ends with a blank, which
// some readers would drop); as it is otherwise.
QString field(const QString& text);

// The fields, each through field(), joined by commas, with CRLF at the end,
// in UTF-8.
QByteArray line(const QStringList& fields);

struct Record {
    QStringList fields;
    int line = 0;          // the 1-based line on which the record begins
    bool ended = false;    // a line break followed it (false: the text ended within it)
    // Every field was UTF-8 text. A record cut inside a character (a full
    // disk, a pulled drive) is not; its fields then hold U+FFFD where the
    // bytes could not be read.
    bool text = true;
};

// Splits `text` (UTF-8; a leading byte order mark is dropped) into records.
// Blank lines are skipped. Quoted fields may hold commas, doubled quotes and
// line breaks. The split is made on the bytes and each field decoded on its
// own, so that bytes that are not UTF-8 spoil their record alone.
//
// A file that is only ever appended to can hold a row cut off by a kill,
// followed by whole rows. A cut inside a quoted field would swallow the rows
// after it into one record; with `expectedFields` above 0, a record that
// spans lines and has a different number of fields is therefore taken to
// end at its first line break (its fields as far as they go), and reading
// goes on at the next line.
// `separator` is ',' in every file the program writes; another (';' or a
// tab, as a spreadsheet saves in some languages) reads a file it must
// convert.
QList<Record> split(const QByteArray& text, int expectedFields = 0, char separator = ',');
QList<Record> split(const QString& text, int expectedFields = 0, char separator = ',');

// The records of a file as split() gives them, read one at a time from a
// source of bytes, so that a large file is never held whole: the stream
// holds the record being read and at most one chunk (64 KB) beyond it (a
// quoted field never closed holds the rest of the file). A leading byte
// order mark is dropped.
class RecordStream {
public:
    // Reads up to `bytes` bytes into `data`; 0 at the end.
    using Source = std::function<Result<std::int64_t>(char* data, std::int64_t bytes)>;
    explicit RecordStream(Source source, char separator = ',');
    // Over bytes already in memory; never fails.
    explicit RecordStream(const QByteArray& text, char separator = ',');
    // split()'s expectedFields, for the records after this call.
    void setExpectedFields(int fields) { expected_ = fields; }
    // The next record; empty at the end. Fails when the source does.
    Result<std::optional<Record>> next();

private:
    Status fill();
    Source source_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    int lines_ = 1;
    int expected_ = 0;
    char separator_ = ',';
    bool ended_ = false;
    bool bomChecked_ = false;
};

// The number of a record's fields that count under a header of
// `headerWidth` columns: empty cells beyond the header at the end are not
// counted (a spreadsheet writes "a,b," once a column further right has held
// something).
qsizetype significantWidth(const QStringList& fields, qsizetype headerWidth);

// The whole of a small file (a journal, scores.csv); empty when there is no
// such file. Fails with "reading the <what> "<path>": <why>" and the
// system's kind (platformfile.h). A file that is in use or being replaced
// by another program is read through a handle that lets it be replaced.
Result<std::optional<QByteArray>> readSmallFile(const QString& path, const char* what);

// `bytes` as UTF-8 text; fails with kind notUtf8 naming `file`.
Result<QString> decodeUtf8(const QByteArray& bytes, const QString& file);

// A file of rows under a header row (its first record). The rows are
// split with the header's number of fields (split()'s expectedFields), so
// that a row cut off inside a quoted field does not take the rows after it
// along. Text without records gives an empty header and no rows.
struct Table {
    QStringList header;
    int headerLine = 0;
    bool headerIsText = true; // the header row was UTF-8 text
    QList<Record> rows;
};
Table readTable(const QByteArray& text);
Table readTable(const QString& text);

// A record's fields by the names of a header row (blanks around the names
// dropped).
class Columns {
public:
    explicit Columns(const QStringList& header)
    {
        for (qsizetype i = 0; i < header.size(); ++i)
            index_.insert(header.at(i).trimmed(), static_cast<int>(i));
    }
    bool has(const char* name) const { return index_.contains(QLatin1String(name)); }
    // The field under `name`; empty when the header lacks it or the record is short.
    QString get(const QStringList& fields, const char* name) const
    {
        const int i = index_.value(QLatin1String(name), -1);
        return i >= 0 && i < fields.size() ? fields.at(i) : QString();
    }

private:
    QHash<QString, int> index_;
};

} // namespace orvanti::csv
