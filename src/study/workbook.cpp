#include "study/workbook.h"

#include "storage/atomicfile.h"
#include "study/export.h"
#include "study/summary.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <optional>
#include <utility>

namespace orvanti {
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

// Writes the cells of one sheet, keeping the first failure: a sheet is
// written whole or the workbook is not written at all.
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
    }
    void number(int row, int col, std::optional<double> value, lxw_format* format = nullptr)
    {
        if (value)
            check(worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), *value, format), row, col);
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
    void header(const QStringList& names, lxw_format* bold)
    {
        for (int c = 0; c < names.size(); ++c)
            text(0, c, names.at(c), bold);
        worksheet_freeze_panes(sheet_, 1, 0);
    }
    void widths(int from, int to, double width) { check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(from), static_cast<lxw_col_t>(to), width, nullptr), 0, from); }
    void filter(int lastRow, int lastCol)
    {
        if (lastRow > 0)
            check(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(lastRow), static_cast<lxw_col_t>(lastCol)), 0, 0);
    }
    void chart(int row, int col, lxw_chart* chart)
    {
        lxw_chart_options options{};
        options.x_scale = 1.6;
        options.y_scale = 1.4;
        check(worksheet_insert_chart_opt(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), chart, &options), row, col);
    }

private:
    void check(lxw_error e, int row, int col)
    {
        if (e != LXW_NO_ERROR && !failed_)
            failed_ = Failed{QStringLiteral("the sheet %1, row %2, column %3").arg(name_).arg(row + 1).arg(col + 1), e};
    }
    lxw_worksheet* sheet_;
    QString name_;
    std::optional<Failed>& failed_;
};

struct Formats {
    lxw_format* bold = nullptr;
    lxw_format* ms = nullptr;      // 0.0
    lxw_format* share = nullptr;   // 0.0%
    lxw_format* ratio = nullptr;   // 0.000
    lxw_format* whole = nullptr;   // 0
};

