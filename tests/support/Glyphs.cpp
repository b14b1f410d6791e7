/*
 * Lays out characters one at a time, so that Qt picks a fallback font for each, and collects those
 * drawn with glyph 0.
 */
#include "support/Glyphs.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace Glyphs {

QString missing(const QString& text, const QFont& font) {
    QString missing;
    // Goes by code points, since half a surrogate pair could not be drawn.
    for (const char32_t ucs4 : text.toUcs4()) {
        const QString character = QString::fromUcs4(&ucs4, 1);
        if (missing.contains(character))
            continue;
        QTextLayout layout(character, font);
        layout.beginLayout();
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            if (run.glyphIndexes().contains(0)) // glyph 0 is the font's empty box
                missing += character;
    }
    return missing;
}

} // namespace Glyphs
