/*
 * Checks the program's embedded pictures. Each listed PNG must load from the resource bundle at
 * its stated size with an alpha channel. The icon file must hold square images that include the
 * 16, 32, 48 and 256 sides. The four lamp pictures, scaled to 41 x 41, must stay transparent at
 * two opposite corners and differ clearly in colour in their centres.
 */
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QtTest>

#include <cmath>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureLoads_data();
    void pictureLoads();
    void programIconHoldsSeveralSizes();
    void lampsDifferAtLabelSize();
};

void TestResources::initTestCase()
{
    // Registers the compiled-in resources so the ":/images" paths resolve; every slot below reads
    // from them.
    Q_INIT_RESOURCE(resources);
}

void TestResources::pictureLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("on") << ":/images/on.png" << QSize(128, 128);
    QTest::newRow("off") << ":/images/off.png" << QSize(128, 128);
    QTest::newRow("errors") << ":/images/errors.png" << QSize(128, 128);
    QTest::newRow("ready") << ":/images/ready.png" << QSize(128, 128);
    QTest::newRow("import") << ":/images/import.png" << QSize(256, 256);
    QTest::newRow("export") << ":/images/export.png" << QSize(256, 256);
    QTest::newRow("help") << ":/images/help.png" << QSize(256, 256);
    QTest::newRow("icons.png") << ":/images/icons.png" << QSize(256, 256);
    QTest::newRow("device") << ":/images/VRK-5P-400 2018.png" << QSize(700, 1138);
}

void TestResources::pictureLoads()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QPixmap pixmap(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    QCOMPARE(pixmap.size(), size);
    // The lamp test below relies on transparency, so each picture must carry an alpha channel.
    QVERIFY(pixmap.hasAlphaChannel());
}

void TestResources::programIconHoldsSeveralSizes()
{
    QImageReader reader(":/images/icons.ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QSet<int> sides;
    // If the reader reports no images, this loop never runs and the size checks after it fail,
    // naming the first missing side.
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // Each image is square, so its width alone identifies it in the set of sides.
        QCOMPARE(image.width(), image.height());
        sides.insert(image.width());
    }
    for (int side : {16, 32, 48, 256})
        QVERIFY2(sides.contains(side), qPrintable(QString("no %1 x %1 image").arg(side)));
}

// The lamps are shown scaled into 41 x 41 labels: lit, dark, error and relay-on must not be
// mistaken for one another there, and must leave the group box's background visible around them.
void TestResources::lampsDifferAtLabelSize()
{
    const QStringList names = {"on", "off", "errors", "ready"};
    QVector<QImage> lamps;
    for (const QString &name : names) {
        const QImage image = QImage(":/images/" + name + ".png")
                                     .scaled(41, 41, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(40, 40)), 0);
        lamps.append(image);
    }
    // Compare the lenses pixel by pixel (the inner 25 x 25, inside the bezel).
    for (int a = 0; a < lamps.size(); ++a) {
        // Starting b at a + 1 compares each unordered pair once: 6 pairs for 4 lamps.
        for (int b = a + 1; b < lamps.size(); ++b) {
            double sum = 0;
            // Rows and columns 8 to 32 are 25 pixels, leaving 8 on each side of the 41.
            for (int y = 8; y < 33; ++y) {
                for (int x = 8; x < 33; ++x) {
                    const QRgb p = lamps[a].pixel(x, y);
                    const QRgb q = lamps[b].pixel(x, y);
                    // Euclidean distance in RGB with alpha ignored; black against white gives 255
                    // × √3 ≈ 441.7.
                    sum += std::sqrt(std::pow(qRed(p) - qRed(q), 2) + std::pow(qGreen(p) - qGreen(q), 2)
                                     + std::pow(qBlue(p) - qBlue(q), 2));
                }
            }
            // Averaged over the 625 pixels, the threshold of 80 is about 18% of that largest
            // possible distance.
            const double mean = sum / (25 * 25);
            QVERIFY2(mean > 80, qPrintable(QString("%1 and %2 look alike at 41 x 41 (mean colour distance %3)")
                                                   .arg(names[a], names[b]).arg(mean, 0, 'f', 0)));
        }
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
