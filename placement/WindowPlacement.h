// A window's placement as nine integers: its state, two positions Qt does not keep, and the
// outer rectangle of its normal state. Saved in gerapon.ini as "%d,%d,%d,%d,%d,%d,%d,%d,%d".
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

class QWidget;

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

    // The window's placement, its outer rectangle grown from the client area by `frame`.
    static WindowPlacement of(const QWidget& window, QMargins frame);
    // Gives the window this placement's state and normal rectangle, which must be sane().
    void applyTo(QWidget& window, QMargins frame) const;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
