// The picture control: draws its picture unscaled and opaque from its top-left corner, clipped
// to the control.
#pragma once

#include <QPixmap>
#include <QWidget>

class Sprite : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(bool stretched READ isStretched WRITE setStretched)

public:
    explicit Sprite(QWidget* parent = nullptr);

    const QPixmap& picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // Stretched to fill the control instead of drawn unscaled from its corner.
    bool isStretched() const { return m_stretched; }
    void setStretched(bool stretched);

    // Reads a BMP file afresh. Throws Failure, keeping the current picture, when the file is
    // missing, not a regular file, unreadable, shorter than its headers say or not a valid BMP.
    void loadFromFile(const QString& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_stretched = false;
};
