// A label whose box is as wide as its text and as tall as its font's pixel size, with the ink
// starting at the top of the box. It resizes itself whenever its text is set through it.
#pragma once

#include <QLabel>

class AutoSizeLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);
    // Sets the text and fits the box to it. It stands in for QLabel's own, which only sets.
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text's baseline sits below the top of the box.
    int baseline() const;
};
