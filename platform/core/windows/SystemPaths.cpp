/*
 * Finds the program's own file and the user's folders, as bytes in the form FolderHandle::keptPath
 * gives. For the folders the environment is asked first and the shell second, so a variable set
 * for this process wins. Nothing is cached: each call asks the system again.
 */
#include "platform/core/SystemPaths.h"

#include "platform/core/windows/FolderHandle.h"

#include <QDir>
#include <knownfolders.h>
#include <shlobj.h>

namespace SystemPaths {

namespace {

// An environment variable naming a folder, when it names one by its whole path.
QByteArray folderFromEnvironment(const wchar_t* name) {
    const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0)
        return {};
    // The first call counts the ending null, the second does not: C:\Users gives 9, then 8, and
    // the resize drops the null.
    std::wstring value(n, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), n));
    const QString text = QString::fromStdWString(value);
    // A relative value would depend on the current directory, so it counts as unset and the caller
    // turns to the known folder.
    if (text.isEmpty() || QDir::isRelativePath(text))
        return {};
    return FolderHandle::keptPath(value);
}

QByteArray knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    QByteArray folder;
    // Without verification the path comes back even when the folder does not exist.
    if (::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path) == S_OK)
        folder = FolderHandle::keptPath(path);
    ::CoTaskMemFree(path);
    return folder;
}

} // namespace

QByteArray executable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        // A path that does not fit is cut and n equals the buffer's size, so only a smaller n is
        // whole. The buffer grows 260, 520, 1040 and so on.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Links resolved: the file itself, where the system finds it.
    const UniqueHandle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    if (file) {
        std::wstring final(MAX_PATH, L'\0');
        DWORD n = ::GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        // Here a short buffer returns the size needed, null included, so one retry is enough: a
        // path of 300 characters returns 301, then 300.
        if (n >= final.size()) {
            final.resize(n);
            n = ::GetFinalPathNameByHandleW(file.get(), final.data(), DWORD(final.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        }
        if (n > 0 && n < final.size()) {
            final.resize(n);
            return FolderHandle::keptPath(final);
        }
    }
    return FolderHandle::keptPath(path);
}

QByteArray home() {
    if (QByteArray profile = folderFromEnvironment(L"USERPROFILE"); !profile.isEmpty())
        return profile;
    return knownFolder(FOLDERID_Profile);
}

QByteArray stateHome() {
    // Where programs keep what is the user's on this computer alone: settings of a game
    // installed where the user may not write.
    if (QByteArray local = folderFromEnvironment(L"LOCALAPPDATA"); !local.isEmpty())
        return local;
    return knownFolder(FOLDERID_LocalAppData);
}

} // namespace SystemPaths
