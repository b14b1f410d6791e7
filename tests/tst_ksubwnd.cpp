// The window hook: a component that sees its form's window events first and passes them on.
#include "support/TestMain.h"

#include "placement/KSubWnd.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

// A test's own event: the form's window has no handling of its own for it.
const QEvent::Type kPing = QEvent::Type(QEvent::User + 1);

// Stands for the form's own handling: sits on the form's window before anyone hooks it, so it
// sees what the hook passes on. The form answers a ping by ignoring it and ending its delivery;
// an onlooker lets it go on.
class FormSide : public QObject {
public:
    FormSide(QWindow* window, QStringList* log, QString name, bool answers = true)
        : m_log(log), m_name(std::move(name)), m_answers(answers) {
        window->installEventFilter(this);
    }
    QList<QEvent*> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != kPing)
            return false;
        seen << event;
        *m_log << m_name;
        if (m_answers)
            event->ignore();
        return m_answers;
    }

private:
    QStringList* m_log;
    QString m_name;
    bool m_answers;
};

// A descendant that notes what reaches it and can keep pings from the form.
class Hook : public TKCustomSubWnd {
public:
    Hook(QObject* owner, QStringList* log) : TKCustomSubWnd(owner), m_log(log) {}
    bool swallowPings = false;
    QList<QObject*> removals;

protected:
    bool WndProc(QEvent* Message) override {
        if (Message->type() != kPing)
            return TKCustomSubWnd::WndProc(Message);
        *m_log << QStringLiteral("hook");
        return swallowPings || TKCustomSubWnd::WndProc(Message);
    }
    void Notification(QObject* AComponent, TOperation Operation) override {
        if (Operation == opRemove)
            removals << AComponent;
        TKCustomSubWnd::Notification(AComponent, Operation);
    }

private:
    QStringList* m_log;
};

// A form that can give up its native window while it lives on, as the main window does.
class Form : public QWidget {
public:
    using QWidget::destroy;
};

void ping(QWidget* form) {
    QEvent event(kPing);
    QCoreApplication::sendEvent(form->windowHandle(), &event);
}

} // namespace

class KSubWndTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        form = std::make_unique<Form>();
        form->winId();
        log.clear();
        formSide = std::make_unique<FormSide>(form->windowHandle(), &log, QStringLiteral("form"));
    }
    void cleanup() {
        formSide.reset();
        form.reset();
    }

    void plainComponentPassesEveryEventOnUnchanged() {
        TKCustomSubWnd plain(form.get());
        plain.SetForm(form.get());
        QEvent event(kPing);
        QVERIFY(QCoreApplication::sendEvent(form->windowHandle(), &event));
        QCOMPARE(formSide->seen, QList<QEvent*>{&event}); // the very event
        QVERIFY(!event.isAccepted());                     // with the form's answer

        // The window still resizes and closes as it would without the hook.
        form->resize(321, 123);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->windowHandle()->size(), QSize(321, 123));
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
    }

    void hookSeesEventsBeforeTheForm() {
        Hook hook(form.get(), &log);
        hook.SetForm(form.get());
        ping(form.get());
        QCOMPARE(log, (QStringList{"hook", "form"}));

        hook.swallowPings = true;
        log.clear();
        ping(form.get());
        QCOMPARE(log, QStringList{"hook"});
    }

    void setFormWithTheHookedFormHooksOnce() {
        QObject owner; // outlives the form
        Hook hook(&owner, &log);
        hook.SetForm(form.get());
        // Someone hooks after us: hooking again would put us back in front of them.
        FormSide later(form->windowHandle(), &log, QStringLiteral("later"), false);
        hook.SetForm(form.get());
        ping(form.get());
        QCOMPARE(log, (QStringList{"later", "hook", "form"}));
        // One removal notice, not one per call.
        formSide.reset();
        form.reset();
        QCOMPARE(hook.removals.size(), 1);
    }

    void componentDestroyedFirstLeavesTheFormAsBefore() {
        auto hook = std::make_unique<Hook>(form.get(), &log);
        hook->SetForm(form.get());
        hook->swallowPings = true;
        ping(form.get());
        QCOMPARE(formSide->seen.size(), 0);

        hook.reset();
        log.clear();
        ping(form.get());
        QCOMPARE(log, QStringList{"form"});
        QCOMPARE(formSide->seen.size(), 1);
    }

    void formGoingFirstUnhooks_data() {
        QTest::addColumn<bool>("windowGoesFirst");
        QTest::newRow("form deleted with its window") << false;
        QTest::newRow("window destroyed, then form deleted") << true;
    }
    void formGoingFirstUnhooks() {
        QFETCH(bool, windowGoesFirst);
        QObject owner; // the hook outlives the form it watches
        Hook hook(&owner, &log);
        hook.SetForm(form.get());
        QWidget* gone = form.get();
        formSide.reset();
        if (windowGoesFirst)
            form->destroy();
        form.reset();
        QCOMPARE(hook.removals, QList<QObject*>{gone});
        QCOMPARE(hook.Form(), nullptr);
        // Watching another form afterwards works as on a fresh component.
        QWidget other;
        hook.SetForm(&other);
        QStringList before = log;
        ping(&other);
        QCOMPARE(log, before + QStringList{"hook"});
    }

    void designModeRecordsTheFormButLeavesItsWindowAlone() {
        QWidget fresh;
        {
            Hook hook(&fresh, &log);
            hook.SetDesigning(true);
            hook.SetForm(&fresh);
            QCOMPARE(hook.Form(), &fresh);
            QCOMPARE(fresh.windowHandle(), nullptr); // not even created
            fresh.winId();
            ping(&fresh);
            QVERIFY(log.isEmpty());
        }
        ping(&fresh);
    }

private:
    std::unique_ptr<Form> form;
    std::unique_ptr<FormSide> formSide;
    QStringList log;
};

GERAPON_TEST_MAIN(KSubWndTest)
#include "tst_ksubwnd.moc"
