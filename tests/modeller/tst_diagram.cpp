#include "Contrast.h"
#include "DiagramPainter.h"
#include "DiagramView.h"
#include "TestSupport.h"
#include "TextRecorder.h"
#include "Theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>

Q_DECLARE_METATYPE(BoxModel)

namespace {

BoxModel bandpass4()
{
    BoxModel m;
    m.encType = EncType::Bandpass4;
    m.volumeL = 40;
    // A fourth-order design has no rear port, whatever the main group says.
    m.port.shape = 1;
    m.port.count = 3;
    return m;
}

BoxModel bandpass6()
{
    BoxModel m;
    m.encType = EncType::Bandpass6;
    m.volumeL = 40;
    m.volumeFront_L = 30;
    m.port.shape = 0;
    m.port.width_mm = 75;
    m.port.count = 2;
    m.frontPort.shape = 1;
    m.frontPort.width_mm = 100;
    m.frontPort.height_mm = 50;
    m.frontPort.count = 1;
    return m;
}

BoxModel vented(int flare = 0, int shape = 0, double width = 75, double height = 50, int ports = 1)
{
    BoxModel m;
    m.encType = EncType::Vented;
    m.port.flare = flare;
    m.port.shape = shape;
    m.port.width_mm = width;
    m.port.height_mm = height;
    m.port.count = ports;
    return m;
}

QString label(const QString& which, const BoxModel& m)
{
    if (which == QLatin1String("rear"))
        return diagramRearLabel(m);
    if (which == QLatin1String("front"))
        return diagramFrontLabel(m);
    return diagramPortLabel(m);
}

// The widget as painted, on a colour it never uses, so unpainted pixels show.
QImage rendered(DiagramView& view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    view.render(&image);
    return image;
}

// Pixels within region that are not the sunken background.
int inkIn(const QImage& image, const QRect& region)
{
    const QRgb background = Theme::instance()->sunkenBg().rgb();
    int ink = 0;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

const QSize viewSize(320, 120);

// A sketch as a view of the usual size shows it.
QImage sketch(std::function<void(DiagramPainter&)> paint)
{
    DiagramView view;
    view.resize(viewSize);
    view.setPaintFunction(std::move(paint));
    return rendered(view);
}

// Apart by more than the shading of an antialiased edge.
bool clearlyApart(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))}) > 48;
}

// The rows of the port tube's two walls: the first two lines of ink across
// the whole middle third of the sketch, top down.
QList<int> tubeWalls(const QImage& image)
{
    const QRgb background = Theme::instance()->sunkenBg().rgb();
    const int third = image.width() / 3;
    QList<int> out;
    for (int y = 0; y < image.height() && out.size() < 2; ++y) {
        bool across = true;
        for (int x = third; x < 2 * third && across; ++x)
            across = image.pixel(x, y) != background;
        if (across && (out.isEmpty() || y - out.last() > 3))
            out << y;
    }
    return out;
}

// A line of ink down a column, at least half the image high.
struct Wall {
    int x;
    int top;
    int bottom;
};

// The walls of a sketch, left to right; a wall a few pixels thick counts
// once, at its left edge.
QList<Wall> walls(const QImage& image)
{
    const QRgb background = Theme::instance()->sunkenBg().rgb();
    QList<Wall> out;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        Wall longest{x, 0, -1};
        for (int y = 0; y < image.height(); ++y) {
            run = image.pixel(x, y) != background ? run + 1 : 0;
            if (run > longest.bottom - longest.top + 1)
                longest = {x, y - run + 1, y};
        }
        if (longest.bottom - longest.top + 1 < image.height() / 2)
            continue;
        if (!out.isEmpty() && x - out.last().x <= 3)
            continue;
        out << longest;
    }
    return out;
}