Formats makeFormats(lxw_workbook* book)
{
    Formats f;
    f.bold = workbook_add_format(book);
    format_set_bold(f.bold);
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

std::optional<double> count(int n) { return static_cast<double>(n); }

// A column chart of one column of `sheet` (rows 1..rows) against the
// categories in column `categories`.
lxw_chart* columnChart(lxw_workbook* book, const QString& sheet, int rows, int categories, int values,
                       const QString& title, const QString& xName, const QString& yName, const char* yFormat)
{
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    if (!chart)
        return nullptr;
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    if (!series)
        return nullptr;
    const QByteArray name = sheet.toUtf8();
    chart_series_set_categories(series, name.constData(), 1, static_cast<lxw_col_t>(categories), static_cast<lxw_row_t>(rows), static_cast<lxw_col_t>(categories));
    chart_series_set_values(series, name.constData(), 1, static_cast<lxw_col_t>(values), static_cast<lxw_row_t>(rows), static_cast<lxw_col_t>(values));
    const QByteArray t = title.toUtf8(), x = xName.toUtf8(), y = yName.toUtf8();
    chart_title_set_name(chart, t.constData());
    chart_axis_set_name(chart->x_axis, x.constData());
    chart_axis_set_name(chart->y_axis, y.constData());
    chart_axis_set_num_format(chart->y_axis, yFormat);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    return chart;
}

// 作答: the long table, as the CSV has it.
void writeResponsesSheet(Sheet* long_, const QList<ExportRow>& rows, const Formats& f)
{
    const QStringList columns = exportColumns();
    long_->header(columns, f.bold);
    QList<bool> numeric;
    for (const QString& c : columns)
        numeric << isNumericColumn(c);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            long_->cell(r + 1, c, rows.at(r).fields.value(c), numeric.at(c),
                        columns.at(c).endsWith(QStringLiteral("_ms")) ? f.ms : nullptr);
    long_->widths(0, static_cast<int>(columns.size()) - 1, 12);
    long_->filter(static_cast<int>(rows.size()), static_cast<int>(columns.size()) - 1);
}

// 受試者: per site, participant and session, with a chart of the latencies.
// Gives why it failed, or nothing.
std::optional<QString> writeParticipantsSheet(lxw_workbook* wb, Sheet* people, const QList<Response>& responses,
                                              const QStringList& labels, const Formats& f)
{
const QList<ParticipantSummary> summaries = summariseParticipants(responses, labels);
    QStringList columns{QStringLiteral("site"), QStringLiteral("participant"), QStringLiteral("session"),
                        QStringLiteral("takes"), QStringLiteral("scored")};
    const int firstLabel = static_cast<int>(columns.size());
    const QList<std::pair<QString, int>> counted = summaries.isEmpty() ? QList<std::pair<QString, int>>{} : summaries.front().counts;
    for (const auto& c : counted)
        columns << c.first;
    columns << QStringLiteral("correct") << QStringLiteral("accuracy") << QStringLiteral("latency_n")
            << QStringLiteral("latency_mean_ms") << QStringLiteral("latency_sd_ms") << QStringLiteral("latency_median_ms")
            << QStringLiteral("also_at_sites");
    people->header(columns, f.bold);
    const int meanColumn = static_cast<int>(columns.indexOf(QStringLiteral("latency_mean_ms")));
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
        people->number(row, c++, s.latency.mean, f.ms);
        people->number(row, c++, s.latency.sd, f.ms);
        people->number(row, c++, s.latency.median, f.ms);
        people->text(row, c++, s.alsoAtSites.join(QStringLiteral(", ")));
    }
    int below = static_cast<int>(summaries.size()) + 2;
    people->text(below++, 0, QStringLiteral(u"正確率 = 正確的作答 ÷ 已評分的作答；命名潛時只計正確的作答（毫秒）。"));
    for (const auto& [code, sites] : codesAtSeveralSites(responses))
        people->text(below++, 0, QStringLiteral(u"受試者代號「%1」出現在多個施測地點（%2），分開列出，未合併。")
                                     .arg(code, sites.join(QStringLiteral(u"、"))));
    people->widths(0, static_cast<int>(columns.size()) - 1, 12);
    if (!summaries.isEmpty()) {
        lxw_chart* chart = columnChart(wb, participantsSheet, static_cast<int>(summaries.size()), 1, meanColumn,
                                       QStringLiteral(u"各受試者的命名潛時（正確作答的平均）"), QStringLiteral(u"受試者"),
                                       QStringLiteral(u"毫秒"), "0");
        if (!chart)
            return QStringLiteral("the chart of the latencies could not be added");
        people->chart(below + 1, 0, chart);
    }
    return std::nullopt;
}

// 題目: per item, with a chart of the accuracies. Gives why it failed, or
// nothing.
std::optional<QString> writeItemsSheet(lxw_workbook* wb, Sheet* items, const QList<Response>& responses, const Formats& f)
{
const QList<ItemSummary> itemRows = summariseItems(responses);
    const QStringList columns{QStringLiteral("itemno"), QStringLiteral("caption"), QStringLiteral("takes"),
                              QStringLiteral("scored"), QStringLiteral("correct"), QStringLiteral("accuracy"),
                              QStringLiteral("latency_n"), QStringLiteral("latency_mean_ms"), QStringLiteral("latency_sd_ms"),
                              QStringLiteral("latency_median_ms"), QStringLiteral("answers"), QStringLiteral("name_agreement"),
                              QStringLiteral("h_statistic"), QStringLiteral("modal_answer")};
    items->header(columns, f.bold);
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
        items->number(row, 7, s.latency.mean, f.ms);
        items->number(row, 8, s.latency.sd, f.ms);
        items->number(row, 9, s.latency.median, f.ms);
        items->number(row, 10, count(s.answers), f.whole);
        items->number(row, 11, s.nameAgreement, f.share);
        items->number(row, 12, s.h, f.ratio);
        items->text(row, 13, s.modalAnswer);
    }
    const int below = static_cast<int>(itemRows.size()) + 2;
    items->text(below, 0, QStringLiteral(u"命名一致性 = 說出最常見名稱的比例；H = Σ p·log2(1/p)，依所記下的回答計算（0 表示全部一致）。"));
    items->widths(0, static_cast<int>(columns.size()) - 1, 12);
    if (!itemRows.isEmpty()) {
        lxw_chart* chart = columnChart(wb, itemsSheet, static_cast<int>(itemRows.size()), 1, 5,
                                       QStringLiteral(u"各題的正確率"), QStringLiteral(u"題目"), QStringLiteral(u"正確率"), "0%");
        if (!chart)
            return QStringLiteral("the chart of the accuracies could not be added");
        chart_axis_set_min(chart->y_axis, 0);
        chart_axis_set_max(chart->y_axis, 1);
        items->chart(below + 2, 0, chart);
    }
    return std::nullopt;
}

