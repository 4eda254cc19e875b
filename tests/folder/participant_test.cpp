// The participant's code checked as a folder name, and the folder it gives.
#include "folder/participant.h"
#include "folder/itemfile.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace orvanti {
namespace {

// Runs tables of names through the checks for codes, item numbers and folder names, and follows
// accepted codes to the folders made for them. A row in either case table is an acceptance or a
// refusal, told apart by whether its expected text is empty, and the test body branches on that.
// Refusals are compared through the data of their reason as well as the start of their message.
// The folder test passes codes from makeStudyCodes to recordingFolder and makeRecordingFolder, the
// last on a temporary directory. The list name test changes the current directory of the whole
// process and puts it back at its end.
struct CodeCase {
    const char* name;
    QString typed;
    QString accepted; // the code as kept; empty: refused
    // Stays null in the accepted cases; only the refusal branch reads it.
    const char* rule; // refused: the namerule
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CodeCheck : public ::testing::TestWithParam<CodeCase> {};

// A code is a folder name under the same rule as an item number, plus its
// own length and the program's own folders; a refusal is data: the code
// and the rule it broke.
TEST_P(CodeCheck, AcceptsOnlyAFolderNameEverySystemTakes)
{
    const CodeCase& c = GetParam();
    const Result<QString> code = checkCode(c.typed);
    if (c.accepted.isEmpty()) {
        // The streamed text is evaluated only when the assertion fails, so value() is read only if
        // there is a code, and error() further down at ASSERT_TRUE only if there is none.
        ASSERT_FALSE(code.isOk()) << "accepted as \"" << code.value().toStdString() << '"';
        EXPECT_EQ(code.reason().kind, ReasonKind::badName) << code.error().toStdString();
        EXPECT_EQ(code.reason().args.value(1), QLatin1String(c.rule)) << code.error().toStdString();
        // The reason carries the code after trimming and composing but before any change of case:
        // " Replaced " is reported as "Replaced". The message must open with that same text in
        // quotes.
        EXPECT_EQ(code.reason().args.value(0), c.typed.trimmed().normalized(QString::NormalizationForm_C));
        EXPECT_TRUE(code.error().startsWith(u'"' + code.reason().args.value(0) + u'"')) << code.error().toStdString();
    } else {
        ASSERT_TRUE(code.isOk()) << code.error().toStdString();
        EXPECT_EQ(code.value(), c.accepted);
    }
}

// 64 characters but 192 bytes in UTF-8, so the case that accepts it fails if the limit is ever
// counted in bytes. The 65 letters refused below are the other side of the same limit.
const QString longest = QString(64, u'字');

// Where a name breaks several rules, the expected one fixes which is reported: "../x" gives
// separator although it begins with a dot, and ".." gives dotName, not leadingDot or trailing.
// Trimming comes first, so the tab ending "  P01\t" is dropped while the one inside "a\tb" is
// refused as control. Device names count up to the first dot, hence "com9.tar.gz" is refused.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeCheck,
    ::testing::Values(
        CodeCase{"ascii", u"P01"_qs, u"P01"_qs, {}},
        CodeCase{"digits", u"0042"_qs, u"0042"_qs, {}},
        CodeCase{"chinese", u"王小明"_qs, u"王小明"_qs, {}},
        CodeCase{"blanks_inside_and_a_dot_inside", u"S 01.b"_qs, u"S 01.b"_qs, {}},
        CodeCase{"blanks_around_trimmed", u"  P01\t"_qs, u"P01"_qs, {}},
        CodeCase{"ideographic_blank_trimmed", u"\u3000王\u3000"_qs, u"王"_qs, {}},
        // macOS keeps names decomposed: e + combining acute becomes é.
        CodeCase{"nfc", u"Jose\u0301"_qs, u"Jos\u00e9"_qs, {}},
        CodeCase{"hangul_jamo_nfc", u"\u1112\u1161\u11ab"_qs, u"\ud55c"_qs, {}},
        CodeCase{"sixty_four_characters", longest, longest, {}},
        CodeCase{"a_name_that_only_begins_like_a_device", u"CONSOLE"_qs, u"CONSOLE"_qs, {}},
        CodeCase{"com0_is_no_device", u"COM0"_qs, u"COM0"_qs, {}},
        CodeCase{"a_name_that_only_holds_an_own_folder", u"replaced2"_qs, u"replaced2"_qs, {}},
        CodeCase{"empty", u""_qs, {}, namerule::empty},
        CodeCase{"blank", u"   "_qs, {}, namerule::empty},
        CodeCase{"slash", u"a/b"_qs, {}, namerule::separator},
        CodeCase{"backslash", u"a\\b"_qs, {}, namerule::separator},
        CodeCase{"dot", u"."_qs, {}, namerule::dotName},
        CodeCase{"dotdot", u".."_qs, {}, namerule::dotName},
        CodeCase{"dotdot_slash", u"../x"_qs, {}, namerule::separator},
        CodeCase{"leading_dot", u".hidden"_qs, {}, namerule::leadingDot},
        CodeCase{"tab_inside", u"a\tb"_qs, {}, namerule::control},
        CodeCase{"nul_inside", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), {}, namerule::control},
        CodeCase{"line_break", u"a\nb"_qs, {}, namerule::control},
        CodeCase{"less_than", u"a<b"_qs, {}, namerule::windowsChar},
        CodeCase{"greater_than", u"a>b"_qs, {}, namerule::windowsChar},
        CodeCase{"colon", u"C:x"_qs, {}, namerule::windowsChar},
        CodeCase{"quote", u"a\"b"_qs, {}, namerule::windowsChar},
        CodeCase{"bar", u"a|b"_qs, {}, namerule::windowsChar},
        CodeCase{"question_mark", u"a?"_qs, {}, namerule::windowsChar},
        CodeCase{"star", u"a*"_qs, {}, namerule::windowsChar},
        CodeCase{"trailing_dot", u"P01."_qs, {}, namerule::trailing},
        CodeCase{"con", u"CON"_qs, {}, namerule::device},
        CodeCase{"prn_lower", u"prn"_qs, {}, namerule::device},
        CodeCase{"aux_mixed", u"Aux"_qs, {}, namerule::device},
        CodeCase{"nul_with_extension", u"nul.txt"_qs, {}, namerule::device},
        CodeCase{"com1", u"COM1"_qs, {}, namerule::device},
        CodeCase{"com9_lower_with_extension", u"com9.tar.gz"_qs, {}, namerule::device},
        CodeCase{"lpt5", u"LPT5"_qs, {}, namerule::device},
        CodeCase{"lpt_superscript", u"LPT\u00b9"_qs, {}, namerule::device},
        CodeCase{"device_with_blank_before_extension", u"CON .txt"_qs, {}, namerule::device},
        CodeCase{"sixty_five_characters", QString(65, u'a'), {}, namerule::codeTooLong},
        CodeCase{"lone_surrogate", QString(QChar(0xD800)), {}, namerule::surrogate},
        // The program's own folders inside a recording folder, in any case.
        CodeCase{"replaced", u"replaced"_qs, {}, namerule::ownFolder},
        CodeCase{"partial", u"partial"_qs, {}, namerule::ownFolder},
        CodeCase{"replaced_in_capitals", u" Replaced "_qs, {}, namerule::ownFolder},
        CodeCase{"partial_mixed_case", u"PaRtIaL"_qs, {}, namerule::ownFolder}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rule for an item number and a code: a name refused as a code
// for a reason of its own as a name is refused as an item number for the
// same rule, and one accepted as a code is a fine item number.
TEST(NameRule, IsOneForItemNumbersAndCodes)
{
    for (const QString& name :
         {u"P01"_qs, u"1:2"_qs, u"a?"_qs, u"CON"_qs, u"nul.txt"_qs, u"1."_qs, u"1 "_qs, u".5"_qs, u"a/b"_qs, u".."_qs,
          u"王小明"_qs, QStringLiteral("a") + QChar(7)}) {
        const Status item = checkItemName(name);
        const Status portable = checkPortableName(name);
        const Result<QString> code = checkCode(name);
        EXPECT_EQ(item.isOk(), portable.isOk()) << name.toStdString();
        // checkCode trims before it judges, so for "1 " it looks at "1", not the name the other
        // two were given. The bell character in the last name is no white space, so that name is
        // still compared.
        if (name == name.trimmed()) {
            EXPECT_EQ(code.isOk(), portable.isOk()) << name.toStdString();
        }
        if (!item) {
            EXPECT_EQ(item.reason().kind, ReasonKind::badName);
            // Equal arguments mean the same name and the same broken rule; the item check differs
            // in adding its column and its own opening words.
            EXPECT_EQ(item.reason().args, portable.reason().args) << name.toStdString();
            EXPECT_EQ(item.reason().column, QStringLiteral("itemno"));
            EXPECT_TRUE(item.error().startsWith(QStringLiteral("item number \"%1\" cannot name a recording file: ").arg(name)))
                << item.error().toStdString();
        }
    }
}

// Where a participant's takes go; refused codes never become a folder.
struct FolderCase {
    const char* name;
    QString participant, session;
    // Relative, because it is used twice: compared as text with what recordingFolder returns, then
    // looked up beneath the temporary root.
    QString folder; // empty: refused
    const char* refusedField = ""; // refused: the field the reason names
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class StudyFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(StudyFolder, LiesInsideTheRecordingFolder)
{
    const FolderCase& c = GetParam();
    const Result<StudyCodes> codes = makeStudyCodes(c.participant, c.session);
    // A refusal ends the test here, before any folder is made. A session without a participant
    // belongs here too, with the session as the field at fault, while leaving both empty is
    // accepted and gives the recording folder itself.
    if (c.folder.isEmpty()) {
        ASSERT_FALSE(codes.isOk()) << "accepted: " << c.participant.toStdString() << " / " << c.session.toStdString();
        EXPECT_EQ(codes.reason().kind, ReasonKind::badName) << codes.error().toStdString();
        EXPECT_EQ(codes.reason().column, QLatin1String(c.refusedField)) << codes.error().toStdString();
        return;
    }
    ASSERT_TRUE(codes.isOk()) << codes.error().toStdString();
    EXPECT_EQ(recordingFolder(QStringLiteral("picrecwav"), codes.value()), c.folder);

    QTemporaryDir root;
    const QString wavpath = root.filePath(QStringLiteral("picrecwav"));
    // Only the top folder is made by hand; the participant's and session's levels are left to
    // makeRecordingFolder, so the check below shows that it makes both.
    ASSERT_TRUE(QDir().mkdir(wavpath));
    const Status made = makeRecordingFolder(wavpath, codes.value());
    ASSERT_TRUE(made.isOk()) << made.error().toStdString();
    EXPECT_TRUE(QFileInfo(root.filePath(c.folder)).isDir()) << c.folder.toStdString();
    // Calling again with the same codes must succeed, as when a participant's folder is already
    // there from before.
    ASSERT_TRUE(makeRecordingFolder(wavpath, codes.value()).isOk()) << "a folder that exists is fine";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StudyFolder,
    ::testing::Values(FolderCase{"none", {}, {}, u"picrecwav"_qs},
                      FolderCase{"participant", u"P01"_qs, {}, u"picrecwav/P01"_qs},
                      FolderCase{"participant_and_session", u"王小明"_qs, u"第二次"_qs, u"picrecwav/王小明/第二次"_qs},
                      FolderCase{"normalized", u" Jose\u0301 "_qs, u"T1"_qs, u"picrecwav/Jos\u00e9/T1"_qs},
                      FolderCase{"session_alone", {}, u"T1"_qs, {}, "session"},
                      FolderCase{"escaping_participant", u"../elsewhere"_qs, {}, {}, "participant"},
                      FolderCase{"escaping_session", u"P01"_qs, u".."_qs, {}, "session"},
                      FolderCase{"session_in_the_versions_folder", u"P01"_qs, u"replaced"_qs, {}, "session"},
                      FolderCase{"participant_in_the_cut_off_takes", u"Partial"_qs, u"T1"_qs, {}, "participant"}),
    [](const auto& info) { return std::string(info.param.name); });

// The list as the journal names it: relative to the test folder when inside.
TEST(ListName, IsRelativeToTheTestFolderWhenInsideIt)
{
    QTemporaryDir root;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    // Read back instead of using root.path(), since the system may report the directory under
    // another spelling, for instance where the temporary path goes through a symbolic link on
    // macOS. A path built from the other spelling might not count as inside.
    const QString here = QDir::currentPath();
    // Inside the folder the subfolder is kept, as in "lists/第二份.csv"; outside it the absolute path
    // comes back unchanged.
    const std::vector<std::pair<QString, QString>> cases{
        {u"lomira.csv"_qs, u"lomira.csv"_qs},
        {here + u"/lomira.csv"_qs, u"lomira.csv"_qs},
        {here + u"/lists/第二份.csv"_qs, u"lists/第二份.csv"_qs},
        {u"/elsewhere/list.csv"_qs, u"/elsewhere/list.csv"_qs},
    };
    // EXPECT, not ASSERT: a failed case must not leave the function before the directory is
    // restored.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(listNameInFolder(path), expected) << path.toStdString();
    // Later tests in the process would otherwise run in a directory that is about to be deleted.
    // It must happen before root goes out of scope, as Windows does not remove a process's current
    // directory.
    QDir::setCurrent(previous);
}

} // namespace
} // namespace orvanti
