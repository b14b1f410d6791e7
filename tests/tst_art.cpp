// The shipped pictures: each decodes as the game reads it, has its size and colour depth, sits on
// the playfield's white (the icon on a see-through background), stands on the ground line, and is
// exactly what its pixel map encodes to. The desktop icons are there at every size.
#include "support/TestMain.h"

#include "art/ArtMap.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QSet>

#include <optional>
#include <utility>

namespace {

const QString kSourceDir = QStringLiteral(GERAPON_SOURCE_DIR);

// The ground strip's top edge (y 296) in each sprite's own rows: the thrower's control stands
// at y 203, the target's at y 200.
constexpr int kThrowerGroundRow = 93;
constexpr int kTargetGroundRow = 96;
// The playfield ends 94 columns into the thrower's control, and the power gauge rises over its
// columns 72 to 88: the thrower keeps to the left of both.
constexpr int kThrowerClearFrom = 72;

const QRgb kWhite = qRgb(255, 255, 255);

QImage readPicture(const QString& relPath, const QByteArray& format) {
    QImageReader reader(kSourceDir + '/' + relPath, format);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        qWarning("%s: %s", qPrintable(relPath), qPrintable(reader.errorString()));
    return image;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList artMaps() {
    QStringList paths;
    const QDir art(kSourceDir + "/art");
    for (const QString& map : art.entryList({"*.txt"}, QDir::Files, QDir::Name))
        paths << art.filePath(map);
    return paths;
}

// The map that writes `relPath`, and its output line for it.
std::optional<std::pair<artmap::Picture, artmap::Output>> mapWriting(const QString& relPath) {
    for (const QString& map : artMaps()) {
        const artmap::Picture picture = artmap::readMap(map.toStdString());
        for (const artmap::Output& o : picture.outputs)
            if (QString::fromStdString(o.path) == relPath)
                return std::make_pair(picture, o);
    }
    return std::nullopt;
}

// Lowest row holding anything but white, looking only at the columns that show.
int lowestDrawnRow(const QImage& image, int visibleWidth) {
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < std::min(visibleWidth, image.width()); ++x)
            if (image.pixel(x, y) != kWhite)
                return y;
    return -1;
}

} // namespace

class TestArt : public QObject {
    Q_OBJECT

private slots:
    void decodesWithItsSizeAndDepth_data();
    void decodesWithItsSizeAndDepth();
    void standsOnTheGroundLine_data();
    void standsOnTheGroundLine();
    void thrownBallHasLeftTheHand();
    void pngChecksumsAreTheStandardOnes_data();
    void pngChecksumsAreTheStandardOnes();
    void desktopIconIsItsMapInBlocks_data();
    void desktopIconIsItsMapInBlocks();
    void mapsEncodeToTheShippedFiles();
};

void TestArt::decodesWithItsSizeAndDepth_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    const QSize thrower(97, 102), target(111, 97);
    for (const char* pose : {"Nage1", "Nage2", "Nage3", "Tame", "Seiko", "Sippai"})
        QTest::newRow(pose) << QStringLiteral("data/%1.bmp").arg(pose) << QByteArray("bmp")
                            << thrower;
    QTest::newRow("Oyaji") << "data/Oyaji.bmp" << QByteArray("bmp") << target;
    QTest::newRow("Die") << "data/Die.bmp" << QByteArray("bmp") << target;
    QTest::newRow("Thrower") << "forms/images/Thrower.bmp" << QByteArray("bmp") << QSize(64, 96);
    QTest::newRow("Target") << "forms/images/Target.bmp" << QByteArray("bmp") << QSize(64, 96);
    QTest::newRow("Ball") << "forms/images/Ball.bmp" << QByteArray("bmp") << QSize(20, 20);
    QTest::newRow("icon") << "forms/images/gerapon.ico" << QByteArray("ico") << QSize(32, 32);
}

void TestArt::decodesWithItsSizeAndDepth() {
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    const QImage image = readPicture(path, format);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);

    if (format == "bmp") {
        // Drawn opaque on the playfield: the background is its white.
        QCOMPARE(image.pixel(0, 0), kWhite);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorCount(), 256);
    } else {
        // Shown on title bars and the About box: the background is masked out, the face is not.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(16, 20)), 255);
        // One 32 x 32 image of 4 bits per pixel, as the directory entry and the header say.
        const QByteArray bytes = readBytes(kSourceDir + '/' + path);
        QVERIFY(bytes.size() > 22 + 40);
        QCOMPARE(quint8(bytes[4]), quint8(1));       // one image
        QCOMPARE(quint8(bytes[6 + 2]), quint8(16));  // colours
        QCOMPARE(quint8(bytes[22 + 14]), quint8(4)); // bits per pixel
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
        QVERIFY(colours.size() > 4);
    }
}

void TestArt::standsOnTheGroundLine_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("groundRow");
    QTest::addColumn<int>("clearFrom");

    for (const char* pose : {"Nage1", "Nage2", "Nage3", "Tame", "Seiko", "Sippai"})
        QTest::newRow(pose) << QStringLiteral("data/%1.bmp").arg(pose) << kThrowerGroundRow
                            << kThrowerClearFrom;
    QTest::newRow("Thrower") << "forms/images/Thrower.bmp" << kThrowerGroundRow
                             << kThrowerClearFrom;
    QTest::newRow("Oyaji") << "data/Oyaji.bmp" << kTargetGroundRow << 111;
    QTest::newRow("Die") << "data/Die.bmp" << kTargetGroundRow << 111;
    QTest::newRow("Target") << "forms/images/Target.bmp" << kTargetGroundRow << 64;
}

