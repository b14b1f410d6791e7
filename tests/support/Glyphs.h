// Whether a font can draw a text: no character shown as the font's empty box.
#pragma once

#include <QFont>
#include <QString>

namespace Glyphs {

// The characters of `text` that the font Qt resolves for them, fallbacks included, draws as the
// empty box; each listed once.
QString missing(const QString& text, const QFont& font);

} // namespace Glyphs
