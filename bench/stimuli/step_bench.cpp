// What one step costs in picture decoding: a 12-megapixel JPEG and the demo
// pictures, each into the 350 x 400 picture area of a 1000 x 720 screen. The
// "full decode" rows decode at the file's own size and scale afterwards, the
// way a decoder without scaled decoding works, for the ratio.
#include "picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QSize area(350, 400);

QString bigJpeg()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.jpg"));
        QImage image(4000, 3000, QImage::Format_RGB32); // 12 megapixels
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int i = 0; i < 60; ++i)
            painter.fillRect(QRect((i * 397) % 3800, (i * 211) % 2800, 200 + i * 7, 150 + i * 5),
                             QColor::fromHsv((i * 37) % 360, 180, 230));
        painter.end();
        image.save(p, "JPEG", 90);
        return p;
    }();
    return path;
}

void StepBigJpeg(benchmark::State& state)
{
    const QString path = bigJpeg();
    for (auto _ : state)
        benchmark::DoNotOptimize(orvanti::loadPicture(path, area).isOk());
}

void StepBigJpegFullDecode(benchmark::State& state)
{
    const QString path = bigJpeg();
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read().scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(image.isNull());
    }
}

void StepDemoPictures(benchmark::State& state)
{
    QStringList files = QDir(QStringLiteral(ORVANTI_DEMO_PIC)).entryList(QDir::Files);
    files.removeAll(QStringLiteral("ok.png"));
    qsizetype i = 0;
    for (auto _ : state) {
        const QString path = QStringLiteral(ORVANTI_DEMO_PIC "/") + files.at(i++ % files.size());
        benchmark::DoNotOptimize(orvanti::loadPicture(path, area).isOk());
    }
    state.counters["pictures"] = static_cast<double>(files.size());
}

BENCHMARK(StepBigJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(StepBigJpegFullDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(StepDemoPictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
