// Whole-process rows of a step, measured from outside the program as an
// examiner sees it: a click on "下一題" made by XTest on a private Xvfb, then
// the screen pixel at the picture area's centre read over and over until the
// next item's picture shows there. Twenty items each of
//   - 350 x 400 JPEGs (the small-picture step, the yardstick),
//   - 4000 x 3000 photograph-like JPEGs,
//   - 4000 x 3000 photograph-like 8-bit PNGs,
// each with a square of its own hue at its centre, clicked at an examiner's
// pace (a pause of about 0.6 s between clicks); and
// the big JPEGs again, clicked as fast as the picture shows (no pause).
// The pictures are made once and kept in this program's build folder.
// Prints one line per row in the format of bench/common/rows.h.
#include "common/photo.h"
#include "common/rows.h"
#include "support/soundpath.h"
#include "support/xvfb.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;
using namespace std::chrono_literals;
using orvanti::soundpath::Child;

constexpr int items = 20;
const QSize screenSize(1280, 800);

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "step_rows: %s\n", why.c_str());
    std::exit(1);
}

// One X connection that clicks through XTest and reads single pixels of the
// root window, so that neither costs a process start.
class Screen {
public:
    explicit Screen(const std::string& display)
    {
        int screenNo = 0;
        conn_ = xcb_connect(display.c_str(), &screenNo);
        if (xcb_connection_has_error(conn_))
            die("cannot connect to " + display);
        auto it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
    }
    ~Screen() { xcb_disconnect(conn_); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Presses and releases the left button at (x, y); returns once the X
    // server has taken both events.
    void click(int x, int y)
    {
        xcb_warp_pointer(conn_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
        xcb_test_fake_input(conn_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        xcb_test_fake_input(conn_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
        free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); // a round trip
    }
    // The pixel at (x, y) as 0xRRGGBB.
    std::uint32_t pixel(int x, int y)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            conn_,
            xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          1, 1, ~0u),
            nullptr);
        if (!reply)
            die("cannot read the screen");
        const std::uint8_t* p = xcb_get_image_data(reply);
        const std::uint32_t value = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        free(reply);
        return value;
    }

private:
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
};

// A folder with the program's files (from the demo) and a list of twenty
// photograph-like pictures of `size` in `format`, made once into `cache`.
void makeFolder(const fs::path& dir, const fs::path& cache, const std::string& suffix, QSize size,
                const char* format)
{
    fs::remove_all(dir);
    fs::create_directories(dir / "pic");
    fs::create_directories(dir / "picrecwav");
    fs::copy_file(fs::path(ORVANTI_DEMO_DIR) / "r.ico", dir / "r.ico");
    fs::copy_file(fs::path(ORVANTI_DEMO_DIR) / "pic" / "ok.png", dir / "pic" / "ok.png");
    fs::create_directories(cache);
    std::string csv = "itemno,picname,showord\n";
    for (int i = 1; i <= items; ++i) {
        const std::string name = "m" + std::to_string(size.width()) + "_" + std::to_string(i) + suffix;
        const fs::path cached = cache / name;
        if (!fs::exists(cached)) {
            std::fprintf(stderr, "making %s\n", cached.c_str());
            // A square of its own hue in the middle, an eighth of the
            // picture wide, tells each item's picture from the one before
            // at the centre pixel; photographs alike differ there by little.
            QImage picture = orvanti::bench::photograph(size, 977u * static_cast<std::uint32_t>(i) + 13u);
            {
                QPainter p(&picture);
                const QSize mark(size.width() / 8, size.height() / 8);
                p.fillRect(QRect(QPoint(size.width() / 2 - mark.width() / 2, size.height() / 2 - mark.height() / 2),
                                 mark),
                           QColor::fromHsv((i * 67) % 360, 255, 230));
            }
            if (!picture.save(QString::fromStdString(cached.string()), format, 90))
                die("cannot write " + cached.string());
        }
        fs::copy_file(cached, dir / "pic" / name);
        csv += std::to_string(i) + "," + name + ",w" + std::to_string(i) + "\n";
    }
    std::ofstream(dir / "lomira.csv") << csv;
}

struct Place {
    int nextX, nextY;       // centre of next_button
    int pictureX, pictureY; // centre of the picture area
};

