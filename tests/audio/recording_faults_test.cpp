// Faults on the recording path, through the record button's action on a real
// main window (offscreen platform) and the headless PulseAudio sound path:
// the recording folder taken away, made read-only or filled up while a take
// runs, and the sound server stopped, killed or hung. Each ends in a message
// the examiner sees (a box, and a line on stderr), the window stays in
// service, an earlier take of the same item survives byte for byte, and the
// take or the next one is stored once the fault is gone. A folder that cannot
// be flushed after the take is in place is no failed save: the take counts
// as saved, with a warning.
#include "storage/csv.h"
#include "app/flatbutton.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "audio/wavfile.h"
#include "support/failingdirsync.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/soundpath.h"
#include "support/stderrcapture.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QThread>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

namespace orvanti {
namespace {

using ::orvanti::testing::parts;
using ::orvanti::testing::recAndWait;

using orvanti::testing::fileBytes;

using soundpath::shared;

// A file system mounted over a folder for the length of a test. Needs root
// (CAP_SYS_ADMIN); create() says why when the kernel refuses.
class Mount {
public:
    // A tmpfs of `bytes` over `dir`.
    static std::unique_ptr<Mount> tmpfs(const QString& dir, long long bytes, std::string& error)
    {
        const QByteArray at = QFile::encodeName(dir);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("orvanti-test", at.constData(), "tmpfs", 0, options.c_str()) != 0) {
            error = "mount -t tmpfs: " + std::string(std::strerror(errno));
            return nullptr;
        }
        return std::unique_ptr<Mount>(new Mount(at));
    }
    // `dir` bound onto itself, read-only.
    static std::unique_ptr<Mount> readOnly(const QString& dir, std::string& error)
    {
        const QByteArray at = QFile::encodeName(dir);
        if (::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0) {
            error = "mount --bind: " + std::string(std::strerror(errno));
            return nullptr;
        }
        std::unique_ptr<Mount> m(new Mount(at));
        if (::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            error = "mount -o remount,ro,bind: " + std::string(std::strerror(errno));
            return nullptr;
        }
        return m;
    }
    ~Mount() { ::umount2(at_.constData(), MNT_DETACH); }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

private:
    explicit Mount(QByteArray at) : at_(std::move(at)) {}
    QByteArray at_;
};

class RecordingFault : public testing::WindowFixture {
public:
    void SetUp() override
    {
        startShown();
        if (HasFatalFailure())
            return;
        w->session().nextsti();
        ASSERT_EQ(st.itemno, QStringLiteral("1"));
    }
    void TearDown() override
    {
        w.reset();
        mount.reset();
        ::setrlimit(RLIMIT_FSIZE, &savedLimit);
        std::signal(SIGXFSZ, SIG_DFL);
        shared()->stopTone();
    }

