// The saved placement string: any text parses to nine items or none, reads back as the items it
// took, and what would be applied is always a size the window can take, computed without
// overflow.
#include "placement/WindowPlacement.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    return 0;
}
