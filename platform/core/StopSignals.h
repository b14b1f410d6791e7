// A logout, `kill` or Ctrl+C asks the program to stop: on a POSIX system with a signal (SIGTERM,
// SIGHUP or SIGINT). Caught from the first instruction of main to the end of the process, each
// request becomes a Qt signal on the GUI thread, where the game can end as it always does, and
// never kills it half done.
#pragma once

#include <QObject>
#include <memory>

class StopSignals : public QObject {
    Q_OBJECT

public:
    // Catches the requests to stop for the rest of the process, except one the program was
    // started ignoring (as `nohup` does): that one stays ignored. Needs no application object, so
    // main calls it first; calling it again changes nothing. A signal caught while no instance
    // listens waits for the next one.
    static void install();

    // Whether the request `request` (the system's own number for it: a signal) is caught.
    static bool catches(int request);

    // Whether a request to stop has come that no instance has delivered yet.
    static bool pending();

    // Delivers the caught requests as `received`, installing first if need be. One instance
    // listens at a time: while it lives, another one refuses, listens to nothing and says so
    // on the console.
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // False for an instance that was refused.
    bool isListening() const { return m_listening != nullptr; }

signals:
    // A request to stop came; `request` is the system's own number for it (a signal). The game
    // ends alike for each.
    void received(int request);

private:
    // How the requests reach the listening instance: each system's implementation defines it.
    struct Listening;
    std::unique_ptr<Listening> m_listening;
};