    void tone(double freq)
    {
        std::string error;
        ASSERT_TRUE(shared()->startTone(freq, error)) << error;
    }
    QString dir() const { return work.file(QStringLiteral("picrecwav")); }
    QString take1() const { return work.file(QStringLiteral("picrecwav/w_1.wav")); }
    // Everything in picrecwav, hidden files included.
    QStringList recordings() const
    {
        return QDir(dir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
    }
    // Records item 1 for one second of `freq`, expecting no box.
    QByteArray recordFirstTake(double freq)
    {
        tone(freq);
        parts(w).myentry->setText(QStringLiteral("1"));
        recAndWait(*w);
        EXPECT_EQ(dialogs.summary().toStdString(), "");
        dialogs.shown.clear();
        return fileBytes(take1());
    }
    // The window answers a click on "下一題" again.
    void expectInService()
    {
        EXPECT_TRUE(parts(w).ok_button->busyText().isEmpty());
        const int before = st.showno;
        const QPointF at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, parts(w).next_button->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, parts(w).next_button->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(parts(w).next_button, &press);
        QCoreApplication::sendEvent(parts(w).next_button, &release);
        EXPECT_EQ(st.showno, before + 1) << "the window must still take a click";
        w->session().presti();
        EXPECT_EQ(st.itemno, QStringLiteral("1"));
    }
    // The tone's amplitude over the second half of the take: on a busy
    // machine the tone may reach the source a little late.
    double toneIn(const QString& path, double freq)
    {
        auto t = readWav(path);
        EXPECT_TRUE(t.isOk()) << t.error().toStdString();
        if (!t.isOk())
            return 0.0;
        const auto& s = t.value().samples;
        return soundpath::toneAmplitude(std::span(s).subspan(s.size() / 2), 22050, freq);
    }

    std::unique_ptr<Mount> mount;
    rlimit savedLimit = [] {
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        return r;
    }();
};

// ---------------------------------------------------------------------------
// The recording folder fails while the take runs: the capture completes, the
// save fails, the examiner is offered a retry; the take kept in memory is
// stored once the folder is back.

struct FolderFault {
    const char* name;
    // Before the first take; returns false (with a reason) when this machine
    // cannot stage the fault.
    std::function<bool(RecordingFault&, std::string& why)> prepare;
    std::function<void(RecordingFault&)> strike;  // during the second take
    std::function<void(RecordingFault&)> repair;  // before the retry
    const char* stderrHas;                        // the reason, as the system words it
};
void PrintTo(const FolderFault& c, std::ostream* os) { *os << c.name; }

class FolderFaultTest : public RecordingFault, public ::testing::WithParamInterface<FolderFault> {
public:
    std::string fallbackReason; // why the disk-full row fell back to a file-size limit
};

TEST_P(FolderFaultTest, TheSaveFailsVisiblyAndTheRetryStoresTheTake)
{
    const FolderFault& c = GetParam();
    std::string why;
    if (c.prepare && !c.prepare(*this, why))
        GTEST_SKIP() << why;
    const QByteArray first = recordFirstTake(441);
    ASSERT_EQ(first.size(), 44 + 2 * 22050);

    QByteArray seenAtRetry;
    QStringList filesAtRetry;
    int retries = 0;
    dialogs.onFailedSave = [&] {
        if (++retries == 1) {
            const QString folder = QFileInfo(dir()).isDir() ? dir() : work.file(QStringLiteral("aside"));
            seenAtRetry = fileBytes(folder + QStringLiteral("/w_1.wav"));
            filesAtRetry = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                  QDir::Name);
            c.repair(*this);
        }
        return retries < 3 ? Dialogs::SaveAnswer::retry : Dialogs::SaveAnswer::cancel;
    };
    tone(882);
    QTimer::singleShot(300, [&] { c.strike(*this); });
    testing::StderrCapture err;
    recAndWait(*w);
    const QString diagnostics = err.text();

    ASSERT_EQ(retries, 1) << dialogs.summary().toStdString() << diagnostics.toStdString();
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.summary().toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askAboutFailedSave"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QDir::toNativeSeparators(QFileInfo(take1()).absoluteFilePath())))
        << "the full path: " << dialogs.summary().toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("picrecwav/w_1.wav"))) << dialogs.summary().toStdString();
    EXPECT_TRUE(diagnostics.startsWith(QStringLiteral("rec: "))) << diagnostics.toStdString();
    const QString reason = fallbackReason.empty() ? QString::fromUtf8(c.stderrHas) : QStringLiteral("File too large");
    EXPECT_TRUE(diagnostics.contains(reason)) << diagnostics.toStdString();
    if (!fallbackReason.empty())
        std::cout << "disk full staged by a file-size limit instead: " << fallbackReason << std::endl;

    // While the fault held, the earlier take (in the folder, or where the
    // folder was moved) was untouched and no scratch file was left.
    EXPECT_EQ(seenAtRetry, first) << "the earlier take must survive byte for byte";
    filesAtRetry.removeAll(QStringLiteral("filler"));
    EXPECT_EQ(filesAtRetry, (QStringList{QStringLiteral("journal.csv"), QStringLiteral("w_1.wav")}));
    // After the retry: the later take, whole, the earlier one kept, and
    // nothing else.
    EXPECT_EQ(recordings(),
              (QStringList{QStringLiteral("journal.csv"), QStringLiteral("replaced"), QStringLiteral("w_1.wav")}));
    const QDir replaced(work.file(QStringLiteral("picrecwav/replaced")));
    const QStringList kept = replaced.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
    EXPECT_EQ(fileBytes(replaced.filePath(kept.front())), first) << "the earlier take, byte for byte";
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
    EXPECT_EQ(fileBytes(take1()).size(), 44 + 2 * 22050);
    EXPECT_GT(toneIn(take1(), 882), 0.2) << "the retried save holds the later take";
    EXPECT_LT(toneIn(take1(), 441), 0.05);
    expectInService();
}

