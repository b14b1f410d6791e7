#include "placement/PlacementKeeper.h"

#include "placement/IniFile.h"
#include "placement/IniLocation.h"
#include "placement/WidgetPlacement.h"
#include "platform/core/Failure.h"
#include "platform/core/SafeSave.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/windowmanager/FrameSettler.h"
#include "platform/windowmanager/NormalSize.h"
#include "platform/windowmanager/ScreenCentre.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

PlacementKeeper::PlacementKeeper(QWidget* window) : QObject(window), m_window(window) {}

PlacementKeeper::~PlacementKeeper() {
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void PlacementKeeper::restore() {
    if (!m_watched) {
        FrameSettler::of(*m_window); // creates the native window when it does not exist yet
        m_watched = m_window->windowHandle();
        m_watched->installEventFilter(this);
    }
    if (!m_enabled)
        return;
    // Someone else's link in the placement's place is never written through; the player hears
    // of it now, while there is a window to say it in, not only on the console at closing.
    // Its folders are opened once: the placement is saved where it was read, whatever happens
    // to their paths meanwhile.
    m_files = IniLocation::forThisProgram();
    if (const QString why = SafeSave::linkRefusal(m_files->writeTo); !why.isEmpty())
        ErrorBox::report(QStringLiteral("%1 にはウィンドウの大きさを保存しません: %2")
                             .arg(m_files->writeTo.shownPath(), why));
    // The menu bar's height counts in the saved size: the window is laid out first.
    if (QLayout* layout = m_window->layout())
        layout->activate();
    if (const auto items =
            WindowPlacement::parse(IniFile::read(m_files->readFrom, kSection, kKey))) {
        apply(*items, countedIn(*items));
    } else {
        // Nothing saved: the window's own size, fitted to the screen as a saved one is.
        apply(WindowPlacement::Items(), countedFrame());
    }
    // Watched from the size the window starts with: the one restored, or the form's.
    NormalSize::of(*m_window);
}

std::optional<QMargins> PlacementKeeper::countedIn(const WindowPlacement::Items& items) const {
    if (WindowPlacement::countsDesignedFrame(items,
                                             IniFile::read(m_files->readFrom, kSection, kFrameKey)))
        return countedFrame();
    // Where the desktop draws the frame on Wayland, earlier versions saw none and saved the
    // window's own size as its outer one; any frame around that size would make it larger, so
    // such a size counted none.
    const WindowPlacement saved = WindowPlacement().merged(items);
    if (qint64(saved.right) - saved.left == m_window->width() &&
        qint64(saved.bottom) - saved.top == m_window->height())
        return QMargins();
    return std::nullopt;
}

void PlacementKeeper::apply(const WindowPlacement::Items& items,
                            std::optional<QMargins> countedHere) {
    FrameSettler& settler = FrameSettler::of(*m_window);
    const QMargins frame = settler.frame();
    // A size saved by an earlier version counts the frame the window manager drew: the one it
    // draws here is the best guess.
    const QMargins counted = countedHere.value_or(frame);
    WindowPlacement current = WidgetPlacement::of(*m_window, frame, counted);
    // Not shown yet, a window stands where its form moved it: Qt puts the outer frame there.
    if (!m_window->isVisible() && current.state == WindowPlacement::Normal)
        current.moveTo(m_window->pos());
    // A size the window cannot take (too small to see or close, beyond what the numbers can
    // hold) is not applied as it stands, nor one larger than the screen's free area. The window
    // then takes it as far as it fits the free area with the frame it will have.
    const QSize minimum = m_window->minimumSizeHint()
                              .expandedTo(m_window->minimumSize())
                              .expandedTo(QSize(1, 1))
                              .grownBy(counted);
    const QScreen* screen =
        m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QSize free = screen ? screen->availableGeometry().size() : minimum.shrunkBy(counted);
    const WindowPlacement wanted =
        current.merged(items).sane(current, minimum, free.grownBy(counted));
    WindowPlacement placement =
        wanted.sane(current, minimum, roomOnScreen(*m_window, frame).grownBy(counted));
    // Only the three states exist. A saved minimized state is left out unless asked for.
    if (placement.state < WindowPlacement::Normal || placement.state > WindowPlacement::Maximized ||
        (placement.state == WindowPlacement::Minimized && !m_resumeMinimized))
        placement.state = current.state;
    // Nothing here shows the window: it stays hidden until it is shown.
    WidgetPlacement::apply(placement, *m_window, frame, counted);
    // Qt keeps no minimized or maximized positions: the saved ones go back as they came.
    m_minPosition = placement.minPosition;
    m_maxPosition = placement.maxPosition;
    settler.keepSize(QSize(wanted.right - wanted.left, wanted.bottom - wanted.top), countedHere);
    if (placement.state == WindowPlacement::Maximized)
        settler.expectMaximized();
}

void PlacementKeeper::save() {
    if (!m_files)
        m_files = IniLocation::forThisProgram();
    const QMargins frame = FrameSettler::of(*m_window).frame();
    const QMargins counted = countedFrame();
    WindowPlacement placement = WidgetPlacement::of(*m_window, frame, counted);
    // The normal rectangle keeps its place and takes the size the player chose.
    placement.setClientArea(
        QRect(m_window->normalGeometry().topLeft(), NormalSize::of(*m_window).size()), frame,
        counted);
    placement.minPosition = m_minPosition;
    placement.maxPosition = m_maxPosition;
    IniFile::write(m_files->writeTo, kSection,
                   {{kKey, placement.toString()}, {kFrameKey, placement.designedFrameNote()}});
}

QMargins PlacementKeeper::countedFrame() const {
    const auto* main = qobject_cast<const QMainWindow*>(m_window);
    const QWidget* menu = main ? main->menuWidget() : nullptr;
    return WindowPlacement::countedFrame(menu && !menu->isHidden() ? menu->height() : 0);
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched || !m_watched)
        return QObject::eventFilter(watched, event);
    if (m_enabled && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        // The window is going away and the program with it: there is no one left to show a box
        // to, so a failure is only reported on the console.
        try {
            save();
        } catch (const Failure& e) {
            qWarning("%s", qUtf8Printable(e.message()));
        }
    }
    return false;
}
