#include "study/workbook.h"

#include <QCoreApplication>

#include "storage/atomicfile.h"
#include "study/study.h"
#include "study/summary.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace orvanti {
namespace {

// The workbook's words: sheet names, titles, headings and notes, looked up
// under the context "Workbook" of the catalogues in translations/ in the
// program's language (app/qttexts.h); Traditional Chinese is their own.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(Workbook)
};

} // namespace

QString responsesSheet() { return Words::tr("作答", "the sheet's name"); }
QString participantsSheet() { return Words::tr("受試者", "the sheet's name"); }
QString itemsSheet() { return Words::tr("題目", "the sheet's name"); }
QString agreementSheet() { return Words::tr("評分者一致性", "the sheet's name"); }

namespace {

// The one owner of an lxw_workbook. close() writes the file and frees the
// handle; a workbook never closed (a failure on the way) is freed without
// writing anything.
class XlsxBook {
public:
    static Result<XlsxBook> create(const QString& path, const QString& scratchFolder)
    {
        const QByteArray file = QFile::encodeName(path);
        QByteArray tmpdir = QFile::encodeName(scratchFolder);
        // libxlsxwriter's own scratch files go to our folder: its default,
        // tmpfile(), fails on Windows without the right to write to C:\.
        lxw_workbook_options options{};
        options.tmpdir = tmpdir.data();
        lxw_workbook* book = workbook_new_opt(file.constData(), &options);
        if (!book)
            return Result<XlsxBook>::fail(QStringLiteral("writing the workbook \"%1\": libxlsxwriter could not make it (out of memory)").arg(path));
        return Result<XlsxBook>::ok(XlsxBook(book, path, std::move(tmpdir)));
    }
    XlsxBook(XlsxBook&& other) noexcept
        : book_(std::exchange(other.book_, nullptr)), path_(std::move(other.path_)), tmpdir_(std::move(other.tmpdir_))
    {
    }
    XlsxBook& operator=(XlsxBook&& other) noexcept
    {
        if (this != &other) {
            reset();
            book_ = std::exchange(other.book_, nullptr);
            path_ = std::move(other.path_);
            tmpdir_ = std::move(other.tmpdir_);
        }
        return *this;
    }
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;
    ~XlsxBook() { reset(); }

    lxw_workbook* get() const { return book_; }
    const QString& path() const { return path_; }