INSTANTIATE_TEST_SUITE_P(
    DuringTheTake, FolderFaultTest,
    ::testing::Values(
        FolderFault{"folder_missing", {},
                    [](RecordingFault& t) { QDir().rename(t.dir(), t.work.file(QStringLiteral("aside"))); },
                    [](RecordingFault& t) { QDir().rename(t.work.file(QStringLiteral("aside")), t.dir()); },
                    "No such file or directory"},
        FolderFault{"folder_replaced_by_a_file", {},
                    [](RecordingFault& t) {
                        QDir().rename(t.dir(), t.work.file(QStringLiteral("aside")));
                        t.work.write(QStringLiteral("picrecwav"), "not a folder");
                    },
                    [](RecordingFault& t) {
                        QFile::remove(t.dir());
                        QDir().rename(t.work.file(QStringLiteral("aside")), t.dir());
                    },
                    "Not a directory"},
        // Permission bits do not stop root, so a read-only bind mount makes
        // the folder read-only; where mounting is refused the row is skipped
        // with the reason.
        FolderFault{"folder_read_only",
                    [](RecordingFault& t, std::string& why) { return Mount::readOnly(t.dir(), why) != nullptr; },
                    [](RecordingFault& t) {
                        std::string error;
                        t.mount = Mount::readOnly(t.dir(), error);
                        ASSERT_TRUE(t.mount) << error;
                    },
                    [](RecordingFault& t) { t.mount.reset(); },
                    "Read-only file system"},
        // A 256 KiB tmpfs holds the folder; during the take a filler leaves
        // 8 KiB free, so the 44 KB save runs out of space part way. Where
        // mounting is refused, a file-size limit makes the kernel refuse the
        // same write (EFBIG) instead.
        FolderFault{"disk_full",
                    [](RecordingFault& t, std::string&) {
                        std::string error;
                        t.mount = Mount::tmpfs(t.dir(), 256 * 1024, error);
                        if (!t.mount)
                            static_cast<FolderFaultTest&>(t).fallbackReason = error;
                        return true;
                    },
                    [](RecordingFault& t) {
                        if (!t.mount) {
                            std::signal(SIGXFSZ, SIG_IGN);
                            rlimit r = t.savedLimit;
                            r.rlim_cur = 8192;
                            ::setrlimit(RLIMIT_FSIZE, &r);
                            return;
                        }
                        struct statvfs fs {};
                        ASSERT_EQ(::statvfs(QFile::encodeName(t.dir()).constData(), &fs), 0);
                        const auto free = static_cast<qsizetype>(fs.f_bavail * fs.f_bsize);
                        ASSERT_GT(free, 16 * 1024);
                        QFile filler(t.dir() + QStringLiteral("/filler"));
                        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
                        ASSERT_EQ(filler.write(QByteArray(free - 8 * 1024, 'x')), free - 8 * 1024);
                    },
                    [](RecordingFault& t) {
                        if (!t.mount) {
                            ::setrlimit(RLIMIT_FSIZE, &t.savedLimit);
                            return;
                        }
                        EXPECT_TRUE(QFile::remove(t.dir() + QStringLiteral("/filler")));
                    },
                    "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same faults, and the examiner gives the save up: the take is not
// lost but written to the user's data folder (未存錄音), and the box says
// where; the folder's earlier take is untouched.
TEST_P(FolderFaultTest, AGivenUpTakeIsKeptInTheDataFolder)
{
    const FolderFault& c = GetParam();
    std::string why;
    if (c.prepare && !c.prepare(*this, why))
        GTEST_SKIP() << why;
    const QByteArray first = recordFirstTake(441);
    const QString unsaved = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral(u"/未存錄音");
    QDir(unsaved).removeRecursively();
    dialogs.onFailedSave = [&] {
        c.repair(*this);
        return Dialogs::SaveAnswer::cancel;
    };
    tone(882);
    QTimer::singleShot(300, [&] { c.strike(*this); });
    recAndWait(*w);
    ASSERT_TRUE(testing::waitIdle(w->session()));
    const QStringList kept = QDir(unsaved).entryList({QStringLiteral("w_1_*.wav")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << dialogs.summary().toStdString();
    EXPECT_GT(toneIn(unsaved + u'/' + kept.front(), 882), 0.2) << "the take given up";
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.summary().toStdString();
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("warn"));
    EXPECT_TRUE(dialogs.shown[1].text.contains(QDir::toNativeSeparators(unsaved + u'/' + kept.front())))
        << dialogs.summary().toStdString();
    EXPECT_EQ(fileBytes(take1()), first) << "the earlier take stays";
    QDir(unsaved).removeRecursively();
    expectInService();
}

// Too little space left for the take it is asked for: the take is refused
// before anything is captured, and the box gives the space left. (A 256 KiB
// tmpfs, filled until 100 KiB are left; a take of 2 s needs twice its
// 88 KB, for itself and the copy of the item's earlier take.)
TEST_F(RecordingFault, TooLittleSpaceRefusesTheTakeBeforeItStarts)
{
    std::string error;
    mount = Mount::tmpfs(dir(), 256 * 1024, error);
    if (!mount)
        GTEST_SKIP() << "a small disk cannot be staged here: " << error;
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(dir()).constData(), &fs), 0);
    const auto free = static_cast<qsizetype>(fs.f_bavail * fs.f_bsize);
    QFile filler(dir() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_EQ(filler.write(QByteArray(free - 100 * 1024, 'x')), free - 100 * 1024);
    filler.close();
    // Checked again when it is chosen, or at the take itself.
    w->session().setStudyCodes(StudyCodes());
    parts(w).myentry->setText(QStringLiteral("2"));
    bool captured = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        captured = captured || parts(w).ok_button->busyText().startsWith(QString::fromUtf8("錄音中"));
    });
    watch.start(10);
    recAndWait(*w);
    watch.stop();
    EXPECT_FALSE(captured) << "nothing is captured that cannot be saved";
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.summary().toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8("磁碟空間不足"))) << dialogs.summary().toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral(" MB"))) << dialogs.summary().toStdString();
    EXPECT_FALSE(QFileInfo::exists(take1()));
    QFile::remove(dir() + QStringLiteral("/filler"));
}

