#include "platform/core/FolderLock.h"

#include "platform/core/FileError.h"
#include "platform/core/windows/FolderHandle.h"
#include "platform/core/windows/SystemError.h"

// The lock is the lock file held open with no sharing: while this copy has it open, no other
// program can open it at all, and the system closes it when the process ends, however it ends.
// Opened to be deleted on closing, it goes with the lock.
struct FolderLock::Held {
    explicit Held(HANDLE handle) : file(handle) {}
    UniqueHandle file;
};

FolderLock::FolderLock(FileAt file) : m_file(std::move(file)) {}

FolderLock::~FolderLock() = default;

FolderLock::State FolderLock::take() {
    const std::wstring path = FolderHandle::pathOf(m_file);
    if (path.empty())
        return State::Unguarded;
    const auto open = [&path](DWORD access, DWORD disposition, DWORD flags) {
        return ::CreateFileW(path.c_str(), access, 0, nullptr, disposition, flags, nullptr);
    };
    // A file left by a copy that was killed, or anything else at the name, is taken over.
    UniqueHandle file(open(GENERIC_READ | GENERIC_WRITE | DELETE, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE));
    DWORD error = ::GetLastError();
    // A file that may not be removed (the read-only attribute, a folder that keeps its files)
    // holds as well while open: only it stays.
    if (!file && error == ERROR_ACCESS_DENIED)
        file.reset(open(GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file) {
        error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return State::HeldElsewhere;
        // A folder under the name: left as it is, and said.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            m_problem = SystemError::reasonFor(attributes);
        return State::Unguarded;
    }
    // A device under a file's name.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        m_problem = FileError::kNotRegular;
        return State::Unguarded;
    }
    m_held = std::make_unique<Held>(file.release());
    return State::Held;
}