    Status close()
    {
        const lxw_error e = workbook_close(std::exchange(book_, nullptr));
        if (e != LXW_NO_ERROR)
            return Status::fail(QStringLiteral("writing the workbook \"%1\": %2").arg(path_, QString::fromUtf8(lxw_strerror(e))));
        return Status::ok();
    }

private:
    XlsxBook(lxw_workbook* book, QString path, QByteArray tmpdir)
        : book_(book), path_(std::move(path)), tmpdir_(std::move(tmpdir))
    {
    }
    void reset()
    {
        if (book_)
            lxw_workbook_free(std::exchange(book_, nullptr));
    }
    lxw_workbook* book_ = nullptr;
    QString path_;
    QByteArray tmpdir_; // options.tmpdir points into it until the book is closed
};

// A failed call of libxlsxwriter, with what it was doing.
struct Failed {
    QString what;
    lxw_error error;
};

// What a column holds, which gives its number format and how wide its
// cells print.
enum class Kind {
    text,
    general, // a number as the long table has it, in Excel's General format
    whole,   // 0
    ms,      // 0.0, milliseconds
    share,   // 0.0%, a share of 0 to 1
    ratio,   // 0.000
};

struct Column {
    QString title;
    Kind kind = Kind::text;
};

// The width of `text` in Excel's unit of column width (the width of a digit
// of the default font, Calibri 11 or its metric twin Carlito): a wide
// character (CJK, full-width forms) prints about twice as wide as a digit.
double displayWidth(const QString& text)
{
    double width = 0;
    for (const char32_t c : text.toUcs4()) {
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                          (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2.0 : 1.0;
    }
    return width;
}

// How `value` shows in a cell of `kind`.
QString shownAs(double value, Kind kind)
{
    switch (kind) {
    case Kind::whole:
        return QString::number(value, 'f', 0);
    case Kind::ms:
        return QString::number(value, 'f', 1);
    case Kind::share:
        return QString::number(value * 100, 'f', 1) + u'%';
    case Kind::ratio:
        return QString::number(value, 'f', 3);
    case Kind::text:
    case Kind::general:
        break;
    }
    return QString::number(value, 'g', 10);
}

// The lines `text` takes in a column `width` wide when wrapped at any
// character (as CJK text wraps), in a bold font about a tenth wider.
int linesOf(const QString& text, double width)
{
    const double room = std::max(width - 2.5, 2.0); // the cell's padding, and a character moved down by line-breaking rules
    int lines = 1;
    double used = 0;
    for (const char32_t c : text.toUcs4()) {
        const double w = 1.1 * displayWidth(QString::fromUcs4(&c, 1));
        if (used > 0 && used + w > room) {
            ++lines;
            used = 0;
        }
        used += w;
    }
    return lines;
}

// The page all sheets print on: A4 landscape, these margins in inches.
constexpr lxw_row_t noBreak = 0;
constexpr double sideMargin = 0.5, topMargin = 0.75;
// The printable width at 96 pixels an inch (A4 is 11.69 in wide landscape).
constexpr double printableWidthPx = (11.69 - 2 * sideMargin) * 96;
// A chart's height in pixels: less than a landscape A4 page holds at full
// size below the repeated title row, so that it prints whole at any scale.
constexpr int chartHeightPx = 400;
// How much wider than Excel's a column may print: a column's width counts
// digits of the default font, and where Calibri and its metric twin Carlito
// are missing (LibreOffice on a bare Linux) DejaVu Sans stands in, whose
// digits print 9.3 pixels wide at 11 points against Calibri's 7, with a
// little to spare.
constexpr double widestFont = 1.4;
// The width a wrapped column title is given before its cells need more.
constexpr double titleWidth = 13;
// Points per printed line of a wrapped title, for a CJK font's line height.
constexpr double titleLinePt = 16.5;

struct Formats {
    lxw_format* title = nullptr;  // bold, wrapped, centred, a rule below
    lxw_format* turned = nullptr; // bold, reading upwards, a rule below
    lxw_format* bold = nullptr;
    lxw_format* note = nullptr;  // wrapped, from the top
    lxw_format* ms = nullptr;    // 0.0
    lxw_format* share = nullptr; // 0.0%
    lxw_format* ratio = nullptr; // 0.000
    lxw_format* whole = nullptr; // 0
};

Formats makeFormats(lxw_workbook* book)
{
    Formats f;
    f.title = workbook_add_format(book);
    format_set_bold(f.title);
    format_set_text_wrap(f.title);
    format_set_align(f.title, LXW_ALIGN_VERTICAL_BOTTOM);
    format_set_align(f.title, LXW_ALIGN_CENTER);
    format_set_bottom(f.title, LXW_BORDER_THIN);
    f.turned = workbook_add_format(book);
    format_set_bold(f.turned);
    format_set_rotation(f.turned, 90);
    format_set_align(f.turned, LXW_ALIGN_CENTER);
    format_set_bottom(f.turned, LXW_BORDER_THIN);
    f.bold = workbook_add_format(book);
    format_set_bold(f.bold);
    f.note = workbook_add_format(book);
    format_set_text_wrap(f.note);
    format_set_align(f.note, LXW_ALIGN_VERTICAL_TOP);
    f.ms = workbook_add_format(book);
    format_set_num_format(f.ms, "0.0");
    f.share = workbook_add_format(book);
    format_set_num_format(f.share, "0.0%");
    f.ratio = workbook_add_format(book);
    format_set_num_format(f.ratio, "0.000");
    f.whole = workbook_add_format(book);
    format_set_num_format(f.whole, "0");
    return f;
}

enum class Titles { wrapped, turned };

// A column chart of one column of the sheet against the categories in
// another, over rows first..last.
struct ChartSpec {
    int categories = 0, values = 0, first = 1, last = 1;
    QString title, categoryTitle, valueTitle;
    const char* valueFormat = "0";
    double min = 0;
    std::optional<double> max;
};

// Writes one sheet, keeping the first failure: a sheet is written whole or
// the workbook is not written at all. The cells are written first; finish()
// then fits the columns to what was written, writes the notes below the
// table, sets the sheet up to print, and places its chart.
class Sheet {
public:
    Sheet(lxw_worksheet* sheet, QString name, std::optional<Failed>& failed)
        : sheet_(sheet), name_(std::move(name)), failed_(failed)
    {
    }
    lxw_worksheet* get() const { return sheet_; }

    void text(int row, int col, const QString& value, lxw_format* format = nullptr)
    {
        if (value.isEmpty())
            return;
        const QByteArray utf8 = value.toUtf8();
        check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), utf8.constData(), format), row, col);
        fits(row, col, displayWidth(value));
    }
    void number(int row, int col, std::optional<double> value, lxw_format* format = nullptr)
    {
        if (!value)
            return;
        check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), *value, format), row, col);
        fits(row, col, displayWidth(shownAs(*value, columns_.value(col).kind)));
    }
    // A cell of the long table: a number in a numeric column, else text.
    void cell(int row, int col, const QString& value, bool numeric, lxw_format* format)
    {
        bool ok = false;
        const double v = numeric ? value.toDouble(&ok) : 0;
        if (ok)
            number(row, col, v, format);
        else
            text(row, col, value);
    }
    // The title row. Wrapped titles take a line for their unit, "（毫秒）",
    // and more lines past titleWidth; turned titles read upwards, so that a
    // long column name takes no width from a column of narrow numbers.
    void header(const QList<Column>& columns, lxw_format* format, Titles titles)
    {
        columns_ = columns;
        titles_ = titles;
        widths_.assign(static_cast<std::size_t>(columns.size()), 0.0);
        for (int c = 0; c < columns.size(); ++c) {
            QString& title = columns_[c].title;
            if (titles == Titles::wrapped && title.indexOf(u'（') > 0)
                title.insert(title.indexOf(u'（'), u'\n');
            const QByteArray utf8 = title.toUtf8();
            check(worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c), utf8.constData(), format), 0, c);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }
    // A note below the table, across its width.
    void note(const QString& text) { notes_ << text; }
    void filter(int lastRow)
    {
        if (lastRow > 0)
            check(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(columns_.size() - 1)), 0, 0);
    }
    void comment(int row, int col, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        check(worksheet_write_comment(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), utf8.constData()), row, col);
    }

    // `footNote` prints at the foot of every page. Gives why the chart
    // could not be made, or nothing.
    std::optional<QString> finish(lxw_workbook* book, const Formats& f, const std::optional<ChartSpec>& chart,
                                  const QString& footNote = {})
    {
        const double tablePx = fitColumns();
        const int belowNotes = writeNotes(f, tablePx);
        setUpPage(tablePx, footNote);
        if (!chart)
            return std::nullopt;
        return placeChart(book, *chart, belowNotes, tablePx);
    }

