// Whole-process rows, each side by side with a bare Qt window of the same
// size, run alternately on a private Xvfb, with the headless PulseAudio of
// the sound tests as the sound device:
//   - start-up until the window is mapped: from spawning the process to the
//     MapNotify of its top-level window, seen by an X client of this driver;
//     the program starts in a copy of the demo folder;
//   - peak memory (VmHWM of /proc/<pid>/status) after stepping with
//     "下一題" through a list of twenty 4000 x 3000 JPEGs, clicked with
//     xdotool, each step awaited until the process has used no CPU for a
//     while; the bare window's VmHWM is read once it has settled likewise.
// Inputs are made in this program's build folder. Prints one line per row
// in the format of bench/common/rows.h.
// Options: --startups=N (default 15 of each), --memory=N (default 5 of each).
#include "common/photo.h"
#include "common/rows.h"
#include "support/soundpath.h"
#include "support/xvfb.h"

#include <QGuiApplication>
#include <QImage>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;
using namespace std::chrono_literals;
using orvanti::soundpath::Child;

const QSize screenSize(1280, 800);
constexpr int pictures = 20;

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "process_rows: %s\n", what.c_str());
    std::exit(1);
}

// Sees the top-level windows of the screen being mapped.
class MapWatch {
public:
    explicit MapWatch(const std::string& display)
    {
        int screenNo = 0;
        conn_ = xcb_connect(display.c_str(), &screenNo);
        if (xcb_connection_has_error(conn_))
            die("cannot connect to the X server " + display);
        auto it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
        for (int i = 0; i < screenNo; ++i)
            xcb_screen_next(&it);
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (xcb_generic_error_t* err = xcb_request_check(
                conn_, xcb_change_window_attributes_checked(conn_, it.data->root, XCB_CW_EVENT_MASK, &mask))) {
            std::free(err);
            die("cannot watch the root window");
        }
    }
    ~MapWatch() { xcb_disconnect(conn_); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // Drops the events of earlier runs.
    void drain()
    {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_))
            std::free(ev);
    }

    // The next top-level window mapped, and when this client learnt of it.
    struct Mapped {
        clk::time_point at;
        int width = 0;
        int height = 0;
    };
    std::optional<Mapped> next(clk::duration timeout)
    {
        const auto deadline = clk::now() + timeout;
        for (;;) {
            while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
                const auto now = clk::now();
                std::optional<xcb_window_t> window;
                if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                    if (!m->override_redirect)
                        window = m->window;
                }
                std::free(ev);
                if (window) {
                    Mapped out{now, 0, 0};
                    if (auto* g = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, *window), nullptr)) {
                        out.width = g->width;
                        out.height = g->height;
                        std::free(g);
                    }
                    return out;
                }
            }
            if (xcb_connection_has_error(conn_))
                die("lost the X server");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clk::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd pfd{xcb_get_file_descriptor(conn_), POLLIN, 0};
            ::poll(&pfd, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* conn_ = nullptr;
};

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// User plus system CPU time of `pid`, in clock ticks.
long cpuTicks(pid_t pid)
{
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && (fields >> f); ++i) {
        if (i == 14)
            utime = std::atol(f.c_str());
        if (i == 15)
            stime = std::atol(f.c_str());
    }
    return utime + stime;
}

// A "Name:  N kB" field of /proc/<pid>/status, in KiB: VmHWM is the peak
// resident set, RssAnon and RssFile its present anonymous and file parts.
long statusKiB(pid_t pid, const std::string& field)
{
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}
long vmHwmKiB(pid_t pid) { return statusKiB(pid, "VmHWM"); }
double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

// Waits at least `atLeast`, then until `pid` has used no CPU for 400 ms.
void settle(pid_t pid, clk::duration atLeast)
{
    std::this_thread::sleep_for(atLeast);
    const auto deadline = clk::now() + 60s;
    long last = cpuTicks(pid);
    auto quietSince = clk::now();
    while (clk::now() < deadline) {
        std::this_thread::sleep_for(50ms);
        const long now = cpuTicks(pid);
        if (now != last) {
            last = now;
            quietSince = clk::now();
        } else if (clk::now() - quietSince >= 400ms) {
            return;
        }
    }
    die("the process under test did not come to rest within 60 s");
}

// Copies the demo folder to `dir`, with an empty "picrecwav".
void copyDemo(const fs::path& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(ORVANTI_DEMO_DIR, dir, fs::copy_options::recursive);
    fs::remove_all(dir / "picrecwav");
    fs::create_directories(dir / "picrecwav");
}

// The demo folder with a list of twenty big JPEGs; the pictures are made
// once and kept in `cache`.
void makeTwenty(const fs::path& dir, const fs::path& cache)
{
    copyDemo(dir);
    fs::create_directories(cache);
    std::string csv = "itemno,picname,showord\n";
    for (int i = 1; i <= pictures; ++i) {
        const std::string name = "big" + std::to_string(i) + ".jpg";
        const fs::path cached = cache / name;
        if (!fs::exists(cached)) {
            std::fprintf(stderr, "making %s\n", cached.c_str());
            if (!orvanti::bench::photograph(QSize(4000, 3000), 2463534242u + static_cast<std::uint32_t>(i))
                     .save(QString::fromStdString(cached.string()), "JPG", 90))
                die("cannot write " + cached.string());
        }
        fs::copy_file(cached, dir / "pic" / name, fs::copy_options::overwrite_existing);
        csv += std::to_string(i) + "," + name + ",w" + std::to_string(i) + "\n";
    }
    std::ofstream(dir / "lomira.csv") << csv;
}

