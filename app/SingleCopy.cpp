/*
 * Decides whether this copy may start by trying a lock in the game's folder, then one in the state
 * folder, and words the refusal from whichever lock decided.
 */
#include "app/SingleCopy.h"

#include "placement/IniLocation.h"
#include "platform/widgets/ErrorBox.h"

SingleCopy::SingleCopy(const OpenFolder& folder)
    : m_folder(folder), m_lock(FileAt{folder, kLockName}) {}

bool SingleCopy::claim() {
    FolderLock::State state = m_lock.take();
    // Where the folder has no room for a lock, the state folder holds one named after it.
    if (state == FolderLock::State::Unguarded) {
        // Without an identity there is no name for two copies to share, so the state stays
        // Unguarded and the warning below follows.
        if (const QByteArray identity = m_folder.identity(); !identity.isEmpty()) {
            m_stateLock.emplace(FileAt{IniLocation::stateFolder(), "folder-" + identity + ".lock"});
            state = m_stateLock->take();
        }
    }
    if (state != FolderLock::State::Unguarded)
        return state == FolderLock::State::Held;
    // The reason given is the folder's own lock's, even when the state folder's failed too.
    ErrorBox::report(
        m_lock.problem() + QLatin1Char('\n') +
        QStringLiteral(
            "ゲラポンはこのまま起動しますが、このフォルダーで二つ目が起動するのを防げません。"));
    return true;
}

void SingleCopy::tellAlreadyRunning() const {
    // The second lock exists only if the first came back Unguarded, so when present it gave the
    // refusal.
    const FolderLock& held = m_stateLock ? *m_stateLock : m_lock;
    if (const QString computer = held.otherComputer(); !computer.isEmpty())
        ErrorBox::report(
            QStringLiteral(
                "ゲラポンはこのフォルダーで、ほかのコンピューター（%1）ですでに起動しています。")
                .arg(computer));
    else
        ErrorBox::report(QStringLiteral("ゲラポンはこのフォルダーですでに起動しています。"));
    ErrorBox::showPending();
}
