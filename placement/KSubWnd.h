// TKCustomSubWnd: a component that sees every event of its form's native window before the form.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class TKCustomSubWnd : public QObject {
    Q_OBJECT

public:
    enum TOperation { opInsert, opRemove };

    explicit TKCustomSubWnd(QObject* AOwner);
    ~TKCustomSubWnd() override;

    // Starts watching `form` (none stops watching). Asking for the form's window creates it.
    void SetForm(QWidget* form);
    QWidget* Form() const { return FForm; }

    // The form designer's state: the form is recorded but its window is never touched.
    // The game never sets it.
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool designing) { FDesigning = designing; }

protected:
    // Told when a component this one refers to goes away.
    virtual void Notification(QObject* AComponent, TOperation Operation);

    // Sees each event of the watched window before the form; returning true would swallow it.
    // By default every event is passed on unchanged.
    virtual bool WndProc(QEvent* Message);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unhook();

    QWidget* FForm = nullptr;  // watched, not owned
    QPointer<QWindow> FHooked; // the window our filter sits on; null once Qt has deleted it
    QMetaObject::Connection FFormGone;
    bool FDesigning = false;
};
