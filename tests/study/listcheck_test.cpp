// The check of a list before a session: a table of lists, each with exactly
// the problems it is meant to show, the words of its report, and the exit
// status they give.
#include "study/listcheck.h"
#include "session/texts.h"
#include "support/fixture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvanti {
namespace {

using testing::WorkDir;

struct CheckCase {
    const char* name;
    // Writes the list "check.csv" and its pictures into the test folder.
    std::function<void(const WorkDir&)> arrange;
    int status;
    int items;
    const char* encoding;
    // Each problem, in order, as the parts its line must hold.
    std::vector<std::vector<QString>> problems;
    QString unreadable = {}; // a part of the reason's English, when the list cannot be read
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The header has the columns the readable cases need. The rows are taken as bytes and written
// unconverted, which lets a case supply text that is not UTF-8.
void write(const WorkDir& dir, const QByteArray& rows)
{
    dir.write(QStringLiteral("check.csv"), "itemno,picname,showord\n" + rows);
}

// Three good items, p1.png to p3.png, for the lists to refer to.
void pictures(const WorkDir& dir)
{
    for (int n = 1; n <= 3; ++n)
        dir.picture(QStringLiteral("pic/p%1.png").arg(n), WorkDir::colourOf(n));
}

class ListCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ListCheckTest, ReportsExactlyItsProblems)
{
    const CheckCase& c = GetParam();
    const WorkDir dir;
    pictures(dir);
    c.arrange(dir);
    const ListCheck check = checkList(QStringLiteral("check.csv"));
    const QString report = texts::listCheckReport(check);
    EXPECT_EQ(listCheckStatus(check), c.status) << report.toStdString();
    if (!c.unreadable.isEmpty()) {
        ASSERT_TRUE(check.unreadable) << report.toStdString();
        EXPECT_TRUE(check.unreadable->english.contains(c.unreadable)) << check.unreadable->english.toStdString();
        EXPECT_TRUE(report.startsWith(u"資料檔：check.csv\n無法讀取資料檔：「check.csv」"_qs)) << report.toStdString();
        return;
    }
    QStringList problems;
    for (const ListProblem& problem : check.problems)
        problems << texts::listProblem(problem);
    EXPECT_EQ(check.items, c.items);
    EXPECT_EQ(check.encoding, QString::fromUtf8(c.encoding));
    ASSERT_EQ(problems.size(), static_cast<qsizetype>(c.problems.size())) << report.toStdString();
    for (std::size_t i = 0; i < c.problems.size(); ++i)
        for (const QString& part : c.problems[i])
            EXPECT_TRUE(problems.at(static_cast<qsizetype>(i)).contains(part))
                << "problem " << i << " lacks \"" << part.toStdString() << "\": "
                << problems.at(static_cast<qsizetype>(i)).toStdString();

