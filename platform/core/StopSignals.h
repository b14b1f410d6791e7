// A logout, `kill` or Ctrl+C asks the program to stop with a signal: SIGTERM, SIGHUP or SIGINT.
// Caught from the first instruction of main to the end of the process, each becomes a Qt signal
// on the GUI thread, where the game can end as it always does, and never kills it half done.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

class StopSignals : public QObject {
    Q_OBJECT

public:
    // Catches the three signals for the rest of the process, except one the program was started
    // ignoring (as `nohup` does): that one stays ignored. Needs no application object, so main
    // calls it first; calling it again changes nothing. A signal caught while no instance
    // listens waits for the next one.
    static void install();

    // Whether `signal` is caught.
    static bool catches(int signal);

    // Whether a stop signal has come that no instance has delivered yet.
    static bool pending();

    // Delivers the caught signals as `received`, installing first if need be. One instance
    // listens at a time: while it lives, another one refuses, listens to nothing and says so
    // on the console.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // False for an instance that was refused.
    bool isListening() const { return m_notifier != nullptr; }

signals:
    // One of the signals came, `signal` is its number.
    void received(int signal);

private:
    void readPending();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
