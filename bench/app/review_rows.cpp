// The review window's rows: opening a folder of 60 three-second takes until
// the first take is drawn, against sox drawing a spectrogram PNG of one
// take (a whole process each time); and moving to the next take (the WAV
// read, its waveform and spectrogram computed, the drawing painted) over
// all 60 takes, median and max. Ours and sox take turns.
#include "app/reviewwindow.h"
#include "folder/journal.h"
#include "folder/takestore.h"
#include "common/rows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace orvanti;

namespace {

constexpr int takes = 60;

// A quiet room with a spoken-like burst of tone from 0.4 s to 1.1 s.
std::vector<std::int16_t> answer(int item)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(3 * fs), 0);
    std::uint32_t noise = 777u + static_cast<std::uint32_t>(item);
    for (std::size_t i = 0; i < s.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        double v = static_cast<double>(static_cast<int>(noise >> 24) - 128) / 4.0;
        if (i >= static_cast<std::size_t>(0.4 * fs) && i < static_cast<std::size_t>(1.1 * fs))
            v += 6000 * std::sin(2 * M_PI * (200 + item) * static_cast<double>(i) / fs);
        s[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return s;
}

// Runs the event loop until `done`; false after 60 s.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60'000) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

double ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("picrecwav"));
    QDir().mkpath(folder);
    for (int item = 1; item <= takes; ++item) {
        Take take;
        take.rate = fs;
        take.samples = answer(item);
        JournalRow row;
        row.position = item;
        row.itemno = QString::number(item);
        row.showord = QStringLiteral("w%1").arg(item);
        row.seconds = 3;
        row.file = QStringLiteral("%1/w_%2.wav").arg(folder).arg(item);
        row.pictureToCaptureMs = 400.0;
        const TakeAnalysis a = analyseTake(take);
        row.voiceOnsetMs = a.voiceOnsetMs;
        if (auto stored = storeTake(take, row); !stored) {
            std::fprintf(stderr, "review_rows: %s\n", qPrintable(stored.error()));
            return 1;
        }
    }
    const int repetitions = bench::intOption(argc, argv, "repetitions", 7);
    std::vector<double> openMs, soxMs, stepMs;
    for (int r = 0; r < repetitions; ++r) {
        // Ours: from the window's making until the first take is drawn.
        {
            QElapsedTimer clock;
            clock.start();
            ReviewWindow window(folder, QStringLiteral("pic/"));
            window.resize(1100, 700);
            window.show();
            auto* view = window.findChild<QWidget*>(QStringLiteral("signal_view"));
            if (!waitUntil([&] { return window.signalShown(); }) || !view) {
                std::fprintf(stderr, "review_rows: the first take was never drawn\n");
                return 1;
            }
            view->repaint();
            openMs.push_back(ms(clock.nsecsElapsed()));
            // Moving to each next take, on the first repetition.
            if (r == 0) {
                auto* list = window.findChild<QListView*>(QStringLiteral("take_list"));
                for (int i = 1; i < takes; ++i) {
                    QElapsedTimer step;
                    step.start();
                    list->setCurrentIndex(list->model()->index(i, 0));
                    if (!waitUntil([&] { return window.signalShown(); })) {
                        std::fprintf(stderr, "review_rows: take %d was never drawn\n", i + 1);
                        return 1;
                    }
                    view->repaint();
                    stepMs.push_back(ms(step.nsecsElapsed()));
                }
            }
        }
        // sox: a spectrogram PNG of one take, as a whole process.
        {
            QElapsedTimer clock;
            clock.start();
            QProcess sox;
            sox.start(QStringLiteral("sox"), {folder + QStringLiteral("/w_1.wav"), QStringLiteral("-n"),
                                              QStringLiteral("spectrogram"), QStringLiteral("-o"),
                                              work.filePath(QStringLiteral("sox.png"))});
            if (!sox.waitForFinished(60'000) || sox.exitCode() != 0) {
                std::fprintf(stderr, "review_rows: sox failed: %s\n", sox.readAllStandardError().constData());
                return 1;
            }
            soxMs.push_back(ms(clock.nsecsElapsed()));
        }
    }
    const double open = bench::median(openMs), sox = bench::median(soxMs);
    bench::appendRow("review: opening a folder of 60 three-second takes until the first take is drawn (in the "
                     "running program)",
                     bench::fixed(open, 1) + " ms", bench::fixed(sox, 1) + " ms (sox spectrogram PNG of one take, whole process)",
                     bench::ratioText(open / sox), "≤ 1×", open <= sox);
    const double stepMedian = bench::median(stepMs);
    const double stepMax = *std::max_element(stepMs.begin(), stepMs.end());
    bench::appendRow("review: moving to the next take (read, waveform, spectrogram, paint), 59 steps",
                     "median " + bench::fixed(stepMedian, 1) + " ms, max " + bench::fixed(stepMax, 1) + " ms", "—",
                     "—", "≤ 16 ms", stepMax <= 16);
    return 0;
}