    // The report: the list, the encoding, each problem, the summary.
    QStringList lines{u"資料檔：check.csv"_qs, u"編碼："_qs + QString::fromUtf8(c.encoding)};
    lines << problems;
    lines << (c.problems.empty() ? QStringLiteral(u"共 %1 題，沒有發現問題。").arg(c.items)
                                 : QStringLiteral(u"共 %1 題，%2 個問題。").arg(c.items).arg(c.problems.size()));
    EXPECT_EQ(report, lines.join(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListCheckTest,
    ::testing::Values(
        CheckCase{"clean", [](const WorkDir& d) { write(d, "1,p1.png,a\n2,p2.png,b\n3,p3.png,c\n"); }, 0, 3, "UTF-8", {}},
        CheckCase{"missing_picture",
                  [](const WorkDir& d) { write(d, "1,p1.png,a\n2,gone.png,b\n3,p3.png,c\n"); },
                  1, 3, "UTF-8", {{u"第 2 題"_qs, u"「2」"_qs, u"./pic/gone.png"_qs, u"找不到這個檔案"_qs}}},
        CheckCase{"undecodable_and_empty_pictures",
                  [](const WorkDir& d) {
                      d.write(QStringLiteral("pic/text.png"), "this is not a picture");
                      d.write(QStringLiteral("pic/empty.jpg"), "");
                      write(d, "1,text.png,a\n2,p2.png,b\n3,empty.jpg,c\n");
                  },
                  1, 3, "UTF-8",
                  {{u"第 1 題"_qs, u"./pic/text.png"_qs, u"不是程式能讀的圖檔"_qs},
                   {u"第 3 題"_qs, u"./pic/empty.jpg"_qs, u"檔案是空的"_qs}}},
        CheckCase{"duplicate_item_numbers",
                  [](const WorkDir& d) { write(d, "7,p1.png,a\n8,p2.png,b\n7,p3.png,c\n"); },
                  1, 3, "UTF-8", {{u"題號「7」重複：第 1、3 題"_qs, u"picrecwav/w_7.wav"_qs}}},
        // One file on Windows and macOS, whose file systems ignore case.
        CheckCase{"item_numbers_differing_in_case",
                  [](const WorkDir& d) { write(d, "a1,p1.png,a\nA1,p2.png,b\n"); },
                  1, 2, "UTF-8", {{u"題號「a1」、「A1」重複：第 1、2 題"_qs}}},
        CheckCase{"item_numbers_that_cannot_name_a_file",
                  [](const WorkDir& d) { write(d, "1,p1.png,a\nx/y,p2.png,b\n..,p3.png,c\n"); },
                  1, 3, "UTF-8",
                  {{u"第 2 題"_qs, u"「x/y」"_qs, u"路徑分隔字元"_qs}, {u"第 3 題"_qs, u"「..」"_qs, u"目錄本身的名稱"_qs}}},
        // The folder-name rule of the participant codes: no alternate data
        // stream, no device, nothing Windows drops.
        CheckCase{"item_numbers_that_only_some_systems_refuse",
                  [](const WorkDir& d) { write(d, "1:2,p1.png,a\nCON,p2.png,b\n3.,p3.png,c\n"); },
                  1, 3, "UTF-8",
                  {{u"第 1 題"_qs, u"「1:2」"_qs, u"「:」"_qs}, {u"第 2 題"_qs, u"「CON」"_qs, u"保留的裝置名稱"_qs},
                   {u"第 3 題"_qs, u"「3.」"_qs, u"結尾不可為「.」或空白"_qs}}},
        CheckCase{"question_marks_from_a_lossy_save",
                  [](const WorkDir& d) { write(d, "1,p1.png,??\n2,p2.png,b\n"); },
                  1, 2, "UTF-8", {{u"「1」"_qs, u"??"_qs}}},
        CheckCase{"big5",
                  [](const WorkDir& d) { write(d, "1,p1.png,\xc4\xab\xaa\x47\n"); },
                  0, 1, "Big5 (code page 950)", {}},
        CheckCase{"every_kind_at_once",
                  [](const WorkDir& d) { write(d, "1,gone.png,a\n1,p2.png,??\n/,p3.png,c\n"); },
                  1, 3, "UTF-8",
                  {{u"第 1 題"_qs, u"gone.png"_qs}, {u"「1」"_qs, u"第 1、2 題"_qs}, {u"第 3 題"_qs, u"「/」"_qs},
                   {u"「1」"_qs, u"??"_qs}}},
        // Names that lead out of pic/, at a picture that is there: never read.
        CheckCase{"picture_names_leaving_pic",
                  [](const WorkDir& d) {
                      d.picture(QStringLiteral("secret.png"), WorkDir::colourOf(4));
                      write(d, "1,../secret.png,a\n2,/etc/passwd,b\n3,p3/../../secret.png,c\n4,p1.png,d\n");
                  },
                  1, 4, "UTF-8",
                  {{u"第 1 題"_qs, u"../secret.png"_qs, u"pic 目錄以外"_qs},
                   {u"第 2 題"_qs, u"/etc/passwd"_qs, u"pic 目錄以外"_qs},
                   {u"第 3 題"_qs, u"p3/../../secret.png"_qs, u"pic 目錄以外"_qs}}},
        CheckCase{"missing_list", [](const WorkDir&) {}, 2, 0, "", {}, u"check.csv"_qs},
        CheckCase{"without_a_needed_column",
                  [](const WorkDir& d) { d.write(QStringLiteral("check.csv"), "itemno,picname\n1,p1.png\n"); },
                  2, 0, "", {}, u"showord"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
