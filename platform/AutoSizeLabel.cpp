/*
 * Setting the caption resizes the label at once through adjustSize().
 */
#include "platform/AutoSizeLabel.h"

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

void AutoSizeLabel::setCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}
