// Makes a top-level window what it was asked to be once the window manager has framed it: the
// window was placed before its frame was known for sure, and some window managers refuse or
// reshape what they were asked for.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;
class QWindow;

class FrameSettler : public QObject {
    Q_OBJECT

public:
    // The settler of `window`, made on first use and owned by the window. Creates the native
    // window when it does not exist yet.
    static FrameSettler& of(QWidget& window);

    // The frame to place the window by, in logical pixels: the one last seen around the window
    // in its normal state (kept, so that it is still known once the window is unframed as it
    // goes), or else the best that could be known before it was framed (WindowFrame::margins).
    QMargins frame();

    // The window was given the outer size `outer` by frame(): framed by another frame, its inner
    // size is changed so that the outer size stays.
    void keepOuterSize(QSize outer);
    // The window was centred on its screen by frame(): framed by another frame, it is centred
    // again.
    void keepCentred();
    // The window was given the maximized state before it was first shown. A window manager that
    // refuses it leaves a normal window at its normal rectangle.
    void expectMaximized();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrameSettler(QWidget& window);
    void settle();
    void firstShownMaximized();
    void restoreNormal();
    void showOnceWithdrawn(int triesLeft);

    QWidget* m_window;
    QPointer<QWindow> m_watched;
    std::optional<QMargins> m_seen; // the frame last seen around the normal window
    // The frame the window was placed by before it was framed, once asked for.
    std::optional<QMargins> m_placedBy;
    std::optional<QSize> m_outerSize; // the outer size to keep
    bool m_centred = false;
    bool m_settled = false; // shown framed and normal once: nothing more to correct

    enum class Maximize { None, Expected, Watched, Restoring };
    Maximize m_maximize = Maximize::None;
    QRect m_normal; // the normal rectangle of a window that starts maximized
};