private:
    // Fits the columns to their cells and titles, and the title row to its
    // titles. Gives the table's width in Excel's pixels.
    double fitColumns()
    {
        double tablePx = 0;
        double titleHeight = 0; // points
        for (int c = 0; c < columns_.size(); ++c) {
            const double cells = widths_.at(static_cast<std::size_t>(c));
            const QStringList lines = columns_.at(c).title.split(u'\n');
            double title = 0; // bold, a tenth wider
            for (const QString& line : lines)
                title = std::max(title, 1.1 * displayWidth(line));
            const double wanted = titles_ == Titles::turned ? cells : std::max(cells, std::min(title, std::max(cells, titleWidth)));
            const double width = std::clamp(wanted + 2, titles_ == Titles::turned ? 4.0 : 6.0, 60.0);
            check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr), 0, c);
            tablePx += 7 * width + 5; // Excel's pixels for a width of the default font
            if (titles_ == Titles::turned) {
                // A digit of the widest stand-in font is 7 points wide at 11.
                titleHeight = std::max(titleHeight, 7 * title + 6);
            } else {
                int n = 0;
                for (const QString& line : lines)
                    n += linesOf(line, width);
                titleHeight = std::max(titleHeight, n * titleLinePt + 4);
            }
        }
        check(worksheet_set_row(sheet_, 0, titleHeight, nullptr), 0, 0);
        return tablePx;
    }

    // The notes, each in a wrapped cell across the table (`tablePx` wide),
    // from the second row below it. Gives the row after the last note.
    int writeNotes(const Formats& f, double tablePx)
    {
        const int lastColumn = static_cast<int>(columns_.size()) - 1;
        const double tableWidth = (tablePx - 5 * static_cast<double>(columns_.size())) / 7;
        int r = last_ + 2;
        for (const QString& n : notes_) {
            const QByteArray utf8 = n.toUtf8();
            check(worksheet_merge_range(sheet_, static_cast<lxw_row_t>(r), 0, static_cast<lxw_row_t>(r),
                                        static_cast<lxw_col_t>(lastColumn), utf8.constData(), f.note),
                  r, 0);
            check(worksheet_set_row(sheet_, static_cast<lxw_row_t>(r), linesOf(n, tableWidth) * titleLinePt + 4, nullptr), r, 0);
            ++r;
        }
        return r;
    }

    // The page: landscape A4, the title row on every page, and a scale that
    // makes the table (`tablePx` wide) one page wide. Not Excel's
    // fit-to-pages: it overrides every manual page break, and the chart's
    // own page needs one.
    void setUpPage(double tablePx, const QString& footNote)
    {
        worksheet_set_paper(sheet_, 9);
        worksheet_set_landscape(sheet_);
        worksheet_set_margins(sheet_, sideMargin, sideMargin, topMargin, topMargin);
        worksheet_center_horizontally(sheet_);
        check(worksheet_repeat_rows(sheet_, 0, 0), 0, 0);
        const QByteArray head = (QStringLiteral("&C&\"-,Bold\"") + name_).toUtf8();
        check(worksheet_set_header(sheet_, head.constData()), 0, 0);
        QString foot = Words::tr("&R第 &P 頁");
        if (!footNote.isEmpty())
            foot.prepend(QStringLiteral("&L") + footNote);
        const QByteArray footUtf8 = foot.toUtf8();
        check(worksheet_set_footer(sheet_, footUtf8.constData()), 0, 0);
        const double scale = std::clamp(std::floor(100 * printableWidthPx / (widestFont * tablePx)), 10.0, 100.0);
        worksheet_set_print_scale(sheet_, static_cast<uint16_t>(scale));
    }

    // The chart on a page of its own from the row after `belowNotes`, no
    // wider than the table (so that it does not widen the printed page): a
    // bar per row needs some 40 pixels. Gives why the chart could not be
    // made, or nothing.
    std::optional<QString> placeChart(lxw_workbook* book, const ChartSpec& chart, int belowNotes, double tablePx)
    {
        const int bars = chart.last - chart.first + 1;
        const double widthPx = std::clamp(120.0 + 40.0 * bars, 560.0, std::max(560.0, tablePx));
        lxw_chart* c = columnChart(book, chart, bars);
        if (!c)
            return QStringLiteral("the chart \"%1\" could not be added").arg(chart.title);
        const int at = belowNotes + 1;
        breaks_ = {static_cast<lxw_row_t>(at), noBreak};
        check(worksheet_set_h_pagebreaks(sheet_, breaks_.data()), at, 0);
        lxw_chart_options options{};
        options.x_offset = 10;
        options.x_scale = widthPx / 480; // libxlsxwriter's charts are 480 by 288 pixels
        options.y_scale = chartHeightPx / 288.0;
        check(worksheet_insert_chart_opt(sheet_, static_cast<lxw_row_t>(at), 0, c, &options), at, 0);
        return std::nullopt;
    }

    void fits(int row, int col, double width)
    {
        last_ = std::max(last_, row);
        if (col >= 0 && static_cast<std::size_t>(col) < widths_.size())
            widths_[static_cast<std::size_t>(col)] = std::max(widths_[static_cast<std::size_t>(col)], width);
    }
    void check(lxw_error e, int row, int col)
    {
        if (e != LXW_NO_ERROR && !failed_)
            failed_ = Failed{QStringLiteral("the sheet %1, row %2, column %3").arg(name_).arg(row + 1).arg(col + 1), e};
    }
    lxw_chart* columnChart(lxw_workbook* book, const ChartSpec& spec, int bars)
    {
        lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
        if (!chart)
            return nullptr;
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        if (!series)
            return nullptr;
        const QByteArray sheet = name_.toUtf8();
        const auto first = static_cast<lxw_row_t>(spec.first), last = static_cast<lxw_row_t>(spec.last);
        chart_series_set_categories(series, sheet.constData(), first, static_cast<lxw_col_t>(spec.categories), last,
                                    static_cast<lxw_col_t>(spec.categories));
        chart_series_set_values(series, sheet.constData(), first, static_cast<lxw_col_t>(spec.values), last,
                                static_cast<lxw_col_t>(spec.values));
        chart_series_set_labels(series);
        chart_series_set_labels_num_format(series, spec.valueFormat);
        const QByteArray t = spec.title.toUtf8(), x = spec.categoryTitle.toUtf8(), y = spec.valueTitle.toUtf8();
        chart_title_set_name(chart, t.constData());
        chart_axis_set_name(chart->x_axis, x.constData());
        chart_axis_set_name(chart->y_axis, y.constData());
        chart_axis_set_num_format(chart->y_axis, spec.valueFormat);
        // A value axis from 0 (or the lowest value the measure has), so that
        // the bars' heights compare as the values do.
        chart_axis_set_min(chart->y_axis, spec.min);
        if (spec.max)
            chart_axis_set_max(chart->y_axis, *spec.max);
        if (bars > 12) {
            lxw_chart_font slanted{};
            slanted.rotation = -45;
            chart_axis_set_num_font(chart->x_axis, &slanted);
        }
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        return chart;
    }

    lxw_worksheet* sheet_;
    QString name_;
    std::optional<Failed>& failed_;
    QList<Column> columns_;
    Titles titles_ = Titles::wrapped;
    std::vector<double> widths_; // of the widest cell of each column
    int last_ = 0;               // the table's last row
    QStringList notes_;
    std::array<lxw_row_t, 2> breaks_{}; // the page breaks, kept as long as the sheet in case libxlsxwriter reads them late
};