// 評分者一致性: per recording folder scored twice, and over all.
void writeAgreementSheet(Sheet* agreement, const Study& study, const Formats& f)
{
    const QList<AgreementRow> agreed = agreementRows(study);
    const QStringList columns{QStringLiteral("site"), QStringLiteral("participant"), QStringLiteral("session"),
                              QStringLiteral("both_scored"), QStringLiteral("agreed"), QStringLiteral("percent_agreement"),
                              QStringLiteral("kappa"), QStringLiteral("onset_pairs"), QStringLiteral("onset_median_abs_diff_ms"),
                              QStringLiteral("onset_within_10ms"), QStringLiteral("onset_within_20ms")};
    agreement->header(columns, f.bold);
    bool undefinedKappa = false;
    for (int r = 0; r < agreed.size(); ++r) {
        const AgreementRow& a = agreed.at(r);
        const bool overall = r == agreed.size() - 1;
        const int row = r + 1;
        agreement->text(row, 0, overall ? QStringLiteral(u"全部") : a.site, overall ? f.bold : nullptr);
        agreement->text(row, 1, a.participant);
        agreement->text(row, 2, a.session);
        agreement->number(row, 3, count(a.agreement.both), f.whole);
        agreement->number(row, 4, count(a.agreement.agreed), f.whole);
        agreement->number(row, 5, a.agreement.percent, f.share);
        agreement->number(row, 6, a.agreement.kappa, f.ratio);
        agreement->number(row, 7, count(a.agreement.onsets), f.whole);
        agreement->number(row, 8, a.agreement.medianOnsetDiffMs, f.ms);
        agreement->number(row, 9, a.agreement.within10, f.share);
        agreement->number(row, 10, a.agreement.within20, f.share);
        undefinedKappa = undefinedKappa || (a.agreement.both > 0 && !a.agreement.kappa);
    }
    int below = static_cast<int>(agreed.size()) + 2;
    if (agreed.back().agreement.both == 0)
        agreement->text(below++, 0, QStringLiteral(u"沒有兩位評分者都評過分的作答（第二評分者的評分在 %1）。").arg(secondScoresFileName));
    if (undefinedKappa)
        agreement->text(below++, 0, QStringLiteral(u"kappa 空白：兩位評分者對每個作答都給了同一個標籤，機率一致性為 1，kappa 無定義。"));
    agreement->text(below, 0, QStringLiteral(u"起始點差異以兩位評分者各自採用的起始點（校正過的，或聲控鍵的）計算。"));
    agreement->widths(0, static_cast<int>(columns.size()) - 1, 14);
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

    auto long_ = addSheet(responsesSheet);
    auto people = addSheet(participantsSheet);
    auto items = addSheet(itemsSheet);
    auto agreement = addSheet(agreementSheet);
    if (!long_ || !people || !items || !agreement)
        return failure(QStringLiteral("a sheet could not be added"));
    writeResponsesSheet(&*long_, rows, f);
    if (const auto why = writeParticipantsSheet(wb, &*people, responses, labels, f))
        return failure(*why);
    if (const auto why = writeItemsSheet(wb, &*items, responses, f))
        return failure(*why);
    writeAgreementSheet(&*agreement, study, f);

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
