#include "platform/widgets/Sprite.h"

#include "platform/core/BitmapHeader.h"
#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/core/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

Sprite::Sprite(QWidget* parent) : QWidget(parent) {}

void Sprite::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void Sprite::loadFromFile(const QString& fileName) {
    const auto refuse = [&fileName](const QString& reason) {
        throw Failure(QStringLiteral("画像 ") +
                      FileError::message(fileName, QStringLiteral("読み込めません"), reason));
    };
    QFile file;
    if (const QString why = RegularFile::open(file, fileName, QIODevice::ReadOnly); !why.isEmpty())
        refuse(why);
    const QString notABitmap = QStringLiteral("正しいビットマップではありません");
    // Checked before decoding: a file shorter than its headers say would be drawn with stale
    // pixels, and one claiming a vast picture would be allocated for before failing.
    const std::optional<qint64> needed =
        BitmapHeader::bytesNeeded(file.peek(BitmapHeader::kHeadBytes));
    if (!needed || *needed > file.size())
        refuse(notABitmap);
    // Bitmaps only, whatever the content looks like: the name says what the file must be.
    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        refuse(notABitmap);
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
