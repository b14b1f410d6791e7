// On Windows no account writes what the player protected: the read-only attribute stops an
// administrator as it stops the player, so every test function runs as it is, here.
#include "support/AsPlayer.h"

#include <QProcess>

namespace AsPlayer {

bool isPlayer() {
    return true;
}

bool handOn(const char*, int) {
    return false;
}

int run(const QStringList& command) {
    if (command.isEmpty())
        return -1;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool give(const QString&) {
    return true;
}

} // namespace AsPlayer