std::optional<double> count(int n) { return static_cast<double>(n); }

// The name of a participant's bars in a chart: the code, with the site when
// the code is found at more than one site (two participants, as in the
// table) and the session when the participant has more than one.
class ChartLabels {
public:
    explicit ChartLabels(const QList<Response>& responses)
    {
        for (const auto& [code, sites] : codesAtSeveralSites(responses))
            several_.insert(code);
        for (const Response& r : responses)
            sessions_[r.site + u'\n' + r.participant].insert(r.session);
    }
    QString operator()(const QString& site, const QString& participant, const QString& session) const
    {
        QStringList also;
        if (several_.contains(participant))
            also << site;
        if (sessions_.value(site + u'\n' + participant).size() > 1)
            also << (session.isEmpty() ? Words::tr("無場次") : Words::tr("場次 ") + session);
        return also.isEmpty() ? participant : participant + Words::tr("（") + also.join(Words::tr("，")) + Words::tr("）");
    }

private:
    QSet<QString> several_;
    QHash<QString, QSet<QString>> sessions_;
};

// The column of the names a sheet's chart gives its bars.
// Looked up at each use: the language is chosen after the program starts.
QString chartLabelTitle() { return Words::tr("圖表標籤"); }

// 作答: the long table, as the CSV has it: its columns keep the export's
// names, which R and pandas read.
std::optional<QString> writeResponsesSheet(lxw_workbook* wb, Sheet* long_, const QList<ExportRow>& rows, const Formats& f)
{
    const QStringList names = exportColumns();
    QList<Column> columns;
    QList<bool> numeric;
    for (const QString& c : names) {
        numeric << isNumericColumn(c);
        columns << Column{c, c.endsWith(QStringLiteral("_ms")) ? Kind::ms : numeric.back() ? Kind::general : Kind::text};
    }
    long_->header(columns, f.turned, Titles::turned);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < names.size(); ++c)
            long_->cell(r + 1, c, rows.at(r).fields.value(c), numeric.at(c), columns.at(c).kind == Kind::ms ? f.ms : nullptr);
    long_->filter(static_cast<int>(rows.size()));
    const QString keys = Words::tr("欄位名稱與匯出的 CSV 相同（英文），供 R 與 pandas 直接讀取；各欄的意義見使用說明。");
    long_->comment(0, 0, keys);
    return long_->finish(wb, f, std::nullopt, keys);
}

