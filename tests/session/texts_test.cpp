// The reasons as the examiner reads them: every kind in Traditional Chinese,
// naming its file and line, with no English sentence outside the file name
// and the brackets that quote the system's own words.
#include "audio/resample.h"
#include "audio/wavfile.h"
#include "session/testfolder.h"
#include "session/texts.h"
#include "stimuli/picture.h"
#include "stimuli/stimuluslist.h"
#include "folder/itemfile.h"
#include "study/listcheck.h"
#include "study/reviewdrawing.h"
#include "study/takesignal.h"
#include "support/fixture.h"
#include "support/printers.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace orvanti {
namespace {

// A file name with English words of its own, which the text may quote.
const QString file = QStringLiteral("/data/study one/list of items.csv");
// English that must never reach the examiner but in brackets.
const QString english = QStringLiteral("this English sentence must not be shown");
// Worded differently from the other English sentence, so a check can tell which of the two a text
// holds. Both are long enough for englishRun to find them outside brackets.
const QString system = QStringLiteral("Input output error from the system");

// What is left of `text` once the file name and every bracketed part are
// taken out.
QString outsideQuotes(QString text)
{
    // The name has to go first: "list of items" in it is a run of three Latin words and would be
    // reported as an English sentence.
    text.remove(file);
    // Matches a full-width or a plain pair that has no bracket of its own sort inside, which means
    // the innermost pairs.
    static const QRegularExpression bracketed(QStringLiteral(u"（[^（）]*）|\\([^()]*\\)"));
    // Brackets inside brackets go from the inside out.
    for (QString before; before != text;) {
        // Repeats until a pass changes nothing. For "x（a（b）c）" the first pass leaves "x（ac）", the
        // second leaves "x", and the third finds nothing and ends the loop.
        before = text;
        text.remove(bracketed);
    }
    return text;
}

// The first run of three or more Latin words, or nothing.
QString englishRun(const QString& text)
{
    // The limit of three words lets short terms through, such as "Hz", "UTF-16" or the device name
    // "USB Mic", while "Input output error" is caught. Words must be parted by white space alone,
    // so a path with slashes is no run. Without a match the captured text is empty.
    static const QRegularExpression run(QStringLiteral("[A-Za-z]+(?:\\s+[A-Za-z]+){2,}"));
    return run.match(outsideQuotes(text)).captured();
}

// One character in the range U+4E00 to U+9FFF, the main block of Chinese characters, is enough.
// Full-width punctuation lies outside it, so brackets or corner quotes alone do not pass.
bool holdsChinese(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// Checks a text for a box: Chinese, and no English sentence.
void expectChinese(const QString& text)
{
    // Both checks are EXPECT, so a text that fails the first is still examined for English, and
    // the full text is printed with each failure.
    EXPECT_TRUE(holdsChinese(text)) << text.toStdString();
    EXPECT_EQ(englishRun(text), QString()) << text.toStdString();
}

// The column and args are copied into a Reason and then looked for in the finished text. A detail
// given here is therefore a demand that the wording shows it, with one exception for badName.
struct KindRow {
    ReasonKind kind;
    QString column;
    QStringList args;
    bool showsSystem = false; // the system's or the library's own text is quoted
};
// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const KindRow& r, std::ostream* os) { *os << "kind " << static_cast<int>(r.kind); }

// One row per kind, with the details that kind carries.
const KindRow kindRows[] = {
    {ReasonKind::other, {}, {}},
    {ReasonKind::fileMissing, {}, {}},
    {ReasonKind::noPermission, {}, {}},
    {ReasonKind::readOnly, {}, {}},
    {ReasonKind::diskFull, {}, {}},
    {ReasonKind::fileInUse, {}, {}},
    {ReasonKind::notFolder, {}, {}},
    {ReasonKind::nameTaken, {}, {}},
    {ReasonKind::ioFailed, {}, {}},
    {ReasonKind::notUtf8, {}, {}},
    {ReasonKind::notAJournal, {}, {}},
    {ReasonKind::rowCut, {}, {}},
    {ReasonKind::badValue, QStringLiteral("seconds"), {QStringLiteral("abc")}},
    {ReasonKind::unknownLabel, {}, {QStringLiteral("maybe")}},
    {ReasonKind::duplicateRow, QStringLiteral("itemno"), {QStringLiteral("12")}},
    {ReasonKind::heldByOther, {}, {QStringLiteral("wang"), QStringLiteral("lab-pc"), QStringLiteral("09:30")}},
    {ReasonKind::badName, {}, {QStringLiteral("a/b"), QStringLiteral("separator")}},
    {ReasonKind::badHeader, {}, {QStringLiteral("key,label")}},
    {ReasonKind::missingValue, QStringLiteral("label"), {}},
    {ReasonKind::extraCells, {}, {}},
    {ReasonKind::takeUnreadable, {}, {}},
    {ReasonKind::listNoHeader, {}, {}},
    {ReasonKind::listOpenQuote, {}, {}},
    {ReasonKind::listNotText, {}, {}},
    {ReasonKind::listUtf16, {}, {}},
    {ReasonKind::listWorkbook, {}, {}},
    {ReasonKind::listNul, {}, {}},
    {ReasonKind::listNoColumn, QStringLiteral("showord"), {}},
    {ReasonKind::listSeparators, {}, {QStringLiteral(";")}},
    {ReasonKind::listDuplicateColumn, QStringLiteral("itemno"), {}},
    {ReasonKind::listTooManyCells, {}, {QStringLiteral("4"), QStringLiteral("3")}},
    {ReasonKind::listCannotOpen, {}, {}},
    {ReasonKind::listCannotRead, {}, {}},
    {ReasonKind::listTooLarge, {}, {QStringLiteral("8")}},
    {ReasonKind::noSuchFolder, {}, {}},
    {ReasonKind::notAFolder, {}, {}},
    {ReasonKind::cannotEnterFolder, {}, {}},
    {ReasonKind::demoSetMissing, {}, {}},
    {ReasonKind::cannotCreateFolder, {}, {}},
    {ReasonKind::cannotCopyFile, {}, {}},
    {ReasonKind::startFileUnreadable, {}, {}},
    {ReasonKind::pictureMissing, {}, {}},
    {ReasonKind::pictureIsFolder, {}, {}},
    {ReasonKind::pictureNoPermission, {}, {}},
    {ReasonKind::pictureEmpty, {}, {}},
    {ReasonKind::pictureUnreadable, {}, {}},
    {ReasonKind::pictureOutside, {}, {}},
    {ReasonKind::cancelled, {}, {}},
    {ReasonKind::jobFailed, {}, {}},
    {ReasonKind::soundSystemFailed, {}, {}, true},
    {ReasonKind::inputDeviceMissing, {}, {QStringLiteral("USB Mic")}},
    {ReasonKind::outputDeviceMissing, {}, {QStringLiteral("Speakers")}},
    {ReasonKind::deviceCannotOpen, {}, {QStringLiteral("USB Mic"), QStringLiteral("22050")}, true},
    {ReasonKind::deviceRateRefused, {}, {QStringLiteral("USB Mic"), QStringLiteral("22050"), QStringLiteral("48000")}, true},
    {ReasonKind::streamFailed, {}, {QStringLiteral("USB Mic")}, true},
    {ReasonKind::deviceStalled, {}, {QStringLiteral("5.0")}},
    {ReasonKind::tooManyChannels, {}, {QStringLiteral("6")}},
    {ReasonKind::resampleFailed, {}, {QStringLiteral("44100"), QStringLiteral("22050")}, true},
    {ReasonKind::wavUnreadable, {}, {}, true},
    {ReasonKind::wavBadFormat, {}, {QStringLiteral("0"), QStringLiteral("22050")}},
    {ReasonKind::wavTooLong, {}, {QStringLiteral("999999999")}},
    {ReasonKind::wavCutShort, {}, {QStringLiteral("100"), QStringLiteral("44100")}, true},
    {ReasonKind::wavEmpty, {}, {}},
    {ReasonKind::wavWriteFailed, {}, {}, true},
    {ReasonKind::wavSizeWrong, {}, {QStringLiteral("44"), QStringLiteral("88244")}},
    {ReasonKind::outOfMemory, {}, {}},
    {ReasonKind::nothingToDraw, {}, {QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("5")}},
};

// The set drops repeated kinds, so a size below the number of rows means a duplicate. The second
// comparison ties the table to the enum: a new kind that raises count fails here until it has a
// row.
TEST(Kinds, EveryKindHasItsRow)
{
    QSet<int> kinds;
    for (const KindRow& row : kindRows)
        kinds.insert(static_cast<int>(row.kind));
    EXPECT_EQ(kinds.size(), static_cast<qsizetype>(std::size(kindRows))) << "a kind twice";
    EXPECT_EQ(kinds.size(), static_cast<qsizetype>(ReasonKind::count)) << "a kind without a row";
}

// Needs no members of its own; the row reaches the test through GetParam.
class EveryKind : public ::testing::TestWithParam<KindRow> {};

// Builds a Reason by hand for one row and puts it through both wordings: reason, which must name
// the file and line, and why, which must carry the row's details.
TEST_P(EveryKind, IsSaidInChineseWithItsFileAndLine)
{
    const KindRow& row = GetParam();
    for (const int line : {0, 7}) {
        // For the kind other, the English text begins with the file name and a colon. Other kinds
        // get the bare sentence, which must not turn up in their short wording at all.
        Reason r = Reason::of(row.kind, file, row.kind == ReasonKind::other ? file + QStringLiteral(": ") + english : english);
        r.line = line;
        r.column = row.column;
        r.args = row.args;
        r.code = 5;
        // Set for all rows, though demanded only where showsSystem is true. In the remaining rows
        // it may be left out or quoted, but outside brackets it would fail expectChinese.
        r.system = system;
        const QString text = texts::reason(r);
        expectChinese(text);
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        if (line > 0) {
            EXPECT_TRUE(text.contains(QStringLiteral(u"第 7 行"))) << text.toStdString();
        }
        // Without the place, for boxes that name the file themselves.
        const QString why = texts::why(r);
        expectChinese(why);
        // A kind of its own has its own words, never the plain lead that
        // quotes the English.
        if (row.kind != ReasonKind::other) {
            EXPECT_FALSE(why.contains(english)) << why.toStdString();
        }
        // An empty column does no harm, because a string always contains the empty string. For
        // badName the list is "a/b", "separator" and the empty column, and index 1 is the entry
        // dropped below.
        QStringList details = row.args + QStringList{row.column};
        if (row.kind == ReasonKind::badName)
            details.removeAt(1); // the rule broken, said in words
        for (const QString& detail : details)
            EXPECT_TRUE(why.contains(detail)) << "\"" << detail.toStdString() << "\" missing: " << why.toStdString();
        if (row.showsSystem) {
            EXPECT_TRUE(why.contains(system)) << why.toStdString();
        }
    }
}

// Makes one test per table row. No name function is given, so the tests are numbered by position,
// and the printed kind tells which row failed.
INSTANTIATE_TEST_SUITE_P(Reasons, EveryKind, ::testing::ValuesIn(kindRows));

// The failures of the list, the test folder and the pictures as they
// happen, in the words of their boxes.
struct Failure {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // ASCII letters, digits and underscores.
    const char* name;
    // Sets up its own files in the work folder it is given, provokes the failure there, and
    // returns the reason. The folder is new for each case, so file names may repeat between cases.
    std::function<Reason(const testing::WorkDir&)> fail;
    const char16_t* says; // a part of the text
};
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

// Sends the bytes through a real file, so the reason comes from the same reading path as a list on
// disk.
Reason listFailure(const testing::WorkDir& dir, const QByteArray& bytes)
{
    dir.write(QStringLiteral("l.csv"), bytes);
    return readStimulusList(dir.file(QStringLiteral("l.csv"))).reason();
}

class RealFailures : public ::testing::TestWithParam<Failure> {};

// Unlike the hand-built reasons above, these come from the functions that fail. This catches a
// function that reports a general reason where a kind with its own words exists.
TEST_P(RealFailures, AreSaidInChinese)
{
    const Failure& f = GetParam();
    const testing::WorkDir dir;
    const Reason r = f.fail(dir);
    // Compared as integers so that a failure prints numbers, with the English text beside them to
    // show what was reported.
    EXPECT_NE(static_cast<int>(r.kind), static_cast<int>(ReasonKind::other)) << r.english.toStdString();
    const QString text = texts::reason(r);
    expectChinese(text);
    EXPECT_TRUE(text.contains(QString::fromUtf16(f.says))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RealFailures,
    ::testing::Values(
        Failure{"list_missing", [](const testing::WorkDir& d) { return readStimulusList(d.file(QStringLiteral("no.csv"))).reason(); },
                u"無法開啟（"},
        Failure{"list_open_quote", [](const testing::WorkDir& d) { return listFailure(d, "itemno,picname,showord\n1,\"a\n"); },
                u"第 2 行：有一格以引號開始"},
        Failure{"list_semicolons", [](const testing::WorkDir& d) { return listFailure(d, "itemno;picname;showord\n"); },
                u"欄位以分號「;」分隔"},
        Failure{"list_workbook", [](const testing::WorkDir& d) { return listFailure(d, "PK\x03\x04rest"); }, u"活頁簿"},
        Failure{"folder_missing",
                [](const testing::WorkDir& d) { return enterTestFolder(d.file(QStringLiteral("nowhere"))).reason(); },
                u"找不到這個目錄"},
        Failure{"folder_is_a_file",
                [](const testing::WorkDir& d) {
                    // An ordinary file at the path gives a different reason from a path where
                    // nothing exists, which is the case before this one.
                    d.write(QStringLiteral("f"), "x");
                    return enterTestFolder(d.file(QStringLiteral("f"))).reason();
                },
                u"這不是目錄"},
        Failure{"demo_set_missing",
                [](const testing::WorkDir& d) { return copyDemoSet(d.file(QStringLiteral("gone")), d.path()).reason(); },
                u"找不到示範檔案"},
        Failure{"demo_file_exists",
                [](const testing::WorkDir& d) {
                    // The source and the target both hold lomira.csv, so the copy must stop at a
                    // name that is taken instead of replacing the file.
                    d.write(QStringLiteral("demo/lomira.csv"), "x");
                    d.write(QStringLiteral("into/lomira.csv"), "mine");
                    return copyDemoSet(d.file(QStringLiteral("demo")), d.file(QStringLiteral("into"))).reason();
                },
                u"已有同名的檔案"},
        Failure{"recording_folder_under_a_file",
                [](const testing::WorkDir& d) {
                    // With f an ordinary file, no folder can be created below it. The fragment
                    // looked for is about f not being a folder.
                    d.write(QStringLiteral("f"), "x");
                    return makeSubfolder(d.file(QStringLiteral("f/picrecwav"))).reason();
                },
                u"不是目錄"},
        Failure{"picture_missing",
                [](const testing::WorkDir& d) { return loadPicture(d.file(QStringLiteral("p.png")), QSize(8, 8)).reason(); },
                u"找不到這個檔案"},
        Failure{"picture_not_a_picture",
                [](const testing::WorkDir& d) {
                    // The file exists and its name ends in .png, but the bytes are plain text. The
                    // failure is then about the content and not about a missing file.
                    d.write(QStringLiteral("p.png"), "not a picture at all");
                    return loadPicture(d.file(QStringLiteral("p.png")), QSize(8, 8)).reason();
                },
                u"不是程式能讀的圖檔"},
        Failure{"recording_folder_missing",
                [](const testing::WorkDir& d) { return checkRecordingDir(d.file(QStringLiteral("gone/picrecwav"))).reason(); },
                u"找不到這個檔案或目錄"},
        Failure{"rate_beyond_conversion",
                [](const testing::WorkDir&) {
                    // The target rate is 8000 times 300, which is 2400000, the figure expected in
                    // the message. The samples are ordinary silence, so the rates are what the
                    // conversion refuses.
                    const std::vector<std::int16_t> frames(100, 0);
                    return resample(frames, 1, 8000, 8000 * 300, 100).reason();
                },
                u"聲音無法從 8000 Hz 轉換成 2400000 Hz"},
        Failure{"take_without_sound",
                [](const testing::WorkDir& d) {
                    const QString path = d.file(QStringLiteral("w_1.wav"));
                    // Saving no samples has to succeed for the reader to be tested. If it fails,
                    // its own reason is returned, and the mismatch with the expected fragment
                    // shows what went wrong.
                    if (const auto saved = saveWavAtomic(path, {}, 22050); !saved)
                        return saved.reason();
                    return readTakeSignal(path, 100).reason();
                },
                u"w_1.wav」：錄音檔中沒有聲音"},
        Failure{"spectrogram_of_no_width",
                [](const testing::WorkDir&) {
                    // These 22050 samples at 22050 per second make one second, so the range from 0
                    // to 1000 ms is fully covered. The width of 0 is the sole fault, and the
                    // message must give all three numbers.
                    const std::vector<std::int16_t> frames(22050, 0);
                    return spectrumView(frames, 22050, 0, 1000, 0).reason();
                },
                u"沒有可以繪製的範圍（0 像素寬，0 到 1000 毫秒）"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list check's report says each problem in Chinese; an item number is
// refused in the words of its rule.
TEST(ListCheckReport, SaysEveryProblemInChinese)
{
    const testing::WorkDir dir;
    // p1.png is the one sound picture. bad.png is there but unreadable, and gone.png is never
    // made, so the list meets both ways for a picture to fail.
    dir.picture(QStringLiteral("pic/p1.png"), Qt::red);
    dir.write(QStringLiteral("pic/bad.png"), "not a picture");
    // The four rows combine faults: a picture that does not exist, a repeated item number together
    // with an odd showord, an item number with a slash beside an unreadable picture, and an item
    // number of one dot with no picture name.
    dir.write(QStringLiteral("c.csv"), "itemno,picname,showord\n1,gone.png,a\n1,p1.png,??\nx/y,bad.png,c\n.,,d\n");
    const ListCheck check = checkList(QStringLiteral("c.csv")); // in the working directory, `dir`
    // ASSERT ends the test here if the count differs, so the entry at index 4 is not read from a
    // shorter list.
    ASSERT_EQ(check.problems.size(), 7);
    for (const ListProblem& problem : check.problems)
        expectChinese(texts::listProblem(problem));
    // The sentence is compared whole because it must also say how to mend the list. Items are
    // counted without the header: "x/y" stands on the fourth line of the file but is called item
    // 3.
    EXPECT_EQ(texts::listProblem(check.problems.at(4)),
              QStringLiteral(u"第 3 題（題號「x/y」）：題號「x/y」無法作為錄音檔名：不可含有路徑分隔字元「/」或「\\」。"
                             u"請在資料檔中改用只含文字與數字的題號。"));
}

// A journal converted before the take's row went in: the examiner reads
// what was found, that the take is saved, and where the original is kept.
struct ConversionCase {
    // Chooses the wording; the detail below fills it in where the form has one.
    JournalConversion::Form form;
    // Holds the separator character or the name of the repeated column, and stays empty for the
    // forms that need neither.
    QString detail;
    const char16_t* says;
};
// Prints the form as a number, so the two separator rows look alike here and are told apart by
// their position in the suite.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << "form " << static_cast<int>(c.form); }

class JournalConverted : public ::testing::TestWithParam<ConversionCase> {};

// Nothing is converted here: the record is filled in by hand, and the test covers the wording
// alone.
TEST_P(JournalConverted, SaysWhatWasFoundAndWhereTheOriginalIs)
{
    JournalConversion c;
    c.form = GetParam().form;
    c.detail = GetParam().detail;
    c.journal = QStringLiteral("picrecwav/P01/journal.csv");
    // The parts of the path are joined by slashes, hyphens and dots and not by spaces, so
    // englishRun does not take it for a sentence even outside brackets.
    c.kept = QStringLiteral("picrecwav/P01/journal-original-20260302-100000.csv");
    const QString text = texts::journalConverted(c);
    // Four pieces must all be there: both paths, the words for this form, and the statement that
    // the recording is saved. The last is demanded for each form, so the examiner is not left to
    // think the take was lost.
    for (const QString& part : {c.journal, c.kept, QString::fromUtf16(GetParam().says), QStringLiteral(u"錄音已儲存")})
        EXPECT_TRUE(text.contains(part)) << "\"" << part.toStdString() << "\" missing: " << text.toStdString();
    expectChinese(text);
}

using Form = JournalConversion::Form;
// The separator form comes twice because the wording differs: a semicolon is quoted as it is,
// while a tab cannot be seen and must be written as the word Tab.
INSTANTIATE_TEST_SUITE_P(
    Forms, JournalConverted,
    ::testing::Values(ConversionCase{Form::utf16, {}, u"UTF-16"}, ConversionCase{Form::separator, QStringLiteral(";"), u"以「;」分隔"},
                      ConversionCase{Form::separator, QStringLiteral("\t"), u"以 Tab 分隔"},
                      ConversionCase{Form::noHeader, {}, u"沒有標題列"},
                      ConversionCase{Form::duplicateColumn, QStringLiteral("itemno"), u"「itemno」欄出現不只一次"},
                      ConversionCase{Form::foreign, {}, u"不是本程式的錄音紀錄"}));

} // namespace
} // namespace orvanti
