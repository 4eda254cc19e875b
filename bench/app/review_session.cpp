// A scoring session as an examiner keys it: 30 takes of one participant,
// each listened to in full and then scored, in the review window of a built
// program under Xvfb with the private sound server. Runs each program given
// (e.g. an earlier build and this one) in turn, with the keys its window
// needs, and prints per program the wall time from the first key to the
// last score on disk, the keys pressed, and how many scores and notes came
// out right (2 for every seventh item, 1 for the others). Not a test: the figures are for the release note.
//
//   review_session NAME=BINARY[:keys] ...     keys: "tab" (an earlier
//   window: Tab to 播放全部, Space, Shift+Tab back) or "space" (Space, then
//   the digit; the window moves on by itself).
#include "storage/csv.h"
#include "folder/journal.h"
#include "folder/takestore.h"
#include "support/fixture.h"
#include "support/soundpath.h"
#include "support/xvfb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cmath>
#include <cstdio>

using namespace orvanti;
using namespace orvanti::testing;

namespace {

constexpr int takes = 30;
constexpr double takeSeconds = 1.0;

std::vector<std::int16_t> answer(int item)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(takeSeconds * fs), 0);
    for (std::size_t i = static_cast<std::size_t>(0.3 * fs); i < static_cast<std::size_t>(0.7 * fs); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(6000 * std::sin(2 * M_PI * (200 + item) * static_cast<double>(i) / fs)));
    return s;
}

struct Outcome {
    int scored = 0, right = 0, notes = 0;
};

Outcome readBack(const QString& path)
{
    Outcome o;
    const csv::Table table = csv::readTable(QString::fromUtf8(fileBytes(path)));
    const csv::Columns c(table.header);
    for (const csv::Record& r : table.rows) {
        const QString score = c.get(r.fields, "score");
        o.scored += score.isEmpty() ? 0 : 1;
        o.right += score == QString::fromUtf8(c.get(r.fields, "itemno").toInt() % 7 == 0 ? "錯誤" : "正確") ? 1 : 0;
        o.notes += c.get(r.fields, "note").isEmpty() ? 0 : 1;
    }
    return o;
}

void sleepMs(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string error;
    if (!soundpath::startShared(error)) {
        std::fprintf(stderr, "no sound server: %s\n", error.c_str());
        return 1;
    }
    for (int a = 1; a < argc; ++a) {
        const QString spec = QString::fromLocal8Bit(argv[a]);
        const QString name = spec.section(u'=', 0, 0);
        const QString binary = spec.section(u'=', 1).section(u':', 0, 0);
        const bool tab = spec.section(u'=', 1).section(u':', 1) == QStringLiteral("tab");
        WorkDir dir;
        dir.list(QStringLiteral("lomira.csv"), takes);
        const QString folder = dir.file(QStringLiteral("picrecwav/P01"));
        QDir().mkpath(folder);
        for (int item = 1; item <= takes; ++item) {
            Take take{answer(item), fs, 1};
            JournalRow row;
            row.position = item;
            row.itemno = QString::number(item);
            row.picname = QStringLiteral("p%1.png").arg(item);
            row.showord = QStringLiteral("w%1").arg(item);
            row.file = QStringLiteral("%1/w_%2.wav").arg(folder).arg(item);
            row.voiceOnsetMs = analyseTake(take).voiceOnsetMs;
            if (!storeTake(take, row))
                return 1;
        }
        dir.write(QStringLiteral("config/Orvanti/orvanti.conf"), "[review]\nautoAdvance=true\nexaminer=bench\n");
        VirtualScreen screen(QSize(1280, 800));
        QProcess program;
        program.setProgram(binary);
        program.setArguments({QStringLiteral("--review"), folder});
        QProcessEnvironment env = screen.environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
        program.setProcessEnvironment(env);
        program.start();
        if (!screen.waitForWindow(QString::fromUtf8("^檢視與評分")))
            return 1;
        screen.xdotool({QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("400")});
        sleepMs(1500); // the folder read and the first take drawn
        const auto key = [&](const char* k) { screen.xdotool({QStringLiteral("key"), QLatin1String(k)}); };
        const int listenMs = static_cast<int>(takeSeconds * 1000) + 150;
        int keys = 0;
        QElapsedTimer clock;
        clock.start();
        if (tab) {
            key("Tab");
            ++keys;
        }
        for (int item = 1; item <= takes; ++item) {
            key("space");
            sleepMs(listenMs); // the examiner listens to the whole take
            if (tab) {
                // Back from where the playing left the focus, score, next,
                // and to the play button again.
                for (const char* k : {"shift+Tab", item % 7 == 0 ? "2" : "1", "Return", "shift+Tab"})
                    key(k);
                keys += 5;
            } else {
                key(item % 7 == 0 ? "2" : "1");
                keys += 2;
            }
            // REVIEW_SHOT=FILE: the screen two thirds through, for the note.
            if (item == 20 && !qEnvironmentVariableIsEmpty("REVIEW_SHOT") && !tab) {
                sleepMs(400);
                screen.screenshot().save(qEnvironmentVariable("REVIEW_SHOT"));
            }
        }
        const QString scores = folder + QStringLiteral("/scores.csv");
        for (int i = 0; i < 100 && readBack(scores).scored < takes; ++i)
            sleepMs(50);
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const Outcome o = readBack(scores);
        std::printf("%-8s %d takes of %.1f s listened to: %.1f s, %d keys (%.1f a take), %d scored, %d right, %d notes typed into\n",
                    qPrintable(name), takes, takeSeconds, seconds, keys, static_cast<double>(keys) / takes, o.scored,
                    o.right, o.notes);
        program.terminate();
        program.waitForFinished(10000);
    }
    soundpath::stopShared();
    return 0;
}