// Why some correct answers are not in the latencies.
QString latencyFlagsNote()
{
    return Words::tr("開始錄音時已在作答（speech_at_start）或無聲（silent）的錄音沒有可信的命名潛伏期，不計入潛伏期，另列其數目。");
}

// 受試者: per site, participant and session, with a chart of the latencies.
// Gives why it failed, or nothing.
std::optional<QString> writeParticipantsSheet(lxw_workbook* wb, Sheet* people, const QList<Response>& responses,
                                              const QStringList& labels, const Formats& f)
{
    const QList<ParticipantSummary> summaries = summariseParticipants(responses, labels);
    QList<Column> columns{{Words::tr("施測地點")}, {Words::tr("受試者")}, {Words::tr("場次")}, {Words::tr("作答數"), Kind::whole}, {Words::tr("已評分"), Kind::whole}};
    const int firstLabel = static_cast<int>(columns.size());
    const QList<std::pair<QString, int>> counted = summaries.isEmpty() ? QList<std::pair<QString, int>>{} : summaries.front().counts;
    for (const auto& c : counted)
        columns << Column{Words::tr("「%1」次數").arg(c.first), Kind::whole};
    columns << Column{Words::tr("答對數"), Kind::whole} << Column{Words::tr("正確率"), Kind::share}
            << Column{Words::tr("計入潛伏期的作答數"), Kind::whole}
            << Column{Words::tr("因旗標未計入潛伏期的作答數"), Kind::whole}
            << Column{Words::tr("平均命名潛伏期（毫秒）"), Kind::ms}
            << Column{Words::tr("命名潛伏期標準差（毫秒）"), Kind::ms} << Column{Words::tr("命名潛伏期中位數（毫秒）"), Kind::ms}
            << Column{Words::tr("同代號的其他施測地點")} << Column{chartLabelTitle()};
    people->header(columns, f.title, Titles::wrapped);
    const int meanColumn = firstLabel + static_cast<int>(counted.size()) + 4;
    const ChartLabels labelOf(responses);
    for (int r = 0; r < summaries.size(); ++r) {
        const ParticipantSummary& s = summaries.at(r);
        const int row = r + 1;
        people->text(row, 0, s.site);
        people->text(row, 1, s.participant);
        people->text(row, 2, s.session);
        people->number(row, 3, count(s.takes), f.whole);
        people->number(row, 4, count(s.scored), f.whole);
        int c = firstLabel;
        for (const auto& label : s.counts)
            people->number(row, c++, count(label.second), f.whole);
        people->number(row, c++, count(s.correct), f.whole);
        people->number(row, c++, s.accuracy, f.share);
        people->number(row, c++, count(s.latency.n), f.whole);
        people->number(row, c++, count(s.latencyLeftOut), f.whole);
        people->number(row, c++, s.latency.mean, f.ms);
        people->number(row, c++, s.latency.sd, f.ms);
        people->number(row, c++, s.latency.median, f.ms);
        people->text(row, c++, s.alsoAtSites.join(Words::tr("、")));
        people->text(row, c++, labelOf(s.site, s.participant, s.session));
    }
    people->note(Words::tr("正確率 = 答對的作答 ÷ 已評分的作答；命名潛伏期（毫秒）只計答對的作答，從圖片出現到說出答案的起始點。"));
    people->note(latencyFlagsNote());
    for (const auto& [code, sites] : codesAtSeveralSites(responses))
        people->note(Words::tr("受試者代號「%1」出現在多個施測地點（%2），分開列出，未合併；圖表標籤附上施測地點。").arg(code, sites.join(Words::tr("、"))));
    std::optional<ChartSpec> chart;
    if (!summaries.isEmpty())
        chart = ChartSpec{static_cast<int>(columns.size()) - 1, meanColumn, 1, static_cast<int>(summaries.size()),
                          Words::tr("各受試者的平均命名潛伏期（答對的作答）"), Words::tr("受試者"), Words::tr("平均命名潛伏期（毫秒）"), "0", 0, std::nullopt};
    return people->finish(wb, f, chart);
}

