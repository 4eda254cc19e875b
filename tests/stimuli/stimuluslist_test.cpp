/*
 * Feeds CSV bytes to the stimulus list code at three levels and compares what comes out with
 * tables of expected results. ParseTest hands bytes straight to parseStimulusList, while FileTest
 * and KindTest first write them to a temporary folder and go through readStimulusList, which adds
 * the choice of encoding, the notes and the full path in messages. CsvReadTest runs csvread on an
 * AppState inside a working directory of its own, so its file names are relative. Accepted lists
 * are flattened by render into one string; refusals are compared by message, or by kind, line,
 * column and arguments.
 */
#include "stimuli/stimuluslist.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

using namespace orvanti;

namespace {

// Both sides of a comparison become std::string, which gtest prints as readable text when they
// differ.
std::string str(const QString& s) { return s.toStdString(); }

// Renders cards as "itemno|picname|showord;" for comparison with one string.
std::string render(const QList<Card>& cards)
{
    // A list without cards renders as the empty string, which is what the "header only" case
    // expects. Cell text goes in unescaped, so a test cell that holds "|" or ";" would make the
    // result ambiguous.
    std::string out;
    for (const Card& c : cards)
        out += str(c.value("itemno") + "|" + c.value("picname") + "|" + c.value("showord") + ";");
    return out;
}

// One row of the parser table. The error field decides how the row is judged: when it is empty the
// bytes must be accepted and give cards, otherwise they must be refused and cards is not looked
// at.
struct ParseCase {
    const char* name;
    // A plain literal ends at its first NUL when it turns into a QByteArray, so rows with NUL
    // bytes pass their length. In the "nul after crlf lines" row that is 24 bytes of header with
    // its CRLF plus 12 for the second line, 36 in all.
    QByteArray bytes;
    std::string cards;  // expected render(), when accepted
    std::string error;  // expected message, when refused
};
// gtest finds this by argument lookup and shows the case name in its output instead of a dump of
// the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsOrRefusesAsAWhole)
{
    const ParseCase& c = GetParam();
    auto result = parseStimulusList(c.bytes, QStringLiteral("list.csv"));
    // A row with both cards and error empty therefore means "accepted, with no cards", not
    // "nothing expected".
    if (c.error.empty()) {
        ASSERT_TRUE(result.isOk()) << str(result.error());
        EXPECT_EQ(render(result.value()), c.cards);
    } else {
        // The streamed part is evaluated only when the assertion fails, so value() is called just
        // when a list was accepted after all; error() above works the same way round.
        ASSERT_FALSE(result.isOk()) << render(result.value());
        EXPECT_EQ(str(result.error()), c.error);
    }
}

const ParseCase parseCases[] = {
    {"plain", "itemno,picname,showord\n1,a.png,apple\n2,b.jpg,fish\n", "1|a.png|apple;2|b.jpg|fish;", ""},
    {"header only", "itemno,picname,showord\n", "", ""},
    {"header without line end", "itemno,picname,showord", "", ""},
    {"crlf and no final line end", "itemno,picname,showord\r\n1,a.png,x\r\n2,b.png,y", "1|a.png|x;2|b.png|y;", ""},
    {"byte-order mark", "\xEF\xBB\xBFitemno,picname,showord\n7,a.png,x\n", "7|a.png|x;", ""},
    {"columns in another order, extra columns",
     "note,showord,extra,picname,itemno\nn,cap,e,p.png,3\n", "3|p.png|cap;", ""},
    {"quoted cells, doubled quotes, comma and line break inside",
     "itemno,picname,showord\n\"1\",\"a,b.png\",\"say \"\"hi\"\"\nthen\"\n",
     "1|a,b.png|say \"hi\"\nthen;", ""},
    {"traditional chinese text", "itemno,picname,showord\n12,apple.png,蘋果\n", "12|apple.png|蘋果;", ""},
    {"blank lines skipped", "itemno,picname,showord\n\n1,a.png,x\n\r\n\n2,b.png,y\n\n", "1|a.png|x;2|b.png|y;", ""},
    {"short row gets empty cells", "itemno,picname,showord\n5,a.png\n", "5|a.png|;", ""},
    {"blanks around unquoted cells dropped, kept inside quotes",
     "itemno , picname,showord\n 7 , a.png ,\" two words \"\n", "7|a.png| two words ;", ""},
    {"cells stay text", "itemno,picname,showord\n007,a.png,1.50\n", "007|a.png|1.50;", ""},
    {"unterminated quote", "itemno,picname,showord\n1,a.png,x\n2,\"b.png,y\n3,c,z\n", "",
     "list.csv:3: quoted cell is never closed"},
    {"invalid utf-8", "itemno,picname,showord\n1,a.png,x\n2,b.png,\xC3\x28\n", "",
     "list.csv:3: text is not valid UTF-8"},
    {"overlong utf-8", "itemno,picname,showord\n1,a.png,\xC0\xAF\n", "", "list.csv:2: text is not valid UTF-8"},
    // Spreadsheets end rows with empty cells for columns that once held
    // something; only a cell with text beyond the header refuses the list.
    {"trailing empty cell ignored", "itemno,picname,showord\n1,a.png,蘋果,\n", "1|a.png|蘋果;", ""},
    {"trailing empty, blank and quoted empty cells ignored",
     "itemno,picname,showord\r\n1,a.png,x,, \t ,\"\"\r\n2,b.png,y,\r\n", "1|a.png|x;2|b.png|y;", ""},
    {"trailing empty cells after a multi-line cell and lone cr", "itemno,picname,showord\r1,a,\"x\ry\",,\r2,b,c,\r",
     "1|a|x\ry;2|b|c;", ""},
    {"trailing empty cells beyond a header with an empty name", "itemno,picname,showord,\n1,a.png,x,,,\n",
     "1|a.png|x;", ""},
    {"text after empty cells beyond the header", "itemno,picname,showord\n1,a.png,x,\n2,b.png,y,,z\n", "",
     "list.csv:3: the row has 5 cells but the header names 3 columns"},
    {"quoted blank beyond the header is text", "itemno,picname,showord\n1,a.png,x,\" \"\n", "",
     "list.csv:2: the row has 4 cells but the header names 3 columns"},
    {"text beyond the header after a multi-line cell with trailing empties",
     "itemno,picname,showord\n1,a,\"x\ny\",,\n2,b,c,,q\n", "",
     "list.csv:4: the row has 5 cells but the header names 3 columns"},
    {"row longer than header", "itemno,picname,showord\n1,a.png,x\n\n2,b.png,y,z\n", "",
     "list.csv:4: the row has 4 cells but the header names 3 columns"},
    {"row longer than header after multi-line cell", "itemno,picname,showord\n1,a,\"x\ny\"\n2,b,c,d\n", "",
     "list.csv:4: the row has 4 cells but the header names 3 columns"},
    {"missing picname column", "itemno,pic,showord\n1,a.png,x\n", "",
     "list.csv:1: the header has no column \"picname\""},
    {"missing itemno column", "number,picname,showord\n", "", "list.csv:1: the header has no column \"itemno\""},
    {"missing showord column", "itemno,picname\n1,a.png\n", "", "list.csv:1: the header has no column \"showord\""},
    {"empty file", "", "", "list.csv:1: the header row is missing"},
    {"lone cr line ends", "itemno,picname,showord\r1,a.png,x\r\r2,b.png,y", "1|a.png|x;2|b.png|y;", ""},
    {"lone cr counts lines in messages", "itemno,picname,showord\r1,a.png,x\r2,b.png,y,z\r", "",
     "list.csv:3: the row has 4 cells but the header names 3 columns"},
    {"lone cr counts lines for invalid utf-8", "itemno,picname,showord\r1,a.png,x\r2,b.png,\xC3\x28\r", "",
     "list.csv:3: text is not valid UTF-8"},
    {"lone cr inside quotes counts lines", "itemno,picname,showord\r1,a,\"x\ry\"\r2,\"b", "",
     "list.csv:4: quoted cell is never closed"},
    {"utf-16 big-endian", QByteArray("\xFE\xFF\0i\0t", 6), "",
     "list.csv:1: the file is UTF-16 text; save it as UTF-8 (CSV UTF-8)"},
    {"nul after crlf lines", QByteArray("itemno,picname,showord\r\n1,a\0.png,x\r\n", 36), "",
     "list.csv:2: the text holds a NUL byte"},
    {"a used column named twice", "itemno,picname,showord,showord\n1,a.png,x,y\n", "",
     "list.csv:1: the header names the column \"showord\" more than once"},
    // Spreadsheets write trailing commas as empty header names; unused
    // columns may repeat.
    {"unused columns named twice", "itemno,picname,showord,,,note,note\n1,a.png,x,,,n,m\n", "1|a.png|x;", ""},
    // The common wrong files, each refused with its own reason.
    {"semicolons between columns", "itemno;picname;showord\r\n1;a.png;x\r\n", "",
     "list.csv:1: the columns are separated by \";\"; they must be separated by commas (save the list as "
     "\"CSV UTF-8\")"},
    {"tabs between columns", "itemno\tpicname\tshoword\n1\ta.png\tx\n", "",
     "list.csv:1: the columns are separated by tabs; they must be separated by commas (save the list as "
     "\"CSV UTF-8\")"},
    {"xlsx or ods workbook", QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 14), "",
     "list.csv:1: the file is a spreadsheet workbook (xlsx, ods or xls), not CSV text; in the spreadsheet, "
     "save it as \"CSV UTF-8\""},
    {"xls workbook", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00\x00\x00", 12), "",
     "list.csv:1: the file is a spreadsheet workbook (xlsx, ods or xls), not CSV text; in the spreadsheet, "
     "save it as \"CSV UTF-8\""},
    {"a semicolon inside a comma header is no reason", "itemno,pic;name,showord\n", "",
     "list.csv:1: the header has no column \"picname\""},
};