// Feet (or knees, or a back) rest on the row just above the ground strip: not floating, and not
// sunk into it.
void TestArt::standsOnTheGroundLine() {
    QFETCH(QString, path);
    QFETCH(int, groundRow);
    QFETCH(int, clearFrom);

    const QImage image = readPicture(path, "bmp");
    QVERIFY(!image.isNull());
    QCOMPARE(lowestDrawnRow(image, clearFrom), groundRow - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = clearFrom; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == kWhite,
                     qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

// The ball shows up at its resting place with the release frame: the thrower's picture carries
// no ball there any more, while the frames before it still hold one of the ball's grey.
void TestArt::thrownBallHasLeftTheHand() {
    const QImage ball = readPicture("forms/images/Ball.bmp", "bmp");
    QVERIFY(!ball.isNull());
    const QRgb grey = ball.pixel(ball.width() / 2 + 2, ball.height() / 2 + 2);
    QVERIFY(grey != kWhite);

    const auto greyPixels = [grey](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == grey;
        return n;
    };
    for (const char* held : {"Tame", "Nage1", "Nage2"}) {
        const QImage image = readPicture(QStringLiteral("data/%1.bmp").arg(held), "bmp");
        QVERIFY2(greyPixels(image) > 50, held);
    }
    QCOMPARE(greyPixels(readPicture("data/Nage3.bmp", "bmp")), 0);
    QVERIFY(greyPixels(readPicture("forms/images/Thrower.bmp", "bmp")) > 50);
}

void TestArt::pngChecksumsAreTheStandardOnes_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    QTest::addColumn<quint32>("adler");

    QTest::newRow("empty") << QByteArray() << 0x00000000u << 0x00000001u;
    QTest::newRow("digits") << QByteArray("123456789") << 0xcbf43926u << 0x091e01deu;
    QTest::newRow("word") << QByteArray("Wikipedia") << 0xadaac02eu << 0x11e60398u;
    // Long enough for Adler-32's sums to wrap around their modulus many times.
    QTest::newRow("long") << QByteArray(100000, char(0xff)) << 0x68c6cec4u << 0x149a302cu;
}

// Image readers check a chunk's CRC but may skip the zlib stream's Adler-32, so both are pinned
// to known values here.
void TestArt::pngChecksumsAreTheStandardOnes() {
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    QFETCH(quint32, adler);

    const std::vector<std::uint8_t> bytes(data.begin(), data.end());
    QCOMPARE(quint32(artmap::crc32(bytes, 0, bytes.size())), crc);
    QCOMPARE(quint32(artmap::adler32(bytes)), adler);
}

void TestArt::desktopIconIsItsMapInBlocks_data() {
    QTest::addColumn<int>("side");
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(side))) << side;
}

// Each desktop icon decodes at exactly its size with an alpha channel and see-through corners, and
// every pixel is its map pixel's colour (alpha 0 for the see-through one): whole blocks, no blur.
void TestArt::desktopIconIsItsMapInBlocks() {
    QFETCH(int, side);
    const QString path =
        QStringLiteral("desktop/icons/hicolor/%1x%1/apps/jp.gerapon.Gerapon.png").arg(side);

    const QImage image = readPicture(path, "png");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(image.hasAlphaChannel());
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);

    std::optional<std::pair<artmap::Picture, artmap::Output>> source;
    try {
        source = mapWriting(path);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY2(source, qPrintable("no map in art/ writes " + path));
    const auto& [picture, output] = *source;
    int opaque = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int i =
                picture.at(output.crop + x / output.scale, output.crop + y / output.scale);
            const artmap::Rgb c = picture.palette[std::size_t(i)];
            const QRgb got = image.pixel(x, y);
            const bool match =
                i == picture.transparent ? qAlpha(got) == 0 : got == qRgba(c.r, c.g, c.b, 255);
            if (!match)
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is #%3, not map colour %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got, 8, 16, QChar('0'))
                                     .arg(i)));
            opaque += i != picture.transparent;
        }
    }
    // A picture, not a speck: most of the square is drawn.
    QVERIFY2(opaque > side * side / 2, qPrintable(QString::number(opaque)));
}

// The maps in art/ are the pictures' source: each encodes to its shipped files byte for byte, and
// every shipped picture has a map.
void TestArt::mapsEncodeToTheShippedFiles() {
    QSet<QString> outputs;
    for (const QString& map : artMaps()) {
        artmap::Picture picture;
        try {
            picture = artmap::readMap(map.toStdString());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        for (const artmap::Output& o : picture.outputs) {
            const std::vector<std::uint8_t> encoded = artmap::encode(picture, o);
            const QString output = QString::fromStdString(o.path);
            const QByteArray shipped = readBytes(kSourceDir + '/' + output);
            QVERIFY2(shipped == QByteArray(reinterpret_cast<const char*>(encoded.data()),
                                           qsizetype(encoded.size())),
                     qPrintable(map + " does not encode to " + output + "; run scripts/make-art"));
            QVERIFY2(!outputs.contains(output), qPrintable(output + " is written by two maps"));
            outputs.insert(output);
        }
    }
    const QStringList data = QDir(kSourceDir + "/data").entryList({"*.bmp"}, QDir::Files);
    const QStringList images = QDir(kSourceDir + "/forms/images").entryList(QDir::Files);
    for (const QString& f : data)
        QVERIFY2(outputs.contains("data/" + f), qPrintable(f));
    for (const QString& f : images)
        QVERIFY2(outputs.contains("forms/images/" + f), qPrintable(f));
    const QDir root(kSourceDir);
    QDirIterator icons(kSourceDir + "/desktop/icons", QDir::Files, QDirIterator::Subdirectories);
    while (icons.hasNext()) {
        const QString f = root.relativeFilePath(icons.next());
        QVERIFY2(outputs.contains(f), qPrintable(f));
    }
}

GERAPON_TEST_MAIN(TestArt)
#include "tst_art.moc"