struct Run {
    Child child;
    MapWatch::Mapped mapped;
    double toMapMs = 0;
};

// Starts `argv` in `dir` and waits for its window.
Run startAndMap(MapWatch& watch, const std::vector<std::string>& argv, const fs::path& dir,
                const fs::path& log)
{
    watch.drain();
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const auto t0 = clk::now();
    Run run{Child::spawn(argv, {}, log.string()), {}, 0};
    fs::current_path(previous);
    if (!run.child.running())
        die("cannot start " + argv[0]);
    const auto mapped = watch.next(30s);
    if (!mapped)
        die(argv[0] + " showed no window within 30 s; its stderr:\n" + readFile(log));
    run.mapped = *mapped;
    run.toMapMs = std::chrono::duration<double, std::milli>(mapped->at - t0).count();
    return run;
}

void click(int x, int y)
{
    // No --sync: it waits for the pointer to move, and from the second
    // click on the pointer is already there.
    Child xdotool = Child::spawn({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    if (xdotool.wait() != 0)
        die("xdotool could not click");
}

} // namespace

int main(int argc, char** argv)
{
    const int startups = orvanti::bench::intOption(argc, argv, "startups", 15);
    const int memoryRuns = orvanti::bench::intOption(argc, argv, "memory", 5);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const fs::path work = fs::path(ORVANTI_BENCH_WORK);
    const fs::path demo = work / "demo";
    const fs::path twenty = work / "twenty";
    copyDemo(demo);
    makeTwenty(twenty, work / "pictures");

    orvanti::testing::VirtualScreen screen(screenSize);
    if (!screen.ok())
        die("Xvfb did not start");
    std::string error;
    if (!orvanti::soundpath::startShared(error))
        die(error);
    // The children show on the private screen and use the private sound server.
    ::setenv("DISPLAY", screen.display().toStdString().c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("WAYLAND_DISPLAY");
    MapWatch watch(screen.display().toStdString());

    const std::string orvanti = ORVANTI_BINARY;
    const std::string bare = ORVANTI_BARE_WINDOW;
    const fs::path log = work / "stderr.log";

    // The window size of the program, for the bare window; one start also
    // warms the file cache for both.
    Run probe = startAndMap(watch, {orvanti}, demo, log);
    const int width = probe.mapped.width;
    const int height = probe.mapped.height;
    probe.child.stop();
    std::fprintf(stderr, "orvanti's window: %d x %d\n", width, height);
    const std::vector<std::string> bareArgv{bare, std::to_string(width), std::to_string(height)};
    startAndMap(watch, bareArgv, demo, log).child.stop();

    std::vector<double> oursStart, bareStart;
    for (int i = 0; i < startups; ++i) {
        Run a = startAndMap(watch, {orvanti}, demo, log);
        a.child.stop();
        Run b = startAndMap(watch, bareArgv, demo, log);
        b.child.stop();
        oursStart.push_back(a.toMapMs);
        bareStart.push_back(b.toMapMs);
        std::fprintf(stderr, "start-up %d: orvanti %.1f ms, bare %.1f ms\n", i + 1, a.toMapMs, b.toMapMs);
    }

    // The centre of next_button: content-area (swidth - 220, sheight - 250),
    // 140 x 100, inside a 50-pixel margin, below the menu bar.
    const int swidth = screenSize.width() - 20;
    const int sheight = screenSize.height();
    const int menuBar = height - sheight;
    const int nextX = 50 + swidth - 220 + 70;
    const int nextY = menuBar + 50 + sheight - 250 + 50;

    std::vector<double> oursPeak, barePeak;
    for (int i = 0; i < memoryRuns; ++i) {
        Run a = startAndMap(watch, {orvanti}, twenty, log);
        settle(a.child.pid(), 200ms);
        const long before = vmHwmKiB(a.child.pid());
        for (int step = 0; step < pictures; ++step) {
            click(nextX, nextY);
            settle(a.child.pid(), 100ms);
        }
        const long peak = vmHwmKiB(a.child.pid());
        const long anon = statusKiB(a.child.pid(), "RssAnon"), file = statusKiB(a.child.pid(), "RssFile");
        a.child.stop();

        Run b = startAndMap(watch, bareArgv, twenty, log);
        settle(b.child.pid(), 200ms);
        const long bpeak = vmHwmKiB(b.child.pid());
        b.child.stop();
        if (peak <= 0 || bpeak <= 0)
            die("cannot read VmHWM");
        oursPeak.push_back(mib(peak));
        barePeak.push_back(mib(bpeak));
        std::fprintf(stderr,
                     "memory %d: orvanti %.1f MiB (%.1f MiB before the steps; at the end %.1f MiB anonymous, "
                     "%.1f MiB file-backed), bare %.1f MiB\n",
                     i + 1, mib(peak), mib(before), mib(anon), mib(file), mib(bpeak));
    }
    orvanti::soundpath::stopShared();

    using namespace orvanti::bench;
    const double s = median(oursStart), sb = median(bareStart);
    appendRow("start-up until the window is mapped (Xvfb, the demo list)", fixed(s, 1) + " ms",
              fixed(sb, 1) + " ms (bare Qt window)", ratioText(s / sb), "≤ 1.3×", s / sb <= 1.3);
    const double m = median(oursPeak), mb = median(barePeak);
    appendRow("peak memory while stepping twenty 12 MP JPEGs", fixed(m, 1) + " MiB",
              fixed(mb, 1) + " MiB (bare Qt window)", ratioText(m / mb), "≤ 1.5×", m / mb <= 1.5);
    return 0;
}
