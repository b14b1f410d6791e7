/*
 * Works out how long a BMP file must be from its leading bytes alone. The file header gives the
 * offset of the pixel data, and the header after it gives the picture's size, depth and
 * compression; the result is that offset plus the pixel bytes. Fields are read at fixed offsets,
 * so each length check must come before the reads it covers.
 */
#include "platform/core/BitmapHeader.h"

#include <QtEndian>
#include <limits>

namespace BitmapHeader {
namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr qint64 kCoreHeaderBytes = 12; // the old OS/2 kind: 16-bit sizes, no compression
constexpr qint64 kInfoHeaderBytes = 40;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

// Checks no bounds: the caller must know that `head` reaches offset + sizeof(T).
template <class T> T at(QByteArrayView head, qint64 offset) {
    return qFromLittleEndian<T>(head.data() + offset);
}

} // namespace

std::optional<qint64> bytesNeeded(QByteArrayView head) {
    if (head.size() < kFileHeaderBytes + kCoreHeaderBytes || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    const qint64 pixelsAt = at<quint32>(head, 10);
    const qint64 headerBytes = at<quint32>(head, 14);
    qint64 width = 0, height = 0;
    quint32 bitsPerPixel = 0, compression = Rgb, imageBytes = 0;
    if (headerBytes == kCoreHeaderBytes) {
        width = at<quint16>(head, 18);
        height = at<quint16>(head, 20);
        bitsPerPixel = at<quint16>(head, 24);
    } else if (headerBytes >= kInfoHeaderBytes && head.size() >= kFileHeaderBytes + 40) {
        width = at<qint32>(head, 18);
        // Widened before qAbs, since -2147483648 has no positive counterpart in 32 bits.
        height = qAbs(qint64(at<qint32>(head, 22))); // negative: rows stored top-down
        bitsPerPixel = at<quint16>(head, 28);
        compression = at<quint32>(head, 30);
        imageBytes = at<quint32>(head, 34);
    } else {
        return std::nullopt;
    }
    if (width <= 0 || height <= 0)
        return std::nullopt;

    qint64 pixelBytes = 0;
    switch (compression) {
    case Rgb:
    case BitFields:
    case AlphaBitFields: {
        if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
            bitsPerPixel != 24 && bitsPerPixel != 32)
            return std::nullopt;
        // Each row is padded to whole 4-byte words.
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        constexpr qint64 kMost = std::numeric_limits<qint64>::max();
        // Tested by division because the product itself could overflow; rowBytes is at least 4, as
        // width is positive here.
        if (height > (kMost - pixelsAt) / rowBytes)
            return kMost; // more than any file can hold
        // For 5 × 2 pixels at 24 bits a row takes 16 bytes, so this is 32; with pixelsAt at 54 the
        // file needs 86.
        pixelBytes = rowBytes * height;
        break;
    }
    case Rle8:
    case Rle4:
        // Run-length data has no size of its own but the one the header gives.
        if (imageBytes == 0)
            return std::nullopt;
        pixelBytes = imageBytes;
        break;
    default:
        return std::nullopt;
    }
    return pixelsAt + pixelBytes;
}

} // namespace BitmapHeader
