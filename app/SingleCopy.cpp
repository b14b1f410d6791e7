#include "app/SingleCopy.h"

#include "platform/ErrorBox.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

const QString SingleCopy::kLockName = QStringLiteral("gerapon.lock");

SingleCopy::SingleCopy(const QString& folder)
    : m_fileName(QDir(folder).filePath(kLockName)), m_lock(m_fileName) {
    // A lock left by a copy that crashed is recognised by its process being gone (or the machine
    // rebooted). No age limit on top: where file locks are not honoured, a long game would
    // otherwise lose its folder to a second start.
    m_lock.setStaleLockTime(0);
}

bool SingleCopy::claim() {
    // A lock that is there is read to see whether its copy still runs.
    if (const QString why = RegularFile::problem(m_fileName, true); !why.isEmpty()) {
        ErrorBox::report(FileError::message(m_fileName, QStringLiteral("開けません"), why));
        return true;
    }
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}

void SingleCopy::tellAlreadyRunning() {
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                    QStringLiteral("ゲラポンはこのフォルダーですでに起動しています。"),
                    QMessageBox::Ok);
    box.exec();
}
