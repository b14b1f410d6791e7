#include "platform/Sprite.h"

#include "platform/Failure.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

Sprite::Sprite(QWidget* parent) : QWidget(parent) {}

void Sprite::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void Sprite::loadFromFile(const QString& fileName) {
    // Bitmaps only, whatever the content looks like: the name says what the file must be.
    QImageReader reader(fileName, "bmp");
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        const QFileInfo info(fileName);
        QString reason;
        if (!info.exists())
            reason = QStringLiteral("ファイルが見つかりません");
        else if (!info.isFile() || !info.isReadable())
            reason = QStringLiteral("ファイルを読み込めません");
        else
            reason = QStringLiteral("正しいビットマップではありません");
        throw Failure(
            QStringLiteral("画像 %1 を読み込めません: %2").arg(info.absoluteFilePath(), reason));
    }
    setPicture(QPixmap::fromImage(image));
}

void Sprite::setStretched(bool stretched) {
    m_stretched = stretched;
    update();
}

void Sprite::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // On a high-density screen the pixels grow as blocks: pixel art must not blur.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (m_stretched)
        painter.drawPixmap(rect(), m_picture);
    else
        painter.drawPixmap(0, 0, m_picture);
}