// gtest takes only ASCII letters, digits and underscores in a parameter name and needs each name
// to be unique, so the descriptive names are converted here.
INSTANTIATE_TEST_SUITE_P(Files, ParseTest, ::testing::ValuesIn(parseCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // "header only" becomes "header_only". Names that differ only in
                             // punctuation would collide. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Files as spreadsheets write them, read from disk: the encoding, the notes.
struct FileCase {
    // Used unchanged as the gtest parameter name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // A function rather than the bytes themselves: iconv and the fixture files are then used while
    // the test runs, and an exception from them fails that one case instead of ending the program
    // during static initialisation.
    std::function<QByteArray()> bytes;
    std::string cards;    // expected render(), when accepted
    // Empty for lists read as UTF-8; only the Big5 rows expect a name here.
    std::string encoding; // expected ListNotes::encoding
    QStringList lossy;    // expected ListNotes::lossyItems
    std::string error;    // expected message, when refused
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// `utf8` converted by the iconv program, as an independent converter.
QByteArray converted(const QByteArray& utf8, const char* to)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                      QString::fromLatin1(to)});
    p.write(utf8);
    // iconv reads its input to the end, so without closing the channel it would keep waiting and
    // the wait below would run into its 60 seconds.
    p.closeWriteChannel();
    // waitForFinished also returns false when the program could not be started, so a machine
    // without iconv ends up in the exception too.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("iconv failed: " + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

// Throws instead of using ASSERT, because gtest's fatal assertions work only in functions that
// return void.
QByteArray fixture(const char* name)
{
    // The macro must expand to a string literal, since it is joined to "/" by the compiler.
    QFile f(QStringLiteral(ORVANTI_LIST_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("no fixture ") + name);
    return f.readAll();
}

// The second word holds a comma and so needs its quotes to stay one cell. Characters added here
// must exist in Big5, or iconv fails for the rows that convert this text.
const QByteArray chineseList = QStringLiteral(u"itemno,picname,showord\r\n1,蘋果.png,蘋果\r\n2,b.png,\"房子, 大\"\r\n").toUtf8();
const char* chineseCards = "1|蘋果.png|蘋果;2|b.png|房子, 大;";
// Shared by both LibreOffice fixtures: quoting all text cells must not change the cards.
const char* exportCards = "1|apple.png|蘋果;2|house.png|房子;3|fish.png|魚, 金魚;4|sun.png|太陽;5|cup.png|杯子;6|key.png|鑰匙;";

// In the UTF-16 row the leading UTF-8 byte-order mark is converted along with the text and becomes
// FF FE, the mark of little-endian UTF-16. The BIG5 and CP950 rows must both report the same
// encoding name.
const FileCase fileCases[] = {
    {"utf8", [] { return chineseList; }, chineseCards, "", {}, ""},
    {"big5_from_iconv", [] { return converted(chineseList, "BIG5"); }, chineseCards, "Big5 (code page 950)", {}, ""},
    {"cp950_from_iconv", [] { return converted(chineseList, "CP950"); }, chineseCards, "Big5 (code page 950)", {}, ""},
    {"neither", [] { return QByteArray("itemno,picname,showord\n1,a.png,ok\n2,b.png,\xFF\xFF\n"); }, "", "", {},
     "list.csv:3: the text is neither UTF-8 nor Big5 (code page 950); in the spreadsheet, save the list as "
     "\"CSV UTF-8\""},
    {"utf16_is_named_as_such", [] { return converted(QByteArray("\xEF\xBB\xBF") + chineseList, "UTF-16LE"); }, "",
     "", {}, "list.csv:1: the file is UTF-16 text; save it as UTF-8 (CSV UTF-8)"},
    {"question_marks_of_a_lossy_export",
     [] { return QByteArray("itemno,picname,showord\n1,??.png,??\n2,b.png,what?\n3,c.png,??? ?\n"); },
     "1|??.png|??;2|b.png|what?;3|c.png|??? ?;", "", {"1", "3"}, ""},
    {"libreoffice_utf8_export", [] { return fixture("libreoffice-utf8.csv"); }, exportCards, "", {}, ""},
    {"libreoffice_utf8_export_all_text_quoted", [] { return fixture("libreoffice-utf8-quoted.csv"); }, exportCards,
     "", {}, ""},
};

class FileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileTest, ReadsUtf8OrBig5AndTellsWhatItNoticed)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes());
    // Closing flushes QFile's buffer; f lives to the end of the test, so otherwise the reader
    // could find the file empty or cut short.
    f.close();
    ListNotes notes;
    const auto result = readStimulusList(path, &notes);
    if (!c.error.empty()) {
        ASSERT_FALSE(result.isOk()) << c.name;
        // The message starts with the path as it was passed in, so the table holds only the part
        // from "list.csv" on.
        EXPECT_EQ(str(result.error()), str(dir.path() + u'/') + c.error);
        // The notes are checked only for accepted lists; nothing is asserted about them after a
        // refusal.
        return;
    }
    ASSERT_TRUE(result.isOk()) << str(result.error());
    EXPECT_EQ(render(result.value()), c.cards);
    EXPECT_EQ(str(notes.encoding), c.encoding);
    EXPECT_EQ(notes.lossyItems, c.lossy);
    EXPECT_EQ(notes.path, path);
}

