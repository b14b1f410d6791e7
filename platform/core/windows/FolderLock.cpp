#include "platform/core/FolderLock.h"

#include "platform/core/FileError.h"
#include "platform/core/windows/FolderHandle.h"
#include "platform/core/windows/SystemError.h"

#include <optional>
#include <tuple>

namespace {

// Other copies taking the lock at the same moment, or removing theirs: tried again, as often as
// this.
constexpr int kAttempts = 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock is one byte far past anything the file holds: a Windows lock keeps every other
// program from reading the bytes it covers, and the process number in the file stays readable.
OVERLAPPED lockedByte() {
    OVERLAPPED where = {};
    where.OffsetHigh = 1; // at 4 GiB
    return where;
}

// Which file a handle is open on.
std::optional<std::tuple<DWORD, DWORD, DWORD>> idOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return std::tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
}

} // namespace

// The open lock file: its handle holds the lock (LockFileEx), which the system lets go of when
// the handle closes, and so when the process ends, however it ends.
struct FolderLock::Held {
    explicit Held(HANDLE handle) : file(handle) {}
    UniqueHandle file;
};

FolderLock::FolderLock(FileAt file) : m_file(std::move(file)) {}

FolderLock::~FolderLock() {
    if (!m_held)
        return;
    // Removed while still held, and only when the name is still this lock's: whatever took the
    // name meanwhile stays. The handle that holds the lock may not remove the file (that would
    // keep anyone else from opening it without sharing its removal, a person looking at it
    // among them): a second handle does, and the file goes once both are closed. A copy that has
    // it open too finds it gone once it closes it, and tries again.
    const UniqueHandle named(::CreateFileW(FolderHandle::pathOf(m_file).c_str(), DELETE, kShareAll,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                           nullptr));
    if (named && idOf(named.get()) && idOf(named.get()) == idOf(m_held->file.get())) {
        FILE_DISPOSITION_INFO remove = {TRUE};
        ::SetFileInformationByHandle(named.get(), FileDispositionInfo, &remove, sizeof remove);
    }
}

FolderLock::State FolderLock::take() {
    const std::wstring path = FolderHandle::pathOf(m_file);
    if (path.empty())
        return State::Unguarded;
    const auto open = [&path](DWORD access, DWORD disposition) {
        return ::CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        UniqueHandle file(open(GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS));
        const bool made = file && ::GetLastError() != ERROR_ALREADY_EXISTS;
        bool writable = true;
        if (!file) {
            if (::GetLastError() != ERROR_ACCESS_DENIED)
                return State::Unguarded;
            // A folder under the name is left as it is, and said.
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                m_problem = SystemError::reasonFor(attributes);
                return State::Unguarded;
            }
            // The read-only attribute, or a folder that keeps its files: held as it is, only to
            // lock it. Or a lock being removed by the copy that held it: tried again.
            file.reset(open(GENERIC_READ, OPEN_EXISTING));
            writable = false;
            if (!file) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_ACCESS_DENIED)
                    continue;
                return State::Unguarded; // nothing may be made here
            }
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(file.get(), &info))
            return State::Unguarded;
        // Held as it is, even where the system lets an administrator write it (Wine).
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            writable = false;
        if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // No copy locks a link: it is replaced by a lock of this copy's own; nothing is
            // written through it.
            file.reset();
            if (!::DeleteFileW(path.c_str()))
                return State::Unguarded;
            continue;
        }
        // A device under the name would be no file to hold.
        if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
            m_problem = FileError::kNotRegular;
            return State::Unguarded;
        }
        OVERLAPPED where = lockedByte();
        if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &where)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
                return State::HeldElsewhere;
            // A file system without locks: the file made for nothing goes.
            file.reset();
            if (made)
                ::DeleteFileW(path.c_str());
            return State::Unguarded;
        }
        // Who holds it, for a person looking; the game itself never reads it. A file no running
        // copy held is this copy's now.
        if (writable) {
            const QByteArray pid = QByteArray::number(qint64(::GetCurrentProcessId())) + '\n';
            DWORD written = 0;
            if (::SetEndOfFile(file.get()))
                ::WriteFile(file.get(), pid.constData(), DWORD(pid.size()), &written, nullptr);
        }
        m_held = std::make_unique<Held>(file.release());
        return State::Held;
    }
    // Taken and given up over and over: other copies are starting right now.
    return State::HeldElsewhere;
}
