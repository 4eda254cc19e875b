// The participant's code checked as a folder name, and the folder it gives.
#include "study/participant.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace orvanti {
namespace {

// An empty accepted can stand for refusal because no code is ever accepted as empty: empty and
// blank input are themselves refused.
struct CodeCase {
    const char* name;
    QString typed;
    QString accepted; // the code as kept; empty: refused
    QString reason;   // refused: a part of the reason
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CodeCheck : public ::testing::TestWithParam<CodeCase> {};

// A code is either kept, possibly trimmed and normalized, or refused with a reason. The kept text
// is compared whole; of the reason only a telling part is required.
TEST_P(CodeCheck, AcceptsOnlyAFolderNameEverySystemTakes)
{
    const CodeCase& c = GetParam();
    const Result<QString> code = checkCode(c.typed);
    if (c.accepted.isEmpty()) {
        // The streamed text is evaluated only when the assertion fails, so value() is read only
        // from a result that has one. The same holds for error() in the other branch.
        ASSERT_FALSE(code.isOk()) << "accepted as \"" << code.value().toStdString() << '"';
        EXPECT_TRUE(code.error().contains(c.reason)) << code.error().toStdString();
    } else {
        ASSERT_TRUE(code.isOk()) << code.error().toStdString();
        EXPECT_EQ(code.value(), c.accepted);
    }
}

// Exactly at the limit. Each of these characters takes three bytes in UTF-8, 192 in all, so the
// limit of 64 must count characters and not bytes; one more, as in the case with 65, is refused.
const QString longest = QString(64, u'字');

// Blanks at the ends go before the rules apply, so a tab after P01 is dropped while one inside a
// code is refused. Normalizing can shorten a code: Jose with a combining accent is five units and
// is kept as four. Device names are matched without regard to case and only up to the first dot,
// ignoring a blank before it, so com9.tar.gz and "CON .txt" are refused; CONSOLE and COM0 are not
// device names and pass. A superscript digit counts like a plain one.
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
        CodeCase{"empty", u""_qs, {}, u"空"_qs},
        CodeCase{"blank", u"   "_qs, {}, u"空"_qs},
        CodeCase{"slash", u"a/b"_qs, {}, u"「/」"_qs},
        CodeCase{"backslash", u"a\\b"_qs, {}, u"「\\」"_qs},
        CodeCase{"dot", u"."_qs, {}, u"「..」"_qs},
        CodeCase{"dotdot", u".."_qs, {}, u"「..」"_qs},
        CodeCase{"dotdot_slash", u"../x"_qs, {}, u"開頭"_qs},
        CodeCase{"leading_dot", u".hidden"_qs, {}, u"開頭"_qs},
        CodeCase{"tab_inside", u"a\tb"_qs, {}, u"控制字元"_qs},
        CodeCase{"nul_inside", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), {}, u"控制字元"_qs},
        CodeCase{"line_break", u"a\nb"_qs, {}, u"控制字元"_qs},
        CodeCase{"less_than", u"a<b"_qs, {}, u"「<」"_qs},
        CodeCase{"greater_than", u"a>b"_qs, {}, u"「>」"_qs},
        CodeCase{"colon", u"C:x"_qs, {}, u"「:」"_qs},
        CodeCase{"quote", u"a\"b"_qs, {}, u"「\"」"_qs},
        CodeCase{"bar", u"a|b"_qs, {}, u"「|」"_qs},
        CodeCase{"question_mark", u"a?"_qs, {}, u"「?」"_qs},
        CodeCase{"star", u"a*"_qs, {}, u"「*」"_qs},
        CodeCase{"trailing_dot", u"P01."_qs, {}, u"結尾"_qs},
        CodeCase{"con", u"CON"_qs, {}, u"保留"_qs},
        CodeCase{"prn_lower", u"prn"_qs, {}, u"保留"_qs},
        CodeCase{"aux_mixed", u"Aux"_qs, {}, u"保留"_qs},
        CodeCase{"nul_with_extension", u"nul.txt"_qs, {}, u"保留"_qs},
        CodeCase{"com1", u"COM1"_qs, {}, u"保留"_qs},
        CodeCase{"com9_lower_with_extension", u"com9.tar.gz"_qs, {}, u"保留"_qs},
        CodeCase{"lpt5", u"LPT5"_qs, {}, u"保留"_qs},
        CodeCase{"lpt_superscript", u"LPT\u00b9"_qs, {}, u"保留"_qs},
        CodeCase{"device_with_blank_before_extension", u"CON .txt"_qs, {}, u"保留"_qs},
        CodeCase{"sixty_five_characters", QString(65, u'a'), {}, u"64"_qs},
        CodeCase{"lone_surrogate", QString(QChar(0xD800)), {}, u"無效"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a participant's takes go; refused codes never become a folder.
struct FolderCase {
    const char* name;
    // Both as typed, before trimming and normalizing.
    QString participant, session;
    QString folder; // empty: refused
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class StudyFolder : public ::testing::TestWithParam<FolderCase> {};

// First the path alone is compared, then the folder is made under a temporary root and looked for
// there. A refused pair ends the test early, as there are no codes to build a folder from.
TEST_P(StudyFolder, LiesInsideTheRecordingFolder)
{
    const FolderCase& c = GetParam();
    const Result<StudyCodes> codes = makeStudyCodes(c.participant, c.session);
    if (c.folder.isEmpty()) {
        EXPECT_FALSE(codes.isOk()) << "accepted: " << c.participant.toStdString() << " / " << c.session.toStdString();
        return;
    }
    ASSERT_TRUE(codes.isOk()) << codes.error().toStdString();
    // The base is given as a relative name so that the result can be compared as it stands.
    EXPECT_EQ(recordingFolder(QStringLiteral("picrecwav"), codes.value()), c.folder);

    QTemporaryDir root;
    const QString wavpath = root.filePath(QStringLiteral("picrecwav"));
    ASSERT_TRUE(QDir().mkdir(wavpath));
    const Status made = makeRecordingFolder(wavpath, codes.value());
    ASSERT_TRUE(made.isOk()) << made.error().toStdString();
    // The expected folder begins with picrecwav, the same name wavpath has under the root, so
    // joining it to the root gives the place where the folder must now be.
    EXPECT_TRUE(QFileInfo(root.filePath(c.folder)).isDir()) << c.folder.toStdString();
    ASSERT_TRUE(makeRecordingFolder(wavpath, codes.value()).isOk()) << "a folder that exists is fine";
}

// Without a participant the takes go straight into the recording folder, but a session without a
// participant is refused. The path uses the codes as kept: the blanks around José are gone and the
// accent is composed.
INSTANTIATE_TEST_SUITE_P(
    Folders, StudyFolder,
    ::testing::Values(FolderCase{"none", {}, {}, u"picrecwav"_qs},
                      FolderCase{"participant", u"P01"_qs, {}, u"picrecwav/P01"_qs},
                      FolderCase{"participant_and_session", u"王小明"_qs, u"第二次"_qs, u"picrecwav/王小明/第二次"_qs},
                      FolderCase{"normalized", u" Jose\u0301 "_qs, u"T1"_qs, u"picrecwav/Jos\u00e9/T1"_qs},
                      FolderCase{"session_alone", {}, u"T1"_qs, {}},
                      FolderCase{"escaping_participant", u"../elsewhere"_qs, {}, {}},
                      FolderCase{"escaping_session", u"P01"_qs, u".."_qs, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The list as the journal names it: relative to the test folder when inside.
TEST(ListName, IsRelativeToTheTestFolderWhenInsideIt)
{
    QTemporaryDir root;
    // The current folder belongs to the whole process, so it is put back at the end, before root
    // is destroyed and its folder removed; some systems will not remove a folder that is in use as
    // the current one.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    // Asked back from the system rather than taken from root.path(), because the temporary path
    // may lead through a symbolic link and then the two texts differ.
    const QString here = QDir::currentPath();
    // A relative name stays as it is, an absolute path inside the folder loses the folder's part,
    // subfolders included, and a path outside stays absolute.
    const std::vector<std::pair<QString, QString>> cases{
        {u"lomira.csv"_qs, u"lomira.csv"_qs},
        {here + u"/lomira.csv"_qs, u"lomira.csv"_qs},
        {here + u"/lists/第二份.csv"_qs, u"lists/第二份.csv"_qs},
        {u"/elsewhere/list.csv"_qs, u"/elsewhere/list.csv"_qs},
    };
    // EXPECT lets the loop go on after a mismatch, so the current folder is restored in any case.
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(listNameInFolder(path), expected) << path.toStdString();
    QDir::setCurrent(previous);
}

} // namespace
} // namespace orvanti
