// ini_probe: Windows' own INI functions and code pages, as a peer for what the game writes and
// reads. Plain Win32, no Qt, so that the answer is the platform's and not ours.
//   ini_probe read FILE SECTION KEY          prints the value (GetPrivateProfileStringW)
//   ini_probe write FILE SECTION KEY VALUE   writes it (WritePrivateProfileStringW)
//   ini_probe codepages                      prints "ansi=N oem=N" (GetACP, GetOEMCP)
// Text goes out as UTF-8 with a final newline. Exit status: 0 done, 1 the call failed (its error
// code on standard error), 2 the command line is wrong.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

void writeUtf8(HANDLE out, const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void print(const std::wstring& text) {
    writeUtf8(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

int failed(const wchar_t* call) {
    const DWORD error = GetLastError();
    writeUtf8(GetStdHandle(STD_ERROR_HANDLE),
              std::wstring(L"ini_probe: ") + call + L" failed, error " + std::to_wstring(error));
    return 1;
}

// A relative FILE is taken by these functions from the Windows folder: make it absolute, as the
// game names its INI file.
std::wstring fullPath(const wchar_t* file) {
    std::vector<wchar_t> buffer(32768);
    const DWORD length =
        GetFullPathNameW(file, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    return length ? std::wstring(buffer.data(), length) : std::wstring(file);
}

// A missing key is an error, not an empty value: the key is looked for among the section's keys,
// which the same function lists when given no key.
bool hasKey(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    std::vector<wchar_t> keys(65536);
    const DWORD length = GetPrivateProfileStringW(section, nullptr, L"", keys.data(),
                                                  static_cast<DWORD>(keys.size()), file.c_str());
    for (const wchar_t* name = keys.data(); name < keys.data() + length && *name;
         name += wcslen(name) + 1) {
        if (CompareStringOrdinal(name, -1, key, -1, TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}

int read(const wchar_t* file, const wchar_t* section, const wchar_t* key) {
    const std::wstring path = fullPath(file);
    if (!hasKey(path, section, key)) {
        SetLastError(ERROR_NOT_FOUND);
        return failed(L"GetPrivateProfileStringW");
    }
    std::vector<wchar_t> value(32768);
    const DWORD length = GetPrivateProfileStringW(section, key, L"", value.data(),
                                                  static_cast<DWORD>(value.size()), path.c_str());
    print(std::wstring(value.data(), length));
    return 0;
}

int write(const wchar_t* file, const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    if (!WritePrivateProfileStringW(section, key, value, fullPath(file).c_str()))
        return failed(L"WritePrivateProfileStringW");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"read" && argc == 5)
        return read(argv[2], argv[3], argv[4]);
    if (command == L"write" && argc == 6)
        return write(argv[2], argv[3], argv[4], argv[5]);
    if (command == L"codepages" && argc == 2) {
        print(L"ansi=" + std::to_wstring(GetACP()) + L" oem=" + std::to_wstring(GetOEMCP()));
        return 0;
    }
    writeUtf8(GetStdHandle(STD_ERROR_HANDLE),
              L"usage: ini_probe read FILE SECTION KEY | write FILE SECTION KEY VALUE | codepages");
    return 2;
}
