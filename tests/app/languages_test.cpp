// The workbook in each language: its sheets' names follow the program's
// language, while the long sheet's columns keep the export's keys, the same
// in every language, for R and pandas. Read back by openpyxl.
#include "app/qttexts.h"
#include "session/language.h"
#include "study/study.h"
#include "study/workbook.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvanti;

namespace {

// Runs the same round trip in each of the three languages: switch the program's language, write
// the workbook of an empty study into a temporary folder, and let a Python process open it and
// print what it finds as JSON. The sheet names must equal the case's own list, in order, while the
// first sheet's header row is held against exportColumns() in every case. The language is set
// outside the test object and outlives a case, so it must be chosen before writeWorkbook runs and
// is put back afterwards.
struct WorkbookCase {
    const char* name;
    Language language;
    QStringList sheets;
};
void PrintTo(const WorkbookCase& c, std::ostream* out) { *out << c.name; }

class WorkbookLanguages : public ::testing::TestWithParam<WorkbookCase> {
protected:
    // Runs after a failed case too, so the next one starts from Traditional Chinese whatever this
    // one chose.
    void TearDown() override { ASSERT_TRUE(useLanguage(Language::traditionalChinese).isOk()); }
};

// json.dumps escapes non-ASCII characters by default, so the Chinese sheet names come through the
// pipe whole whatever encoding Python gives its output.
constexpr char readBack[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
first = book[book.sheetnames[0]]
print(json.dumps({"sheets": book.sheetnames, "columns": [c.value for c in next(first.iter_rows(max_row=1))]}))
)";

TEST_P(WorkbookLanguages, NameTheSheetsAndKeepTheColumns)
{
    const Status language = useLanguage(GetParam().language);
    ASSERT_TRUE(language.isOk()) << language.error().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("study.xlsx"));
    // An empty study is enough, since only sheet names and the header row are read back.
    const Status written = writeWorkbook(path, Study{});
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();

    QProcess python;
    python.start(QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                        : QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(readBack), path});
    // Also false when the interpreter could not be started, so the exit code is looked at only
    // after a finished run.
    ASSERT_TRUE(python.waitForFinished(120000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QStringList sheets, columns;
    for (const QJsonValue& s : read[QStringLiteral("sheets")].toArray())
        sheets << s.toString();
    for (const QJsonValue& c : read[QStringLiteral("columns")].toArray())
        columns << c.toString();
    // Joined into one string, a missing, extra or reordered name fails the comparison and shows in
    // one line.
    EXPECT_EQ(sheets.join(u'|').toStdString(), GetParam().sheets.join(u'|').toStdString());
    EXPECT_EQ(columns.join(u',').toStdString(), exportColumns().join(u',').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Each, WorkbookLanguages,
    ::testing::Values(
        WorkbookCase{"zh_TW", Language::traditionalChinese,
                     {QStringLiteral(u"作答"), QStringLiteral(u"受試者"), QStringLiteral(u"題目"), QStringLiteral(u"評分者一致性")}},
        WorkbookCase{"en", Language::english,
                     {QStringLiteral("Responses"), QStringLiteral("Participants"), QStringLiteral("Items"),
                      QStringLiteral("Inter-rater agreement")}},
        WorkbookCase{"zh_CN", Language::simplifiedChinese,
                     {QStringLiteral(u"作答"), QStringLiteral(u"受试者"), QStringLiteral(u"题目"), QStringLiteral(u"评分者一致性")}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
