/*
 * A text label that resizes itself to fit each new caption.
 */
#include "platform/Label.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::setCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}
