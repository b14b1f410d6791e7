#include "platform/widgets/BoxText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <utility>

namespace BoxText {
namespace {

// The widest line a box's message has: some 50 characters of Japanese at the game's size.
constexpr int kWidestLine = 640;
// What a message box needs beside its text (icon, margins, frame), beyond which Qt itself would
// wrap the text anywhere: it allows a box no wider than the screen less 480 pixels, up to 1000
// pixels, or the whole width of a screen up to 1024 pixels wide.
constexpr int kBesideText = 160;

bool isOpening(QChar c) {
    return c == u'（' || c == u'「' || c == u'『' || c == u'(' || c == u'[';
}
bool endsPhrase(QChar c) {
    return c == u'、' || c == u'。' || c == u'，' || c == u'．' || c == u'：' || c == u'！' ||
           c == u'？';
}

// Cuts a paragraph into the pieces a line may break between: after each character `breaksAfter`
// accepts, before a space or an opening bracket (a space goes with what follows it).
template <class BreaksAfter> QStringList pieces(const QString& text, BreaksAfter breaksAfter) {
    QStringList cut;
    QString piece;
    for (QChar c : text) {
        if (!piece.isEmpty() && (c == u' ' || isOpening(c)) && !piece.endsWith(u' '))
            cut << std::exchange(piece, {});
        piece += c;
        if (breaksAfter(c))
            cut << std::exchange(piece, {});
    }
    if (!piece.isEmpty())
        cut << piece;
    return cut;
}

// Fills lines no wider than `width` with `cut`, each piece whole where it fits on a line of its
// own, and cut finer by `finer` where it does not.
template <class Finer>
void fill(QStringList& lines, const QStringList& cut, const QFontMetrics& metrics, int width,
          Finer finer) {
    for (const QString& piece : cut) {
        QString& line = lines.last();
        if (line.isEmpty() || metrics.horizontalAdvance(line + piece) <= width) {
            line += piece;
        } else {
            lines << piece.trimmed();
        }
        if (metrics.horizontalAdvance(lines.last()) > width) {
            const QString tooWide = lines.takeLast();
            lines << QString();
            finer(lines, tooWide);
        }
    }
}

} // namespace

QString broken(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList result;
    for (const QString& paragraph : text.split(u'\n')) {
        QStringList lines{QString()};
        // A character at a time: the last resort.
        const auto anywhere = [&](QStringList& into, const QString& piece) {
            QStringList characters;
            for (QChar c : piece)
                characters << QString(c);
            fill(into, characters, metrics, width, [](QStringList&, const QString&) {});
        };
        // After a slash: a path.
        const auto atSlashes = [&](QStringList& into, const QString& piece) {
            fill(into, pieces(piece, [](QChar c) { return c == u'/'; }), metrics, width, anywhere);
        };
        fill(lines, pieces(paragraph, endsPhrase), metrics, width, atSlashes);
        for (QString& line : lines)
            result << line.trimmed();
    }
    return result.join(u'\n');
}

void set(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    int widest = kWidestLine;
    if (screen) {
        const int screenWidth = screen->availableGeometry().width();
        const int qtLimit = screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
        widest = qMax(qMin(widest, qtLimit - kBesideText), kBesideText);
    }
    const QFontMetrics metrics(label ? label->font() : box.font());
    const QString lines = broken(text, metrics, widest);
    box.setText(lines);
    if (!label)
        return;
    int width = 0;
    for (const QString& line : lines.split(u'\n'))
        width = qMax(width, metrics.horizontalAdvance(line));
    // A pixel or two over what the lines measure: the label lays them out by its own rounding.
    label->setMinimumWidth(width + 2);
}

} // namespace BoxText
