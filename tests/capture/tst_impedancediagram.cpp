#include "ImpedanceDiagram.h"
#include "RecordingPaintDevice.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace {

QImage paint(const QSize& size)
{
    ImpedanceDiagram diagram;
    diagram.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    diagram.render(&image);
    return image;
}

bool close(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool columnHolds(const QImage& image, int x, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        if (close(image.pixelColor(x, y), color, 24))
            return true;
    }
    return false;
}

const QColor curveColor("#8b3a50");

// Where the vertical axis is drawn: the first pixel from the left, just above
// the frequency axis, in the axes' colour (nothing else is drawn there).
double axisX(const QImage& image)
{
    const int y = 8 + int(0.98 * (image.height() - 36));
    for (int x = 0; x < image.width(); ++x) {
        if (close(image.pixelColor(x, y), QColor("#333333"), 60))
            return x;
    }
    return -1;
}

// A paint engine that draws nothing and notes where each text would go.
class TextRecorder : public QPaintEngine {
public:
    struct Text {
        QString text;
        QRectF box; // in widget coordinates
    };

    TextRecorder() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    // A text set in two fonts (a fallback for Ω) arrives in pieces; a piece
    // that goes on where the last one ended belongs to the same text.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font());
        const QTransform transform = painter()->transform();
        const QRectF box =
            transform.map(metrics.tightBoundingRect(item.text()).translated(p)).boundingRect();
        if (!texts.isEmpty() && transform == lastTransform && qFuzzyCompare(p.y(), lastEnd.y()) &&
            std::abs(p.x() - lastEnd.x()) < 0.5) {
            texts.last().text += item.text();
            texts.last().box |= box;
        } else {
            texts.append({item.text(), box});
        }
        lastTransform = transform;
        lastEnd = p + QPointF(metrics.horizontalAdvance(item.text()), 0);
    }
    Type type() const override { return User; }

    QList<Text> texts;

private:
    QTransform lastTransform;
    QPointF lastEnd;
};

using RecordingDevice = RecordingPaintDevice<TextRecorder>;

QList<TextRecorder::Text> textsOf(const QSize& size)
{
    ImpedanceDiagram diagram;
    diagram.resize(size);
    RecordingDevice device(size);
    diagram.render(&device);
    return device.engine.texts;
}

QPoint px(double x, double y)
{
    return QPoint(int(x), int(y));
}

} // namespace

class TestImpedanceDiagram : public QObject {
    Q_OBJECT

private slots:
    // The sketch's own colours are the light mode's.
    void init() { Theme::instance()->setMode(Theme::Light); }
    void sizes()
    {
        ImpedanceDiagram diagram;
        QCOMPARE(diagram.sizeHint(), QSize(460, 210));
        QCOMPARE(diagram.minimumSize(), QSize(250, 155));
        QCOMPARE(diagram.maximumHeight(), 180);
        diagram.resize(diagram.sizeHint());
        QCOMPARE(diagram.height(), 180);
    }

