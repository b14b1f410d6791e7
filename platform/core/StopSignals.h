// A logout, `kill` or Ctrl+C asks the program to stop with a signal. This turns SIGTERM, SIGINT
// and SIGHUP into a Qt signal on the GUI thread, where the window can close as it always does.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

class StopSignals : public QObject {
    Q_OBJECT

public:
    // Catches the three signals, except one the program was started ignoring (as `nohup` does):
    // that one stays ignored. One instance at a time; the previous handlers come back with it.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // Whether `signal` is caught here.
    bool catches(int signal) const;

signals:
    // One of the signals came, `signal` is its number.
    void received(int signal);

private:
    static void handle(int signal);
    void readPending();

    struct Caught {
        int signal;
        struct sigaction previous;
        bool caught;
    };
    Caught m_caught[3];
    std::unique_ptr<QSocketNotifier> m_notifier;
};
