// The program's one end: stop signals caught for the whole process and delivered on the GUI
// thread, and the end they begin closing whatever is open, with nothing opening afterwards.
// The end cannot be undone in a process: the test that begins it runs last. The table of
// moments, signals and open windows runs against the real program (e2e_signals).
#include "support/ModalWatcher.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "dialogs/AboutDialog.h"
#include "placement/IniLocation.h"
#include "platform/core/LineEnd.h"
#include "platform/core/StopSignals.h"
#include "platform/widgets/ConfirmBox.h"
#include "platform/widgets/Ending.h"
#include "platform/widgets/ErrorBox.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Requests to stop as the console sends them to every program attached to it: Ctrl+C. Each comes
// on a thread of the system's, a moment after it is sent. A program started with its output
// going elsewhere (by CTest) may have no console, and none can be made for it under Wine: a test
// that needs one is skipped there.
constexpr int kStop = CTRL_C_EVENT;
constexpr int kOtherStop = CTRL_C_EVENT;
bool requestStop(int request) {
    return ::GenerateConsoleCtrlEvent(DWORD(request), 0);
}
#define NEED_STOP_REQUESTS()                                                                       \
    do {                                                                                           \
        if (!::GetConsoleWindow())                                                                 \
            QSKIP("no console to send Ctrl+C through: run the test from a terminal");              \
    } while (false)
#else
// Requests to stop as `kill` and Ctrl+C send them, to this process alone and at once.
constexpr int kStop = SIGTERM;
constexpr int kOtherStop = SIGINT;
bool requestStop(int request) {
    return std::raise(request) == 0;
}

#define NEED_STOP_REQUESTS()                                                                       \
    do {                                                                                           \
    } while (false)

int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}
#endif

// Notes the title of every window shown from its construction on.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            titles << static_cast<QWidget*>(watched)->windowTitle();
        return false;
    }
};

} // namespace

class EndingTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
#ifdef Q_OS_UNIX
        // As a desktop starts the game, but with SIGHUP ignored, as `nohup` leaves it; the
        // handlers are installed by the first StopSignals.
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_IGN);
#endif
    }

#ifdef Q_OS_WIN
    // The session's end reaches the GUI thread once, however many of the program's windows are
    // told of it (a logoff asks each top-level window whether it may end, then tells it that it
    // does), and before Qt answers: here as the event loop takes it from the thread's queue.
    void sessionEndArrivesOnceOnTheGuiThread() {
        StopSignals stop;
        QVERIFY(stop.isListening());
        for (int request : {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
                            int(WM_QUERYENDSESSION), int(WM_ENDSESSION)})
            QVERIFY2(StopSignals::catches(request), qPrintable(QString::number(request)));
        QSignalSpy spy(&stop, &StopSignals::received);
        for (int i = 0; i < 2; ++i)
            QVERIFY(::PostThreadMessageW(::GetCurrentThreadId(), WM_QUERYENDSESSION, 0,
                                         ENDSESSION_LOGOFF));
        QVERIFY(
            ::PostThreadMessageW(::GetCurrentThreadId(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF));
        QTRY_COMPARE(spy.count(), 1);
        QTest::qWait(100);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), int(WM_QUERYENDSESSION));
        QVERIFY(!StopSignals::pending());
    }

    // A logoff forced without asking only tells that the session ends.
    void aSessionEndedWithoutAskingArrivesToo() {
        StopSignals stop;
        QSignalSpy spy(&stop, &StopSignals::received);
        // A session that does not end after all (another program said no) ends nothing.
        QVERIFY(
            ::PostThreadMessageW(::GetCurrentThreadId(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF));
        QTest::qWait(100);
        QCOMPARE(spy.count(), 0);
        QVERIFY(
            ::PostThreadMessageW(::GetCurrentThreadId(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), int(WM_ENDSESSION));
    }

    // Ctrl+C reaches the GUI thread by its number, and the process runs on.
    void ctrlCArrivesOnTheGuiThread() {
        NEED_STOP_REQUESTS();
        StopSignals stop;
        QSignalSpy spy(&stop, &StopSignals::received);
        QVERIFY(!StopSignals::pending());
        QVERIFY(requestStop(kStop));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), kStop);
        QVERIFY(!StopSignals::pending());
    }

    // The handler stays once the instance goes: a request then ends nothing half done, and
    // waits for the next instance. One instance listens at a time.
    void requestsWaitForTheNextListener() {
        NEED_STOP_REQUESTS();
        { StopSignals gone; }
        QVERIFY(requestStop(kStop));
        QTRY_VERIFY(StopSignals::pending());
        StopSignals next;
        QSignalSpy spy(&next, &StopSignals::received);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), kStop);
        QTest::ignoreMessage(QtWarningMsg, "StopSignals: another instance already listens; this "
                                           "one delivers nothing");
        StopSignals second;
        QVERIFY(!second.isListening());
    }
