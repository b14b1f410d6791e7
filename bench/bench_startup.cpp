// Start-up: the time from starting the program to its window on the screen with the playfield
// drawn, for the game and for a bare window built from the same form with the same pieces shown,
// started by turns; then where the game's milliseconds go, phase by phase. Medians are reported.
// Needs an X display with a window manager: bench/startup.sh gives it a private Xvfb and openbox.
// Run by hand: bench_startup GERAPON [rounds]   (GERAPON: the game's executable, in its folder)
// The same program, started by itself: bench_startup --bare | --phases
#include "app/MainWindow.h"
#include "game/Game.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Fonts.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The playfield's size, and a point of the ground strip the test for "drawn" looks at, from the
// bottom of the client area.
constexpr QSize kPlayfield{550, 313};
constexpr QPoint kGroundFromBottom{400, 5};
constexpr uint32_t kGroundColour = 0x800000;

// The monotonic clock in milliseconds, the same in every process: a child measures its phases
// from the moment the parent started it.
double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const char* const kStartedAt = "GERAPON_BENCH_STARTED_AT";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// --- the children ---

// The same form drawn as the game draws it (its fonts, its raised style, its light faces), the same
// pieces where the game shows them, and nothing else: no game, no placement, no frame asked for,
// no icon set, no window class, no size hints, no Qt texts in Japanese.
void lookAsTheGame() {
    Fonts::installSubstitutions();
    if (QStyle* raised = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(raised);
}

class BareWindow : public QMainWindow {
public:
    BareWindow() {
        m_ui.setupUi(this);
        const QPalette light = style()->standardPalette();
        setPalette(light);
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setPalette(light);
        resize(kPlayfield.width(), m_ui.menuBar->sizeHint().height() + kPlayfield.height());
        m_ui.wall->setGeometry(Game::kWall);
        m_ui.ground->move(m_ui.ground->x(), Game::kGroundTop);
        m_ui.target->move(82, 200);
        m_ui.thrower->move(456, 203);
        m_ui.retryButton->hide();
        m_ui.ball->hide();
    }

private:
    Ui::MainWindow m_ui;
};

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The steps of a start-up, timed from the moment the parent started the process: each step's
// milliseconds on the clock and of processor time.
class Steps {
public:
    Steps() : m_previous(qEnvironmentVariable(kStartedAt).toDouble()) { mark("start to main()"); }
    void mark(const char* step) {
        const double now = nowMs();
        const double cpu = processCpuMs();
        std::printf("%s\t%.2f\t%.2f\n", step, now - m_previous, cpu - m_previousCpu);
        m_previous = now;
        m_previousCpu = cpu;
    }

private:
    double m_previous;
    double m_previousCpu = 0;
};

// Shows the window and waits until it has painted its first frame and the X server has it.
void showPainted(QWidget& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.windowHandle()->isExposed() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
    QApplication::sync();
}

// The bare window; with `steps`, its start-up timed step by step, ending once painted.
int runBare(int argc, char** argv, bool steps) {
    if (!steps) {
        QApplication app(argc, argv);
        lookAsTheGame();
        BareWindow window;
        window.show();
        return QApplication::exec();
    }
    Steps timed;
    QApplication app(argc, argv);
    timed.mark("QApplication");
    lookAsTheGame();
    timed.mark("the game's look");
    BareWindow window;
    timed.mark("the window (form)");
    showPainted(window);
    timed.mark("shown and painted");
    return 0;
}

// The game's own start-up, step by step, ending once painted.
int runGameSteps(int argc, char** argv) {
    Steps timed;
    QApplication app(argc, argv);
    timed.mark("QApplication");
    Application::setUp();
    timed.mark("Application::setUp");
    MainWindow form;
    timed.mark("the window (MainWindow)");
    showPainted(form);
    timed.mark("shown and painted");
    return 0;
}

// --- the parent ---

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

class XScreen {
public:
    XScreen() : m_c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_clientList = atom("_NET_CLIENT_LIST");
        m_pid = atom("_NET_WM_PID");
    }
    ~XScreen() { xcb_disconnect(m_c); }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool ok() const { return !xcb_connection_has_error(m_c) && m_root; }

    // Whether a window of the process is on the screen with the ground strip drawn.
    bool shown(qint64 pid) {
        for (xcb_window_t window : cardinals(m_root, m_clientList, XCB_ATOM_WINDOW))
            if (const auto owner = cardinals(window, m_pid, XCB_ATOM_CARDINAL);
                owner.size() == 1 && owner[0] == uint32_t(pid))
                return drawn(window);
        return false;
    }

private:
    xcb_atom_t atom(const char* name) {
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, window, name, type, 0, 1024),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool drawn(xcb_window_t window) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr),
            &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            return false;
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr), &std::free);
        if (!geometry || geometry->height <= kGroundFromBottom.y() ||
            geometry->width <= kGroundFromBottom.x())
            return false;
        Reply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(m_c,
                                xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                              int16_t(kGroundFromBottom.x()),
                                              int16_t(geometry->height - kGroundFromBottom.y()), 1,
                                              1, ~0U),
                                nullptr),
            &std::free);
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return false;
        uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        return (pixel & 0xffffff) == kGroundColour;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_atom_t m_clientList = 0, m_pid = 0;
};

