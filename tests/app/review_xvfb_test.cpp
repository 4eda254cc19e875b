// The review window of the built program (orvanti --review FOLDER) on a
// private X server: takes scored from the keyboard alone, an onset nudged,
// a take played and then scored, a take saved while open read again with
// F5, the picker on a folder of participants, and scores.csv read back as
// the examiner's keys left it.
#include "folder/journal.h"
#include "folder/takestore.h"
#include "audio/wavfile.h"
#include "storage/csv.h"
#include "support/fixture.h"
#include "support/soundpath.h"
#include "support/xvfb.h"

#include <QtTest>

#include <cmath>

using namespace orvanti;
using namespace orvanti::testing;

namespace {

// `seconds` of a quiet room (noise near -60 dBFS) with a 441 Hz tone from
// 300 ms to 700 ms: an answer whose onset the voice key finds near 300 ms.
std::vector<std::int16_t> answer(double seconds = 1.5)
{
    const int rate = fs;
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate), 0);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < s.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        double v = static_cast<double>(static_cast<int>(noise >> 24) - 128) / 4.0;
        if (i >= static_cast<std::size_t>(0.3 * rate) && i < static_cast<std::size_t>(0.7 * rate))
            v += 8000 * std::sin(2 * M_PI * 441 * static_cast<double>(i) / rate);
        s[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return s;
}

// The rows of scores.csv by item number, as column -> field.
QMap<QString, QMap<QString, QString>> scoreRows(const QString& path)
{
    QMap<QString, QMap<QString, QString>> rows;
    const csv::Table table = csv::readTable(QString::fromUtf8(fileBytes(path)));
    for (const csv::Record& r : table.rows) {
        QMap<QString, QString> row;
        for (qsizetype c = 0; c < table.header.size(); ++c)
            row.insert(table.header.at(c), r.fields.value(c));
        rows.insert(row.value(QStringLiteral("itemno")), row);
    }
    return rows;
}

// Takes of items `first`..`last` in `folder`, as a session saves them.
bool recordTakes(const QString& folder, int first, int last)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int item = first; item <= last; ++item) {
        Take take;
        take.rate = fs;
        take.samples = answer();
        JournalRow row;
        row.listFile = QStringLiteral("lomira.csv");
        row.position = item;
        row.itemno = QString::number(item);
        row.picname = QStringLiteral("p%1.png").arg(item);
        row.showord = QStringLiteral("w%1").arg(item);
        row.seconds = 2;
        row.file = QStringLiteral("%1/w_%2.wav").arg(folder).arg(item);
        row.pictureToCaptureMs = 500.0;
        row.voiceOnsetMs = analyseTake(take).voiceOnsetMs;
        if (!row.voiceOnsetMs || !storeTake(take, row))
            return false;
    }
    return true;
}

// The program's environment: this screen, the private sound server, and
// settings of its own in `home`.
QProcessEnvironment programEnvironment(const VirtualScreen& screen, const QString& home)
{
    QProcessEnvironment env = screen.environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return env;
}

} // namespace

class ReviewXvfbTest : public QObject {
    Q_OBJECT

private slots:
    // Playback through the private sound server, as an examiner listens.
    void initTestCase()
    {
        std::string error;
        QVERIFY2(soundpath::startShared(error), error.c_str());
    }
    void cleanupTestCase() { soundpath::stopShared(); }