// 題目: per item, with a chart of the accuracies. Gives why it failed, or
// nothing.
std::optional<QString> writeItemsSheet(lxw_workbook* wb, Sheet* items, const QList<Response>& responses, const Formats& f)
{
    const QList<ItemSummary> itemRows = summariseItems(responses);
    const QList<Column> columns{{Words::tr("題號"), Kind::general},
                                {Words::tr("題目")},
                                {Words::tr("作答數"), Kind::whole},
                                {Words::tr("已評分"), Kind::whole},
                                {Words::tr("答對數"), Kind::whole},
                                {Words::tr("正確率"), Kind::share},
                                {Words::tr("計入潛伏期的作答數"), Kind::whole},
                                {Words::tr("因旗標未計入潛伏期的作答數"), Kind::whole},
                                {Words::tr("平均命名潛伏期（毫秒）"), Kind::ms},
                                {Words::tr("命名潛伏期標準差（毫秒）"), Kind::ms},
                                {Words::tr("命名潛伏期中位數（毫秒）"), Kind::ms},
                                {Words::tr("記下的回答數"), Kind::whole},
                                {Words::tr("命名一致性"), Kind::share},
                                {Words::tr("H 統計量（位元）"), Kind::ratio},
                                {Words::tr("最常見的回答")}};
    items->header(columns, f.title, Titles::wrapped);
    for (int r = 0; r < itemRows.size(); ++r) {
        const ItemSummary& s = itemRows.at(r);
        const int row = r + 1;
        items->cell(row, 0, s.itemno, true, nullptr);
        items->text(row, 1, s.caption);
        items->number(row, 2, count(s.takes), f.whole);
        items->number(row, 3, count(s.scored), f.whole);
        items->number(row, 4, count(s.correct), f.whole);
        items->number(row, 5, s.accuracy, f.share);
        items->number(row, 6, count(s.latency.n), f.whole);
        items->number(row, 7, count(s.latencyLeftOut), f.whole);
        items->number(row, 8, s.latency.mean, f.ms);
        items->number(row, 9, s.latency.sd, f.ms);
        items->number(row, 10, s.latency.median, f.ms);
        items->number(row, 11, count(s.answers), f.whole);
        items->number(row, 12, s.nameAgreement, f.share);
        items->number(row, 13, s.h, f.ratio);
        items->text(row, 14, s.modalAnswer);
    }
    items->note(Words::tr("命名一致性 = 說出最常見名稱的比例；H = Σ p·log2(1/p)，依所記下的回答計算（0 表示全部一致）。"));
    items->note(latencyFlagsNote());
    std::optional<ChartSpec> chart;
    if (!itemRows.isEmpty())
        chart = ChartSpec{1, 5, 1, static_cast<int>(itemRows.size()), Words::tr("各題的正確率"), Words::tr("題目"), Words::tr("正確率（%）"), "0%", 0, 1.0};
    return items->finish(wb, f, chart);
}