// The processor time all the threads of a process have had so far, in milliseconds: unlike the
// time on the clock, it hardly depends on what else the machine is running.
double cpuMs(qint64 pid) {
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

struct StartUp {
    double wallMs; // from starting the process to its window drawn on the screen
    double cpuMs;  // the processor time the process took meanwhile
};

// Starts the program in `folder` and times it until its window showed drawn, if it does; the
// program is then asked to end, and waited for.
std::optional<StartUp> timeToShown(XScreen& display, const QString& program,
                                   const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const double started = nowMs();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    std::optional<StartUp> shown;
    while (nowMs() - started < 10000 && process.state() == QProcess::Running) {
        if (display.shown(process.processId())) {
            shown = StartUp{nowMs() - started, cpuMs(process.processId())};
            break;
        }
        QThread::usleep(500);
    }
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished();
    return shown;
}

struct Step {
    std::string name;
    double wallMs, cpuMs;
};

// One timed start-up in a process of its own: its steps and their milliseconds.
std::vector<Step> steps(const QString& self, const QStringList& mode, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kStartedAt), QString::number(nowMs(), 'f', 3));
    process.setProcessEnvironment(environment);
    process.start(self, mode);
    process.waitForFinished(15000);
    std::vector<Step> result;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 3)
            result.push_back({fields[0].toStdString(), fields[1].toDouble(), fields[2].toDouble()});
    return result;
}

