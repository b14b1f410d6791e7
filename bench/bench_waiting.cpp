// The CPU and the wake-ups the game costs while it waits for a throw (the target walking every
// 200 ms, the judge asleep), against a bare window built from the same form that moves the target
// the same way and runs an idle 16 ms timer, as the judge did when it looked at every beat.
// Wake-ups are the times any of the process's threads went to sleep and was woken again. Rounds
// alternate; medians are reported.
// Run by hand: bench_waiting [seconds per round] [rounds]   (offscreen unless QT_QPA_PLATFORM)
#include "app/MainWindow.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "support/Headless.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Voluntary context switches over all the process's threads: each is a sleep that some event
// later ended.
long long wakeUps() {
    long long total = 0;
    QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile status(tasks.next() + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

struct Usage {
    double cpuMs;
    double wakeUpsPerSecond;
};

// What `window` costs while shown for `seconds` of real time.
Usage whileShown(QWidget& window, int seconds) {
    window.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    const double before = cpuSeconds();
    const long long woken = wakeUps();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return {(cpuSeconds() - before) * 1e3, double(wakeUps() - woken) / seconds};
}

// The same form, the same visible work, no game. With `relabel`, the streak label is set and
// sized again at every 16 ms tick, as the judge did before it reported only changes.
class BareWindow : public QMainWindow {
public:
    explicit BareWindow(bool relabel) {
        m_ui.setupUi(this);
        resize(MainWindow::kPlayfieldSize + QSize(0, m_ui.menuBar->sizeHint().height()));
        m_ui.target->move(Game::kTargetStart);
        m_ui.retryButton->hide();
        m_ui.ball->hide();
        connect(&m_walk, &QTimer::timeout, this, [this] {
            QWidget* target = m_ui.target;
            if (target->x() < 10)
                m_step = 10;
            if (target->x() > 200)
                m_step = -10;
            target->move(target->x() + m_step, target->y());
        });
        m_walk.start(200);
        m_idle.setTimerType(Qt::PreciseTimer);
        if (relabel)
            connect(&m_idle, &QTimer::timeout, this,
                    [this] { m_ui.streakLabel->setText(QStringLiteral("0回連続殺し")); });
        m_idle.start(16);
    }

private:
    Ui::MainWindow m_ui;
    QTimer m_walk, m_idle;
    int m_step = -10;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    preferOffscreen();
    QApplication app(argc, argv);
    Application::setUp();
    ErrorBox::setSink([](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFile best(QStringLiteral("Best.dat"));
    if (!best.open(QIODevice::WriteOnly) || best.write(QByteArray(4, '\0')) != 4)
        return 1;
    best.close();

    std::vector<Usage> game, bare, relabelling;
    for (int r = 0; r < rounds; ++r) {
        {
            MainWindow window;
            game.push_back(whileShown(window, seconds));
        }
        {
            BareWindow window(false);
            bare.push_back(whileShown(window, seconds));
        }
        {
            BareWindow window(true);
            relabelling.push_back(whileShown(window, seconds));
        }
        std::printf("round %d: CPU game %.1f ms, bare %.1f ms, relabelling every tick %.1f ms; "
                    "wake-ups a second: game %.1f, bare %.1f\n",
                    r + 1, game.back().cpuMs, bare.back().cpuMs, relabelling.back().cpuMs,
                    game.back().wakeUpsPerSecond, bare.back().wakeUpsPerSecond);
    }
    // Each round's ratio against the bare window of the same round: the machine's load drifts
    // between rounds more than within one.
    std::vector<double> gameRatio, relabelRatio, gameCpu, bareCpu, relabelCpu, gameWake, bareWake;
    for (std::size_t r = 0; r < game.size(); ++r) {
        gameRatio.push_back(game[r].cpuMs / bare[r].cpuMs);
        relabelRatio.push_back(relabelling[r].cpuMs / bare[r].cpuMs);
        gameCpu.push_back(game[r].cpuMs);
        bareCpu.push_back(bare[r].cpuMs);
        relabelCpu.push_back(relabelling[r].cpuMs);
        gameWake.push_back(game[r].wakeUpsPerSecond);
        bareWake.push_back(bare[r].wakeUpsPerSecond);
    }
    std::printf("median CPU over %d s: game %.1f ms, bare window %.1f ms, relabelling every tick "
                "%.1f ms; median ratio to the bare window: game %.2f, relabelling %.2f\n",
                seconds, median(gameCpu), median(bareCpu), median(relabelCpu), median(gameRatio),
                median(relabelRatio));
    std::printf("median wake-ups a second over all threads: game %.1f, bare window with a 16 ms "
                "timer %.1f\n",
                median(gameWake), median(bareWake));
    return 0;
}
