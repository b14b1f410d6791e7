#include "placement/WindowPlacement.h"

#include <QStringList>
#include <algorithm>
#include <limits>

std::optional<WindowPlacement::Items> WindowPlacement::parse(const QString& text) {
    const QStringList parts = text.split(u',');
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
    right = int(qint64(right) - left + topLeft.x());
    bottom = int(qint64(bottom) - top + topLeft.y());
    left = topLeft.x();
    top = topLeft.y();
}

namespace {

// One side of the normal rectangle, from `low` to `high`: kept when its length lies within
// `minimum` and `maximum`, shortened to `maximum` when longer, and otherwise the current side.
void fitSide(int& low, int& high, int currentLow, int currentHigh, int minimum, int maximum) {
    const qint64 length = qint64(high) - low;
    if (length < minimum || length > std::numeric_limits<int>::max()) {
        low = currentLow;
        high = currentHigh;
    } else if (length > maximum) {
        low = int(std::min<qint64>(low, qint64(std::numeric_limits<int>::max()) - maximum));
        high = low + maximum;
    }
}

} // namespace

WindowPlacement WindowPlacement::sane(const WindowPlacement& current, QSize minimum,
                                      QSize maximum) const {
    WindowPlacement p = *this;
    fitSide(p.left, p.right, current.left, current.right, minimum.width(),
            std::max(minimum.width(), maximum.width()));
    fitSide(p.top, p.bottom, current.top, current.bottom, minimum.height(),
            std::max(minimum.height(), maximum.height()));
    return p;
}
