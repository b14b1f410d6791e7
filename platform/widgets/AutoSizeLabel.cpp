#include "platform/widgets/AutoSizeLabel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

void AutoSizeLabel::setText(const QString& text) {
    QLabel::setText(text);
    resize(sizeHint());
}

QSize AutoSizeLabel::sizeHint() const {
    ensurePolished(); // the style sheet sets the font
    const QFontMetrics metrics(font());
    const QRect ink = metrics.tightBoundingRect(text());
    // A substitute font's line spacing is much taller than its pixel size; the box keeps to
    // the pixel size the labels were designed with.
    return {std::max(metrics.horizontalAdvance(text()), ink.right() + 1),
            QFontInfo(font()).pixelSize()};
}

int AutoSizeLabel::baseline() const {
    return -QFontMetrics(font()).tightBoundingRect(text()).top();
}

void AutoSizeLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this); // the opaque background
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(0, baseline(), text());
}
