// A window's placement as nine integers: its state, two positions Qt does not keep, and the
// outer rectangle of its normal state. Saved in gerapon.ini as "%d,%d,%d,%d,%d,%d,%d,%d,%d".
// Plain values: reading one from a window and giving it to one is WidgetPlacement's.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

struct WindowPlacement {
    enum State { Normal = 0, Minimized = 1, Maximized = 2 };

    int state = Normal;
    // Kept only to be written back: -1,-1 means none was set.
    QPoint minPosition{-1, -1};
    QPoint maxPosition{-1, -1};
    // The outer frame in the normal state, screen coordinates; right and bottom are exclusive.
    int left = 0, top = 0;
    int right = 0, bottom = 0;

    // The nine items of a placement string, each empty where it is not a 32-bit decimal
    // integer; none unless the string holds exactly nine comma-separated items.
    using Items = std::array<std::optional<int>, 9>;
    static std::optional<Items> parse(const QString& text);

    // This placement with each integer item of `items` in place of its field.
    WindowPlacement merged(const Items& items) const;

    QString toString() const;

    // This placement's normal rectangle moved, its size kept, to the outer top-left `topLeft`.
    void moveTo(QPoint topLeft);

    // This placement with a normal rectangle the window can take: a width or height below
    // `minimum` or beyond 32 bits keeps the one of `current`, one beyond `maximum` is reduced
    // to it. Computed without overflow whatever the items hold.
    WindowPlacement sane(const WindowPlacement& current, QSize minimum, QSize maximum) const;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
