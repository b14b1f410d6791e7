// A label whose box is as wide as its text and as tall as its font's pixel size, with the ink
// starting at the top of the box. It resizes itself whenever its text changes.
#pragma once

#include <QLabel>

class AutoSizeLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setCaption)

public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);
    void setCaption(const QString& caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text's baseline sits below the top of the box.
    int baseline() const;
};
