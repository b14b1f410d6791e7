/*
 * Runs the current Qt test function again in a child process without root rights and makes the
 * child's result the result of the calling test. handOn returns false when the process is not
 * root, and the caller then goes on with its own body. Otherwise it starts a copy of this program
 * through the script, naming just this function and data row, and returns true once a result is
 * settled. A child that is no longer root gets false from its own handOn, which ends the
 * recursion.
 */
#include "support/AsPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace AsPlayer {
namespace {

const QString kScript = QStringLiteral(GERAPON_SOURCE_DIR "/tests/support/as-player");

// This program, copied where the player may run it: the build folder may lie in a folder that
// is root's alone.
QString runnableCopy() {
    // Both are static, so one copy serves every later call in this process. The temporary folder
    // starts out open to its owner alone, hence the wider permissions before the copy. An empty
    // result means that a step failed.
    static QTemporaryDir folder;
    static QString copy;
    if (copy.isEmpty() && folder.isValid()) {
        const QString path = folder.filePath(QStringLiteral("test"));
        if (QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther) &&
            QFile::copy(QCoreApplication::applicationFilePath(), path) &&
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther))
            copy = path;
    }
    return copy;
}

} // namespace

bool isPlayer() {
    return ::geteuid() != 0;
}

// Gives the command's exit code, or -1 if it did not start, crashed or ran past 60 seconds.
int run(const QStringList& command) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(kScript, QStringList{QStringLiteral("run")} + command);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool give(const QString& path) {
    return QProcess::execute(kScript, {QStringLiteral("give"), path}) == 0;
}

bool handOn(const char* file, int line) {
    if (isPlayer())
        return false;
    const QString copy = runnableCopy();
    QTemporaryDir home;
    if (copy.isEmpty() || !home.isValid() || !give(home.path())) {
        // Returns true even here, so that the caller does not go on with the body as root.
        QTest::qFail("could not set up a run as the player", file, line);
        return true;
    }
    // Qt Test selects a single row as function:row, so function "saves" with row "full" becomes
    // "saves:full".
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* row = QTest::currentDataTag(); row != nullptr && *row != '\0')
        test += u':' + QString::fromUtf8(row);

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    process.setProcessEnvironment(environment);
    process.start(kScript, {QStringLiteral("run"), copy, test});
    const bool ended = process.waitForFinished(90000);
    const QString output = QString::fromUtf8(process.readAll());
    // The lines Qt Test writes for this function: "PASS   : Test::function(row)" and the like.
    const auto said = [&](const char* verdict) {
        return output.contains(
            QStringLiteral("%1: %2::%3(")
                .arg(QLatin1String(verdict))
                .arg(QLatin1String(QTest::testObject()->metaObject()->className()))
                .arg(QLatin1String(QTest::currentTestFunction())));
    };
    // The exit code comes first, since it covers failures. A skipped test also exits with 0, so
    // only the output tells it apart, and an exit code of 0 without a PASS line is not taken as
    // success.
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("as the player (%1):\n%2").arg(test, output)), file,
                     line);
    } else if (said("SKIP   ")) {
        QTest::qSkip(qPrintable(QStringLiteral("as the player: ") + output), file, line);
    } else if (!said("PASS   ")) {
        QTest::qFail(
            qPrintable(QStringLiteral("as the player, %1 did not run:\n%2").arg(test, output)),
            file, line);
    }
    return true;
}

} // namespace AsPlayer
