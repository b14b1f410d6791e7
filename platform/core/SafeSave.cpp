// What a save is on every system: the temporaries' names, the words of a failure, the tries.
// The system does the rest (SafeSaveSystem.h).
#include "platform/core/SafeSave.h"
#include "platform/core/SafeSaveSystem.h"

#include "platform/core/Failure.h"
#include "platform/core/FileError.h"

#include <QRandomGenerator>

namespace SafeSave {
namespace {

constexpr int kSuffixLength = 6;
// Another program swapping the file while it is saved: tried again, as often as this.
constexpr int kAttempts = 3;

QByteArray randomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix;
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return suffix;
}

} // namespace

void fail(const FileAt& file, const QString& action, const QString& reason) {
    throw Failure(FileError::message(file.shownPath(), action, reason));
}

QByteArray temporaryPrefix(const QByteArray& name) {
    return ".gerapon-" + name + '.';
}

QByteArray temporaryName(const QByteArray& name) {
    return temporaryPrefix(name) + randomSuffix();
}

bool isTemporaryName(const QByteArray& entry, const QByteArray& name) {
    const QByteArray prefix = temporaryPrefix(name);
    if (entry.size() != prefix.size() + kSuffixLength || !entry.startsWith(prefix))
        return false;
    for (const char c : entry.mid(prefix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

FileAt target(const FileAt& file) {
    const Destination destination = follow(file);
    if (!destination.why.isEmpty())
        fail(file, kWriteAction, destination.why);
    return destination.file;
}

QString linkRefusal(const FileAt& file) {
    const Destination destination = follow(file);
    return destination.linkRefused ? destination.why : QString();
}

void write(const FileAt& file, const QByteArray& bytes) {
    for (int attempt = 0; attempt < kAttempts; ++attempt)
        if (saveAt(file, target(file), bytes))
            return;
    fail(file, kWriteAction, FileError::kSwapped);
}

} // namespace SafeSave