#else
    // Each caught signal reaches the GUI thread once, by its number, in the order sent, and the
    // process runs on; the one ignored from the start stays ignored.
    void stopSignalsArriveOnTheGuiThread() {
        StopSignals stop;
        QVERIFY(stop.isListening());
        QVERIFY(StopSignals::catches(SIGTERM));
        QVERIFY(StopSignals::catches(SIGINT));
        QVERIFY(!StopSignals::catches(SIGHUP));
        QSignalSpy spy(&stop, &StopSignals::received);
        QVERIFY(!StopSignals::pending());
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGTERM})
            QVERIFY(std::raise(signal) == 0);
        QVERIFY(StopSignals::pending());
        QTRY_COMPARE(spy.count(), 3);
        QVERIFY(!StopSignals::pending());
        QCOMPARE(spy[0][0].toInt(), SIGTERM);
        QCOMPARE(spy[1][0].toInt(), SIGINT);
        QCOMPARE(spy[2][0].toInt(), SIGTERM);
    }

    // The handlers stay once the instance goes: a signal then ends nothing half done, and waits
    // for the next instance.
    void handlersOutliveTheirListener() {
        { StopSignals gone; }
        QVERIFY(std::raise(SIGTERM) == 0);
        struct sigaction now = {};
        QVERIFY(::sigaction(SIGTERM, nullptr, &now) == 0);
        QVERIFY(now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN);
        QVERIFY(::sigaction(SIGHUP, nullptr, &now) == 0);
        QVERIFY(now.sa_handler == SIG_IGN);
        StopSignals next;
        QSignalSpy spy(&next, &StopSignals::received);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].toInt(), SIGTERM);
    }

    // One instance listens at a time: a second one is refused, and the first goes on listening;
    // instances come and go without a descriptor left behind.
    void aSecondListenerIsRefused() {
        StopSignals first;
        const int descriptors = openDescriptors();
        {
            QTest::ignoreMessage(QtWarningMsg,
                                 "StopSignals: another instance already listens; this one "
                                 "delivers nothing");
            StopSignals second;
            QVERIFY(!second.isListening());
            QSignalSpy refused(&second, &StopSignals::received);
            QSignalSpy spy(&first, &StopSignals::received);
            QVERIFY(std::raise(SIGINT) == 0);
            QTRY_COMPARE(spy.count(), 1);
            QCOMPARE(refused.count(), 0);
        }
        QVERIFY(first.isListening());
        QCOMPARE(openDescriptors(), descriptors);
        for (int i = 0; i < 10; ++i) {
            QTest::ignoreMessage(QtWarningMsg,
                                 "StopSignals: another instance already listens; this one "
                                 "delivers nothing");
            StopSignals more;
        }
        QCOMPARE(openDescriptors(), descriptors);
    }