// Starts the program in `dir`, then clicks "下一題" items - 1 times after the
// first step, `pause` apart; returns each click's time until the picture
// centre changed, in ms.
std::vector<double> stepTimes(orvanti::testing::VirtualScreen& vs, Screen& screen, const fs::path& dir,
                              const Place& at, std::chrono::milliseconds pause)
{
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    Child program = Child::spawn({ORVANTI_BINARY}, {}, (dir / "stderr.log").string());
    fs::current_path(previous);
    if (!vs.waitForWindow(QStringLiteral("^Orvanti$")))
        die("no Orvanti window");
    // The window is ready once its buttons show; a click before that can be
    // lost on a busy machine.
    const auto painted = clk::now() + 60s;
    while (screen.pixel(at.nextX - 60, at.nextY) != 0xEDEC9F) {
        if (clk::now() > painted) {
            vs.screenshot().save(QString::fromStdString((dir / "failed.png").string()));
            char seen[16];
            std::snprintf(seen, sizeof seen, "%06x", screen.pixel(at.nextX - 60, at.nextY));
            die(dir.filename().string() + ": the window never painted 下一題 (seen #" + seen + ")");
        }
        std::this_thread::sleep_for(20ms);
    }
    const std::uint32_t canvas = screen.pixel(at.pictureX, at.pictureY);
    screen.click(at.nextX, at.nextY); // item 1
    const auto first = clk::now() + 60s;
    while (screen.pixel(at.pictureX, at.pictureY) == canvas) {
        if (clk::now() > first)
            die(dir.filename().string() + ": the first step showed no picture");
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(1s); // the first decodes ahead finish
    std::vector<double> times;
    for (int step = 2; step <= items; ++step) {
        const std::uint32_t before = screen.pixel(at.pictureX, at.pictureY);
        screen.click(at.nextX, at.nextY);
        const auto clicked = clk::now();
        const auto deadline = clicked + 20s;
        while (screen.pixel(at.pictureX, at.pictureY) == before) {
            if (clk::now() > deadline && vs.screenshot().save(QString::fromStdString((dir / "failed.png").string())))
                die(dir.filename().string() + ", step " + std::to_string(step) +
                    ": the picture did not change within 20 s; the program " +
                    (::kill(program.pid(), 0) == 0 ? "runs" : "has ended"));
        }
        times.push_back(std::chrono::duration<double, std::milli>(clk::now() - clicked).count());
        std::fprintf(stderr, "%s, step %d: %.1f ms\n", dir.filename().c_str(), step, times.back());
        std::this_thread::sleep_for(pause);
    }
    program.stop();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const fs::path work = fs::path(ORVANTI_BENCH_WORK);
    const fs::path cache = work / "pictures";
    makeFolder(work / "small", cache, ".jpg", QSize(350, 400), "JPG");
    makeFolder(work / "bigjpeg", cache, ".jpg", QSize(4000, 3000), "JPG");
    makeFolder(work / "bigpng", cache, ".png", QSize(4000, 3000), "PNG");

    orvanti::testing::VirtualScreen vs(screenSize);
    if (!vs.ok())
        die("Xvfb did not start");
    std::string error;
    if (!orvanti::soundpath::startShared(error))
        die(error);
    ::setenv("DISPLAY", vs.display().toStdString().c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_DISPLAY");
    Screen screen(vs.display().toStdString());

    // Content-area places on this screen (swidth = width - 20), inside the
    // 50-pixel margin, below the menu bar, whose height is found as the
    // first row of the window's background colour.
    const int swidth = screenSize.width() - 20;
    const int sheight = screenSize.height();
    const int picW = static_cast<int>(swidth / 2.8), picH = static_cast<int>(sheight / 1.8);
    int menuBar = -1;
    {
        const fs::path previous = fs::current_path();
        fs::current_path(work / "small");
        Child program = Child::spawn({ORVANTI_BINARY}, {}, (work / "stderr.log").string());
        fs::current_path(previous);
        if (!vs.waitForWindow(QStringLiteral("^Orvanti$")))
            die("no Orvanti window");
        const auto deadline = clk::now() + 60s;
        while (menuBar < 0 && clk::now() < deadline) {
            for (int y = 0; y < 100 && menuBar < 0; ++y)
                if (screen.pixel(10, y) == 0xB1DDC6)
                    menuBar = y;
        }
        program.stop();
    }
    if (menuBar < 0)
        die("cannot find the menu bar's height");
    const Place at{50 + swidth - 220 + 70, menuBar + 50 + sheight - 250 + 50,
                   50 + (swidth / 2 - picW / 2 - 100) + picW / 2, menuBar + 50 + 50 + picH / 2};

    const auto paced = 600ms;
    const std::vector<double> small = stepTimes(vs, screen, work / "small", at, paced);
    const std::vector<double> jpeg = stepTimes(vs, screen, work / "bigjpeg", at, paced);
    const std::vector<double> png = stepTimes(vs, screen, work / "bigpng", at, paced);
    const std::vector<double> rapid = stepTimes(vs, screen, work / "bigjpeg", at, 0ms);
    orvanti::soundpath::stopShared();

    using namespace orvanti::bench;
    const double s = median(small), j = median(jpeg), p = median(png), r = median(rapid);
    std::fprintf(stderr, "click to picture, medians: small %.1f ms, 12 MP JPEG %.1f ms, 12 MP PNG %.1f ms, "
                         "12 MP JPEG without pause %.1f ms\n", s, j, p, r);
    appendRow("click to picture, twenty 12 MP JPEGs, 0.6 s apart (Xvfb)", fixed(j, 1) + " ms",
              fixed(s, 1) + " ms (twenty 350×400 JPEGs)", ratioText(j / s), "≤ 1.25×", j / s <= 1.25);
    appendRow("click to picture, twenty 12 MP PNGs, 0.6 s apart (Xvfb)", fixed(p, 1) + " ms",
              fixed(s, 1) + " ms (twenty 350×400 JPEGs)", ratioText(p / s), "≤ 1.25×", p / s <= 1.25);
    appendRow("click to picture, twenty 12 MP JPEGs, no pause (Xvfb)", fixed(r, 1) + " ms",
              fixed(s, 1) + " ms (twenty 350×400 JPEGs)", ratioText(r / s), "none", true);
    return 0;
}