// 評分者一致性: per recording folder scored twice, and over all, with a
// chart of each folder's kappa. Gives why it failed, or nothing.
std::optional<QString> writeAgreementSheet(lxw_workbook* wb, Sheet* agreement, const Study& study,
                                           const QList<Response>& responses, const Formats& f)
{
    const QList<AgreementRow> agreed = agreementRows(study);
    const QList<Column> columns{{Words::tr("施測地點")},
                                {Words::tr("受試者")},
                                {Words::tr("場次")},
                                {Words::tr("兩位都評分的作答數"), Kind::whole},
                                {Words::tr("評分相同的作答數"), Kind::whole},
                                {Words::tr("一致百分比"), Kind::share},
                                {QStringLiteral("Cohen's kappa"), Kind::ratio},
                                {Words::tr("兩位都有起始點的作答數"), Kind::whole},
                                {Words::tr("起始點差異中位數（毫秒）"), Kind::ms},
                                {Words::tr("起始點差異 ≤ 10 毫秒的比例"), Kind::share},
                                {Words::tr("起始點差異 ≤ 20 毫秒的比例"), Kind::share},
                                {chartLabelTitle()}};
    agreement->header(columns, f.title, Titles::wrapped);
    const ChartLabels labelOf(responses);
    bool undefinedKappa = false, anyKappa = false;
    double lowest = 0;
    for (int r = 0; r < agreed.size(); ++r) {
        const AgreementRow& a = agreed.at(r);
        const bool overall = r == agreed.size() - 1;
        const int row = r + 1;
        agreement->text(row, 0, overall ? Words::tr("全部") : a.site, overall ? f.bold : nullptr);
        agreement->text(row, 1, a.participant);
        agreement->text(row, 2, a.session);
        agreement->number(row, 3, count(a.agreement.both), f.whole);
        agreement->number(row, 4, count(a.agreement.agreed), f.whole);
        agreement->number(row, 5, a.agreement.share, f.share);
        agreement->number(row, 6, a.agreement.kappa, f.ratio);
        agreement->number(row, 7, count(a.agreement.onsets), f.whole);
        agreement->number(row, 8, a.agreement.medianOnsetDiffMs, f.ms);
        agreement->number(row, 9, a.agreement.within10, f.share);
        agreement->number(row, 10, a.agreement.within20, f.share);
        if (!overall) {
            agreement->text(row, 11, labelOf(a.site, a.participant, a.session));
            anyKappa = anyKappa || a.agreement.kappa.has_value();
            lowest = std::min(lowest, a.agreement.kappa.value_or(0));
        }
        undefinedKappa = undefinedKappa || (a.agreement.both > 0 && !a.agreement.kappa);
    }
    if (agreed.back().agreement.both == 0)
        agreement->note(Words::tr("沒有兩位評分者都評過分的作答（第二評分者的評分在 %1）。").arg(secondScoresFileName));
    if (undefinedKappa)
        agreement->note(Words::tr("kappa 空白：兩位評分者對每個作答都給了同一個標籤，機率一致性為 1，kappa 無定義。"));
    agreement->note(Words::tr("起始點差異以兩位評分者各自採用的起始點（校正過的，或聲控鍵的）計算。"));
    std::optional<ChartSpec> chart;
    // kappa runs from -1 to 1: the axis starts at 0 unless a kappa is below it.
    if (anyKappa)
        chart = ChartSpec{static_cast<int>(columns.size()) - 1, 6, 1, static_cast<int>(agreed.size()) - 1,
                          Words::tr("各受試者的評分者一致性（Cohen's kappa）"), Words::tr("受試者"), Words::tr("Cohen's kappa（1 為完全一致，無單位）"),
                          "0.00", lowest < 0 ? -1.0 : 0.0, 1.0};
    return agreement->finish(wb, f, chart);
}

} // namespace

