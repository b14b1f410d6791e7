// Every text the game shows has a real glyph for each character: no empty boxes.
#include "support/Glyphs.h"
#include "support/ShownTexts.h"
#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "platform/widgets/ErrorBox.h"
#include "support/VirtualClock.h"

#include <QAction>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>

// Builds one main window in an empty scratch folder and asks which font really draws its labels,
// buttons and menu texts, and whether that font has their characters. The tests share the window
// and only read from it, so their order does not matter. Qt Test calls the data methods after
// initTestCase, which lets the glyph rows be gathered from the live window.
class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Set before the window is built: the folder holds no Best.dat, and the message about that
        // must not stop the run with a box.
        ErrorBox::setSink([](const QString&) {});
        QDir::setCurrent(m_dir.path());
        m_form = std::make_unique<MainWindow>(&m_clock);
    }
    void cleanupTestCase() { m_form.reset(); }

    void heavyFamiliesMapToMPlusBlack_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("streak") << "streakLabel" << 27;
        QTest::newRow("best") << "bestLabel" << 19;
        QTest::newRow("charge") << "chargeButton" << 27;
        QTest::newRow("retry") << "retryButton" << 37;
    }
    void heavyFamiliesMapToMPlusBlack() {
        QFETCH(QString, control);
        QFETCH(int, pixelSize);
        auto* w = m_form->findChild<QWidget*>(control);
        QVERIFY(w);
        w->ensurePolished();
        // QFontInfo describes the font the system matched, while w->font() only repeats what was
        // asked for.
        const QFontInfo info(w->font());
        QCOMPARE(info.family(), QString("M PLUS 1"));
        QCOMPARE(info.pixelSize(), pixelSize);
        // The family name alone would also fit a lighter weight of the same family.
        QVERIFY2(info.weight() >= QFont::Black, qPrintable(info.styleName()));
    }

    void defaultFamilyMapsToIpaPGothic() {
        const QFontInfo info(m_form->font());
        QCOMPARE(info.family(), QString("IPAPGothic"));
        QCOMPARE(info.pixelSize(), 12);
    }

    void noEmptyBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        for (auto* w : m_form->findChildren<QLabel*>()) {
            w->ensurePolished();
            QTest::newRow(qPrintable(w->objectName())) << w->text() << w->font();
            // At the start a label shows only a few of the characters it can come to need, so a
            // second row tries the minus sign and all ten digits.
            QTest::addRow("%s, large streak", qPrintable(w->objectName()))
                << QString("-1234567890回連続殺し過去最高") << w->font();
        }
        for (auto* w : m_form->findChildren<QPushButton*>()) {
            w->ensurePolished();
            QTest::newRow(qPrintable(w->objectName())) << w->text() << w->font();
        }
        // Actions without text are left out, as noEmptyBoxes refuses an empty text.
        for (auto* a : m_form->findChildren<QAction*>())
            if (!a->text().isEmpty())
                QTest::addRow("menu %s", qPrintable(a->text())) << a->text() << m_form->font();
        // Boxes and dialogs draw in the window's default family.
        for (const ShownText& t : kShownTexts)
            QTest::addRow("%s", qPrintable(t.where)) << t.text << m_form->font();
    }
    void noEmptyBoxes() {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QVERIFY(!text.isEmpty());
        QCOMPARE(Glyphs::missing(text, font), QString());
    }

    void missingGlyphsAreNoticed() {
        // The check itself must see a character no installed font has.
        QCOMPARE(Glyphs::missing(QString(QChar(0xE000)), m_form->font()), QString(QChar(0xE000)));
    }

private:
    QTemporaryDir m_dir;
    VirtualClock m_clock;
    // Declared after the clock it is given, so that it is destroyed before it.
    std::unique_ptr<MainWindow> m_form;
};

GERAPON_TEST_MAIN(FontsTest)
#include "tst_fonts.moc"
