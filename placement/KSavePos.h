// TKSaveFormPos remembers its owner form's placement from one run to the next;
// TKSavePosIni keeps it in an INI file named after the executable.
#pragma once

#include "placement/KSubWnd.h"

#include <QMargins>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>

// The nine integers of a saved placement, in the classic desktop's window placement order.
struct TPlacement {
    int State = 0;              // 0 normal, 1 minimized, 2 maximized
    QPoint MinPosition{-1, -1}; // Qt keeps neither position; -1,-1 is the classic "none set"
    QPoint MaxPosition{-1, -1};
    int Left = 0, Top = 0;     // the outer frame in the normal state, screen coordinates;
    int Right = 0, Bottom = 0; // right and bottom are exclusive: width = Right - Left

    // The nine items of a placement string, each empty where it is not a 32-bit integer;
    // none unless the string holds exactly nine items.
    using Items = std::array<std::optional<int>, 9>;
    static std::optional<Items> Parse(const QString& s);

    // This placement with every integer item of `items` in place of its field.
    TPlacement Merged(const Items& items) const;

    // "%d,%d,%d,%d,%d,%d,%d,%d,%d"
    QString ToString() const;

    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

class TKSaveFormPos : public TKCustomSubWnd {
    Q_OBJECT
    Q_PROPERTY(bool SaveBounds READ SaveBounds WRITE SetSaveBounds)
    Q_PROPERTY(bool ResumeIconic READ ResumeIconic WRITE SetResumeIconic)

public:
    explicit TKSaveFormPos(QObject* AOwner);

    bool SaveBounds() const { return FSaveBounds; }
    void SetSaveBounds(bool value) { FSaveBounds = value; }
    bool ResumeIconic() const { return FResumeIconic; }
    void SetResumeIconic(bool value) { FResumeIconic = value; }

    // Call once the owner form is set up and before it is first shown: starts watching the
    // form's window and applies the saved placement.
    virtual void Loaded();

    // The owner form's placement, and placing it; both leave the frame's size to the margins.
    static TPlacement GetPlacement(QWidget* form, QMargins frame);
    static void SetPlacement(QWidget* form, const TPlacement& placement, QMargins frame);

protected:
    virtual void WritePosString(const QString& s) = 0;
    virtual void ReadPosString(QString& s) = 0;
    virtual void SavePos();
    virtual void RestorePos();

    bool WndProc(QEvent* Message) override;

private:
    QWidget* OwnerForm() const;
    QMargins FrameMargins();

    bool FSaveBounds = true;
    bool FResumeIconic = false;
    std::optional<QMargins> FFrame; // the frame last seen around the normal window
};

class TKSavePosIni : public TKSaveFormPos {
    Q_OBJECT

public:
    using TKSaveFormPos::TKSaveFormPos;

    // The executable's full path with its extension, if any, replaced by ".ini".
    static QString FileName();

protected:
    void WritePosString(const QString& s) override;
    void ReadPosString(QString& s) override;

private:
    QString Key() const;
};
