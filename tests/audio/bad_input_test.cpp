// Bad input through the program's own actions: stimulus lists chosen with
// the menu (and read at start-up), pictures shown by stepping, durations and
// item numbers given to the record button. Every row ends in a clear message
// (the stderr line, and the message box where the program shows one), the
// window stays in service (the next good action works), and earlier data
// stay as they were (the list in use, earlier takes byte for byte).
#include "app/mainwindow.h"
#include "app/picturearea.h"
#include "app/startup.h"
#include "audio/wavfile.h"
#include "support/badpictures.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/soundpath.h"
#include "support/stderrcapture.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace orvanti {
namespace {

using ::orvanti::testing::parts;
using ::orvanti::testing::recAndWait;

using orvanti::testing::animatedGif;
using orvanti::testing::encoded;
using orvanti::testing::fileBytes;
using orvanti::testing::greyPngBomb;
using orvanti::testing::noise;

using soundpath::shared;

constexpr QSize screen(1000, 720);

// Everything written to file descriptor 2 during `action`: the program's
// std::cerr lines and the decoders' warnings. Echoed to the real stderr for
// the test log.
QString stderrDuring(const std::function<void()>& action)
{
    orvanti::testing::StderrCapture capture;
    action();
    const QString text = capture.text();
    std::fputs(text.toLocal8Bit().constData(), stderr);
    return text;
}

// Peak resident memory of this process so far, in MB.
long peakMb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Shortens long texts in failure output: the first 60 characters and the length.
std::string brief(const QString& s)
{
    return '"' + s.left(60).toStdString() + (s.size() > 60 ? "...\" (" + std::to_string(s.size()) + " chars)" : "\"");
}
std::string brief(const QStringList& l)
{
    std::string out = "{";
    for (const QString& s : l)
        out += brief(s) + ' ';
    return out + '}';
}

// ---------------------------------------------------------------------------
// The fixture: a working directory with a three-item "lomira.csv" and a main
// window built by the start-up sequence (offscreen).

class BadInput : public testing::WindowFixture {
protected:
    void start() { startShown(screen); }
};

// ---------------------------------------------------------------------------
// Lists, chosen with "設定資料檔(csv)" while item 1 of the default list is on
// display, and then read at start-up as "lomira.csv".

struct ListRow {
    const char* name;
    std::function<QByteArray()> bytes;
    // Refused: the reader's message after the file name, e.g. ":1: the
    // header row is missing". Empty: the list is read.
    const char* reason;
    // Refused: what the box says after the file's name: the line, what is
    // wrong and what to do, in Chinese.
    const char* box;
    QStringList itemnos; // when read: the items, in order
    QStringList showords;
};
void PrintTo(const ListRow& r, std::ostream* os) { *os << r.name; }

class Lists : public BadInput, public ::testing::WithParamInterface<ListRow> {};

const QByteArray header = "itemno,picname,showord\n";

QByteArray utf16WithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    return bytes;
}

// 50 MB of well-formed rows: one block of about 1 MB, repeated.
QByteArray fiftyMegabytes()
{
    QByteArray block;
    for (int n = 1; block.size() < 1024 * 1024; ++n)
        block += QByteArray::number(n) + ",p1.png,word" + QByteArray::number(n) + '\n';
    return header + block.repeated(50);
}