    void scoresFromTheKeyboard()
    {
        WorkDir dir;
        dir.list(QStringLiteral("lomira.csv"), 4);
        const QString folder = dir.file(QStringLiteral("picrecwav"));
        QVERIFY(recordTakes(folder, 1, 3));

        VirtualScreen screen(QSize(1280, 800));
        QVERIFY(screen.ok());
        QProcess program;
        program.setProgram(QStringLiteral(ORVANTI_BINARY));
        program.setArguments({QStringLiteral("--review"), QStringLiteral("picrecwav")});
        program.setWorkingDirectory(dir.path());
        program.setProcessEnvironment(programEnvironment(screen, dir.path()));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        QVERIFY(program.waitForStarted());
        QVERIFY2(screen.waitForWindow(QString::fromUtf8("^檢視與評分")), qPrintable(screen.visibleWindows()));
        // Without a window manager the keys go to the window under the pointer.
        screen.xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("400")});
        // The first take is drawn: the waveform's dark blue shows on the white drawing.
        QVERIFY2(screen.waitUntil([](const QImage& shot) {
                     for (int y = 0; y < shot.height(); y += 2)
                         for (int x = 0; x < shot.width(); x += 2)
                             if (colourDistance(shot.pixelColor(x, y), QColor(0x20, 0x40, 0x80)) <= 8)
                                 return true;
                     return false;
                 }),
                 "the first take's waveform never showed");

        const QString scores = folder + QStringLiteral("/scores.csv");
        // Presses `key` until scores.csv shows `done` (the window may still
        // be reading the folder when the first key comes).
        const auto pressUntil = [&](const QString& key, const std::function<bool()>& done) {
            for (int attempt = 0; attempt < 200 && !done(); ++attempt) {
                if (attempt % 20 == 0)
                    screen.xdotool({QStringLiteral("key"), key});
                QTest::qWait(50);
            }
            return done();
        };
        const auto waitFor = [&](const std::function<bool()>& done) {
            for (int attempt = 0; attempt < waitBoundMs / 50 && !done(); ++attempt)
                QTest::qWait(50);
            return done();
        };
        const auto score = [&](const char* item) { return scoreRows(scores).value(QLatin1String(item)).value(QStringLiteral("score")); };
        QVERIFY2(pressUntil(QStringLiteral("1"), [&] { return score("1") == QString::fromUtf8("正確"); }),
                 qPrintable(QString::fromUtf8(fileBytes(scores))));
        // Enter: the next unscored take; 2 scores it; Shift+→ twice moves its onset 20 ms later.
        screen.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(pressUntil(QStringLiteral("2"), [&] { return score("2") == QString::fromUtf8("錯誤"); }));
        const QString automatic = scoreRows(scores).value(QStringLiteral("2")).value(QStringLiteral("voice_onset_ms"));
        // Exactly two presses; then the file is waited for, and must hold 20 ms.
        screen.xdotool({QStringLiteral("key"), QStringLiteral("shift+Right")});
        screen.xdotool({QStringLiteral("key"), QStringLiteral("shift+Right")});
        const auto checkedOnset = [&] { return scoreRows(scores).value(QStringLiteral("2")).value(QStringLiteral("checked_onset_ms")); };
        QVERIFY(waitFor([&] { return !checkedOnset().isEmpty() && checkedOnset().toDouble() - automatic.toDouble() >= 19.95; }));
        QCOMPARE(checkedOnset().toDouble() - automatic.toDouble(), 20.0);
        // The third take: played, then 2. Playing keeps the keyboard: the
        // digit scores, and nothing is typed into the note.
        screen.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        screen.xdotool({QStringLiteral("key"), QStringLiteral("space")});
        screen.xdotool({QStringLiteral("key"), QStringLiteral("2")});
        QVERIFY(waitFor([&] { return score("3") == QString::fromUtf8("錯誤"); }));
        QCOMPARE(scoreRows(scores).value(QStringLiteral("3")).value(QStringLiteral("note")), QString());

        // A take saved while the window is open; F5 reads the folder again,
        // and the new take is the next unscored one.
        // The take list's part of the screen, once it has settled.
        const auto listPart = [&] { return screen.screenshot().copy(QRect(0, 80, 330, 600)); };
        QImage before = listPart();
        for (QImage again = listPart(); again != before; again = listPart()) {
            before = again;
            QTest::qWait(200);
        }
        QVERIFY(recordTakes(folder, 4, 4));
        screen.xdotool({QStringLiteral("key"), QStringLiteral("F5")});
        QVERIFY2(screen.waitUntil([&](const QImage& shot) { return shot.copy(QRect(0, 80, 330, 600)) != before; }),
                 "the new take never showed in the list");
        screen.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        screen.xdotool({QStringLiteral("key"), QStringLiteral("0")});
        QVERIFY(waitFor([&] { return score("4") == QString::fromUtf8("無反應"); }));

        program.terminate();
        QVERIFY(program.waitForFinished(waitBoundMs));
        const auto rows = scoreRows(scores);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.value(QStringLiteral("3")).value(QStringLiteral("score")), QString::fromUtf8("錯誤"));
        QCOMPARE(rows.value(QStringLiteral("1")).value(QStringLiteral("checked_onset_ms")), QString());
        // The latency: the picture onset's 500 ms plus the onset that holds.
        const auto& second = rows.value(QStringLiteral("2"));
        QCOMPARE(second.value(QStringLiteral("naming_latency_ms")).toDouble(),
                 500.0 + second.value(QStringLiteral("checked_onset_ms")).toDouble());
        // The voice key's end of speech: the tone ends at 700 ms.
        const double duration = second.value(QStringLiteral("duration_ms")).toDouble();
        const double onset = second.value(QStringLiteral("checked_onset_ms")).toDouble();
        QVERIFY2(std::abs(onset + duration - 700.0) < 40.0,
                 qPrintable(QStringLiteral("onset %1 ms, duration %2 ms").arg(onset).arg(duration)));
    }

    // --review on a folder that holds only participants' folders, given
    // with its absolute path from another working directory: the picker
    // lists them with their counts, and the one chosen opens and scores.
    void thePickerOpensOnAFolderOfParticipants()
    {
        WorkDir dir;
        dir.list(QStringLiteral("lomira.csv"), 2);
        const QString wav = dir.file(QStringLiteral("picrecwav"));
        QVERIFY(recordTakes(wav + QStringLiteral("/P01"), 1, 2));
        QVERIFY(recordTakes(wav + QStringLiteral("/P02"), 1, 1));
        const QString elsewhere = dir.file(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));

        VirtualScreen screen(QSize(1280, 800));
        QVERIFY(screen.ok());
        QProcess program;
        program.setProgram(QStringLiteral(ORVANTI_BINARY));
        program.setArguments({QStringLiteral("--review"), QDir(wav).absolutePath()});
        program.setWorkingDirectory(elsewhere);
        program.setProcessEnvironment(programEnvironment(screen, dir.path()));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        QVERIFY(program.waitForStarted());
        QVERIFY2(screen.waitForWindow(QString::fromUtf8("^檢視與評分.*picrecwav$")), qPrintable(screen.visibleWindows()));
        screen.xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("400")});
        // The picker's popup is open on "(choose)", P01, P02: ↓ twice picks P02.
        const QString scores = wav + QStringLiteral("/P02/scores.csv");
        for (int attempt = 0; attempt < 20 && !screen.waitForWindow(QString::fromUtf8("^檢視與評分.*P02$"), 3000); ++attempt)
            for (const char* key : {"Down", "Down", "Return"})
                screen.xdotool({QStringLiteral("key"), QLatin1String(key)});
        QVERIFY2(screen.waitForWindow(QString::fromUtf8("^檢視與評分.*P02$")), qPrintable(screen.visibleWindows()));
        for (int attempt = 0; attempt < 200 && scoreRows(scores).value(QStringLiteral("1")).value(QStringLiteral("score")).isEmpty(); ++attempt) {
            if (attempt % 20 == 0)
                screen.xdotool({QStringLiteral("key"), QStringLiteral("1")});
            QTest::qWait(50);
        }
        QCOMPARE(scoreRows(scores).value(QStringLiteral("1")).value(QStringLiteral("score")), QString::fromUtf8("正確"));
        QVERIFY2(!QFile::exists(wav + QStringLiteral("/P01/scores.csv")), "P01 was not chosen");
        program.terminate();
        QVERIFY(program.waitForFinished(waitBoundMs));
    }
};

QTEST_GUILESS_MAIN(ReviewXvfbTest)
#include "review_xvfb_test.moc"
