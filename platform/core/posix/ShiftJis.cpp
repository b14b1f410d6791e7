// Decoded by Qt's converter for the code page (ICU's table for it).
#include "platform/core/ShiftJis.h"

#include <QStringDecoder>
#include <algorithm>

namespace ShiftJis {
namespace {

constexpr char kEndOfText = 26; // Ctrl-Z
constexpr char kDelete = 0x7f;
constexpr char16_t kFileSeparator = 0x1c;

QString decodePiece(QByteArrayView bytes) {
    // One converter for the thread: every piece ends with the decoder's state flushed.
    thread_local QStringDecoder decoder("windows-31j");
    QString piece = decoder.decode(bytes);
    // A lead byte at the very end of a piece would wait in the decoder for its second byte and be
    // lost or glued to the next piece; a LF can never be a second byte, so it flushes it.
    QString flushed = decoder.decode(QByteArrayView("\n", 1));
    flushed.chop(1);
    piece += flushed;
    // The decoder marks bytes that are not Shift-JIS with SUB. Neither 0x1A nor 0x7F reaches it,
    // so every SUB stands for a bad byte.
    piece.replace(QChar(kEndOfText), QChar::ReplacementCharacter);
    piece.replace(QChar(kDelete), QChar(kFileSeparator));
    return piece;
}

} // namespace

// The decoder's table for this code page swaps three control codes: 0x1A becomes U+001C, 0x1C
// becomes U+007F and 0x7F becomes U+001A, where Windows leaves every byte below 0x80 as it is.
// Neither 0x1A nor 0x7F can be the second byte of a character, so the text is cut at each of
// them and the byte put back as itself; what the decoder then gives as U+007F can only have been
// 0x1C.
QString decode(QByteArrayView bytes) {
    QString text;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (;;) {
        const char* cut =
            std::find_if(p, end, [](char c) { return c == kEndOfText || c == kDelete; });
        text += decodePiece(QByteArrayView(p, cut - p));
        if (cut == end)
            return text;
        text += QChar(char16_t(*cut));
        p = cut + 1;
    }
}

} // namespace ShiftJis
