// The naming latency in the journal against the harness's own clock, in
// each mode, through the headless PulseAudio sound path on a main window
// (offscreen, where the picture area's painting gives the onset):
//   - the harness "clicks" 下一題 (the window's handler: the session's
//     nextsti) and, when the examiner starts the take, the record button at
//     once; then it at once starts a player of a word after 250 to 1000 ms
//     of silence (random, the same series in both modes) into the input;
//   - the nominal latency is the time from the click to the start of the
//     player plus the word's onset in the file. The error is the take's
//     latency (picture_to_capture_ms + voice_onset_ms) less the nominal.
//     It holds the click-to-picture time (a few ms), the player's own start
//     and the sound server's path, which the harness cannot take apart;
//     the display's latency is not in it at all (there is none offscreen).
// When the examiner starts the take, words also come 50 to 200 ms after
// the step, before the capture has started: each must be flagged (speech
// at the start, or silent), never given a latency.
// Options: --takes=N per mode and series (default 20).
#include "app/mainwindow.h"
#include "common/rows.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/soundpath.h"
#include "support/window.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace orvanti;
using clk = std::chrono::steady_clock;

double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Outcome {
    std::vector<double> errors;    // of the takes with a latency
    int lost = 0;                  // no latency, though the word came after the capture began
    int beganBefore = 0;           // the word began before the take's first frame
    int beganBeforeFlagged = 0;    // of those, flagged (and so without a latency)
    int wronglyTimed = 0;          // began before and yet given a latency
    int untimed = 0;               // the capture's start could not be timed: no latency
};

// One take of item `item`: the step (and the record click), the word after
// `silenceMs`, its outcome.
bool oneTake(MainWindow& w, bool pictureStarts, int silenceMs, const std::string& word, Outcome& out)
{
    Session& session = w.session();
    const clk::time_point clicked = clk::now();
    session.nextsti(QStringLiteral("2"));
    if (!pictureStarts)
        session.rec(QStringLiteral("2"));
    const clk::time_point played = clk::now();
    std::string error;
    if (!soundpath::shared()->playOnce(word, error)) {
        std::fprintf(stderr, "latency_rows: %s\n", error.c_str());
        return false;
    }
    // The take starts once its picture is painted (or at once).
    if (!testing::runUntil([&] { return session.busy().has_value(); }, 30000, 1) || !testing::waitIdle(session)) {
        std::fprintf(stderr, "latency_rows: the take never ran or never ended\n");
        return false;
    }
    soundpath::shared()->waitPlayed();
    if (!session.lastTake()) {
        std::fprintf(stderr, "latency_rows: no take was stored\n");
        return false;
    }
    const TakeRecord& t = *session.lastTake();
    const double nominal = ms(played - clicked) + silenceMs;
    if (!t.pictureToCaptureMs) {
        ++out.untimed;
        std::fprintf(stderr, "%-8s silence %4d ms: the capture's start not timed, no latency\n",
                     pictureStarts ? "picture" : "click", silenceMs);
        return true;
    }
    const bool flagged = t.speechAtStart || !t.voiceOnsetMs || t.level.peakDbfs < -50;
    const bool hasLatency = t.voiceOnsetMs && !flagged;
    const bool before = played + std::chrono::milliseconds(silenceMs) < t.firstFrame;
    if (before) {
        ++out.beganBefore;
        out.beganBeforeFlagged += flagged ? 1 : 0;
        out.wronglyTimed += hasLatency ? 1 : 0;
    }
    if (hasLatency) {
        const double latency = *t.pictureToCaptureMs + *t.voiceOnsetMs;
        if (!before)
            out.errors.push_back(latency - nominal);
        std::fprintf(stderr, "%-8s silence %4d ms: latency %7.1f ms, nominal %7.1f ms, error %+6.1f ms%s\n",
                     pictureStarts ? "picture" : "click", silenceMs, latency, nominal, latency - nominal,
                     before ? " (began before the capture)" : "");
    } else {
        // Flagged as begun at the take's start is no loss: the take says why.
        if (!before && !t.speechAtStart)
            ++out.lost;
        std::fprintf(stderr, "%-8s silence %4d ms: no latency (%s)%s\n", pictureStarts ? "picture" : "click", silenceMs,
                     t.speechAtStart ? "speech at the start" : "no speech found", before ? ", began before the capture" : "");
    }
    return true;
}

