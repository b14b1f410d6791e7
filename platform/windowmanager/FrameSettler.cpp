#include "platform/windowmanager/FrameSettler.h"

#include "platform/windowmanager/ScreenCentre.h"
#include "platform/windowmanager/SizeHints.h"
#include "platform/windowmanager/WindowFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a window manager is given to maximize a window shown at its normal size.
constexpr int kMaximizeWaitMs = 250;

// How long, and in what steps, a hidden window is waited for to be let go by the window manager.
constexpr int kWithdrawWaitMs = 1000;
constexpr int kWithdrawStepMs = 10;

} // namespace

FrameSettler& FrameSettler::of(QWidget& window) {
    if (auto* settler = window.findChild<FrameSettler*>(QString(), Qt::FindDirectChildrenOnly))
        return *settler;
    return *new FrameSettler(window);
}

FrameSettler::FrameSettler(QWidget& window) : QObject(&window), m_window(&window) {
    m_window->winId(); // creates the native window when it does not exist yet
    m_watched = m_window->windowHandle();
    m_watched->installEventFilter(this);
}

QMargins FrameSettler::frame() {
    if (m_seen)
        return *m_seen;
    // Asked once: framed maximized, the window may have another frame meanwhile.
    if (!m_placedBy)
        m_placedBy = WindowFrame::margins(m_watched);
    return *m_placedBy;
}

void FrameSettler::keepOuterSize(QSize outer) {
    m_outerSize = outer;
}

void FrameSettler::keepCentred() {
    m_centred = true;
    m_normal = m_window->normalGeometry();
}

void FrameSettler::expectMaximized() {
    m_maximize = Maximize::Expected;
    m_normal = m_window->normalGeometry();
}

bool FrameSettler::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched || !m_watched)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // Taken away by the window manager rather than restored by the player: fluxbox drops
        // the state of a window without a maximize box, leaving it the size of the screen.
        if (m_maximize == Maximize::Watched && m_watched->windowStates() == Qt::WindowNoState) {
            m_maximize = Maximize::Restoring;
            QMetaObject::invokeMethod(this, &FrameSettler::restoreNormal, Qt::QueuedConnection);
        }
        break;
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
        if (!WindowFrame::isKnown(m_watched))
            break;
        if (m_maximize == Maximize::Expected && m_watched->isExposed())
            firstShownMaximized();
        if (m_watched->windowStates() == Qt::WindowNoState) {
            if (!m_settled && m_watched->isExposed())
                WindowFrame::noteFirstFrame(m_watched);
            settle();
            // The frame may change later (another theme, another window manager): keep the last
            // one seen, for when the window has been unframed.
            m_seen = WindowFrame::margins(m_watched);
        }
        // Only the first showing is corrected. Later, as the window manager maximizes or
        // restores the window, it may tell one state's frame a moment into the other.
        if (m_watched->isExposed())
            m_settled = true;
        break;
    default:
        break;
    }
    return false;
}

void FrameSettler::settle() {
    if (m_settled || !m_placedBy)
        return;
    const QMargins real = WindowFrame::margins(m_watched);
    if (real == *m_placedBy)
        return;
    // Until the window is first exposed: on Wayland, at a fractional frame (Qt's 3-pixel borders
    // at 200 %), Qt may round the size it was given up once more as it frames the window.
    if (const QSize inner = m_outerSize ? m_outerSize->shrunkBy(real) : QSize();
        inner.isValid() && m_window->size() != inner) {
        SizeHints::allow(*m_watched, inner);
        m_window->resize(inner);
    }
    if (m_centred && WindowFrame::programPlacesWindows()) {
        centreOnScreen(*m_window, real);
        m_centred = false;
    }
}

void FrameSettler::firstShownMaximized() {
    m_maximize = Maximize::Watched;
    if (!m_window->isMaximized()) {
        // Refused before it was shown.
        m_maximize = Maximize::Restoring;
        QMetaObject::invokeMethod(this, &FrameSettler::restoreNormal, Qt::QueuedConnection);
        return;
    }
    m_normal = m_window->normalGeometry();
    // A window manager may refuse to maximize a window without a maximize box (xfwm4 does) and
    // yet keep it listed as maximized, framed as a maximized window and deaf to a request to
    // restore it. Still at the very size it was given once the window manager has had time to
    // maximize it (fluxbox first shows it so, then maximizes it), the window is really normal:
    // it is shown again without the state.
    if (m_window->size() != m_normal.size())
        return;
    QTimer::singleShot(kMaximizeWaitMs, this, [this] {
        if (m_maximize != Maximize::Watched || !m_window->isMaximized() ||
            m_window->size() != m_normal.size())
            return;
        m_maximize = Maximize::None;
        m_window->hide();
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
        showOnceWithdrawn(kWithdrawWaitMs / kWithdrawStepMs);
    });
}

void FrameSettler::showOnceWithdrawn(int triesLeft) {
    // Shown again before the window manager has let go of the hidden window, it may keep the
    // state it had (xfwm4 does).
    if (triesLeft > 0 && WindowFrame::isHeld(m_watched)) {
        QTimer::singleShot(kWithdrawStepMs, this,
                           [this, triesLeft] { showOnceWithdrawn(triesLeft - 1); });
        return;
    }
    m_window->show();
}

void FrameSettler::restoreNormal() {
    m_maximize = Maximize::None;
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    if (m_normal.isValid()) {
        SizeHints::allow(*m_watched, m_normal.size());
        m_window->setGeometry(m_normal);
    }
}
