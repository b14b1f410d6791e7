// Text in the Japanese Windows code page (932: Shift-JIS with its Windows additions), in which the
// Readme is written.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace ShiftJis {

// `bytes`, a whole piece of text (a line), as the Japanese Windows code page reads it: every
// byte below 0x80 as itself, and each byte that is not part of a Shift-JIS character as U+FFFD.
// A lead byte at the end has no second byte.
QString decode(QByteArrayView bytes);

} // namespace ShiftJis
