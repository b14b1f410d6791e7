// The size a window has in its normal state by the player's choice, apart from the tiles a window
// manager lays it out in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

class NormalSize : public QObject {
    Q_OBJECT

public:
    // The watcher of `window`'s size, made on first use and owned by the window; it knows the
    // sizes the window has had since. Creates the native window when it does not exist yet.
    static NormalSize& of(QWidget& window);

    // The window's normal size to remember: its normal size, unless a window manager has laid
    // the normal window out across the whole width or height of the screen's free area (a
    // tiling one's tile, such as sway's, or a side it was snapped to). Then the last size the
    // window had otherwise: a layout is not a size the player chose, and would open the window
    // huge on another desktop.
    QSize size() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NormalSize(QWidget& window);
    bool laidOut() const;

    QWidget* m_window;
    QPointer<QWindow> m_watched;
    QSize m_last; // the last normal size not laid out
};
