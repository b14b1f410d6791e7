/*
 * Turns the saved text into a rectangle a window can take, and back. On the way in, parse() yields
 * nine optional integers, merged() lays them over a placement, sane() repairs the rectangle and
 * clientArea() takes off the counted frame; on the way out, setClientArea() and toString() do the
 * reverse. Saved integers can hold any value, so lengths are taken in 64 bits before they are
 * narrowed.
 */
#include "placement/WindowPlacement.h"

#include <QStringList>
#include <algorithm>
#include <limits>

std::optional<WindowPlacement::Items> WindowPlacement::parse(const QString& text) {
    const QStringList parts = text.split(u',');
    // A wrong number of items rejects the whole string, while an unreadable item only stays empty;
    // split() keeps empty parts, so "1,,3" counts as three.
    if (text.isEmpty() || parts.size() != 9)
        return std::nullopt;
    Items items;
    for (int i = 0; i < 9; ++i) {
        bool ok = false;
        const int value = parts[i].toInt(&ok, 10); // fails beyond 32 bits as well
        if (ok)
            items[i] = value;
    }
    return items;
}

WindowPlacement WindowPlacement::merged(const Items& items) const {
    WindowPlacement p = *this;
    // In the order toString() writes them: the two lists must stay in step, or saved numbers would
    // land in the wrong fields.
    int* fields[9] = {&p.state,
                      &p.minPosition.rx(),
                      &p.minPosition.ry(),
                      &p.maxPosition.rx(),
                      &p.maxPosition.ry(),
                      &p.left,
                      &p.top,
                      &p.right,
                      &p.bottom};
    for (int i = 0; i < 9; ++i)
        if (items[i])
            *fields[i] = *items[i];
    return p;
}

QString WindowPlacement::toString() const {
    return QString::asprintf("%d,%d,%d,%d,%d,%d,%d,%d,%d", state, minPosition.x(), minPosition.y(),
                             maxPosition.x(), maxPosition.y(), left, top, right, bottom);
}

void WindowPlacement::moveTo(QPoint topLeft) {
    // The far edges come first, since they need the old left and top.
    right = int(qint64(right) - left + topLeft.x());
    bottom = int(qint64(bottom) - top + topLeft.y());
    left = topLeft.x();
    top = topLeft.y();
}

namespace {

// A coordinate computed in 64 bits, brought back within 32.
int clamped(qint64 value) {
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// One side of the normal rectangle, from `low` to `high`: kept when its length lies within
// `minimum` and `maximum`, shortened to `maximum` when longer, and otherwise the current side.
void fitSide(int& low, int& high, int currentLow, int currentHigh, int minimum, int maximum) {
    const qint64 length = qint64(high) - low;
    // With a maximum of 800, 100..1100 becomes 100..900; a reversed pair has a negative length
    // and, under a positive minimum, takes the current side.
    if (length < minimum || length > std::numeric_limits<int>::max()) {
        low = currentLow;
        high = currentHigh;
    } else if (length > maximum) {
        // Pulls low back where low + maximum would pass the largest int.
        low = int(std::min<qint64>(low, qint64(std::numeric_limits<int>::max()) - maximum));
        high = low + maximum;
    }
}

} // namespace

WindowPlacement WindowPlacement::sane(const WindowPlacement& current, QSize minimum,
                                      QSize maximum) const {
    WindowPlacement p = *this;
    // A maximum below the minimum is raised to it, so shortening never leaves a side under the
    // minimum.
    fitSide(p.left, p.right, current.left, current.right, minimum.width(),
            std::max(minimum.width(), maximum.width()));
    fitSide(p.top, p.bottom, current.top, current.bottom, minimum.height(),
            std::max(minimum.height(), maximum.height()));
    return p;
}

QMargins WindowPlacement::countedFrame(int menuBarHeight) {
    return kDesignedFrame - QMargins(0, menuBarHeight, 0, 0);
}

QRect WindowPlacement::clientArea(QMargins frame, QMargins counted) const {
    // With a 19-pixel menu bar counted.top() is 23, so an outer height of 359 gives 359 - 23 - 4 =
    // 332: the playfield's 313 plus the menu bar.
    const qint64 width = qint64(right) - left - counted.left() - counted.right();
    const qint64 height = qint64(bottom) - top - counted.top() - counted.bottom();
    const int w = clamped(std::max<qint64>(width, 0));
    const int h = clamped(std::max<qint64>(height, 0));
    // Kept where a rectangle can stand: its right and bottom edges within 32 bits.
    const qint64 maxX = qint64(std::numeric_limits<int>::max()) - w;
    const qint64 maxY = qint64(std::numeric_limits<int>::max()) - h;
    return {int(std::min(qint64(clamped(qint64(left) + frame.left())), maxX)),
            int(std::min(qint64(clamped(qint64(top) + frame.top())), maxY)), w, h};
}

void WindowPlacement::setClientArea(const QRect& client, QMargins frame, QMargins counted) {
    left = clamped(qint64(client.x()) - frame.left());
    top = clamped(qint64(client.y()) - frame.top());
    // Uses the counted frame, not the drawn one, so this edge need not be where the window's frame
    // ends on screen.
    right = clamped(qint64(left) + client.width() + counted.left() + counted.right());
    bottom = clamped(qint64(top) + client.height() + counted.top() + counted.bottom());
}

QString WindowPlacement::designedFrameNote() const {
    return QString::asprintf("%lld,%lld", qint64(right) - left, qint64(bottom) - top);
}

bool WindowPlacement::countsDesignedFrame(const Items& items, const QString& note) {
    // Items 5 to 8 are the rectangle; a missing one would merge as 0 and give a false size.
    for (int i = 5; i < 9; ++i)
        if (!items[i])
            return false;
    const WindowPlacement saved = WindowPlacement().merged(items);
    return !note.isEmpty() && note == saved.designedFrameNote();
}
