// A window's placement as nine integers: its state, two positions Qt does not keep, and the
// outer rectangle of its normal state. Saved in gerapon.ini as "%d,%d,%d,%d,%d,%d,%d,%d,%d".
// Plain values: reading one from a window and giving it to one is WidgetPlacement's.
//
// The rectangle's top-left is where the window's frame stood on the screen; its size is the
// client area's with a frame counted around it. Desktops draw frames of every size, in device
// pixels that do not follow the game's scale, and on Wayland the program may not see one at all:
// the size counts the same frame everywhere, the one the game was designed in (kDesignedFrame).
// Earlier versions counted the frame the window manager drew, and wrote nothing beside the
// rectangle: their rectangles are read as they meant them (countsDesignedFrame).
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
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

    // The frame the game was designed in: a sizeable window at 100 %, with 4-pixel borders and
    // a 19-pixel title bar, and a 19-pixel menu bar that lay outside the client area there. Its
    // outer 558 x 359 is the playfield's 550 x 313.
    static constexpr QMargins kDesignedFrame{4, 42, 4, 4};

    // What a saved size counts around a client area that begins with a menu bar `menuBarHeight`
    // high: the designed frame, less the menu bar it holds itself.
    static QMargins countedFrame(int menuBarHeight);

    // The client area this placement's normal rectangle stands for, as a window framed by
    // `frame` takes it: the outer top-left placed by that frame, the size less `counted`.
    QRect clientArea(QMargins frame, QMargins counted) const;

    // This placement's normal rectangle for the client area `client` of a window framed by
    // `frame`, its size counting `counted` around the client area.
    void setClientArea(const QRect& client, QMargins frame, QMargins counted);

    // What is saved beside a rectangle whose size counts the designed frame, to say so: its size,
    // "W,H". Earlier versions left a line they did not write as it was, so a rectangle they saved
    // over one of ours would be taken for ours; the size tells them apart, as they kept the size
    // they were given.
    QString designedFrameNote() const;

    // Whether the saved `items` count the designed frame, by the note saved beside them.
    static bool countsDesignedFrame(const Items& items, const QString& note);

    // This placement with a normal rectangle the window can take: a width or height below
    // `minimum` or beyond 32 bits keeps the one of `current`, one beyond `maximum` is reduced
    // to it. Computed without overflow whatever the items hold.
    WindowPlacement sane(const WindowPlacement& current, QSize minimum, QSize maximum) const;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
