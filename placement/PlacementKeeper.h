// Remembers a window's size and state in gerapon.ini from one run to the next: restores them
// before the window is first shown and saves them as its native window goes.
#pragma once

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

    // Keeps the placement of `window`, which owns the keeper.
    explicit PlacementKeeper(QWidget* window);
    ~PlacementKeeper() override;

    // Whether to save at the end and restore at the start (on by default).
    bool saveSize() const { return m_saveSize; }
    void setSaveSize(bool on) { m_saveSize = on; }
    // Whether a saved minimized state is applied (off by default).
    bool resumeMinimized() const { return m_resumeMinimized; }
    void setResumeMinimized(bool on) { m_resumeMinimized = on; }

    // Call once the window is set up, before it is first shown: starts watching its native
    // window (creating it) and applies the saved placement.
    void restore();

    // The executable's full path with its extension, if any, replaced by ".ini".
    static QString iniFileName();

    // Where the placement is read from and written to. Beside the executable, so that each copy
    // of the game keeps its own. Where that folder cannot be written (an installed game), in the
    // user's state folder instead, though a file beside the executable is still read until the
    // user has one of their own.
    struct IniFiles {
        QString readFrom;
        QString writeTo;
    };
    static IniFiles iniFiles(const QString& besideExecutable, bool folderWritable,
                             const QString& stateFolder);
    // The same for this program: $XDG_STATE_HOME/gerapon, by default ~/.local/state/gerapon.
    static IniFiles iniFiles();
    // Whether the placement may be written in the executable's folder: never in an installed
    // game's (under /usr), even for an admin who could, since all its users read the file there.
    static bool mayWriteBeside(const QString& executableFolder);

    // Sees every event of the native window before the window does, and passes each one on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    QMargins frameMargins();
    void settleRefusedMaximize();
    void settleFrame();

    QWidget* m_window;
    QPointer<QWindow> m_watched; // null once Qt has deleted the native window
    bool m_saveSize = true;
    bool m_resumeMinimized = false;
    std::optional<QMargins> m_frame; // the frame last seen around the normal window
    // Restored to be saved again unchanged; none (-1, -1) when nothing was restored.
    QPoint m_minPosition{-1, -1};
    QPoint m_maxPosition{-1, -1};
    // The size given to a window restored maximized, until its first showing tells whether the
    // window manager maximized it.
    std::optional<QSize> m_maximizeAsked;
    // The outer size restored and the frame it was restored with, until the first showing shows
    // the real frame.
    std::optional<QSize> m_outerAsked;
    QMargins m_frameAsked;
};