TEST_P(Lists, EndInAMessageWithTheWindowInService)
{
    const ListRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(start());
    w->session().nextsti();
    const QList<Card> before = st.to_show;
    const QString path = work.file(QStringLiteral("bad.csv"));
    work.write(QStringLiteral("bad.csv"), row.bytes());
    const bool refused = *row.reason != '\0';

    dialogs.files = {path};
    const long peakBefore = peakMb();
    const QString err = stderrDuring([&] { w->session().popupwin1(); });
    EXPECT_LT(peakMb() - peakBefore, 200) << "MB of memory for one load";

    ASSERT_EQ(dialogs.shown.size(), 2) << boxes(); // the file dialog, then the outcome
    const testing::ShownBox& box = dialogs.shown[1];
    EXPECT_EQ(st.csvfile, path);
    if (refused) {
        const QString reason = path + QString::fromUtf8(row.reason);
        EXPECT_TRUE(err.contains(QStringLiteral("Cannot load the stimulus list ") + path + QStringLiteral(": ") + reason))
            << "stderr: " << brief(err);
        EXPECT_EQ(box.kind, QStringLiteral("warn"));
        EXPECT_EQ(box.title, QString::fromUtf8("資料檔"));
        EXPECT_TRUE(box.text.contains(QString::fromUtf8("題目清單維持不變"))) << boxes();
        const QString told = QString::fromUtf8("「%1」%2").arg(path, QString::fromUtf8(row.box));
        EXPECT_TRUE(box.text.endsWith(told)) << boxes() << "\nexpected it to end with: " << told.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("the "))) << "no English in the box: " << boxes();
        EXPECT_TRUE(st.to_show == before) << "the list in use is kept";
        EXPECT_EQ(st.total_num, 3);
    } else {
        EXPECT_FALSE(err.contains(QStringLiteral("Cannot load"))) << brief(err);
        EXPECT_EQ(box.kind, QStringLiteral("inform"));
        EXPECT_EQ(box.text, QString::fromUtf8("資料檔為 ") + path + QStringLiteral(" !"));
        QStringList itemnos, showords;
        for (const Card& c : st.to_show) {
            itemnos << c.value(QStringLiteral("itemno"));
            showords << c.value(QStringLiteral("showord"));
        }
        EXPECT_EQ(itemnos, row.itemnos);
        EXPECT_TRUE(showords == row.showords) << brief(showords) << " != " << brief(row.showords);
        EXPECT_EQ(st.total_num, row.itemnos.size());
    }
    EXPECT_EQ(st.showno, 1) << "the display keeps its item until the next step";
    EXPECT_EQ(st.caption, QStringLiteral("w1"));

    // The next step works on whatever list is now in use.
    const QString stepErr = stderrDuring([&] { w->session().nextsti(); });
    if (st.total_num == 0) {
        EXPECT_TRUE(stepErr.contains(QStringLiteral("lies outside the stimulus list of 0 items"))) << brief(stepErr);
    } else {
        EXPECT_EQ(stepErr, QString()) << brief(stepErr);
        ASSERT_GE(st.showno, 1);
        EXPECT_TRUE(st.current_card == st.to_show.at(st.showno - 1));
        EXPECT_EQ(st.caption, st.current_card.value(QStringLiteral("showord")));
    }

    // At start-up the same file is the default list: the program either
    // starts with it or stops with the reader's message.
    work.write(QStringLiteral("lomira.csv"), row.bytes());
    AppState fresh;
    testing::ScriptedDialogs freshDialogs;
    const auto started = createMainWindow(fresh, freshDialogs, screen);
    if (refused) {
        ASSERT_FALSE(started.isOk());
        EXPECT_TRUE(started.error().contains(QStringLiteral("lomira.csv") + QString::fromUtf8(row.reason)))
            << brief(started.error());
    } else {
        ASSERT_TRUE(started.isOk()) << brief(started.error());
        EXPECT_EQ(fresh.total_num, row.itemnos.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Lists,
    ::testing::Values(
        ListRow{"empty_file", [] { return QByteArray(); }, ":1: the header row is missing", "第 1 行：沒有標題列。第一行須是欄名：itemno,picname,showord。", {}, {}},
        ListRow{"header_only", [] { return header; }, "", "", {}, {}},
        ListRow{"bom_only", [] { return QByteArray("\xEF\xBB\xBF"); }, ":1: the header row is missing", "第 1 行：沒有標題列。第一行須是欄名：itemno,picname,showord。", {}, {}},
        ListRow{"unterminated_quote", [] { return header + "1,p1.png,w1\n2,p2.png,\"w2\n3,p3.png,w3\n"; },
                ":3: quoted cell is never closed", "第 3 行：有一格以引號開始，卻一直沒有結束的引號。請檢查這一格。", {}, {}},
        ListRow{"quote_inside_a_cell", [] { return header + "1,p1.png,a\"b\n2,p2.png,\"c\"d\n"; }, "", "",
                {"1", "2"}, {"a\"b", "cd"}},
        ListRow{"invalid_utf8", [] { return header + "1,p1.png,w1\n2,p2.png,\xC3\x28\n"; },
                ":3: the text is neither UTF-8 nor Big5 (code page 950)", "第 3 行：文字既不是 UTF-8 也不是 Big5 編碼。請在試算表中另存為「CSV UTF-8」後重新選擇。", {}, {}},
        ListRow{"utf16_with_bom",
                [] { return utf16WithBom(QString::fromUtf8(header + "1,p1.png,貓\n")); },
                ":1: the file is UTF-16 text; save it as UTF-8", "第 1 行：檔案是 UTF-16 文字，不是 UTF-8。請在試算表中另存為「CSV UTF-8」後重新選擇。", {}, {}},
        ListRow{"fifty_megabytes", fiftyMegabytes, ": the file is larger than 8 MB, too large for a stimulus list", "：檔案大於 8 MB，不像是題目清單。請確認選的是正確的檔案。", {}, {}},
        ListRow{"one_megabyte_cell", [] { return header + "1,p1.png,\"" + QByteArray(1 << 20, 'x') + "\"\n2,p2.png,w2\n"; },
                "", "", {"1", "2"}, {QString(1 << 20, u'x'), "w2"}},
        ListRow{"nul_byte", [] { return header + "1,p1.png,w1\n2,p2" + QByteArray(1, '\0') + ".png,w2\n"; },
                ":3: the text holds a NUL byte", "第 3 行：文字中有 NUL 位元組，這不是 CSV 文字檔。請在試算表中另存為「CSV UTF-8」後重新選擇。", {}, {}},
        ListRow{"missing_column", [] { return QByteArray("itemno,picname\n1,p1.png\n"); },
                ":1: the header has no column \"showord\"", "第 1 行：標題列沒有「showord」欄。資料檔須有 itemno、picname、showord 三欄。", {}, {}},
        ListRow{"duplicate_header", [] { return QByteArray("itemno,picname,showord,itemno\n1,p1.png,w1,9\n"); },
                ":1: the header names the column \"itemno\" more than once", "第 1 行：標題列中「itemno」欄出現不只一次。請刪除或改名重複的欄。", {}, {}},
        ListRow{"cr_only_line_ends", [] { return QByteArray("itemno,picname,showord\r5,p1.png,w5\r6,p2.png,\"w\r6\"\r"); }, "", "",
                {"5", "6"}, {"w5", "w\r6"}},
        ListRow{"cr_only_nul_on_line_3", [] { return QByteArray("itemno,picname,showord\r5,p1.png,w5\r6,p2\0.png,w6\r", 48); },
                ":3: the text holds a NUL byte", "第 3 行：文字中有 NUL 位元組，這不是 CSV 文字檔。請在試算表中另存為「CSV UTF-8」後重新選擇。", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Pictures: item 2 of the list names the bad picture; items 1 and 3 are good.

struct PictureRow {
    const char* name;
    const char* file; // under pic/
    std::function<void(const testing::WorkDir&, const QString& relative)> make;
    const char* reason; // in the stderr line; empty when the picture is shown
    QColor shown;       // when shown: its colour
    bool asNobody = false; // observed in a child process that runs as uid 65534
};
void PrintTo(const PictureRow& r, std::ostream* os) { *os << r.name; }

// What the window did when it stepped from item 1 onto item 2 and on to 3.
struct Observed {
    QString err;        // stderr of the step onto item 2
    QString box;        // the box the examiner was shown after it
    bool imageShown = false;
    QRgb centre = 0;
    int showno = 0;
    QString caption;
    QString nextErr;    // stderr of the step onto item 3
    bool nextShown = false;
    QRgb nextCentre = 0;
    long peakGrowthMb = 0;
};

// Starts the program in the working directory and steps through items 1 to 3.
Observed observePictureSteps()
{
    Observed o;
    AppState st;
    testing::ScriptedDialogs dialogs;
    auto made = createMainWindow(st, dialogs, screen);
    if (!made) {
        o.err = QStringLiteral("start-up failed: ") + made.error();
        return o;
    }
    MainWindow& w = *made.value();
    w.session().nextsti();
    const long before = peakMb();
    o.err = stderrDuring([&] { (void)testing::stepAndWait(w.session()); });
    o.peakGrowthMb = peakMb() - before;
    const QImage shown = parts(w).picture->image();
    o.box = dialogs.shown.isEmpty() ? QString() : dialogs.shown.last().text;
    o.imageShown = !shown.isNull();
    o.centre = o.imageShown ? shown.pixel(shown.width() / 2, shown.height() / 2) : 0;
    o.showno = st.showno;
    o.caption = st.caption;
    o.nextErr = stderrDuring([&] { (void)testing::stepAndWait(w.session()); });
    const QImage next = parts(w).picture->image();
    o.nextShown = !next.isNull();
    o.nextCentre = o.nextShown ? next.pixel(next.width() / 2, next.height() / 2) : 0;
    return o;
}

// One line per field, the texts in base64, for the child process.
QByteArray serialise(const Observed& o)
{
    const auto text = [](const QString& s) { return s.toUtf8().toBase64(); };
    return QByteArray("observed\n") + text(o.err) + '\n' + text(o.box) + '\n' + QByteArray::number(o.imageShown) + '\n'
        + QByteArray::number(o.centre) + '\n' + QByteArray::number(o.showno) + '\n' + text(o.caption) + '\n'
        + text(o.nextErr) + '\n' + QByteArray::number(o.nextShown) + '\n' + QByteArray::number(o.nextCentre) + '\n'
        + QByteArray::number(static_cast<qlonglong>(o.peakGrowthMb)) + '\n';
}

Observed deserialise(const QByteArray& bytes)
{
    // The program's own start-up lines come first.
    const qsizetype at = bytes.indexOf("observed\n");
    const QList<QByteArray> f = at < 0 ? QList<QByteArray>() : bytes.mid(at + 9).split('\n');
    Observed o;
    if (f.size() < 10)
        return o;
    const auto text = [](const QByteArray& b) { return QString::fromUtf8(QByteArray::fromBase64(b)); };
    o.err = text(f[0]);
    o.box = text(f[1]);
    o.imageShown = f[2].toInt() != 0;
    o.centre = f[3].toUInt();
    o.showno = f[4].toInt();
    o.caption = text(f[5]);
    o.nextErr = text(f[6]);
    o.nextShown = f[7].toInt() != 0;
    o.nextCentre = f[8].toUInt();
    o.peakGrowthMb = f[9].toLong();
    return o;
}

constexpr uid_t nobody = 65534;

// Runs observePictureSteps() in a child process of this test program that
// drops root for uid/gid 65534 first, so that permission bits apply. The
// working directory is opened up for it (0755); the row's file keeps its own mode.
Observed observeAsNobody(const testing::WorkDir& work, std::string& failure)
{
    for (const QString& dir : {work.path(), work.file(QStringLiteral("pic"))})
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                       | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QTemporaryDir out;
    const std::string stdoutFile = out.filePath(QStringLiteral("out")).toStdString();
    const std::string stderrFile = out.filePath(QStringLiteral("err")).toStdString();
    auto child = soundpath::Child::spawn({QCoreApplication::applicationFilePath().toStdString(),
                                          "--observe-as-nobody", work.path().toStdString()},
                                         stdoutFile, stderrFile);
    const int code = child.wait();
    const QByteArray printed = fileBytes(QString::fromStdString(stdoutFile));
    if (code != 0)
        failure = "the child exited with " + std::to_string(code) + "; stderr:\n"
            + fileBytes(QString::fromStdString(stderrFile)).toStdString();
    return deserialise(printed);
}

class Pictures : public BadInput, public ::testing::WithParamInterface<PictureRow> {};

TEST_P(Pictures, EndInAMessageWithTheWindowInService)
{
    const PictureRow& row = GetParam();
    const QString file = QString::fromUtf8(row.file);
    work.picture(QStringLiteral("pic/p1.png"), testing::WorkDir::colourOf(1));
    work.picture(QStringLiteral("pic/p3.png"), testing::WorkDir::colourOf(3));
    row.make(work, QStringLiteral("pic/") + file);
    work.write(QStringLiteral("lomira.csv"), header + "1,p1.png,w1\n2," + file.toUtf8() + ",w2\n3,p3.png,w3\n");

    std::string failure;
    const Observed o = row.asNobody ? observeAsNobody(work, failure) : observePictureSteps();
    ASSERT_EQ(failure, "");

    EXPECT_EQ(o.showno, 2);
    EXPECT_EQ(o.caption, QStringLiteral("w2")) << "the texts show the new item";
    EXPECT_LT(o.peakGrowthMb, 200) << "MB of memory for one step";
    const QString path = QStringLiteral("./pic/") + file;
    if (*row.reason != '\0') {
        const QString prefix = path + QStringLiteral(": cannot read the picture: ");
        const qsizetype at = o.err.indexOf(prefix);
        const QString line = at < 0 ? QString() : o.err.mid(at).section(u'\n', 0, 0);
        EXPECT_TRUE(line.contains(QString::fromUtf8(row.reason))) << "stderr: " << o.err.toStdString();
        EXPECT_FALSE(o.imageShown) << "no picture, not the previous item's";
        EXPECT_TRUE(o.box.contains(path) && o.box.startsWith(QString::fromUtf8("第 2 題的圖片"))) << brief(o.box);
    } else {
        EXPECT_FALSE(o.err.contains(QStringLiteral("cannot read"))) << brief(o.err);
        ASSERT_TRUE(o.imageShown);
        EXPECT_EQ(QColor(o.centre).name(), row.shown.name());
    }
    EXPECT_EQ(o.nextErr, QString()) << brief(o.nextErr);
    ASSERT_TRUE(o.nextShown) << "the next step shows its picture";
    EXPECT_EQ(QColor(o.nextCentre).name(), testing::WorkDir::colourOf(3).name());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Pictures,
    ::testing::Values(
        PictureRow{"zero_bytes", "empty.png",
                   [](const testing::WorkDir& w, const QString& f) { w.write(f, {}); }, "the file is empty", {}},
        PictureRow{"truncated_png", "cut.png",
                   [](const testing::WorkDir& w, const QString& f) {
                       const QByteArray whole = encoded(noise(QSize(120, 90)), "PNG");
                       w.write(f, whole.left(whole.size() / 2));
                   },
                   "the picture data are damaged or cut short", {}},
        PictureRow{"truncated_jpeg", "cut.jpg",
                   [](const testing::WorkDir& w, const QString& f) {
                       const QByteArray whole = encoded(noise(QSize(120, 90)), "JPEG");
                       w.write(f, whole.left(whole.size() / 2));
                   },
                   "the picture data end early", {}},
        PictureRow{"text_named_png", "note.png",
                   [](const testing::WorkDir& w, const QString& f) { w.write(f, "this is not a picture\n"); },
                   "not a picture in a format the program reads", {}},
        PictureRow{"png_30000_square", "huge.png",
                   [](const testing::WorkDir& w, const QString& f) { w.write(f, greyPngBomb(30000)); },
                   "exceeds the current allocation limit", {}},
        PictureRow{"animated_gif_first_frame", "anim.gif",
                   [](const testing::WorkDir& w, const QString& f) {
                       w.write(f, animatedGif(QColor(200, 30, 40), QColor(20, 40, 210)));
                   },
                   "", QColor(200, 30, 40)},
        PictureRow{"directory_named_png", "folder.png",
                   [](const testing::WorkDir& w, const QString& f) { QDir().mkpath(w.file(f)); },
                   "is a directory", {}},
        PictureRow{"symlink_loop", "loop.png",
                   [](const testing::WorkDir& w, const QString& f) {
                       if (::symlink("loop.png", QFile::encodeName(w.file(f)).constData()) != 0)
                           throw std::runtime_error("symlink");
                   },
                   "Too many levels of symbolic links", {}},
        PictureRow{"no_read_permission", "locked.png",
                   [](const testing::WorkDir& w, const QString& f) {
                       w.picture(f, Qt::red);
                       QFile::setPermissions(w.file(f), QFileDevice::Permissions());
                   },
                   "Permission denied", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Recording rows, through the headless PulseAudio sound path. The rows of a
// suite share one window (one take costs seconds of real time): at the start
// item 1 is recorded for 1 s, and that take must survive every refused row
// byte for byte. Each row starts with the last duration at 1 s and no other
// recording in picrecwav.

class Recording : public ::testing::Test {
protected:
    struct Session {
        testing::WorkDir work;
        AppState st;
        testing::ScriptedDialogs dialogs;
        std::unique_ptr<MainWindow> w;
        QByteArray earlier; // the take of item 1, as it must stay
        std::string failure;
    };

    static void SetUpTestSuite()
    {
        std::string error;
        if (!shared() && !soundpath::startShared(error)) {
            session = new Session;
            session->failure = "no sound server: " + error;
            return;
        }
        session = new Session;
        Session& s = *session;
        s.work.list(QStringLiteral("lomira.csv"), 3);
        if (const QString failure = testing::startWindow(s.st, s.dialogs, s.w, screen); !failure.isEmpty()) {
            s.failure = failure.toStdString();
            return;
        }
        s.w->show();
        if (!shared()->startTone(441, error)) {
            s.failure = error;
            return;
        }
        s.w->session().nextsti();
        parts(s.w).myentry->setText(QStringLiteral("1"));
        recAndWait(*s.w);
        s.earlier = fileBytes(s.work.file(QStringLiteral("picrecwav/w_1.wav")));
        if (!s.dialogs.shown.isEmpty() || s.earlier.size() != 44 + 2 * 22050)
            s.failure = "the first take failed: " + s.dialogs.summary().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        if (shared())
            shared()->stopTone();
    }

    void SetUp() override
    {
        ASSERT_EQ(session->failure, "");
        std::string error;
        ASSERT_TRUE(shared()->startTone(441, error)) << error;
        // Every row starts from item 1's take alone: the journal and the
        // earlier takes kept by the row before go.
        for (const QString& f : recordings()) {
            if (f == QStringLiteral("w_1.wav"))
                continue;
            const QString path = work.file(QStringLiteral("picrecwav/") + f);
            if (QFileInfo(path).isDir())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
        st.seconds = 1;
        dialogs.shown.clear();
    }

    std::string boxes() const { return dialogs.summary().toStdString(); }
    QStringList recordings() const
    {
        return QDir(work.file(QStringLiteral("picrecwav")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    long long frames(const QString& relative) const
    {
        const auto t = readWav(work.file(relative));
        return t.isOk() ? t.value().frames() : -1;
    }
    void expectEarlierTakeIntact() const
    {
        EXPECT_TRUE(fileBytes(work.file(QStringLiteral("picrecwav/w_1.wav"))) == session->earlier)
            << "the take of item 1 changed";
    }

    static inline Session* session = nullptr;
    testing::WorkDir& work = session->work;
    AppState& st = session->st;
    testing::ScriptedDialogs& dialogs = session->dialogs;
    std::unique_ptr<MainWindow>& w = session->w;
};

// Durations, typed into the entry with item 2 on display; the last duration was 1 s.
struct DurationRow {
    const char* name;
    QString entry;
    int seconds;         // recorded length; 0: refused before capture
    const char* problem; // refused: "不是整數" or "超出範圍"
};
void PrintTo(const DurationRow& r, std::ostream* os) { *os << r.name; }

class Durations : public Recording, public ::testing::WithParamInterface<DurationRow> {};

TEST_P(Durations, RecordOrEndBeforeCapture)
{
    const DurationRow& row = GetParam();
    if (st.showno != 2)
        w->session().nextsti();
    ASSERT_EQ(st.itemno, QStringLiteral("2"));
    const QString lastFile = st.filename1;
    parts(w).myentry->setText(row.entry);
    const QString err = stderrDuring([&] { recAndWait(*w); });

    if (row.seconds > 0) {
        EXPECT_EQ(boxes(), "");
        EXPECT_EQ(err, QString()) << brief(err);
        EXPECT_EQ(st.seconds, row.seconds);
        EXPECT_EQ(frames(QStringLiteral("picrecwav/w_2.wav")), row.seconds * 22050LL);
        EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_2.wav"));
    } else {
        const bool notInteger = QString::fromUtf8(row.problem) == QString::fromUtf8("不是整數");
        EXPECT_TRUE(err.contains(QStringLiteral("rec: duration entry \"") + row.entry
                                 + (notInteger ? QStringLiteral("\" is not a whole number of seconds")
                                               : QStringLiteral("\" is outside 1..600 seconds"))))
            << brief(err);
        ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
        const QString box = dialogs.shown[0].text;
        EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
        EXPECT_TRUE(box.contains(QString::fromUtf8(row.problem)) && box.contains(QString::fromUtf8("未錄音"))
                    && box.contains(QString::fromUtf8("目前仍為 1 秒")))
            << boxes();
        EXPECT_TRUE(box.contains(QString::fromUtf8("「") + row.entry.left(20))) << boxes();
        EXPECT_LT(box.size(), 120) << "a long entry is shortened in the box";
        EXPECT_EQ(st.seconds, 1) << "the duration keeps its value";
        EXPECT_EQ(recordings(), QStringList{QStringLiteral("w_1.wav")}) << "nothing captured, nothing written";
        EXPECT_EQ(st.filename1, lastFile);

        // The window still records.
        dialogs.shown.clear();
        parts(w).myentry->setText(QStringLiteral("1"));
        recAndWait(*w);
        EXPECT_EQ(boxes(), "");
        EXPECT_EQ(frames(QStringLiteral("picrecwav/w_2.wav")), 22050);
    }
    expectEarlierTakeIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Durations,
    ::testing::Values(
        DurationRow{"empty_keeps_the_last", QString(), 1, ""},
        DurationRow{"blanks_only_keep_the_last", QStringLiteral(" \t "), 1, ""},
        DurationRow{"whole_number", QStringLiteral("2"), 2, ""},
        DurationRow{"blanks_around", QStringLiteral(" 2\t"), 2, ""},
        DurationRow{"full_width_digit", QString::fromUtf8("２"), 2, ""},
        DurationRow{"arabic_indic_digit", QString::fromUtf8("٢"), 2, ""},
        DurationRow{"plus_sign", QStringLiteral("+2"), 2, ""},
        DurationRow{"minus_sign", QStringLiteral("-2"), 0, "超出範圍"},
        DurationRow{"full_width_minus", QString::fromUtf8("－２"), 0, "超出範圍"},
        DurationRow{"sign_alone", QStringLiteral("+"), 0, "不是整數"},
        DurationRow{"two_signs", QStringLiteral("+-2"), 0, "不是整數"},
        DurationRow{"fraction", QStringLiteral("1.5"), 0, "不是整數"},
        DurationRow{"unit_after", QStringLiteral("2s"), 0, "不是整數"},
        DurationRow{"blank_inside", QStringLiteral("1 2"), 0, "不是整數"},
        DurationRow{"chinese_numeral", QString::fromUtf8("二"), 0, "不是整數"},
        DurationRow{"zero", QStringLiteral("0"), 0, "超出範圍"},
        DurationRow{"over_600", QStringLiteral("601"), 0, "超出範圍"},
        DurationRow{"digits_2000", QString(2000, u'9'), 0, "超出範圍"},
        DurationRow{"letters_2000", QString(2000, u'x'), 0, "不是整數"}),
    [](const auto& info) { return std::string(info.param.name); });

// Item numbers: a list chosen with the menu whose item 2 has the row's cell.
struct ItemRow {
    const char* name;
    QByteArray cell; // as written in the file
    const char* why; // refused: the reason in the stderr line; empty: recorded
    const char* file; // recorded: the file in picrecwav
};
void PrintTo(const ItemRow& r, std::ostream* os) { *os << r.name; }

class ItemNumbers : public Recording, public ::testing::WithParamInterface<ItemRow> {};

TEST_P(ItemNumbers, RecordOrEndBeforeCapture)
{
    const ItemRow& row = GetParam();
    work.write(QStringLiteral("items.csv"), header + "1,p1.png,w1\n" + row.cell + ",p2.png,w2\n");
    dialogs.files = {work.file(QStringLiteral("items.csv"))};
    w->session().popupwin1();
    ASSERT_EQ(st.total_num, 2) << boxes();
    w->session().nextsti();
    const QString itemno = QString::fromUtf8(row.cell.startsWith('"') ? row.cell.mid(1, row.cell.size() - 2) : row.cell);
    ASSERT_EQ(st.itemno, itemno);
    const QString lastFile = st.filename1;
    dialogs.shown.clear();
    const QString err = stderrDuring([&] { recAndWait(*w); });

    if (*row.why == '\0') {
        EXPECT_EQ(boxes(), "");
        EXPECT_EQ(err, QString()) << brief(err);
        const QString file = QString::fromUtf8(row.file);
        EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/") + file);
        QStringList expected{file, QStringLiteral("journal.csv"), QStringLiteral("w_1.wav")};
        expected.sort();
        EXPECT_EQ(recordings(), expected);
        EXPECT_EQ(frames(QStringLiteral("picrecwav/") + file), 22050);
    } else {
        EXPECT_TRUE(err.contains(QStringLiteral("rec: item number \"") + itemno
                                 + QStringLiteral("\" cannot name a recording file: ") + QString::fromUtf8(row.why)))
            << brief(err);
        ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
        EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
        EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8("」無法作為錄音檔名，未錄音。"))) << boxes();
        EXPECT_LT(dialogs.shown[0].text.size(), 60) << "a long item number is shortened in the box";
        EXPECT_EQ(recordings(), QStringList{QStringLiteral("w_1.wav")}) << "nothing captured, nothing written";
        EXPECT_EQ(st.filename1, lastFile);
        expectEarlierTakeIntact();

        // The window still records: back at item 1, a new take replaces the old.
        dialogs.shown.clear();
        w->session().presti();
        recAndWait(*w);
        EXPECT_EQ(boxes(), "");
        EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
        EXPECT_EQ(frames(QStringLiteral("picrecwav/w_1.wav")), 22050);
        session->earlier = fileBytes(work.file(QStringLiteral("picrecwav/w_1.wav")));
        return;
    }
    expectEarlierTakeIntact();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ItemNumbers,
    ::testing::Values(
        ItemRow{"parent_path", "../x", "it holds a path separator", ""},
        ItemRow{"slash", "a/b", "it holds a path separator", ""},
        ItemRow{"backslash", "a\\b", "it holds a path separator", ""},
        ItemRow{"dot_dot", "..", "it is a directory name", ""},
        ItemRow{"name_of_300_bytes", QByteArray(300, '7'), "the file name would be longer than 255 bytes", ""},
        ItemRow{"control_character", "\"7\a\"", "it holds a control character", ""},
        ItemRow{"empty_cell", "", "it is empty", ""},
        ItemRow{"leading_zeros_kept", "007", "", "w_007.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

// The child side of observeAsNobody: drops root, then observes the steps.
int observeAsNobodyChild(int argc, char** argv)
{
    if (argc != 3 || ::chdir(argv[2]) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0
        || ::setuid(nobody) != 0 || ::geteuid() != nobody) {
        std::perror("cannot become uid 65534 in the working directory");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", "");
    QApplication app(argc, argv);
    const QByteArray out = serialise(observePictureSteps());
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    return 0;
}

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--observe-as-nobody")
        return orvanti::observeAsNobodyChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    orvanti::soundpath::stopShared();
    return failed;
}