// A scratch copy of the game's folder and of this program, each with a placement saved as a
// player's would be (the placement lies beside the executable).
bool copyFolder(const QString& from, const QString& self, const QString& to) {
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        if (!name.endsWith(QLatin1String(".ini")) && name != QLatin1String("gerapon.lock") &&
            !QFile::copy(source.filePath(name), to + QLatin1Char('/') + name))
            return false;
    if (!QFile::copy(self, to + QLatin1Char('/') + QFileInfo(self).fileName()))
        return false;
    for (const QString& executable : {QFileInfo(self).fileName(), QStringLiteral("gerapon")}) {
        QFile ini(to + QLatin1Char('/') + executable + QStringLiteral(".ini"));
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,236,206,788,562\n") <= 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv, argc > 2 && std::strcmp(argv[2], "--steps") == 0);
    if (argc > 1 && std::strcmp(argv[1], "--steps") == 0)
        return runGameSteps(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup GERAPON [rounds]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    XScreen display;
    if (!display.ok()) {
        std::fprintf(stderr, "bench_startup: no X display (bench/startup.sh gives it one)\n");
        return 1;
    }
    const QString game = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    QTemporaryDir folder;
    if (!folder.isValid() || !copyFolder(QFileInfo(game).absolutePath(),
                                         QCoreApplication::applicationFilePath(), folder.path())) {
        std::fprintf(stderr, "bench_startup: cannot copy the game's folder\n");
        return 1;
    }
    const QString gameCopy = folder.filePath(QFileInfo(game).fileName());
    const QString self =
        folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    // Both once first, so that neither pays for a cold disk cache.
    timeToShown(display, gameCopy, {}, folder.path());
    timeToShown(display, self, {QStringLiteral("--bare")}, folder.path());
    std::vector<double> gameMs, bareMs, ratios, gameCpu, bareCpu, cpuRatios;
    for (int r = 0; r < rounds; ++r) {
        const auto g = timeToShown(display, gameCopy, {}, folder.path());
        const auto b = timeToShown(display, self, {QStringLiteral("--bare")}, folder.path());
        if (!g || !b) {
            std::fprintf(stderr, "bench_startup: a window never showed drawn\n");
            return 1;
        }
        gameMs.push_back(g->wallMs);
        bareMs.push_back(b->wallMs);
        ratios.push_back(g->wallMs / b->wallMs);
        gameCpu.push_back(g->cpuMs);
        bareCpu.push_back(b->cpuMs);
        cpuRatios.push_back(g->cpuMs / b->cpuMs);
        std::printf("round %d: game %.1f ms (processor %.1f ms), bare window %.1f ms (%.1f ms)\n",
                    r + 1, g->wallMs, g->cpuMs, b->wallMs, b->cpuMs);
    }
    std::printf("median from start to the window drawn: game %.1f ms, bare window %.1f ms; "
                "median ratio %.2f\n",
                median(gameMs), median(bareMs), median(ratios));
    std::printf("median processor time meanwhile: game %.1f ms, bare window %.1f ms; median "
                "ratio %.2f\n",
                median(gameCpu), median(bareCpu), median(cpuRatios));

    // Step by step, by turns: the game's steps beside the bare window's, step for step.
    struct Medians {
        std::vector<std::string> names;
        std::vector<std::vector<double>> wall, cpu;
        void add(const std::vector<Step>& timed) {
            for (std::size_t i = 0; i < timed.size(); ++i) {
                if (i == names.size()) {
                    names.push_back(timed[i].name);
                    wall.emplace_back();
                    cpu.emplace_back();
                }
                wall[i].push_back(timed[i].wallMs);
                cpu[i].push_back(timed[i].cpuMs);
            }
        }
    } gameSteps, bareSteps;
    for (int r = 0; r < rounds; ++r) {
        gameSteps.add(steps(self, {QStringLiteral("--steps")}, folder.path()));
        bareSteps.add(
            steps(self, {QStringLiteral("--bare"), QStringLiteral("--steps")}, folder.path()));
    }
    std::printf("where the milliseconds go, medians of each step (on the clock, of processor "
                "time):\n%-26s %6s %6s   %-20s %6s %6s\n",
                "game", "clock", "cpu", "bare window", "clock", "cpu");
    for (std::size_t i = 0; i < std::max(gameSteps.names.size(), bareSteps.names.size()); ++i) {
        const Medians& g = gameSteps;
        const Medians& b = bareSteps;
        const bool inG = i < g.names.size(), inB = i < b.names.size();
        std::printf("%-26s %6.1f %6.1f   %-20s %6.1f %6.1f\n", inG ? g.names[i].c_str() : "",
                    inG ? median(g.wall[i]) : 0.0, inG ? median(g.cpu[i]) : 0.0,
                    inB ? b.names[i].c_str() : "", inB ? median(b.wall[i]) : 0.0,
                    inB ? median(b.cpu[i]) : 0.0);
    }
    return 0;
}
