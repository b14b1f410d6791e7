// Every fixed text a player reads, read from the running window, its menus and the boxes and
// dialogs it opens, against the one list of them: a caption, a menu item or a button worded
// otherwise, a box's byte count or its buttons standing in another order fail here.
#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "app/SingleCopy.h"
#include "platform/widgets/ErrorBox.h"
#include "support/ModalWatcher.h"
#ifdef Q_OS_UNIX
#include "support/NoLocks.h"
#endif
#include "support/ShownTexts.h"
#include "support/TestFiles.h"
#include "support/VirtualClock.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

// The computer another copy's lock names.
const QString kOtherComputer = QStringLiteral("elsewhere.example");

class TextsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_shown; // where -> the text read there

    // What a box or dialog showed, under the name `what`.
    void note(const QString& what, const ModalWatcher::Shown& shown) {
        m_shown[what + ": caption"] = shown.caption;
        if (!shown.text.isEmpty())
            m_shown[what + ": text"] = shown.text;
        m_shown[what + ": buttons"] = shown.buttonTexts().join(" | ");
    }

    // Opens the box or dialog of a menu command and notes what it showed, answering a question
    // as Escape does; a help dialog, which Escape leaves open, is closed with OK.
    void noteCommand(MainWindow& form, const char* action, const QString& what) {
        ModalWatcher watcher([](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal))
                ModalWatcher::press(modal, QString());
            else
                ModalWatcher::close(modal);
        });
        form.findChild<QAction*>(action)->trigger();
        QCOMPARE(watcher.seen.size(), 1);
        note(what, watcher.seen.first());
    }

    // Does what opens one box, and notes the box's text under `what`, with "<folder>/" for the
    // test's folder and "<computer>" for the other computer a lock names.
    void noteBox(const QString& what, const std::function<void()>& opening) {
        ModalWatcher boxes; // real boxes, closed as they open
        opening();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QString text = boxes.seen.first().text;
        text.replace(QDir::currentPath() + '/', "<folder>/");
        text.replace(kOtherComputer, "<computer>");
        m_shown[what + ": text"] = text;
    }

    // The boxes of starts that go otherwise than the one played: a record that is empty, a copy
    // already running here or on another computer, no lock to be had.
    void noteOtherStarts() {
        VirtualClock clock;
        noteBox("error box, record empty", [&] {
            QVERIFY(TestFiles::write("Best.dat", ""));
            const MainWindow form(&clock);
        });
        {
            SingleCopy first(OpenFolder::current());
            QVERIFY(first.claim());
            SingleCopy second(OpenFolder::current());
            QVERIFY(!second.claim());
            noteBox("second copy's box", [&] { second.tellAlreadyRunning(); });
        }
#ifdef Q_OS_UNIX
        {
            const NoLocks noLocks;
            QVERIFY(TestFiles::write(SingleCopy::kLockName,
                                     "pid 1\ncomputer " + kOtherComputer.toUtf8() + '\n'));
            SingleCopy copy(OpenFolder::current());
            QVERIFY(!copy.claim());
            noteBox("second copy's box, another computer", [&] { copy.tellAlreadyRunning(); });
            QVERIFY(QFile::remove(SingleCopy::kLockName));
        }
        QVERIFY(TestFiles::makeSpecial(SingleCopy::kLockName, "fifo"));
        QVERIFY(TestFiles::write("no state", ""));
        qputenv("XDG_STATE_HOME", QFile::encodeName(QDir::current().filePath("no state")));
        noteBox("box without a lock", [] {
            SingleCopy copy(OpenFolder::current());
            QVERIFY(copy.claim());
        });
        qunsetenv("XDG_STATE_HOME");
        QVERIFY(QFile::remove(SingleCopy::kLockName));
#endif
    }

private slots:
    // Plays the player's part once: starts the game with a record too short to read, looks at
    // the window and its menus, and opens each box and dialog.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QDir data(QStringLiteral(GERAPON_SOURCE_DIR "/data"));
        for (const QString& name : data.entryList(QDir::Files))
            QVERIFY(QFile::copy(data.filePath(name), name));
        QVERIFY(TestFiles::write("Best.dat", QByteArray("\x07\x00", 2)));

        VirtualClock clock;
        std::unique_ptr<MainWindow> form;
        {
            ModalWatcher boxes; // real boxes, closed as they open
            form = std::make_unique<MainWindow>(&clock);
            QCOMPARE(boxes.seen.size(), 1);
            ModalWatcher::Shown box = boxes.seen.first();
            const QString folder = QDir::currentPath() + '/';
            if (box.text.startsWith(folder))
                box.text = "<folder>/" + box.text.mid(folder.size());
            note("error box", box);
            m_shown["error box, record too short: text"] = m_shown.take("error box: text");
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        m_shown["main window: caption"] = form->windowTitle();
        const auto itemText = [](const QAction* a) { return a->isSeparator() ? "-" : a->text(); };
        int bar = 0;
        for (const QAction* item : form->menuBar()->actions()) {
            if (!item->isVisible())
                continue;
            m_shown[QString("menu bar %1").arg(++bar)] = itemText(item);
            if (!item->menu())
                continue;
            int entry = 0;
            for (const QAction* inside : item->menu()->actions())
                if (inside->isVisible())
                    m_shown[QString("menu bar %1, item %2").arg(bar).arg(++entry)] =
                        itemText(inside);
        }
        m_shown["charge button"] = form->findChild<QPushButton*>("chargeButton")->text();
        m_shown["retry button"] = form->findChild<QPushButton*>("retryButton")->text();
        m_shown["streak label"] = form->findChild<QLabel*>("streakLabel")->text();
        m_shown["best label"] = form->findChild<QLabel*>("bestLabel")->text();

        ErrorBox::setSink([](const QString& message) { QFAIL(qPrintable(message)); });
        noteCommand(*form, "resetBestAction", "reset box");
        noteCommand(*form, "readmeAction", "Readme viewer");
        noteCommand(*form, "aboutAction", "About box");
        ErrorBox::setSink({});
        form.reset();
        noteOtherStarts();
    }

    void textStandsAsListed_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        for (const ShownText& t : kShownTexts)
            QTest::newRow(qPrintable(t.where)) << t.where << t.text;
    }
    void textStandsAsListed() {
        QFETCH(QString, where);
        QFETCH(QString, text);
#ifndef Q_OS_UNIX
        // Made here by a file system without locks and a FIFO in the lock's place, which this
        // system has not.
        if (where.startsWith(u"second copy's box, another computer:") ||
            where.startsWith(u"box without a lock:"))
            QSKIP("no such start on this system");
#endif
        QVERIFY2(m_shown.contains(where), "nothing shown there");
        QCOMPARE(m_shown.value(where), text);
    }

    // No menu item, button or line beyond the list: each place read is listed.
    void nothingShownBeyondTheList() {
        QStringList listed;
        for (const ShownText& t : kShownTexts)
            listed << t.where;
        QStringList unlisted;
        for (const QString& where : m_shown.keys())
            if (!listed.contains(where))
                unlisted << where + ": " + m_shown.value(where);
        QCOMPARE(unlisted, QStringList());
    }
};

GERAPON_TEST_MAIN(TextsTest)
#include "tst_texts.moc"
