#include "DiagramPainter.h"
#include "DiagramView.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QImage>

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

    // Regions of a 320 × 120 view where one variant of a sketch draws and the
    // other leaves the background.
    void sketchParts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<bool>("bandpass");
        QTest::addColumn<QRect>("region");
        QTest::addColumn<bool>("ink");

        // Bandpass box: left wall at x 28, centre line at y 51, divider at x 160.
        const QRect rearChamber(34, 20, 90, 18);
        const QRect rearPort(12, 42, 13, 18);
        // Port tube: walls at y 40 and 72 from x 26 to 296; flared ends reach
        // 10 px beyond a wall, out to x 10 and x 302.
        const QRect outerUpperFlare(10, 27, 4, 6);
        const QRect outerLowerFlare(10, 79, 4, 6);
        const QRect innerUpperFlare(299, 27, 4, 6);
        const QRect innerLowerFlare(299, 79, 4, 6);

        for (const Mode& m : modes) {
            const int mode = m.mode;
            const auto row = [&m](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", m.name, what);
            };
            row("fourth order hatches its rear chamber")
                << mode << bandpass4() << true << rearChamber << true;
            row("sixth order leaves its rear chamber open")
                << mode << bandpass6() << true << rearChamber << false;
            row("fourth order has no rear port")
                << mode << bandpass4() << true << rearPort << false;
            row("sixth order has a rear port") << mode << bandpass6() << true << rearPort << true;

            row("straight port: no outer flare")
                << mode << vented(0) << false << outerUpperFlare << false;
            row("one flare: upper wall bends up at the outer end")
                << mode << vented(1) << false << outerUpperFlare << true;
            row("one flare: lower wall bends down at the outer end")
                << mode << vented(1) << false << outerLowerFlare << true;
            row("one flare: inner end straight")
                << mode << vented(1) << false << innerUpperFlare << false;
            row("two flares: upper wall bends up at the inner end")
                << mode << vented(2) << false << innerUpperFlare << true;
            row("two flares: lower wall bends down at the inner end")
                << mode << vented(2) << false << innerLowerFlare << true;
        }
    }

    void sketchParts()
    {
        QFETCH(int, mode);
        QFETCH(BoxModel, model);
        QFETCH(bool, bandpass);
        QFETCH(QRect, region);
        QFETCH(bool, ink);

        Theme::instance()->setMode(Theme::Mode(mode));
        DiagramView view;
        view.resize(viewSize);
        view.setPaintFunction([model, bandpass](DiagramPainter& p) {
            if (bandpass)
                p.drawBandpass(model);
            else
                p.drawPort(model);
        });
        const QImage image = rendered(view);
        QCOMPARE(inkIn(image, image.rect()) > 0, true);
        QCOMPARE(inkIn(image, region) > 0, ink);
    }

private:
    Theme::Mode originalMode = Theme::Dark;
};

CORVANE_TEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
