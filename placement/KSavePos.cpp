#include "placement/KSavePos.h"

#include "placement/IniFile.h"
#include "platform/Failure.h"
#include "platform/WindowFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlatformSurfaceEvent>
#include <QStringList>
#include <cstdio>

// --- TPlacement ---

std::optional<TPlacement::Items> TPlacement::Parse(const QString& s) {
    const QStringList parts = s.split(u',');
    if (s.isEmpty() || parts.size() != 9)
        return std::nullopt;
    Items items;
    for (int i = 0; i < 9; ++i) {
        bool ok = false;
        const int value = parts[i].toInt(&ok, 10); // fails beyond 32 bits as well
        if (ok)
            items[i] = value;
    }
    return items;
}

TPlacement TPlacement::Merged(const Items& items) const {
    TPlacement p = *this;
    int* fields[9] = {&p.State,
                      &p.MinPosition.rx(),
                      &p.MinPosition.ry(),
                      &p.MaxPosition.rx(),
                      &p.MaxPosition.ry(),
                      &p.Left,
                      &p.Top,
                      &p.Right,
                      &p.Bottom};
    for (int i = 0; i < 9; ++i)
        if (items[i])
            *fields[i] = *items[i];
    return p;
}

QString TPlacement::ToString() const {
    return QString::asprintf("%d,%d,%d,%d,%d,%d,%d,%d,%d", State, MinPosition.x(), MinPosition.y(),
                             MaxPosition.x(), MaxPosition.y(), Left, Top, Right, Bottom);
}

// --- TKSaveFormPos ---

TKSaveFormPos::TKSaveFormPos(QObject* AOwner) : TKCustomSubWnd(AOwner) {}

QWidget* TKSaveFormPos::OwnerForm() const {
    auto* form = qobject_cast<QWidget*>(parent());
    if (!form)
        throw Failure(QStringLiteral("%1 の所有者がフォームではありません").arg(objectName()));
    return form;
}

void TKSaveFormPos::Loaded() {
    SetForm(OwnerForm());
    if (!Designing() && FSaveBounds)
        RestorePos();
}

TPlacement TKSaveFormPos::GetPlacement(QWidget* form, QMargins frame) {
    TPlacement p;
    const Qt::WindowStates state = form->windowState();
    if (state & Qt::WindowMinimized)
        p.State = 1;
    else if (state & Qt::WindowMaximized)
        p.State = 2;
    // Qt keeps the normal geometry of a maximized window; a minimized one keeps its geometry.
    const QRect outer = form->normalGeometry().marginsAdded(frame);
    p.Left = outer.x();
    p.Top = outer.y();
    p.Right = outer.x() + outer.width();
    p.Bottom = outer.y() + outer.height();
    return p;
}

void TKSaveFormPos::SetPlacement(QWidget* form, const TPlacement& placement, QMargins frame) {
    const Qt::WindowStates others =
        form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    // The normal rectangle belongs to the normal state; a window shown maximized keeps it for
    // when it is restored.
    if (others != form->windowState())
        form->setWindowState(others);
    const QRect outer(placement.Left, placement.Top, placement.Right - placement.Left,
                      placement.Bottom - placement.Top);
    form->setGeometry(outer.marginsRemoved(frame));
    if (placement.State == 1)
        form->setWindowState(others | Qt::WindowMinimized);
    else if (placement.State == 2)
        form->setWindowState(others | Qt::WindowMaximized);
}

QMargins TKSaveFormPos::FrameMargins() {
    if (!FFrame)
        FFrame = WindowFrame::margins(OwnerForm()->windowHandle());
    return *FFrame;
}

void TKSaveFormPos::SavePos() {
    QWidget* form = OwnerForm();
    WritePosString(GetPlacement(form, FrameMargins()).ToString());
}

void TKSaveFormPos::RestorePos() {
    QString s;
    ReadPosString(s);
    const auto items = TPlacement::Parse(s);
    if (!items)
        return;
    QWidget* form = OwnerForm();
    const QMargins frame = FrameMargins();
    const TPlacement current = GetPlacement(form, frame);
    TPlacement placement = current.Merged(*items);
    // Only the three states exist. A saved minimized state is left out unless asked for.
    if (placement.State < 0 || placement.State > 2 || (placement.State == 1 && !FResumeIconic))
        placement.State = current.State;
    // Nothing here shows the window, so a form still loading stays hidden until it is shown.
    SetPlacement(form, placement, frame);
}

bool TKSaveFormPos::WndProc(QEvent* Message) {
    switch (Message->type()) {
    case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(Message)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
            FSaveBounds) {
            // The window is going away and the program with it: there is no one left to show
            // a box to, so a failure is only reported on the console.
            try {
                SavePos();
            } catch (const Failure& e) {
                std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
            }
        }
        break;
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
        // Once the window manager has framed the window its frame is known for sure. By the
        // time the window is destroyed it may have been unframed, so keep the last one seen.
        if (QWindow* window = Form() ? Form()->windowHandle() : nullptr;
            window && window->isExposed() && window->windowStates() == Qt::WindowNoState)
            FFrame = window->frameMargins();
        break;
    default:
        break;
    }
    return TKCustomSubWnd::WndProc(Message);
}

// --- TKSavePosIni ---

QString TKSavePosIni::FileName() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return QDir(exe.absolutePath()).filePath(exe.completeBaseName() + QStringLiteral(".ini"));
}

QString TKSavePosIni::Key() const {
    // Players' gerapon.ini files hold the main window's size under this key, named after the
    // window as it was first called. It is fixed here, never taken from an object name, so that
    // renaming the window can never lose a player's placement.
    return QStringLiteral("Form1.Bounds");
}

void TKSavePosIni::WritePosString(const QString& s) {
    IniFile::write(FileName(), QStringLiteral("Bounds"), Key(), s);
}

void TKSavePosIni::ReadPosString(QString& s) {
    s = IniFile::read(FileName(), QStringLiteral("Bounds"), Key());
}
