#include "placement/KSubWnd.h"

TKCustomSubWnd::TKCustomSubWnd(QObject* AOwner) : QObject(AOwner) {}

TKCustomSubWnd::~TKCustomSubWnd() {
    if (!FDesigning && FForm)
        Unhook();
}

void TKCustomSubWnd::SetForm(QWidget* form) {
    if (form == FForm)
        return;
    if (!FDesigning && FForm)
        Unhook();
    QObject::disconnect(FFormGone);
    FForm = form;
    if (!form)
        return;
    // A form that goes away first must not leave us holding it.
    FFormGone = connect(form, &QObject::destroyed, this,
                        [this](QObject* gone) { Notification(gone, opRemove); });
    if (FDesigning)
        return;
    form->winId(); // creates the native window when it does not exist yet
    FHooked = form->windowHandle();
    FHooked->installEventFilter(this);
}

void TKCustomSubWnd::Notification(QObject* AComponent, TOperation Operation) {
    if (AComponent == FForm && Operation == opRemove)
        SetForm(nullptr);
}

bool TKCustomSubWnd::WndProc(QEvent*) {
    return false;
}

bool TKCustomSubWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FHooked && FHooked)
        return WndProc(event);
    return QObject::eventFilter(watched, event);
}

// Takes the filter off the window if that window still exists; a deleted one needs nothing.
void TKCustomSubWnd::Unhook() {
    if (FHooked)
        FHooked->removeEventFilter(this);
    FHooked = nullptr;
}