Status writeWorkbook(const QString& path, const Study& study)
{
    const auto failure = [&](const QString& why) {
        return Status::fail(QStringLiteral("writing the workbook \"%1\": %2").arg(path, why));
    };
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return failure(QStringLiteral("no scratch folder: %1").arg(scratch.errorString()));
    const QString built = scratch.filePath(QStringLiteral("study.xlsx"));
    auto opened = XlsxBook::create(built, scratch.path());
    if (!opened)
        return Status::fail(opened.reason());
    XlsxBook book = std::move(opened).value();
    lxw_workbook* wb = book.get();
    std::optional<Failed> failed;
    const Formats f = makeFormats(wb);

    const auto addSheet = [&](const QString& name) -> std::optional<Sheet> {
        const QByteArray utf8 = name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, utf8.constData());
        if (!ws)
            return std::nullopt;
        return Sheet(ws, name, failed);
    };

    const QList<ExportRow> rows = exportRows(study);
    QList<Response> responses;
    for (const ExportRow& row : rows)
        responses << row.response;
    const QStringList labels = studyLabels(study);

    auto long_ = addSheet(responsesSheet());
    auto people = addSheet(participantsSheet());
    auto items = addSheet(itemsSheet());
    auto agreement = addSheet(agreementSheet());
    if (!long_ || !people || !items || !agreement)
        return failure(QStringLiteral("a sheet could not be added"));
    if (const auto why = writeResponsesSheet(wb, &*long_, rows, f))
        return failure(*why);
    if (const auto why = writeParticipantsSheet(wb, &*people, responses, labels, f))
        return failure(*why);
    if (const auto why = writeItemsSheet(wb, &*items, responses, f))
        return failure(*why);
    if (const auto why = writeAgreementSheet(wb, &*agreement, study, responses, f))
        return failure(*why);

    if (failed)
        return failure(QStringLiteral("%1: %2").arg(failed->what, QString::fromUtf8(lxw_strerror(failed->error))));
    if (Status closed = book.close(); !closed)
        return closed;
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("reading it back from \"%1\": %2").arg(built, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("reading it back from \"%1\": %2").arg(built, file.errorString()));
    return writeFileAtomic(path, bytes);
}

} // namespace orvanti