// The take has replaced its file, but the folder cannot be flushed: the
// take is saved and is the one to play back (filename1), the examiner gets a
// warning that it may not be on disk yet, and no retry is offered.
TEST_F(RecordingFault, AFolderThatCannotBeFlushedKeepsTheTakeAndWarns)
{
    const QByteArray first = recordFirstTake(441);
    ASSERT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
    w->session().nextsti();
    ASSERT_EQ(st.itemno, QStringLiteral("2"));
    tone(882);
    parts(w).myentry->setText(QStringLiteral("1"));
    testing::StderrCapture err;
    {
        testing::FailingDirectorySync failing(EIO);
        recAndWait(*w);
        EXPECT_EQ(failing.calls(), 1);
    }
    const QString diagnostics = err.text();

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.summary().toStdString() << diagnostics.toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn")) << dialogs.summary().toStdString();
    EXPECT_EQ(dialogs.shown[0].title, QString::fromUtf8("錄音")) << dialogs.summary().toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8("錄音已存入「picrecwav/w_2.wav」")))
        << dialogs.summary().toStdString();
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_2.wav"));
    EXPECT_TRUE(diagnostics.startsWith(QStringLiteral("rec: saved \"picrecwav/w_2.wav\""))) << diagnostics.toStdString();
    EXPECT_TRUE(diagnostics.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << diagnostics.toStdString();
    EXPECT_FALSE(diagnostics.contains(QStringLiteral("discarded"))) << diagnostics.toStdString();
    EXPECT_EQ(recordings(),
              (QStringList{QStringLiteral("journal.csv"), QStringLiteral("w_1.wav"), QStringLiteral("w_2.wav")}));
    EXPECT_EQ(fileBytes(take1()), first);
    const QString take2 = work.file(QStringLiteral("picrecwav/w_2.wav"));
    EXPECT_EQ(fileBytes(take2).size(), 44 + 2 * 22050);
    EXPECT_GT(toneIn(take2, 882), 0.2) << "the file holds the take just recorded";
}

