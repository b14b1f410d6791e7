/*
 * Finds the program's own file and the user's home and state folders, each with a fallback when
 * the first source gives nothing usable.
 */
#include "platform/core/SystemPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <climits>
#include <pwd.h>
#include <unistd.h>

namespace SystemPaths {

QByteArray executable() {
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (n > 0 && n < path.size()) {
        path.truncate(n);
        return path;
    }
    return QFile::encodeName(QCoreApplication::applicationFilePath());
}

QByteArray home() {
    QByteArray fromEnvironment = qgetenv("HOME");
    if (fromEnvironment.startsWith('/'))
        return fromEnvironment;
    // Reached when HOME is unset, empty or relative.
    const passwd* account = ::getpwuid(::geteuid());
    if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/')
        return account->pw_dir;
    return {};
}

QByteArray stateHome() {
    QByteArray state = qgetenv("XDG_STATE_HOME");
    if (state.startsWith('/'))
        return state;
    const QByteArray folder = home();
    // Without a home the result stays empty, rather than "/.local/state" at the root.
    return folder.isEmpty() ? QByteArray() : folder + "/.local/state";
}

} // namespace SystemPaths