INSTANTIATE_TEST_SUITE_P(Spreadsheets, FileTest, ::testing::ValuesIn(fileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every refusal carries its kind and the details that texts says it with.
struct KindCase {
    const char* name;
    QByteArray bytes;
    ReasonKind kind;
    int line;
    // The header name that is missing or repeated; empty for the other kinds.
    QString column;
    // Details in a fixed order: for too many cells first the cells found, then the columns named
    // ("4", "3"); for wrong separators the separator itself.
    QStringList args;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindTest, RefusalsCarryTheirKindAndDetails)
{
    const KindCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QFile f(path);
    // The byte count is checked because a short write could lead to a refusal of another kind than
    // the one under test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.bytes) == c.bytes.size());
    f.close();
    const auto result = readStimulusList(path);
    ASSERT_FALSE(result.isOk()) << render(result.value());
    const Reason& r = result.reason();
    // Compared as int so that a mismatch prints two numbers; the English text beside them tells
    // which refusal came.
    EXPECT_EQ(static_cast<int>(r.kind), static_cast<int>(c.kind)) << str(r.english);
    EXPECT_EQ(str(r.file), str(path));
    EXPECT_EQ(r.line, c.line) << str(r.english);
    EXPECT_EQ(str(r.column), str(c.column));
    EXPECT_EQ(r.args, c.args);
}

// Must stay above kindCases, which joins it to other text while being initialised: objects at
// namespace scope in one file are initialised in the order of their definitions.
const QByteArray listHeader = "itemno,picname,showord\n";
const KindCase kindCases[] = {
    {"no_header", "", ReasonKind::listNoHeader, 1, {}, {}},
    {"open_quote", listHeader + "1,a.png,x\n2,\"b.png,y\n", ReasonKind::listOpenQuote, 3, {}, {}},
    {"neither_utf8_nor_big5", listHeader + "1,a.png,\xFF\xFF\n", ReasonKind::listNotText, 2, {}, {}},
    {"utf16", "\xFF\xFEi\0t\0", ReasonKind::listUtf16, 1, {}, {}},
    {"workbook", "PK\x03\x04\x14\0", ReasonKind::listWorkbook, 1, {}, {}},
    {"nul", listHeader + QByteArray("1,a\0.png,x\n", 11), ReasonKind::listNul, 2, {}, {}},
    {"no_column", "itemno,picname\n1,a.png\n", ReasonKind::listNoColumn, 1, QStringLiteral("showord"), {}},
    {"semicolons", "itemno;picname;showord\n", ReasonKind::listSeparators, 1, {}, {QStringLiteral(";")}},
    {"tabs", "itemno\tpicname\tshoword\n", ReasonKind::listSeparators, 1, {}, {QStringLiteral("\t")}},
    {"duplicate_column", "itemno,picname,showord,picname\n", ReasonKind::listDuplicateColumn, 1, QStringLiteral("picname"), {}},
    {"too_many_cells", listHeader + "1,a.png,x\n2,b.png,y,z\n", ReasonKind::listTooManyCells, 3, {},
     {QStringLiteral("4"), QStringLiteral("3")}},
};
INSTANTIATE_TEST_SUITE_P(Refusals, KindTest, ::testing::ValuesIn(kindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListFile, ThatCannotBeOpenedSaysSoWithTheSystemsWords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.csv"));
    // The folder exists but the file was never written, so opening it is what fails.
    const auto result = readStimulusList(path);
    ASSERT_FALSE(result.isOk());
    EXPECT_EQ(static_cast<int>(result.reason().kind), static_cast<int>(ReasonKind::listCannotOpen));
    EXPECT_EQ(str(result.reason().file), str(path));
    // The system's wording differs between platforms and languages, so only its presence is
    // checked.
    EXPECT_FALSE(result.reason().system.isEmpty());
}

// csvread works on the working directory, as the program does.
class CsvReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Read before the switch, as TearDown needs the old directory to return to.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // lomira.csv is the list csvread falls back to, and the one read with a fresh AppState.
        // The two files differ in their number of cards and in their items, so the rendered cards
        // show which one was loaded.
        write("lomira.csv", "itemno,picname,showord\n1,a.png,x\n2,b.png,y\n");
        write("other.csv", "itemno,picname,showord\n9,z.png,z\n");
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time dir removes it; the tests after this one also get their working directory
    // back.
    void TearDown() override { QDir::setCurrent(previous); }
    // A failed ASSERT in here returns only from this function; the calling test is marked as
    // failed but goes on.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString previous;
    AppState st;
};

TEST_F(CsvReadTest, LoadsTheFileAskedForAndLeavesTheDisplayAlone)
{
    // Position 5 lies beyond the single card of other.csv, yet loading must neither reset nor
    // clamp it, nor touch itemno.
    st.showno = 5;
    st.itemno = QStringLiteral("4");
    st.csvfile = QStringLiteral("other.csv");
    ASSERT_TRUE(csvread(st).isOk());
    EXPECT_EQ(render(st.to_show), "9|z.png|z;");
    EXPECT_EQ(st.total_num, 1);
    EXPECT_EQ(st.showno, 5);
    EXPECT_EQ(str(st.itemno), "4");
}

TEST_F(CsvReadTest, MissingFileFallsBackToTheDefaultAndKeepsTheName)
{
    // This name is never written to the folder, which is what sets off the fallback.
    st.csvfile = QStringLiteral("gone.csv");
    ASSERT_TRUE(csvread(st).isOk());
    EXPECT_EQ(render(st.to_show), "1|a.png|x;2|b.png|y;");
    // The fallback replaces the list but not the name that was asked for.
    EXPECT_EQ(str(st.csvfile), "gone.csv");
}

TEST_F(CsvReadTest, FailureKeepsThePreviousList)
{
    // Loads the default list first, so that there are two cards for the failed load to leave in
    // place.
    ASSERT_TRUE(csvread(st).isOk());
    write("broken.csv", "itemno,picname\n1,a.png\n");
    st.csvfile = QStringLiteral("broken.csv");
    const Status s = csvread(st);
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(str(s.error()), "broken.csv:1: the header has no column \"showord\"");
    EXPECT_EQ(render(st.to_show), "1|a.png|x;2|b.png|y;");
    // total_num must keep matching to_show, so a failed load may change neither of them.
    EXPECT_EQ(st.total_num, 2);
}

TEST_F(CsvReadTest, MissingDefaultIsAFailure)
{
    // With the default gone too, the fallback has nothing to read.
    QFile::remove(dir.filePath("lomira.csv"));
    st.csvfile = QStringLiteral("gone.csv");
    const Status s = csvread(st);
    ASSERT_FALSE(s.isOk());
    // Searches within the message, so other text may stand before and after this part.
    EXPECT_NE(str(s.error()).find("lomira.csv: cannot open the stimulus list"), std::string::npos)
        << str(s.error());
    EXPECT_EQ(st.total_num, 0);
}

TEST_F(CsvReadTest, UnreadableFileIsAFailureNotAFallback)
{
    // A folder stands where the list should be: it exists but cannot be read.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.csv"));
    // Only a missing file leads to the default list. This one exists, so the error must name it
    // even though lomira.csv could be read.
    st.csvfile = QStringLiteral("folder.csv");
    const Status s = csvread(st);
    ASSERT_FALSE(s.isOk());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(str(s.error()).rfind("folder.csv: ", 0), 0u) << str(s.error());
}

} // namespace