struct Mode {
    int mode;
    const char* name;
};
const Mode modes[] = {{Theme::Dark, "dark"}, {Theme::Light, "light"}};

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { originalMode = Theme::instance()->mode(); }
    void cleanupTestCase() { Theme::instance()->setMode(originalMode); }

    // The dashed arrow of the air's flow is a graphic that means something:
    // every pixel of its dashes reads at 3:1 on the sketch, in both modes,
    // wherever the sketch's layout puts it between two rows of pixels.
    void airflowArrowReadsOnTheSketch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("rightwards");
        for (const Theme::Mode mode : {Theme::Light, Theme::Dark})
            for (const double y : {40.0, 40.3, 40.5, 40.8})
                for (const bool rightwards : {true, false})
                    QTest::addRow("%s, y %.1f, %s", mode == Theme::Light ? "light" : "dark", y,
                                  rightwards ? "out of the box" : "into the box")
                        << int(mode) << y << rightwards;
    }
    void airflowArrowReadsOnTheSketch()
    {
        QFETCH(int, mode);
        QFETCH(double, y);
        QFETCH(bool, rightwards);
        Theme::instance()->setMode(Theme::Mode(mode));
        const QColor background = Theme::instance()->sunkenBg();
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(background);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, true);
            DiagramPainter painter(&p, QRectF(image.rect()));
            const QPointF left(20.4, y);
            const QPointF right(170.6, y);
            painter.drawAirflowArrow(rightwards ? left : right, rightwards ? right : left);
        }
        // The dashes, short of the head at either end.
        int painted = 0;
        for (int x = 32; x <= 158; ++x)
            for (int row = 30; row <= 50; ++row) {
                const QColor c = image.pixelColor(x, row);
                if (c == background)
                    continue;
                ++painted;
                const double ratio = Contrast::ratio(c, background);
                QVERIFY2(ratio >= Contrast::minimumIconRatio,
                         qPrintable(QStringLiteral("pixel %1,%2 %3 on %4: %5:1")
                                        .arg(x)
                                        .arg(row)
                                        .arg(c.name(), background.name())
                                        .arg(ratio, 0, 'f', 2)));
            }
        QVERIFY(painted > 100);
    }

    void labels_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("expected");

        QTest::newRow("fourth order: sealed rear")
            << bandpass4() << "rear" << QStringLiteral("REAR 40 L · SEALED");
        QTest::newRow("fourth order: front port")
            << bandpass4() << "front" << QStringLiteral("FRONT 40 L · Ø 75 MM");
        QTest::newRow("sixth order: two round rear tubes")
            << bandpass6() << "rear" << QStringLiteral("REAR 40 L · Ø 75 MM ×2");
        QTest::newRow("sixth order: rectangular front tube")
            << bandpass6() << "front" << QStringLiteral("FRONT 30 L · 100 × 50 MM");
        BoxModel threeFront = bandpass6();
        threeFront.frontPort.count = 3;
        QTest::newRow("sixth order: front count")
            << threeFront << "front" << QStringLiteral("FRONT 30 L · 100 × 50 MM ×3");
        BoxModel roundedVolumes = bandpass6();
        roundedVolumes.volumeL = 39.5;
        roundedVolumes.volumeFront_L = 29.4;
        QTest::newRow("volumes rounded: rear")
            << roundedVolumes << "rear" << QStringLiteral("REAR 40 L · Ø 75 MM ×2");
        QTest::newRow("volumes rounded: front")
            << roundedVolumes << "front" << QStringLiteral("FRONT 29 L · 100 × 50 MM");

        QTest::newRow("vented: two round tubes")
            << vented(0, 0, 75, 50, 2) << "port" << QStringLiteral("Ø 75 MM · ×2");
        QTest::newRow("vented: one rectangular tube")
            << vented(0, 1, 120, 40) << "port" << QStringLiteral("120 × 40 MM");
        QTest::newRow("vented: any shape but 0 is rectangular")
            << vented(0, 2, 120, 40, 3) << "port" << QStringLiteral("120 × 40 MM · ×3");
        QTest::newRow("vented: no count below two")
            << vented(0, 0, 75, 50, 0) << "port" << QStringLiteral("Ø 75 MM");
        QTest::newRow("74.5 rounds up")
            << vented(0, 0, 74.5) << "port" << QStringLiteral("Ø 75 MM");
        QTest::newRow("74.4 rounds down")
            << vented(0, 0, 74.4) << "port" << QStringLiteral("Ø 74 MM");
        QTest::newRow("rectangle sides rounded")
            << vented(0, 1, 99.5, 49.49) << "port" << QStringLiteral("100 × 49 MM");
    }

    void labels()
    {
        QFETCH(BoxModel, model);
        QFETCH(QString, which);
        QFETCH(QString, expected);
        QCOMPARE(label(which, model).toUpper(), expected);
    }

    void withoutPaintFunctionOnlyBackground_data()
    {
        QTest::addColumn<int>("mode");
        for (const Mode& m : modes)
            QTest::newRow(m.name) << m.mode;
    }

    void withoutPaintFunctionOnlyBackground()
    {
        QFETCH(int, mode);
        Theme::instance()->setMode(Theme::Mode(mode));
        DiagramView view;
        view.resize(viewSize);
        QVERIFY(!view.hasPaintFunction());
        const QImage empty = rendered(view);
        QCOMPARE(inkIn(empty, empty.rect()), 0);

        view.setPaintFunction([](DiagramPainter& p) { p.drawPort(vented()); });
        QVERIFY(view.hasPaintFunction());
        const QImage drawn = rendered(view);
        QVERIFY(inkIn(drawn, drawn.rect()) > 0);

        view.setPaintFunction({});
        QVERIFY(!view.hasPaintFunction());
        const QImage cleared = rendered(view);
        QCOMPARE(inkIn(cleared, cleared.rect()), 0);
    }

    // The sketches' coordinates count from a 10 px margin.
    void paintFunctionGetsInnerRect()
    {
        DiagramView view;
        view.resize(viewSize);
        QRectF seen;
        view.setPaintFunction([&seen](DiagramPainter& p) { seen = p.rect; });
        rendered(view);
        QCOMPARE(seen, QRectF(10, 10, 300, 100));
    }

    // A bandpass sketch hatches a sealed rear chamber and leaves a ported one
    // open, and draws a rear port only where there is one. Its two labels
    // stand whole inside the view and apart.
    void bandpassSketch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("hatched");
        QTest::addColumn<bool>("rearPort");
        for (const Mode& m : modes) {
            QTest::addRow("%s: fourth order", m.name) << m.mode << bandpass4() << true << false;
            QTest::addRow("%s: sixth order", m.name) << m.mode << bandpass6() << false << true;
        }
    }
    void bandpassSketch()
    {
        QFETCH(int, mode);
        QFETCH(BoxModel, model);
        QFETCH(bool, hatched);
        QFETCH(bool, rearPort);
        Theme::instance()->setMode(Theme::Mode(mode));
        const QImage image = sketch([model](DiagramPainter& p) { p.drawBandpass(model); });

        // The box's rear wall, divider and front wall, left to right.
        const QList<Wall> found = walls(image);
        QCOMPARE(found.size(), 3);
        const Wall rear = found[0];
        const QRect chamber(QPoint(rear.x + 3, rear.top + 3),
                            QPoint(found[1].x - 3, rear.bottom - 3));
        const double share = double(inkIn(image, chamber)) / (chamber.width() * chamber.height());
        QVERIFY2(hatched ? share > 0.1 : share < 0.03,
                 qPrintable(QStringLiteral("ink covers %1 of the rear chamber").arg(share)));
        // Outside the rear wall, level with the box.
        const QRect outside(QPoint(0, rear.top), QPoint(rear.x - 2, rear.bottom));
        QCOMPARE(inkIn(image, outside) > 0, rearPort);

        DiagramView view;
        view.resize(viewSize);
        view.setPaintFunction([model](DiagramPainter& p) { p.drawBandpass(model); });
        RecordingDevice device(viewSize);
        view.render(&device);
        QRect rearLabel, frontLabel;
        for (const TextRecorder::Text& t : device.engine.texts) {
            (t.text.startsWith(QLatin1String("REAR")) ? rearLabel : frontLabel) |= t.box;
        }
        QVERIFY(!rearLabel.isEmpty() && !frontLabel.isEmpty());
        QVERIFY(QRect(QPoint(), viewSize).contains(rearLabel));
        QVERIFY(QRect(QPoint(), viewSize).contains(frontLabel));
        QVERIFY(!rearLabel.intersects(frontLabel));
    }

    // A flare opens its end of the tube on both walls and changes nothing
    // else: one flare the outer end, a second one the inner end too.
    void flares_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flares");
        QTest::addColumn<bool>("outerEnd");
        for (const Mode& m : modes) {
            QTest::addRow("%s: one flare, at the outer end", m.name) << m.mode << 1 << true;
            QTest::addRow("%s: a second flare, at the inner end", m.name) << m.mode << 2 << false;
        }
    }
    void flares()
    {
        QFETCH(int, mode);
        QFETCH(int, flares);
        QFETCH(bool, outerEnd);
        Theme::instance()->setMode(Theme::Mode(mode));
        const auto port = [](int n) {
            return sketch([n](DiagramPainter& p) { p.drawPort(vented(n)); });
        };
        const QImage with = port(flares);
        const QImage without = port(flares - 1);
        QRect changed;
        QList<int> rows;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (clearlyApart(with.pixel(x, y), without.pixel(x, y))) {
                    changed |= QRect(x, y, 1, 1);
                    if (rows.isEmpty() || rows.last() != y)
                        rows << y;
                }
            }
        }
        QVERIFY(!changed.isEmpty());
        // The outer end is the tube's left one, at the baffle.
        const int third = with.width() / 3;
        if (outerEnd)
            QVERIFY2(changed.right() < third, qPrintable(QString::number(changed.right())));
        else
            QVERIFY2(changed.left() > with.width() - third,
                     qPrintable(QString::number(changed.left())));
        // Two strokes, opening away from the bore on either side: the upper
        // one reaches above the upper wall, the lower one below the lower.
        QList<QPair<int, int>> strokes{{rows.first(), rows.first()}};
        for (int y : rows) {
            if (y - strokes.last().second > 4)
                strokes.append({y, y});
            strokes.last().second = y;
        }
        QCOMPARE(strokes.size(), 2);
        const QList<int> bore = tubeWalls(without);
        QCOMPARE(bore.size(), 2);
        QVERIFY2(strokes[0].first < bore[0] - 4 && strokes[0].second <= bore[0] + 2,
                 qPrintable(QStringLiteral("upper stroke %1…%2, wall %3")
                                .arg(strokes[0].first)
                                .arg(strokes[0].second)
                                .arg(bore[0])));
        QVERIFY2(strokes[1].second > bore[1] + 4 && strokes[1].first >= bore[1] - 2,
                 qPrintable(QStringLiteral("lower stroke %1…%2, wall %3")
                                .arg(strokes[1].first)
                                .arg(strokes[1].second)
                                .arg(bore[1])));
    }

private:
    Theme::Mode originalMode = Theme::Dark;
};

CORVANE_TEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
