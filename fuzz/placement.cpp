// The saved placement string: any text parses to nine items or none, reads back as the items it
// took, and what would be applied is always a size the window can take, computed without
// overflow, and so is the client area it stands for under any frame.
#include "placement/WindowPlacement.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(text));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto items = WindowPlacement::parse(text);
    if (!items)
        return 0;
    const WindowPlacement current{0, {-1, -1}, {-1, -1}, 100, 50, 658, 409};
    const QSize minimum(120, 40);
    const QSize maximum(1024, 768);
    const WindowPlacement placement = current.merged(*items).sane(current, minimum, maximum);

    // The merged placement writes back as the items it took.
    const auto again = WindowPlacement::parse(current.merged(*items).toString());
    if (!again || current.merged(*again) != current.merged(*items))
        fail("the placement does not read back", text);

    const qint64 width = qint64(placement.right) - placement.left;
    const qint64 height = qint64(placement.bottom) - placement.top;
    if (width < minimum.width() || width > maximum.width() || height < minimum.height() ||
        height > maximum.height())
        fail("a size the window cannot take", text);

    // The client area, under the designed frame and under frames far from it, is a rectangle
    // whose edges lie within 32 bits.
    for (const QMargins frame :
         {QMargins(), QMargins(1, 20, 1, 5), QMargins(5000, 5000, 5000, 5000)}) {
        const QRect client =
            placement.clientArea(frame, WindowPlacement::countedFrame(placement.top % 64));
        if (client.width() < 0 || client.height() < 0 ||
            qint64(client.x()) + client.width() > std::numeric_limits<int>::max() ||
            qint64(client.y()) + client.height() > std::numeric_limits<int>::max())
            fail("a client area beyond 32 bits", text);
    }
    return 0;
}
