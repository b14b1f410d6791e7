#include "app/SingleCopy.h"

#include "platform/core/FileError.h"
#include "platform/widgets/ErrorBox.h"

SingleCopy::SingleCopy(const OpenFolder& folder) : m_file{folder, kLockName}, m_lock(m_file) {}

bool SingleCopy::claim() {
    switch (m_lock.take()) {
    case FolderLock::State::Held:
        return true;
    case FolderLock::State::HeldElsewhere:
        return false;
    case FolderLock::State::Unguarded:
        break;
    }
    if (const QString why = m_lock.problem(); !why.isEmpty())
        ErrorBox::report(FileError::message(m_file.shownPath(), QStringLiteral("開けません"), why));
    return true;
}

void SingleCopy::tellAlreadyRunning() {
    ErrorBox::report(QStringLiteral("ゲラポンはこのフォルダーですでに起動しています。"));
    ErrorBox::showPending();
}
