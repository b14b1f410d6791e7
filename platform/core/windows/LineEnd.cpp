#include "platform/core/LineEnd.h"

namespace LineEnd {

// As Notepad and the system's own INI writer (WritePrivateProfileString) end them.
QByteArray ofNewFiles() {
    return QByteArrayLiteral("\r\n");
}

} // namespace LineEnd