    // A pixel inside a dot shows its exact fill whatever the antialiasing; the
    // 1.8 px axis covers its pixel rows only in part, hence the looser match.
    // Points are fractions of the plot, whose left edge is found where the
    // axis is drawn; W is what is left of the width 10 px short of the right
    // edge, and H the height less 36.
    void marksSitAtTheirFractions_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("fraction");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("tolerance");
        const QSize hint(460, 180);
        const QSize minimum(250, 155);
        QTest::newRow("peak dot at (0.36, 0.02)")
            << hint << QPointF(0.36, 0.02) << QPoint() << QColor("#c0392b") << 2;
        QTest::newRow("f1 dot at (0.295, 0.40)")
            << hint << QPointF(0.295, 0.40) << QPoint() << QColor("#e67e22") << 2;
        QTest::newRow("f2 dot at (0.425, 0.40)")
            << hint << QPointF(0.425, 0.40) << QPoint() << QColor("#e67e22") << 2;
        QTest::newRow("f3 dot at (0.80, 0.88)")
            << hint << QPointF(0.80, 0.88) << QPoint() << QColor("#16a085") << 2;
        QTest::newRow("frequency axis at H")
            << hint << QPointF(0.6, 1) << QPoint(0, -1) << QColor("#333333") << 24;
        QTest::newRow("below the axis is background")
            << hint << QPointF(0.6, 1) << QPoint(0, 1) << QColor("#fafafa") << 2;
        QTest::newRow("plot area is white")
            << hint << QPointF(0.15, 0.15) << QPoint() << QColor("#ffffff") << 2;
        QTest::newRow("peak dot at the minimum size")
            << minimum << QPointF(0.36, 0.02) << QPoint() << QColor("#c0392b") << 2;
        QTest::newRow("f3 dot at the minimum size")
            << minimum << QPointF(0.80, 0.88) << QPoint() << QColor("#16a085") << 2;
        QTest::newRow("frequency axis at the minimum size")
            << minimum << QPointF(0.5, 1) << QPoint(0, -1) << QColor("#333333") << 24;
    }
    void marksSitAtTheirFractions()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, fraction);
        QFETCH(QPoint, offset);
        QFETCH(QColor, color);
        QFETCH(int, tolerance);
        const QImage image = paint(size);
        const double left = axisX(image);
        QVERIFY(left > 44);
        const double W = size.width() - left - 10;
        const double H = size.height() - 36;
        const QPoint pixel = px(left + fraction.x() * W, 8 + fraction.y() * H) + offset;
        QVERIFY2(close(image.pixelColor(pixel), color, tolerance),
                 qPrintable(image.pixelColor(pixel).name() +
                            QStringLiteral(" at %1,%2").arg(pixel.x()).arg(pixel.y())));
        QVERIFY(close(image.pixelColor(2, 2), QColor("#fafafa"), 2));
    }

    // Every text of the sketch stands clear of every other and inside it:
    // "Z₁=Z₂" beside the axis title, the frequency names above theirs.
    void textsStandClear_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum size") << QSize(250, 155);
        QTest::newRow("size hint") << QSize(460, 180);
        QTest::newRow("wide") << QSize(800, 180);
    }
    void textsStandClear()
    {
        QFETCH(QSize, size);
        const QList<TextRecorder::Text> texts = textsOf(size);
        QStringList names;
        for (const auto& t : texts)
            names << t.text;
        QVERIFY2(names.contains(QStringLiteral("Z₁=Z₂")), qPrintable(names.join(',')));
        QVERIFY2(names.contains(QStringLiteral("Impedance (Ω)")), qPrintable(names.join(',')));
        // Two axis titles, three levels, "+3 dB" and four frequency names.
        QCOMPARE(texts.size(), 10);
        const QRectF widget(QPointF(0, 0), QSizeF(size));
        for (const auto& a : texts) {
            QVERIFY2(widget.contains(a.box), qPrintable(a.text));
            for (const auto& b : texts) {
                if (&a != &b)
                    QVERIFY2(!a.box.intersects(b.box), qPrintable(a.text + " / " + b.text));
            }
        }
    }

    // On a dark page the sketch takes the theme's plot surfaces and axes
    // instead of glaring white.
    void darkModeTakesThePlotColours()
    {
        Theme::instance()->setMode(Theme::Dark);
        const Theme* theme = Theme::instance();
        const QImage image = paint(QSize(460, 180));
        QVERIFY(close(image.pixelColor(2, 2), theme->panelBg(), 2));
        int left = -1;
        const int y = 8 + int(0.98 * 144);
        for (int x = 0; x < image.width() && left < 0; ++x) {
            if (close(image.pixelColor(x, y), theme->plotText(), 60))
                left = x;
        }
        QVERIFY(left > 44);
        const double W = 460 - left - 10;
        QVERIFY(close(image.pixelColor(px(left + 0.15 * W, 8 + 0.15 * 144)), theme->plotBg(), 2));
        QVERIFY(close(image.pixelColor(px(left + 0.6 * W, 8 + 144 - 1)), theme->plotText(), 60));
    }

    void curveSpansThePlotWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("right"); // left + W, 10 px short of the edge
        QTest::newRow("size hint") << QSize(460, 180) << 450;
        QTest::newRow("minimum size") << QSize(250, 155) << 240;
        QTest::newRow("wide") << QSize(800, 180) << 790;
    }
    void curveSpansThePlotWidth()
    {
        QFETCH(QSize, size);
        QFETCH(int, right);
        const QImage image = paint(size);
        QVERIFY(columnHolds(image, int(axisX(image)) + 2, curveColor));
        QVERIFY(columnHolds(image, right - 2, curveColor));
        for (int x = right + 3; x < size.width(); ++x)
            QVERIFY2(!columnHolds(image, x, curveColor), qPrintable(QString::number(x)));
    }
};

CORVANE_TEST_MAIN(TestImpedanceDiagram)
#include "tst_impedancediagram.moc"
