// widgets_probe: a window with a Japanese label and a button on Qt's `windows` platform, to
// show that the cross-built Qt runs (under Wine here) and finds a font for Japanese text.
//   widgets_probe [--grab FILE.png] [--stay MS]
// Shows the window, prints what the platform gave it (platform, style, screen, DPI, the fonts
// the label's text is drawn with), writes the window as Qt drew it to FILE.png, then closes
// after MS milliseconds (0: at once; a screenshot of the screen needs a while). Exit status 0
// when the window was shown and every character of the texts has a glyph, 1 otherwise.
#include <QApplication>
#include <QDeadlineTimer>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void report(const QString& line) {
    std::fputs(qUtf8Printable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// The fonts TEXT is drawn with in FONT, fallbacks included, and how many of its characters
// have no glyph in any of them (glyph 0 is the font's "missing" box).
struct Drawn {
    QStringList families;
    int missing = 0;
};

Drawn drawnWith(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Drawn drawn;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!drawn.families.contains(family))
            drawn.families << family;
        for (quint32 glyph : run.glyphIndexes())
            drawn.missing += glyph == 0;
    }
    return drawn;
}

bool checkText(const QWidget& widget, const QString& text) {
    const Drawn drawn = drawnWith(text, widget.font());
    report(QStringLiteral("text \"%1\": font %2, drawn with %3, %4 without a glyph")
               .arg(text, QFontInfo(widget.font()).family(), drawn.families.join(u", "))
               .arg(drawn.missing));
    return drawn.missing == 0 && !drawn.families.isEmpty();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString grabFile;
    int stayMs = 0;
    const QStringList args = QApplication::arguments().mid(1);
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--grab")
            grabFile = args[i + 1];
        else if (args[i] == u"--stay")
            stayMs = args[i + 1].toInt();
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("ゲラポン ウィンドウの試験"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("ｹﾞﾗﾎﾟﾝ：日本語のラベル、ひらがな、カタカナ"));
    auto* button = new QPushButton(QStringLiteral("リトライ"));
    layout->addWidget(label);
    layout->addWidget(button);
    window.show();

    // Shown means the platform made a native window and the window system mapped it.
    QDeadlineTimer deadline(10000);
    while (!window.windowHandle()->isExposed() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const bool exposed = window.windowHandle()->isExposed();

    const QScreen* screen = window.screen();
    report(QStringLiteral("platform %1, style %2, font %3 (%4)")
               .arg(QApplication::platformName(), QApplication::style()->name(),
                    QApplication::font().family(), QFontInfo(QApplication::font()).family()));
    report(QStringLiteral("screen %1x%2, logical %3 dpi, physical %4 dpi, pixel ratio %5")
               .arg(screen->geometry().width())
               .arg(screen->geometry().height())
               .arg(screen->logicalDotsPerInch())
               .arg(screen->physicalDotsPerInch())
               .arg(screen->devicePixelRatio()));
    report(QStringLiteral("window %1 at %2,%3 size %4x%5")
               .arg(exposed ? u"shown" : u"NOT shown")
               .arg(window.x())
               .arg(window.y())
               .arg(window.width())
               .arg(window.height()));
    bool ok = exposed;
    ok = checkText(*label, label->text()) && ok;
    ok = checkText(*button, button->text()) && ok;
    ok = checkText(window, window.windowTitle()) && ok;
    if (!grabFile.isEmpty() && !window.grab().save(grabFile)) {
        report(QStringLiteral("cannot write %1").arg(grabFile));
        ok = false;
    }
    QTimer::singleShot(stayMs, &app, &QApplication::quit);
    QApplication::exec();
    return ok ? 0 : 1;
}