// A folder that turns read-only after it was found writable: that take is
// captured and its save fails (the examiner may try again, or give it up to
// the data folder); the failed save
// checks the folder again, and the next take is refused before it starts,
// with nothing captured.
TEST_F(RecordingFault, AReadOnlyFolderRefusesTheTakeBeforeItStarts)
{
    const QByteArray first = recordFirstTake(441);
    std::string error;
    mount = Mount::readOnly(dir(), error);
    if (!mount)
        GTEST_SKIP() << "a read-only folder cannot be staged here: " << error;
    recAndWait(*w);
    ASSERT_TRUE(testing::waitIdle(w->session()));
    // Given up, the take goes to the data folder, and a box says where.
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.summary().toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askAboutFailedSave"));
    EXPECT_TRUE(dialogs.shown[1].text.contains(QString::fromUtf8("未存錄音"))) << dialogs.summary().toStdString();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral(u"/未存錄音")).removeRecursively();
    dialogs.shown.clear();
    testing::StderrCapture err;
    bool captured = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        captured = captured || parts(w).ok_button->busyText().startsWith(QString::fromUtf8("錄音中"));
    });
    watch.start(10);
    recAndWait(*w);
    watch.stop();
    const QString diagnostics = err.text();
    EXPECT_FALSE(captured) << "nothing may be captured into a read-only folder";
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.summary().toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
    // Told apart from a missing folder: the full path, the system's reason
    // and the remedy.
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8("錄音目錄「%1」無法寫入（Read-only file system），未錄音。")
                                                     .arg(QDir::current().absoluteFilePath(QStringLiteral("picrecwav")))))
        << dialogs.summary().toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8("唯讀"))) << dialogs.summary().toStdString();
    EXPECT_TRUE(diagnostics.contains(QStringLiteral("Read-only file system"))) << diagnostics.toStdString();
    EXPECT_TRUE(parts(w).ok_button->busyText().isEmpty());
    EXPECT_EQ(fileBytes(take1()), first);
    mount.reset();
    dialogs.shown.clear();
    recAndWait(*w);
    EXPECT_EQ(dialogs.summary().toStdString(), "");
    expectInService();
}

// ---------------------------------------------------------------------------
// The sound server fails: before the take (no input device at all), or in
// the middle of a take or a playback (killed, or hung). The action ends with
// a message instead of waiting for ever, nothing is written, the earlier
// take stays, the window keeps working, and once the server is back the
// next playback and the next take work.

struct ServerFault {
    const char* name;
    bool during; // strike once the action runs; else before it starts
    bool hang;   // SIGSTOP instead of SIGKILL
    bool play;   // during 聽聽看 rather than a take
    // The box's first line; "|" between the lines that may come, when the
    // fault can be seen either way (a server gone before the take shows as
    // no device, or as a device that cannot be opened, depending on whether
    // the audio thread's session was renewed since).
    const char* box;
};
void PrintTo(const ServerFault& c, std::ostream* os) { *os << c.name; }

class ServerFaultTest : public RecordingFault, public ::testing::WithParamInterface<ServerFault> {
protected:
    void TearDown() override
    {
        recover();
        RecordingFault::TearDown();
    }
    void strike(bool hang)
    {
        if (hang)
            shared()->freeze();
        else
            shared()->kill();
        down = hang ? Down::Hung : Down::Dead;
    }
    void recover()
    {
        if (down == Down::Hung) {
            std::string error;
            EXPECT_TRUE(shared()->thaw(error)) << error;
        } else if (down == Down::Dead) {
            std::string error;
            EXPECT_TRUE(shared()->restart(error)) << error;
        }
        down = Down::No;
    }
    // Runs the event loop until `done` holds; false after the bound.
    static bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done() || clock.elapsed() > 120'000)
                loop.quit();
        });
        poll.start(10);
        loop.exec();
        return done();
    }
    enum class Down { No, Dead, Hung } down = Down::No;
};

