// What a BMP file's headers promise, to be held against the file before it is decoded: the
// decoder draws a file shorter than its pixel data with whatever it had before.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

namespace BitmapHeader {

// Enough of the file's start for every header kind the decoder reads.
constexpr qint64 kHeadBytes = 14 + 124;

// How many bytes a BMP file must hold, from its start to the end of the pixel data its headers
// describe, worked out from the file's first bytes (`head`, up to kHeadBytes). None when the
// headers are cut short or describe no picture the decoder could draw.
std::optional<qint64> bytesNeeded(QByteArrayView head);

} // namespace BitmapHeader
