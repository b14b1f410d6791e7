// Decoded by the system's own table for code page 932.
#include "platform/core/ShiftJis.h"

#include <windows.h>

namespace ShiftJis {
namespace {

constexpr UINT kCodePage = 932;

bool isLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
}

bool isTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xfc && c != 0x7f;
}

// Half-width katakana and punctuation, one byte each.
bool isSingle(unsigned char c) {
    return c >= 0xa1 && c <= 0xdf;
}

// The bytes of whole characters as the system decodes them; false when one of them is no
// character of the code page.
bool systemDecode(QByteArrayView bytes, QString& into) {
    if (bytes.isEmpty())
        return true;
    const int size = int(bytes.size());
    const int n =
        ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0)
        return false;
    const qsizetype at = into.size();
    into.resize(at + n);
    return ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                 reinterpret_cast<wchar_t*>(into.data() + at), n) == n;
}

// Each character on its own: one that is not in the code page is U+FFFD.
void decodeEach(QByteArrayView bytes, QString& into) {
    for (qsizetype i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = c < 0x80 || isSingle(c) ? 1 : 2;
        const qsizetype at = into.size();
        if (!systemDecode(bytes.sliced(i, length), into)) {
            into.truncate(at);
            into += QChar::ReplacementCharacter;
        }
        i += length;
    }
}

} // namespace

QString decode(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    // Runs of whole characters go to the system at once. A byte that begins no character, or a
    // lead byte without its second byte, is U+FFFD: the system's table would give some of them
    // (0x80, 0xA0, 0xFD to 0xFF) characters of its own.
    qsizetype run = 0;
    const auto flush = [&](qsizetype upTo) {
        const QByteArrayView whole = bytes.sliced(run, upTo - run);
        const qsizetype at = text.size();
        if (!systemDecode(whole, text)) {
            text.truncate(at);
            decodeEach(whole, text);
        }
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80 || isSingle(c)) {
            i += 1;
        } else if (isLead(c) && i + 1 < bytes.size() &&
                   isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            i += 2;
        } else {
            flush(i);
            text += QChar::ReplacementCharacter;
            run = ++i;
        }
    }
    flush(bytes.size());
    return text;
}

} // namespace ShiftJis