TEST_P(ServerFaultTest, TheActionEndsWithAMessageAndTheNextOnesWork)
{
    const ServerFault& c = GetParam();
    const QByteArray first = recordFirstTake(441);
    ASSERT_EQ(first.size(), 44 + 2 * 22050);
    const auto p = parts(w);

    // A long action: one that kept waiting would run for all of it.
    constexpr int longSeconds = 60;
    if (c.play) {
        // A long take to play, written where the last take went.
        const auto tone = soundpath::makeTone(660, 22050, longSeconds * 22050LL, 0.5);
        auto saved = saveWavAtomic(work.file(QStringLiteral("picrecwav/w_9.wav")), tone, 22050);
        ASSERT_TRUE(saved.isOk()) << saved.error().toStdString();
        st.filename1 = QStringLiteral("picrecwav/w_9.wav");
    } else {
        p.myentry->setText(QString::number(longSeconds));
    }
    if (!c.during)
        strike(c.hang);
    testing::StderrCapture err;
    QElapsedTimer clock;
    clock.start();
    if (c.play)
        w->session().playrec();
    else
        w->session().rec(p.myentry->text());
    if (c.during) {
        // Once sound flows: the countdown of a playback has moved on by a
        // second; a take's meter shows the tone.
        ASSERT_TRUE(waitFor([&] {
            return !w->session().busy()
                || (c.play ? p.listen1_button->busyText() == QString::fromUtf8("播放中\n%1").arg(longSeconds - 1)
                           : p.ok_button->level() > 0.1);
        }));
        ASSERT_TRUE(w->session().busy()) << "the action ended before the fault: " << dialogs.summary().toStdString();
        strike(c.hang);
    }
    ASSERT_TRUE(testing::waitIdle(w->session()));
    const qint64 tookMs = clock.elapsed();
    const QString diagnostics = err.text();

    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.summary().toStdString() << diagnostics.toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
    // What happened, what to check, and that the button can be pressed again.
    const QStringList firstLines = QString::fromUtf8(c.box).split(u'|');
    EXPECT_TRUE(std::any_of(firstLines.cbegin(), firstLines.cend(),
                            [&](const QString& first) { return dialogs.shown[0].text.startsWith(first + u'\n'); }))
        << dialogs.summary().toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8(c.play ? "再按一次聽聽看" : "再按一次錄音鈕")))
        << dialogs.summary().toStdString();
    // PortAudio may print lines of its own first ("Expression ... failed").
    const QString line = c.play ? QStringLiteral("(^|\n)playrec: playback") : QStringLiteral("(^|\n)rec: capture");
    EXPECT_TRUE(diagnostics.contains(QRegularExpression(line))) << diagnostics.toStdString();
    // The action gave up on the server rather than running out: one that
    // ended only after its own length did not notice the fault.
    EXPECT_LT(tookMs, longSeconds * 1000) << diagnostics.toStdString();
    EXPECT_EQ(fileBytes(take1()), first) << "the earlier take must survive byte for byte";
    if (!c.play && !c.during) {
        EXPECT_EQ(recordings(), (QStringList{QStringLiteral("journal.csv"), QStringLiteral("w_1.wav")}));
        EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8("這一題沒有存檔"))) << dialogs.summary().toStdString();
    }
    if (!c.play && c.during) {
        // The frames captured before the fault are kept apart, never as the
        // item's take, and the journal marks the row as partial.
        EXPECT_EQ(recordings(), (QStringList{QStringLiteral("journal.csv"), QStringLiteral("partial"), QStringLiteral("w_1.wav")}));
        const QStringList partials = QDir(dir() + QStringLiteral("/partial")).entryList(QDir::Files);
        ASSERT_EQ(partials.size(), 1) << partials.join(u' ').toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^w_1_\\d{8}-\\d{6}\\.wav$")).match(partials[0]).hasMatch())
            << partials[0].toStdString();
        const QString partialPath = dir() + QStringLiteral("/partial/") + partials[0];
        auto partial = readWav(partialPath);
        ASSERT_TRUE(partial.isOk()) << partial.error().toStdString();
        const double seconds = static_cast<double>(partial.value().frames()) / partial.value().rate;
        EXPECT_GT(seconds, 0.05) << "the blocks that had shown on the meter";
        EXPECT_LT(seconds, longSeconds);
        EXPECT_GT(soundpath::toneAmplitude(partial.value().samples, 22050, 441), 0.2) << "the tone that was captured";
        EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("partial/") + partials[0]))
            << dialogs.summary().toStdString();
        const QByteArray journal = fileBytes(dir() + QStringLiteral("/journal.csv"));
        EXPECT_TRUE(journal.contains(QFile::encodeName(partialPath.mid(partialPath.indexOf(QStringLiteral("picrecwav"))))))
            << journal.toStdString();
        const QStringList rows = QString::fromUtf8(journal).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const qsizetype column = rows.first().split(u',').indexOf(QStringLiteral("partial"));
        EXPECT_EQ(rows.last().split(u',').value(column), QStringLiteral("1"))
            << "the last row is marked partial: " << journal.toStdString();
    }
    if (!c.play) {
        EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
        EXPECT_EQ(st.seconds, longSeconds);
    }
    expectInService();

    recover();
    dialogs.shown.clear();
    if (c.play) {
        // The next playback, once the server is back.
        st.filename1 = QStringLiteral("picrecwav/w_1.wav");
        std::string error;
        ASSERT_TRUE(shared()->startSinkRecording(44100, error)) << error;
        EXPECT_TRUE(testing::playAndWait(*w));
        const auto heard = shared()->stopSinkRecording();
        EXPECT_EQ(dialogs.summary().toStdString(), "") << "the next playback, once the server is back";
        const auto span = soundpath::soundSpan(heard, 3000);
        EXPECT_NEAR(static_cast<double>(span.frames()) / 44100, 1.0, 0.05) << "the whole take is heard";
    }
    tone(882);
    p.myentry->setText(QStringLiteral("1"));
    recAndWait(*w);
    EXPECT_EQ(dialogs.summary().toStdString(), "") << "the next take, once the server is back";
    EXPECT_GT(toneIn(take1(), 882), 0.2);
    EXPECT_LT(toneIn(take1(), 441), 0.05) << "the file holds the new take, not the earlier one";
    EXPECT_EQ(fileBytes(take1()).size(), 44 + 2 * 22050);
}

