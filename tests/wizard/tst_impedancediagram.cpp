/*
 * Renders ImpedanceDiagram into images and checks its size limits, the colour at expected pixels,
 * and how far across the image the curve runs. paint draws one diagram at a given size onto a
 * black-filled image. The data rows derive pixel positions from a plot area that starts at x 44
 * and y 8, with W = width − 54 and H = height − 36; at 460 × 180 that gives W = 406 and H = 144.
 * close and columnHolds compare colours per channel within a tolerance.
 */
#include "ImpedanceDiagram.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>

namespace {

QImage paint(const QSize& size)
{
    ImpedanceDiagram diagram;
    diagram.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    // The image starts black, so any pixel the diagram leaves unpainted fails the background and
    // white checks.
    image.fill(Qt::black);
    diagram.render(&image);
    return image;
}

// Compares red, green and blue only; alpha is ignored.
bool close(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Succeeds if any pixel in column x falls within 24 per channel, which tolerates antialiased curve
// edges.
bool columnHolds(const QImage& image, int x, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        if (close(image.pixelColor(x, y), color, 24))
            return true;
    }
    return false;
}

const QColor curveColor("#8b3a50");

// Truncates toward zero. For example, 44 + 0.36 × 406 = 190.16 becomes 190, and 8 + 0.02 × 144 =
// 10.88 becomes 10.
QPoint px(double x, double y)
{
    return QPoint(int(x), int(y));
}

} // namespace

class TestImpedanceDiagram : public QObject {
    Q_OBJECT

private slots:
    void sizes()
    {
        ImpedanceDiagram diagram;
        // The hint asks for 210 px of height, but the maximum height of 180 limits the resize, so
        // the other tests use 180 as the full height.
        QCOMPARE(diagram.sizeHint(), QSize(460, 210));
        QCOMPARE(diagram.minimumSize(), QSize(250, 155));
        QCOMPARE(diagram.maximumHeight(), 180);
        diagram.resize(diagram.sizeHint());
        QCOMPARE(diagram.height(), 180);
    }

    // A pixel inside a dot shows its exact fill whatever the antialiasing; the
    // 1.8 px axis covers its pixel rows only in part, hence the looser match.
    void marksSitAtTheirFractions_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("tolerance");
        // 460 × 180: W = 406, H = 144.
        QTest::newRow("peak dot at (0.36, 0.02)")
            << QSize(460, 180) << px(44 + 0.36 * 406, 8 + 0.02 * 144) << QColor("#c0392b") << 2;
        QTest::newRow("f1 dot at (0.295, 0.40)")
            << QSize(460, 180) << px(44 + 0.295 * 406, 8 + 0.40 * 144) << QColor("#e67e22") << 2;
        QTest::newRow("f2 dot at (0.425, 0.40)")
            << QSize(460, 180) << px(44 + 0.425 * 406, 8 + 0.40 * 144) << QColor("#e67e22") << 2;
        QTest::newRow("f3 dot at (0.80, 0.88)")
            << QSize(460, 180) << px(44 + 0.80 * 406, 8 + 0.88 * 144) << QColor("#16a085") << 2;
        // The axis lies at 8 + H = 152. Row 151 is checked against it, and row 153 just below must
        // already be background.
        QTest::newRow("frequency axis at y 152")
            << QSize(460, 180) << QPoint(300, 151) << QColor("#333333") << 24;
        QTest::newRow("below the axis is background")
            << QSize(460, 180) << QPoint(300, 153) << QColor("#fafafa") << 2;
        QTest::newRow("margin is background")
            << QSize(460, 180) << QPoint(2, 2) << QColor("#fafafa") << 2;
        QTest::newRow("plot area is white")
            << QSize(460, 180) << QPoint(120, 30) << QColor("#ffffff") << 2;
        // 250 × 155: W = 196, H = 119.
        QTest::newRow("peak dot at the minimum size")
            << QSize(250, 155) << px(44 + 0.36 * 196, 8 + 0.02 * 119) << QColor("#c0392b") << 2;
        QTest::newRow("f3 dot at the minimum size")
            << QSize(250, 155) << px(44 + 0.80 * 196, 8 + 0.88 * 119) << QColor("#16a085") << 2;
        // At this size the axis lies at 8 + 119 = 127, and row 126 is checked.
        QTest::newRow("frequency axis at the minimum size")
            << QSize(250, 155) << QPoint(150, 126) << QColor("#333333") << 24;
    }
    void marksSitAtTheirFractions()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, pixel);
        QFETCH(QColor, color);
        QFETCH(int, tolerance);
        const QImage image = paint(size);
        QVERIFY2(close(image.pixelColor(pixel), color, tolerance),
                 qPrintable(image.pixelColor(pixel).name() +
                            QStringLiteral(" at %1,%2").arg(pixel.x()).arg(pixel.y())));
    }

    void curveSpansThePlotWidth_data()
    {
        QTest::addColumn<QSize>("size");
        // For the wide row, W = 800 − 54 = 746, so the right edge is 44 + 746 = 790.
        QTest::addColumn<int>("right"); // 44 + W
        QTest::newRow("size hint") << QSize(460, 180) << 450;
        QTest::newRow("minimum size") << QSize(250, 155) << 240;
        QTest::newRow("wide") << QSize(800, 180) << 790;
    }
    void curveSpansThePlotWidth()
    {
        QFETCH(QSize, size);
        QFETCH(int, right);
        const QImage image = paint(size);
        // Curve pixels must appear just inside both ends of the plot, and none may appear from
        // three pixels past the right edge onward, which leaves room for stroke width and
        // antialiasing.
        QVERIFY(columnHolds(image, 46, curveColor));
        QVERIFY(columnHolds(image, right - 2, curveColor));
        for (int x = right + 3; x < size.width(); ++x)
            QVERIFY2(!columnHolds(image, x, curveColor), qPrintable(QString::number(x)));
    }
};

CORVANE_TEST_MAIN(TestImpedanceDiagram)
#include "tst_impedancediagram.moc"
