// Remembers a window's size and state in gerapon.ini from one run to the next: restores them
// before the window is first shown and saves them as its native window goes.
#pragma once

#include "placement/IniLocation.h"
#include "placement/WindowPlacement.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;
class QWindow;

class PlacementKeeper : public QObject {
    Q_OBJECT

public:
    // Players' gerapon.ini files keep the main window's placement under this key, named after
    // the window as it was first called. It is fixed here and never taken from an object name,
    // so that renaming the window can never lose a player's placement.
    static inline const QString kSection = QStringLiteral("Bounds");
    static inline const QString kKey = QStringLiteral("Form1.Bounds");
    // Beside it, the note that its size counts the designed frame (WindowPlacement).
    static inline const QString kFrameKey = QStringLiteral("Form1.DesignedFrame");

    // Keeps the placement of `window`, which owns the keeper.
    explicit PlacementKeeper(QWidget* window);
    ~PlacementKeeper() override;

    // Whether the placement is remembered: restored at the start and saved at the end (on by
    // default).
    void setEnabled(bool on) { m_enabled = on; }
    // Whether a saved minimized state is applied (off by default).
    void setResumeMinimized(bool on) { m_resumeMinimized = on; }

    // Call once the window is set up, before it is first shown: starts watching its native
    // window (creating it) and applies the saved placement. Either way the window's size then
    // fits its screen's free area.
    void restore();

    // Sees every event of the native window before the window does, and passes each one on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Applies `items`, whose size counts `counted` around the client area; none: the frame the
    // window gets here, as earlier versions counted it.
    void apply(const WindowPlacement::Items& items, std::optional<QMargins> counted);
    std::optional<QMargins> countedIn(const WindowPlacement::Items& items) const;
    void save();
    QMargins countedFrame() const;

    QWidget* m_window;
    std::optional<IniLocation::Files> m_files; // where the placement was read, and is saved
    QPointer<QWindow> m_watched;               // null once Qt has deleted the native window
    bool m_enabled = true;
    bool m_resumeMinimized = false;
    // Restored to be saved again unchanged; none (-1, -1) when nothing was restored.
    QPoint m_minPosition{-1, -1};
    QPoint m_maxPosition{-1, -1};
};
