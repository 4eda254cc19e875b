// The picture rows of the benchmark table: one step's picture work in the
// program (decode, scale to the 350 x 400 picture area, hand it to the
// area, which paints it) against the decoders' own floor and Pillow.
//
// Inputs are made in the build tree: a 4000 x 3000 photograph-like picture
// (smooth shading under per-pixel noise, so that entropy coding and
// filtering do real work), saved as JPEG and as PNG; the demo pictures are
// the ones shipped with the program.
#include "app/picturearea.h"
#include "common/photo.h"
#include "common/rows.h"
#include "stimuli/picture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using orvanti::PictureArea;

const QSize area(350, 400);

// ---------------------------------------------------------------- inputs

struct Inputs {
    QString jpeg;
    QString png;
    // The demo's raster pictures: the ones Pillow reads too (it reads no
    // SVG), so that both sides of the row decode the same files.
    QStringList demo;
    QStringList leftOut; // the demo pictures Pillow cannot read
};

bool pillowReads(const QString& name)
{
    static const QStringList raster = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("gif"), QStringLiteral("bmp")};
    return raster.contains(QFileInfo(name).suffix().toLower());
}

Inputs makeInputs()
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/inputs"));
    dir.mkpath(QStringLiteral("."));
    Inputs in;
    in.jpeg = dir.filePath(QStringLiteral("photo-4000x3000-q90.jpg"));
    in.png = dir.filePath(QStringLiteral("photo-4000x3000.png"));
    if (!QFileInfo::exists(in.jpeg) || !QFileInfo::exists(in.png)) {
        std::cerr << "making the 4000 x 3000 test pictures in " << dir.path().toStdString() << std::endl;
        const QImage image = orvanti::bench::photograph(QSize(4000, 3000));
        if (!image.save(in.jpeg + QStringLiteral(".part"), "JPEG", 90)
            || !QFile::rename(in.jpeg + QStringLiteral(".part"), in.jpeg)
            || !image.save(in.png + QStringLiteral(".part"), "PNG")
            || !QFile::rename(in.png + QStringLiteral(".part"), in.png)) {
            std::cerr << "cannot write the test pictures" << std::endl;
            std::exit(1);
        }
    }
    const QDir demo(QStringLiteral(ORVANTI_DEMO_PIC));
    for (const QString& name : demo.entryList(QDir::Files, QDir::Name))
        if (name != QStringLiteral("ok.png")) // the record button, not a stimulus
            (pillowReads(name) ? in.demo : in.leftOut) << demo.filePath(name);
    return in;
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    std::vector<unsigned char> bytes;
    if (!f)
        return bytes;
    std::fseek(f.get(), 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(f.get())));
    std::fseek(f.get(), 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        bytes.clear();
    return bytes;
}

// ---------------------------------------------------------------- ours

// The window's picture area, shown on the offscreen platform so that it
// really paints.
struct Screen {
    QWidget window;
    PictureArea* picture = new PictureArea(&window);
    Screen()
    {
        window.resize(area + QSize(20, 20));
        picture->setGeometry(QRect(QPoint(10, 10), area));
        window.show();
    }
};

// What showcard_L does with a picture file, and the paint that follows.
bool step(Screen& screen, const QString& path)
{
    auto image = orvanti::loadPicture(path, screen.picture->size());
    if (!image)
        return false;
    screen.picture->showImage(image.value());
    screen.picture->repaint();
    return true;
}

// ---------------------------------------------------------------- peers

// libjpeg-turbo's own scaled decode: the smallest of its scaling factors
// that still covers the picture area, into 4-byte pixels like Qt's.
bool turboScaledDecode(const std::string& path)
{
    const auto bytes = readFile(path);
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    const auto size = static_cast<unsigned long>(bytes.size());
    if (!tj || tjDecompressHeader3(tj.get(), bytes.data(), size, &w, &h, &subsamp, &colorspace) != 0)
        return false;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    int sw = w, sh = h;
    for (int i = 0; i < count; ++i) {
        const int fw = TJSCALED(w, factors[i]), fh = TJSCALED(h, factors[i]);
        if (fw >= area.width() && fh >= area.height() && fw * fh < sw * sh)
            sw = fw, sh = fh;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
    return tjDecompress2(tj.get(), bytes.data(), size, pixels.data(), sw, 0, sh, TJPF_BGRX, 0) == 0;
}

// A plain libpng decode at the file's own pixel format.
bool libpngDecode(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    pixels.resize(stride * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels.data() + y * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---------------------------------------------------------------- cases

void registerCases(const Inputs& in, Screen& screen, orvanti::bench::PythonPeer& pillow)
{
    auto ours = [&screen](const QStringList& paths) {
        return [&screen, paths](benchmark::State& state) {
            for (auto _ : state)
                for (const QString& p : paths)
                    if (!step(screen, p))
                        state.SkipWithError(("cannot read " + p.toStdString()).c_str());
        };
    };
    auto pil = [&pillow](const char* kind, const QStringList& paths) {
        return [&pillow, kind, paths](benchmark::State& state) {
            for (auto _ : state)
                state.SetIterationTime(pillow.run(kind, 1, paths));
        };
    };
    auto plainCase = [](const char* name, auto fn) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
    };
    const std::string jpeg = in.jpeg.toStdString(), png = in.png.toStdString();

    plainCase("jpeg/ours", ours({in.jpeg}));
    plainCase("jpeg/turbojpeg", [jpeg](benchmark::State& state) {
        for (auto _ : state)
            if (!turboScaledDecode(jpeg))
                state.SkipWithError("turbojpeg cannot decode");
    });
    plainCase("jpeg/pillow", pil("draft", {in.jpeg}))->UseManualTime();
    plainCase("png/ours", ours({in.png}));
    plainCase("png/libpng", [png](benchmark::State& state) {
        for (auto _ : state)
            if (!libpngDecode(png))
                state.SkipWithError("libpng cannot decode");
    });
    plainCase("demo/ours", ours(in.demo));
    plainCase("demo/pillow", pil("plain", in.demo))->UseManualTime();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Inputs in = makeInputs();
    Screen screen;
    orvanti::bench::PythonPeer pillow;
    registerCases(in, screen, pillow);
    const auto m = orvanti::bench::runMedians(argc, argv);

    using orvanti::bench::median;
    const double demoCount = static_cast<double>(in.demo.size());
    bool met = true;
    met &= orvanti::bench::appendRow({"step to a 4000×3000 JPEG (decode, scale to 350×400, hand to the picture area)",
                                      median(m, "jpeg/ours"), median(m, "jpeg/turbojpeg"),
                                      "libjpeg-turbo tjDecompress2, scaled decode", 1.2, false});
    met &= orvanti::bench::appendRow({"the same JPEG", median(m, "jpeg/ours"), median(m, "jpeg/pillow"),
                                      "Pillow open().draft().resize()", 1.0, true});
    met &= orvanti::bench::appendRow({"step to a 4000×3000 PNG", median(m, "png/ours"),
                                      median(m, "png/libpng"), "libpng plain decode", 1.1, false});
    std::string leftOut;
    for (const QString& f : in.leftOut)
        leftOut += (leftOut.empty() ? "; left out, as Pillow cannot read it: " : ", ") +
                   QFileInfo(f).fileName().toStdString();
    met &= orvanti::bench::appendRow({"step to a demo picture (mean of the " + std::to_string(in.demo.size()) +
                                          " raster pictures" + leftOut + ")",
                                      median(m, "demo/ours") / demoCount,
                                      median(m, "demo/pillow") / demoCount, "Pillow open().resize()",
                                      0.5, true});
    return 0;
}
