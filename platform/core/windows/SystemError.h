// What the system says of a file (an error code from GetLastError, a file's attributes), in the
// words of every box (FileError): for the Windows implementations in this folder only.
#pragma once

#include <QString>
#include <windows.h>

namespace SystemError {

// A system error code in the same words: ファイルが見つかりません, アクセスが拒否されました...
// Codes the game has no words of its own for are given by number.
QString reason(DWORD error);

// Why a file with `attributes` (GetFileAttributesW, links followed) is no regular file, or an
// empty string when it is one.
QString reasonFor(DWORD attributes);

} // namespace SystemError
