// A box's message laid out as Japanese is read: a sentence stands on one line as long as a box
// may be wide, and a longer one is broken only between phrases (after 、 and 。, at a space, before
// an opening bracket), never inside a word; only a single phrase wider than a box (a long path)
// is broken further, after a slash, and as a last resort anywhere.
#pragma once

#include <QString>

class QFontMetrics;
class QMessageBox;

namespace BoxText {

// `text` broken into lines no wider than `width` pixels in `metrics`, as above; its own line
// breaks stay.
QString broken(const QString& text, const QFontMetrics& metrics, int width);

// Gives `box` the message `text`, broken for the widest line a box may have on its screen, and
// makes the box as wide as its widest line, so that Qt's own wrapping never breaks it again.
void set(QMessageBox& box, const QString& text);

} // namespace BoxText