// The frames of a take cut off by the device are the participant's answer
// at that step, or part of it: the next take there counts from the same
// picture, so it is a retake, without a naming latency.
TEST_F(ServerFaultTest, ATakeAfterACutOffOneIsARetake)
{
    const auto p = parts(w);
    tone(441);
    p.myentry->setText(QStringLiteral("60"));
    w->session().rec(p.myentry->text());
    ASSERT_TRUE(waitFor([&] { return !w->session().busy() || p.ok_button->level() > 0.1; }));
    ASSERT_TRUE(w->session().busy()) << "the take ended before the fault: " << dialogs.summary().toStdString();
    strike(false);
    ASSERT_TRUE(testing::waitIdle(w->session()));
    recover();
    dialogs.shown.clear();
    p.myentry->setText(QStringLiteral("1"));
    recAndWait(*w);
    EXPECT_EQ(dialogs.summary().toStdString(), "");

    const csv::Table journal = csv::readTable(fileBytes(dir() + QStringLiteral("/journal.csv")));
    const csv::Columns col(journal.header);
    ASSERT_EQ(journal.rows.size(), 2);
    const QStringList& cut = journal.rows.at(0).fields;
    const QStringList& again = journal.rows.at(1).fields;
    EXPECT_EQ(col.get(cut, "partial") + u'/' + col.get(cut, "retake"), QStringLiteral("1/0"));
    EXPECT_EQ(col.get(again, "partial") + u'/' + col.get(again, "retake"), QStringLiteral("0/1"));
    EXPECT_EQ(col.get(again, "naming_latency_ms"), QString()) << "counted from the picture before the cut-off take";
}

INSTANTIATE_TEST_SUITE_P(SoundServer, ServerFaultTest,
                         ::testing::Values(ServerFault{"stopped_before_the_take", false, false, false,
                                                                       "無法錄音：錄音裝置無法開啟。|無法錄音：找不到錄音裝置。"},
                                           ServerFault{"killed_during_the_take", true, false, false,
                                                       "無法錄音：錄音裝置在錄音途中停止送出聲音。"},
                                           ServerFault{"hung_during_the_take", true, true, false,
                                                       "無法錄音：錄音裝置在錄音途中停止送出聲音。"},
                                           ServerFault{"killed_during_playback", true, false, true,
                                                       "無法播放：播放裝置在播放途中停止。"},
                                           ServerFault{"hung_during_playback", true, true, true,
                                                       "無法播放：播放裝置在播放途中停止。"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