#endif

    // A stop signal that has come keeps every box and dialog shut, before it is delivered too:
    // one would only flash up to close again.
    void aStopOnItsWayOpensNothing() {
        NEED_STOP_REQUESTS();
        StopSignals stop; // delivering to no one who ends the program
        QSignalSpy spy(&stop, &StopSignals::received);
        ShownWindows shown;
        ModalWatcher closer; // whatever opens all the same is closed, for the test to go on
        QVERIFY(!Ending::begun());
        QVERIFY(requestStop(kStop));
        // Until the request has come, with no event loop to deliver it meanwhile.
        for (QDeadlineTimer deadline(5000); !Ending::begun() && !deadline.hasExpired();)
            QThread::msleep(1);
        QVERIFY(Ending::begun());
        QVERIFY(!ConfirmBox::ask(nullptr, QStringLiteral("本当に初期化しますか？")));
        QCOMPARE(AboutDialog().exec(), int(QDialog::Rejected));
        ErrorBox::report(QStringLiteral("届く前"));
        ErrorBox::showPending();
        QCOMPARE(ErrorBox::pending(), QStringList());
        QCOMPARE(shown.titles, QStringList());
        QTRY_COMPARE(spy.count(), 1);
        QVERIFY(!Ending::begun());
    }

    // Runs last: it ends this process's program. SIGTERM while the Readme's box is open, the
    // viewer waiting behind it to open: the box closes, the viewer never opens, the window
    // closes, and from then on no box or dialog opens and further signals change nothing.
    void theEndClosesWhatIsOpenAndOpensNothingMore() {
        NEED_STOP_REQUESTS();
        QVERIFY(TestFiles::write(QStringLiteral("Best.dat"), TestFiles::record(7)));
        QFile::remove(QStringLiteral("Readme.txt"));
        QFile::remove(IniLocation::besideExecutable().shownPath());
        StopSignals stop;
        connect(&stop, &StopSignals::received, &Ending::begin);
        auto form = std::make_unique<MainWindow>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        ShownWindows shown;
        QString boxText;
        // The signal comes while the Readme's box is open. Should anything open after it (the
        // viewer), it is closed at once, so that the test goes on to fail.
        ModalWatcher boxes([&](QWidget* modal) {
            if (!boxText.isEmpty()) {
                ModalWatcher::close(modal);
                return;
            }
            boxText = ModalWatcher::read(modal).text;
            shown.titles.clear();
            requestStop(kStop);
        });
        // Returns once the end has closed the box, and with it the handler.
        form->findChild<QAction*>(QStringLiteral("readmeAction"))->trigger();

        QVERIFY2(boxText.contains(QStringLiteral("Readme.txt を開けません")), qPrintable(boxText));
        QVERIFY(Ending::begun());
        QCOMPARE(shown.titles, QStringList());
        QVERIFY(!form->isVisible());
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
        QCOMPARE(ErrorBox::pending(), QStringList());

        // Nothing opens any more, and nothing is answered for the player.
        ErrorBox::report(QStringLiteral("後から"));
        ErrorBox::showPending();
        QCOMPARE(ErrorBox::pending(), QStringList());
        QVERIFY(!ConfirmBox::ask(form.get(), QStringLiteral("本当に初期化しますか？")));
        QCOMPARE(AboutDialog(form.get()).exec(), int(QDialog::Rejected));
        form->findChild<QAction*>(QStringLiteral("resetBestAction"))->trigger();
        QCOMPARE(TestFiles::read(QStringLiteral("Best.dat")), TestFiles::record(7));
        // A further signal once the end has begun changes nothing.
        QSignalSpy further(&stop, &StopSignals::received);
        QVERIFY(requestStop(kStop));
        QTRY_COMPARE(further.count(), 1);
        QVERIFY(requestStop(kOtherStop));
        QTRY_COMPARE(further.count(), 2);
        QCOMPARE(shown.titles, QStringList());

        // The window goes as it does through its close box, saving its placement.
        form.reset();
        QVERIFY(TestFiles::read(IniLocation::besideExecutable().shownPath())
                    .startsWith("[Bounds]" + LineEnd::ofNewFiles() + "Form1.Bounds=0,"));
        QFile::remove(IniLocation::besideExecutable().shownPath());
    }
};

GERAPON_TEST_MAIN(EndingTest)
#include "tst_ending.moc"