bool runMode(bool pictureStarts, const std::vector<int>& silences, Outcome& out)
{
    testing::WorkDir work;
    work.list(QStringLiteral("lomira.csv"), static_cast<int>(silences.size()));
    AppState st;
    st.recordOnPicture = pictureStarts;
    testing::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> w;
    if (const QString failure = testing::startWindow(st, dialogs, w); !failure.isEmpty()) {
        std::fprintf(stderr, "latency_rows: %s\n", qPrintable(failure));
        return false;
    }
    w->show();
    // With the picture starting the take, its input runs from the window's
    // first painting on; the first step waits for it anyway.
    testing::runUntil([] { return false; }, 500, 10);
    for (std::size_t i = 0; i < silences.size(); ++i) {
        const std::string word = work.file(QStringLiteral("word-%1.wav").arg(i)).toStdString();
        if (!soundpath::writeWordAfter(word, silences[i]) || !oneTake(*w, pictureStarts, silences[i], word, out))
            return false;
        // As between two items.
        testing::runUntil([] { return false; }, 300, 10);
    }
    if (!dialogs.shown.isEmpty())
        std::fprintf(stderr, "latency_rows: boxes: %s\n", qPrintable(dialogs.summary()));
    return true;
}

std::string figures(const Outcome& o)
{
    std::vector<double> magnitudes;
    for (const double e : o.errors)
        magnitudes.push_back(std::abs(e));
    return "median " + bench::fixed(bench::median(o.errors), 1) + " ms, |error| p95 " +
           bench::fixed(bench::percentile(magnitudes, 95), 1) + " ms, " + std::to_string(o.lost) + " lost, " +
           std::to_string(o.untimed) + " not timed";
}

} // namespace

int main(int argc, char** argv)
{
    const int takes = bench::intOption(argc, argv, "takes", 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string error;
    if (!soundpath::startShared(error)) {
        std::fprintf(stderr, "latency_rows: %s\n", error.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    // A quiet room (white noise near -50 dBFS) the whole time, as a live
    // microphone gives: an idle source of the sound server (nothing played
    // into it) delivers a new stream's first frames late.
    if (!soundpath::shared()->startTone(1000, error, "whitenoise", 0.003)) {
        std::fprintf(stderr, "latency_rows: %s\n", error.c_str());
        return 1;
    }
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> late(250, 1000), early(50, 200);
    std::vector<int> silences, clickSilences;
    for (int i = 0; i < takes; ++i)
        silences.push_back(late(random));
    clickSilences = silences;
    for (int i = 0; i < takes / 2; ++i)
        clickSilences.push_back(early(random));
    Outcome picture, click;
    const bool ran = runMode(true, silences, picture) && runMode(false, clickSilences, click);
    soundpath::shared()->stopTone();
    soundpath::stopShared();
    if (!ran)
        return 1;
    std::vector<double> magnitudes;
    for (const double e : picture.errors)
        magnitudes.push_back(std::abs(e));
    const double p95 = bench::percentile(magnitudes, 95);
    bench::appendRow("naming latency error, the picture starts the take (" + std::to_string(takes) +
                         " words 250–1000 ms after 下一題)",
                     figures(picture), "the harness's clock: click to player start + the word's onset", "—",
                     "|error| p95 ≤ 15 ms, none lost", picture.lost == 0 && picture.untimed == 0 && p95 <= 15.0);
    bench::appendRow("naming latency error, the examiner starts the take (" + std::to_string(clickSilences.size()) +
                         " words, " + std::to_string(takes / 2) + " of them 50–200 ms after 下一題)",
                     figures(click) + "; " + std::to_string(click.beganBefore) + " began before the capture, " +
                         std::to_string(click.beganBeforeFlagged) + " of them flagged, " +
                         std::to_string(click.wronglyTimed) + " given a latency",
                     "the same", "—", "every answer begun before the capture flagged",
                     click.beganBefore == click.beganBeforeFlagged && click.wronglyTimed == 0);
    return 0;
}
