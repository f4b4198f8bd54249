#include "Contrast.h"
#include "ModelFixtures.h"
#include "PlotPainting.h"
#include "ReportFixtures.h"
#include "ReportHtml.h"
#include "ResponseCurves.h"
#include "ResponsePlot.h"
#include "SystemResults.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

#include <limits>

using namespace ReportFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

const QString dash = QStringLiteral("&mdash;");

// The body of the comparison table titled title (HTML text, as in the
// heading), or an empty text when there is none.
QString tableBody(const QString& html, const QString& title)
{
    const QString heading = QStringLiteral("<h3>%1</h3>").arg(title);
    const int start = html.indexOf(heading);
    if (start < 0)
        return QString();
    const int end = html.indexOf(QStringLiteral("</table>"), start);
    return html.mid(start + heading.size(), end - start - heading.size());
}

const QRegularExpression rowPattern(
    QStringLiteral("<tr><td[^>]*>([^<]*)</td>((?:<td align='right'[^>]*>[^<]*</td>)*)</tr>"));
const QRegularExpression cellPattern(QStringLiteral("<td align='right'[^>]*>([^<]*)</td>"));

QStringList rowLabels(const QString& html, const QString& title)
{
    QStringList labels;
    auto rows = rowPattern.globalMatch(tableBody(html, title));
    while (rows.hasNext())
        labels << rows.next().captured(1);
    return labels;
}

// The cells of the row labelled label in the table titled title; empty when
// the row is left out.
QStringList rowCells(const QString& html, const QString& title, const QString& label)
{
    auto rows = rowPattern.globalMatch(tableBody(html, title));
    while (rows.hasNext()) {
        const auto row = rows.next();
        if (row.captured(1) != label)
            continue;
        QStringList cells;
        auto found = cellPattern.globalMatch(row.captured(2));
        while (found.hasNext())
            cells << found.next().captured(1);
        return cells;
    }
    return {};
}

const QString driverTable = QStringLiteral("Driver T/S");
const QString enclosureTable = QStringLiteral("Enclosure &amp; Port");
const QString resultsTable = QStringLiteral("Results & Output");

const QStringList driverLabels = {"fs (Hz)",  "Vas (L)", "Qts",     "Qes",      "Qms",
                                  "Re (Ohm)", "mms (g)", "BL (Tm)", "Sd (cm2)", "# drivers"};

// The peak of a design's SPL curve at the total nominal power P as a dense
// search of the test's own reads it: 8000 log-spaced points from 1 Hz to
// 20 kHz, then 2000 across the two steps about the highest.
struct DensePeak {
    double level = -1e300; // dB
    double f = 0;          // Hz
};
DensePeak densePeak(const BoxModel& m, double P)
{
    PlotInputs in;
    in.power = P;
    in.models = {m};
    const ResponseCurves::ModelCurves mc = ResponseCurves::compute(in).models.first();
    DensePeak best;
    const auto keep = [&](double f) {
        const double L = ResponseCurves::levelsAt(m, mc.figures, mc.drive, P, mc.reference, f).main;
        if (L > best.level) {
            best.level = L;
            best.f = f;
        }
    };
    constexpr int n = 8000;
    for (int i = 0; i < n; ++i)
        keep(std::pow(20000.0, double(i) / (n - 1)));
    const double step = std::pow(20000.0, 1.0 / (n - 1));
    const double from = std::max(1.0, best.f / step), to = std::min(20000.0, best.f * step);
    for (int i = 0; i < 2000; ++i)
        keep(from * std::pow(to / from, i / 1999.0));
    return best;
}

BoxModel withoutLimits(BoxModel m)
{
    m.xmax_mm = 0;
    m.xlim_mm = 0;
    return m;
}

// The plain text a reader of the document sees.
// η₀ = 4π²·fs³·N·Vas / (c³·Qes); half space at 1 m: p² = ρ·c·η₀·1 W / (2π),
// ρ = 1.2 kg/m³, p_ref = 20 µPa.
double referenceEfficiency(const BoxModel& m)
{
    const double c = speedOfSound;
    return 4 * pi * pi * std::pow(m.fs, 3) * m.numDrivers * m.Vas_L * 1e-3 / (c * c * c * m.Qes);
}

double referenceLevel(const BoxModel& m)
{
    return 10 * std::log10(1.2 * speedOfSound * referenceEfficiency(m) / (2 * pi) / 4e-10);
}

QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}

QString renderedText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

class TestReportHtml : public QObject {
    Q_OBJECT

private slots:
    void init() { Theme::instance()->setMode(Theme::Dark); }

    // One design of each type alone shows exactly the rows that apply to
    // it; a mix shows a row when one design has a value.
    void rowsThatApplyToNoModelAreLeftOut_data()
    {
        QTest::addColumn<QList<BoxModel>>("models");
        QTest::addColumn<QStringList>("enclosureLabels");
        QTest::addColumn<QStringList>("resultLabels");

        const QStringList sealedRows = {"Type", "Volume (L)", "alpha", "Fc (Hz)", "Qtc"};
        const QStringList portRows = {"Port shape", "Port size (mm)", "# ports", "Port length (mm)",
                                      "2nd harmonic (Hz)"};
        const QStringList frontRows = {
            "Front vol (L)",          "Front fb (Hz)",          "Front QL",
            "Front port shape",       "Front port size (mm)",   "Front # ports",
            "Front port length (mm)", "Front 2nd harmonic (Hz)"};
        const QStringList resultsNoLimits = {"f3 (Hz)", "eta0 (%)", "Ref SPL 1W/1m (dB)",
                                             "Applied power (W)", "Passband SPL at 1 W total (dB)"};
        // A bandpass has a band, its ripple and the band's level in place of
        // f3, eta0 and the level eta0 stands for.
        const QStringList bandResults = {"Passband -3 dB (Hz)", "Ripple (dB)",
                                         "Passband SPL 1W/1m (dB)", "Applied power (W)",
                                         "Passband SPL at 1 W total (dB)"};

        QTest::newRow("sealed only")
            << QList<BoxModel>{withoutLimits(sealed(40)), withoutLimits(sealed(25))} << sealedRows
            << resultsNoLimits;

        const BoxModel round = withoutLimits(vented(60, 32));
        QTest::newRow("vented only, round port")
            << QList<BoxModel>{round, round}
            << QStringList{"Type", "Volume (L)", "fb (Hz)", "QL"} + portRows + QStringList{"alpha"}
            << resultsNoLimits;

        BoxModel slot = round;
        slot.port.shape = 1;
        QTest::newRow("vented only, one slot port") << QList<BoxModel>{round, slot}
                                                    << QStringList{"Type",
                                                                   "Volume (L)",
                                                                   "fb (Hz)",
                                                                   "QL",
                                                                   "Port shape",
                                                                   "Port size (mm)",
                                                                   "Shared walls",
                                                                   "# ports",
                                                                   "Port length (mm)",
                                                                   "2nd harmonic (Hz)",
                                                                   "alpha"}
                                                    << resultsNoLimits;

        BoxModel withXmax = withoutLimits(sealed(40));
        withXmax.xmax_mm = 8;
        QTest::newRow("sealed and vented") << QList<BoxModel>{withXmax, round}
                                           << QStringList{"Type", "Volume (L)", "fb (Hz)", "QL"} +
                                                  portRows + QStringList{"alpha", "Fc (Hz)", "Qtc"}
                                           << (resultsNoLimits + QStringList{"Xmax (mm)"});

        // No box: no volume and no α, but the driver's own resonance and Q
        // are the closed-box figures of a box of infinite volume.
        BoxModel ib = withoutLimits(infiniteBaffle());
        ib.xlim_mm = 14;
        QTest::newRow("infinite baffle only")
            << QList<BoxModel>{ib} << QStringList{"Type", "Fc (Hz)", "Qtc"}
            << (resultsNoLimits + QStringList{"Xlim (mm)"});

        // The rear chamber is sealed: its one port, tuning and QL are the
        // front chamber's.
        QTest::newRow("fourth-order bandpass only")
            << QList<BoxModel>{withoutLimits(bandpass4())}
            << QStringList{"Type", "Volume (L)"} + frontRows << bandResults;

        QTest::newRow("sixth-order bandpass only")
            << QList<BoxModel>{withoutLimits(bandpass6())}
            << QStringList{"Type", "Volume (L)", "fb (Hz)", "QL"} + portRows + frontRows
            << bandResults;

        QTest::newRow("fourth-order bandpass and infinite baffle")
            << QList<BoxModel>{withoutLimits(bandpass4()), ib}
            << QStringList{"Type", "Volume (L)"} + frontRows + QStringList{"Fc (Hz)", "Qtc"}
            << QStringList{"f3 (Hz)",
                           "Passband -3 dB (Hz)",
                           "Ripple (dB)",
                           "eta0 (%)",
                           "Ref SPL 1W/1m (dB)",
                           "Passband SPL 1W/1m (dB)",
                           "Applied power (W)",
                           "Passband SPL at 1 W total (dB)",
                           "Xlim (mm)"};

        // A type outside the enumeration is sealed, in the report as everywhere.
        BoxModel unknown = withoutLimits(sealed(40));
        unknown.encType = EncType(7);
        QTest::newRow("unknown type") << QList<BoxModel>{unknown} << sealedRows << resultsNoLimits;

        // A design without the driver values its figures need has them at 0:
        // they are not results.
        BoxModel incomplete = withoutLimits(sealed(40));
        incomplete.Qes = 0;
        QTest::newRow("figures not determined")
            << QList<BoxModel>{incomplete} << QStringList{"Type", "Volume (L)"}
            << QStringList{"Applied power (W)"};

        QTest::newRow("no models") << QList<BoxModel>{} << QStringList{} << QStringList{};
    }

    void rowsThatApplyToNoModelAreLeftOut()
    {
        QFETCH(QList<BoxModel>, models);
        QFETCH(QStringList, enclosureLabels);
        QFETCH(QStringList, resultLabels);

        const QString html = buildComparativeTables(models, 1.0);
        QCOMPARE(rowLabels(html, driverTable), models.isEmpty() ? QStringList() : driverLabels);
        QCOMPARE(rowLabels(html, enclosureTable), enclosureLabels);
        QCOMPARE(rowLabels(html, resultsTable), resultLabels);
    }

    void mixedRowsDashTheModelsTheyDoNotApplyTo()
    {
        BoxModel closed = sealed(40);
        closed.xmax_mm = 0;
        const BoxModel ported = vented(60, 32);
        const QString html = buildComparativeTables({closed, ported}, 1.0);

        QCOMPARE(rowCells(html, enclosureTable, "Type"), QStringList({"Sealed", "Vented"}));
        QCOMPARE(rowCells(html, enclosureTable, "fb (Hz)"), QStringList({dash, "32.0"}));
        QCOMPARE(rowCells(html, enclosureTable, "Port size (mm)"), QStringList({dash, "D 100.0"}));
        // α = N·Vas/Vb of either box: 90/40 and 90/60; Fc and Qtc are the
        // closed box's alone.
        QCOMPARE(
            rowCells(html, enclosureTable, "alpha"),
            QStringList({QString::number(90.0 / 40, 'f', 3), QString::number(90.0 / 60, 'f', 3)}));
        QCOMPARE(rowCells(html, enclosureTable, "Qtc").at(1), dash);
        QCOMPARE(rowCells(html, resultsTable, "Xmax (mm)"), QStringList({dash, "8.00"}));
        QCOMPARE(rowCells(html, resultsTable, "Xlim (mm)"), QStringList({"14.00", "14.00"}));
    }

    void figuresAreFormatted_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("power");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");

        const BoxModel closed = sealed(40);
        const double L = referenceLevel(closed);
        QTest::newRow("applied power") << closed << 2.0 << resultsTable << "Applied power (W)"
                                       << "2.00";
        // A closed box of Qtc below 0.707 peaks at the top of the plot, at its
        // reference level: L + 10·log10 2
        QTest::newRow("sealed passband at 2 W")
            << closed << 2.0 << resultsTable << "Passband SPL at 2 W total (dB)"
            << oneDecimal(L + 10 * std::log10(2.0));
        // The power floor of 1 µW: L + 10·log10 1e-6 = L − 60
        QTest::newRow("passband at no power")
            << closed << 0.0 << resultsTable << "Passband SPL at 0 W total (dB)"
            << oneDecimal(L - 60);
        QTest::newRow("reference level")
            << closed << 2.0 << resultsTable << "Ref SPL 1W/1m (dB)" << QString::number(L, 'f', 2);

        QTest::newRow("efficiency in percent")
            << closed << 1.0 << resultsTable << "eta0 (%)"
            << QString::number(100 * referenceEfficiency(closed), 'f', 3);
        QTest::newRow("Xmax") << closed << 1.0 << resultsTable << "Xmax (mm)"
                              << "8.00";

        // A baffle is a closed box of infinite volume: α → 0, so its
        // resonance and Q are the driver's fs and Qts.
        const BoxModel baffle = infiniteBaffle();
        QTest::newRow("baffle resonance")
            << baffle << 1.0 << enclosureTable << "Fc (Hz)" << QString::number(baffle.fs, 'f', 2);
        QTest::newRow("baffle Q") << baffle << 1.0 << enclosureTable << "Qtc"
                                  << QString::number(baffle.Qts, 'f', 3);
        // A vented box's compliance ratio, N·Vas/Vb.
        const BoxModel box = vented(60, 32);
        QTest::newRow("vented alpha") << box << 1.0 << enclosureTable << "alpha"
                                      << QString::number(box.Vas_L / box.volumeL, 'f', 3);

        BoxModel driver = closed;
        driver.fs = 28.04;
        driver.Vas_L = 90.126;
        driver.Qts = 0.3504;
        driver.numDrivers = 2;
        QTest::newRow("fs") << driver << 1.0 << driverTable << "fs (Hz)"
                            << "28.0";
        QTest::newRow("Vas") << driver << 1.0 << driverTable << "Vas (L)"
                             << "90.13";
        QTest::newRow("Qts") << driver << 1.0 << driverTable << "Qts"
                             << "0.350";
        QTest::newRow("drivers") << driver << 1.0 << driverTable << "# drivers"
                                 << "2";

        BoxModel round = vented(60, 32);
        round.port.width_mm = 75;
        QTest::newRow("round port") << round << 1.0 << enclosureTable << "Port size (mm)"
                                    << "D 75.0";
        QTest::newRow("round port shape") << round << 1.0 << enclosureTable << "Port shape"
                                          << "Round";
        BoxModel slot = round;
        slot.port.shape = 1;
        slot.port.width_mm = 100;
        slot.port.height_mm = 50;
        slot.port.walls = 2;
        QTest::newRow("rectangular port") << slot << 1.0 << enclosureTable << "Port size (mm)"
                                          << "100.0 x 50.0";
        QTest::newRow("rectangular port shape") << slot << 1.0 << enclosureTable << "Port shape"
                                                << "Rectangular";
        QTest::newRow("shared walls") << slot << 1.0 << enclosureTable << "Shared walls"
                                      << "2";

        // A fourth-order bandpass is described by its one port, the front group
        // its simulation uses, in the front chamber's rows; its sealed rear
        // chamber has neither tuning nor port.
        BoxModel bp4Ports = bandpass4();
        bp4Ports.port.shape = 0;
        bp4Ports.port.width_mm = 90;
        bp4Ports.frontPort.shape = 1;
        bp4Ports.frontPort.width_mm = 120;
        bp4Ports.frontPort.height_mm = 40;
        bp4Ports.frontPort.walls = 1;
        bp4Ports.frontPort.count = 2;
        bp4Ports.QL = 3;
        bp4Ports.QLFront = 9;
        QTest::newRow("bandpass port size")
            << bp4Ports << 1.0 << enclosureTable << "Front port size (mm)"
            << "120.0 x 40.0";
        QTest::newRow("bandpass port shape")
            << bp4Ports << 1.0 << enclosureTable << "Front port shape"
            << "Rectangular";
        QTest::newRow("bandpass shared walls")
            << bp4Ports << 1.0 << enclosureTable << "Front shared walls"
            << "1";
        QTest::newRow("bandpass port count") << bp4Ports << 1.0 << enclosureTable << "Front # ports"
                                             << "2";
        QTest::newRow("bandpass front QL") << bp4Ports << 1.0 << enclosureTable << "Front QL"
                                           << "9.00";
        QTest::newRow("bandpass front volume")
            << bp4Ports << 1.0 << enclosureTable << "Front vol (L)"
            << "25.00";
        QTest::newRow("bandpass rear volume") << bp4Ports << 1.0 << enclosureTable << "Volume (L)"
                                              << "30.00";

        BoxModel bp6Ports = bandpass6();
        bp6Ports.QL = 5;
        bp6Ports.QLFront = 12;
        bp6Ports.frontPort.shape = 1;
        bp6Ports.frontPort.width_mm = 150;
        bp6Ports.frontPort.height_mm = 30;
        bp6Ports.frontPort.count = 3;
        QTest::newRow("sixth-order rear QL") << bp6Ports << 1.0 << enclosureTable << "QL"
                                             << "5.00";
        QTest::newRow("sixth-order front QL") << bp6Ports << 1.0 << enclosureTable << "Front QL"
                                              << "12.00";
        QTest::newRow("sixth-order rear port")
            << bp6Ports << 1.0 << enclosureTable << "Port size (mm)"
            << "D 80.0";
        QTest::newRow("sixth-order front port")
            << bp6Ports << 1.0 << enclosureTable << "Front port size (mm)"
            << "150.0 x 30.0";
        QTest::newRow("sixth-order front ports")
            << bp6Ports << 1.0 << enclosureTable << "Front # ports"
            << "3";

        BoxModel unknown = closed;
        unknown.encType = EncType(7);
        QTest::newRow("unknown type is sealed") << unknown << 1.0 << enclosureTable << "Type"
                                                << "Sealed";
        const BoxModel bp6 = woofer(EncType::Bandpass6, "BP6");
        QTest::newRow("sixth-order type") << bp6 << 1.0 << enclosureTable << "Type"
                                          << "Bandpass (6th order)";
    }

    void figuresAreFormatted()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, power);
        QFETCH(QString, table);
        QFETCH(QString, label);
        QFETCH(QString, expected);

        const QString html = buildComparativeTables({model}, power);
        QCOMPARE(rowCells(html, table, label), QStringList{expected});
    }

    // The length to cut and the pipe's second resonance, against the
    // Helmholtz relation written out: Leff = N·Sp·c² / ((2π·fb)²·Vb); the tube
    // is Leff less the end corrections of a flush round tube (0.732·D) or of
    // a free-standing slot (0.732·Deq, Deq = 2·√(Sp/π)); f2 = c / Leff.
    void portLengthIsTheLengthToCut_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<double>("volumeL");
        QTest::addColumn<double>("fb");
        QTest::addColumn<double>("area_m2");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("endCorrection_m");

        const auto roundArea = [](double d_mm) { return pi * std::pow(d_mm / 2000, 2); };

        QTest::newRow("vented, round")
            << vented(60, 32) << QString() << 60.0 << 32.0 << roundArea(100) << 1 << 0.732 * 0.100;

        BoxModel slotPair = vented(60, 32);
        slotPair.port.shape = 1;
        slotPair.port.width_mm = 100;
        slotPair.port.height_mm = 50;
        slotPair.port.count = 2;
        const double slotArea = 0.100 * 0.050;
        QTest::newRow("vented, two slots") << slotPair << QString() << 60.0 << 32.0 << slotArea << 2
                                           << 0.732 * 2 * std::sqrt(slotArea / pi);

        QTest::newRow("fourth-order bandpass, front port")
            << bandpass4() << QStringLiteral("Front ") << 25.0 << 55.0 << roundArea(90) << 1
            << 0.732 * 0.090;
        QTest::newRow("sixth-order bandpass, rear port")
            << bandpass6() << QString() << 40.0 << 34.0 << roundArea(80) << 1 << 0.732 * 0.080;
        QTest::newRow("sixth-order bandpass, front port")
            << bandpass6() << QStringLiteral("Front ") << 20.0 << 70.0 << roundArea(70) << 1
            << 0.732 * 0.070;
    }

    void portLengthIsTheLengthToCut()
    {
        QFETCH(BoxModel, model);
        QFETCH(QString, prefix);
        QFETCH(double, volumeL);
        QFETCH(double, fb);
        QFETCH(double, area_m2);
        QFETCH(int, count);
        QFETCH(double, endCorrection_m);

        const double c = speedOfSound;
        const double w = 2 * pi * fb;
        const double Leff = count * area_m2 * c * c / (w * w * volumeL * 1e-3);
        const QString html = buildComparativeTables({model}, 1.0);

        const QString portLabel = prefix.isEmpty() ? QStringLiteral("Port") : prefix + "port";
        QCOMPARE(rowCells(html, enclosureTable, portLabel + " length (mm)"),
                 QStringList{QString::number(1000 * (Leff - endCorrection_m), 'f', 0)});
        QCOMPARE(rowCells(html, enclosureTable, prefix + "2nd harmonic (Hz)"),
                 QStringList{QString::number(c / Leff, 'f', 1)});
    }

    // A tube too narrow for its tuning has no length; the report says it is
    // too small instead of giving a negative one, and a design without a
    // port shows none.
    void portThatCannotReachItsTuningIsSaid()
    {
        BoxModel narrow = vented(10, 60, "Narrow");
        narrow.port.width_mm = 10;
        const QString html = buildComparativeTables({narrow, sealed(40), bandpass4()}, 1.0);
        QCOMPARE(rowCells(html, enclosureTable, "Port length (mm)"),
                 QStringList({"Too small", dash, dash}));
        QCOMPARE(rowCells(html, enclosureTable, "Front port length (mm)").mid(0, 2),
                 QStringList({dash, dash}));
    }

    // Where there is no tube to cut there is no pipe to resonate: 150 L at
    // 25 Hz through one Ø 15 mm tube needs Leff = Sp·c²/(ωb²·Vb) = 5.7 mm,
    // less than its 0.732·15 = 11.0 mm of end correction, so its c/Leff of
    // 61 kHz stands for nothing. The 60 L box beside it keeps its harmonic.
    // Nor is there for three Ø 75 mm tubes that would tune 5 L to 35 Hz with
    // 6.43 m each, 85 L of air in the 5 L box.
    void portThatCannotBeBuiltHasNoHarmonic()
    {
        BoxModel narrow = vented(150, 25, "Narrow");
        narrow.port.width_mm = 15;
        const BoxModel fits = vented(60, 32);
        BoxModel overfull = vented(5, 35, "Overfull");
        overfull.port.width_mm = 75;
        overfull.port.count = 3;
        const QString html = buildComparativeTables({narrow, fits, overfull}, 1.0);
        const double c = speedOfSound;
        const double w = 2 * pi * 32;
        const double Leff = pi * 0.05 * 0.05 * c * c / (w * w * 0.060);
        const QStringList lengths = rowCells(html, enclosureTable, "Port length (mm)");
        QCOMPARE(lengths.first(), QStringLiteral("Too small"));
        QCOMPARE(lengths.last(), QStringLiteral("Too large"));
        QCOMPARE(rowCells(html, enclosureTable, "2nd harmonic (Hz)"),
                 QStringList({dash, QString::number(c / Leff, 'f', 1), dash}));
    }

    void portSizeOfTypesWithoutPortIsDashed()
    {
        QCOMPARE(portSizeText(sealed(40)), dash);
        QCOMPARE(portSizeText(woofer(EncType::InfiniteBaffle, "IB")), dash);
        QCOMPARE(portSizeText(woofer(EncType(7), "unknown")), dash);
        // its one port is described in the front chamber's rows
        QCOMPARE(portSizeText(bandpass4()), dash);
    }

    void namesNeverRenderAsMarkup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tags") << "<b>Bold</b> <img src='x'>";
        QTest::newRow("ampersand and quotes") << "Tom & \"Jerry's\" box";
        QTest::newRow("an entity") << "&mdash;";
        QTest::newRow("angle brackets") << "x < y > z";
    }

    void namesNeverRenderAsMarkup()
    {
        QFETCH(QString, name);

        BoxModel m = sealed(40, name);
        ReportOptions options;
        options.baseName = QStringLiteral("Title ") + name;
        const QString html = buildReportHtml(options, {m, vented(60, 32, "plain")});

        const QString text = renderedText(html);
        QVERIFY2(text.contains(QStringLiteral("Title ") + name), qPrintable(text));
        // the meta line and the two legends
        QCOMPARE(text.count(name), 4);
    }

    void legendTableShowsColourTagAndName()
    {
        BoxModel coloured = sealed(40, "Sealed");
        coloured.color = QColor(0x12, 0x34, 0x56);
        BoxModel uncoloured = vented(60, 32, QString());
        uncoloured.color = QColor();

        const QString html = buildLegendTable({coloured, uncoloured});
        const QRegularExpression row(
            QStringLiteral("<tr><td><span [^>]*background:(#[0-9a-f]{6});'>[^<]*</span></td>"
                           "<td><b>([^<]*)</b></td><td>([^<]*)</td></tr>"));
        QStringList rows;
        auto found = row.globalMatch(html);
        while (found.hasNext()) {
            const auto m = found.next();
            rows << QStringList{m.captured(1), m.captured(2), m.captured(3)}.join('|');
        }
        // Each square is the design's curve as the report's plots draw it
        // (none highlighted): its own colour, or the series colour of its
        // place when it has none.
        const auto drawn = [](const QColor& c, int i) {
            return PlotColours::curveAsDrawn(c, i, false).name(QColor::HexRgb);
        };
        QCOMPARE(rows,
                 QStringList({drawn(coloured.color, 0) + "|M1|Sealed",
                              drawn(Theme::instance()->seriesColors()[1], 1) + "|M2|(unnamed)"}));
    }

    // A key square shows the colour its design's curve is painted in on the
    // report's plot, and reads at 3:1 on the paper, in both themes, for
    // colours given in either.
    void keySquaresShowTheCurvesAsPainted_data()
    {
        QTest::addColumn<int>("madeIn");
        QTest::addColumn<int>("drawnIn");
        for (const int made : {int(Theme::Dark), int(Theme::Light)})
            for (const int drawnIn : {int(Theme::Dark), int(Theme::Light)})
                QTest::addRow("made %s, drawn %s", made == Theme::Dark ? "dark" : "light",
                              drawnIn == Theme::Dark ? "dark" : "light")
                    << made << drawnIn;
    }
    void keySquaresShowTheCurvesAsPainted()
    {
        QFETCH(int, madeIn);
        QFETCH(int, drawnIn);
        Theme::instance()->setMode(Theme::Mode(madeIn));
        const QList<QColor> series = Theme::instance()->seriesColors();
        QList<BoxModel> models;
        for (int i = 0; i < 3; ++i) {
            BoxModel m = sealed(30 + 20 * i, "S");
            m.color = series[i];
            models.append(m);
        }
        Theme::instance()->setMode(Theme::Mode(drawnIn));
        const QString html = buildLegendTable(models);
        const QRegularExpression square(QStringLiteral("background:(#[0-9a-f]{6});"));
        QStringList keys;
        for (auto found = square.globalMatch(html); found.hasNext();)
            keys << found.next().captured(1);
        QCOMPARE(keys.size(), models.size());

        ResponsePlot plot;
        plot.resize(640, 320);
        plot.setModels(models, -1);
        QImage image(plot.size(), QImage::Format_ARGB32);
        plot.render(&image);
        QSet<QRgb> painted;
        const QRect inside = plot.plotRect().toRect();
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                painted.insert(image.pixel(x, y) | 0xff000000);
        for (const QString& key : keys) {
            const QColor c(key);
            // Within a step of rounding of a pixel the curve painted.
            bool found = false;
            for (int dr = -2; dr <= 2 && !found; ++dr)
                for (int dg = -2; dg <= 2 && !found; ++dg)
                    for (int db = -2; db <= 2 && !found; ++db)
                        found = painted.contains(qRgb(qBound(0, c.red() + dr, 255),
                                                      qBound(0, c.green() + dg, 255),
                                                      qBound(0, c.blue() + db, 255)));
            QVERIFY2(found, qPrintable(key));
            QVERIFY2(Contrast::ratio(c, Qt::white) >= 3.0, qPrintable(key));
        }
    }

    // The swatch must show on the page, not only stand in the text.
    void legendSwatchIsPainted()
    {
        BoxModel m = sealed(40, "Sealed");
        m.color = QColor(0x0F, 0x76, 0x6E);
        const QColor key = PlotColours::curveAsDrawn(m.color, 0, false);
        QTextDocument document;
        document.setHtml(buildLegendTable({m}));
        QImage page(document.size().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        document.drawContents(&painter);
        painter.end();

        int swatchPixels = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                swatchPixels += page.pixelColor(x, y) == key;
        }
        QVERIFY2(swatchPixels >= 50, qPrintable(QString::number(swatchPixels)));
    }

    void tableHeaderNamesEachModelByPosition()
    {
        const QString html =
            buildComparisonTable("T", {{"row", [](const BoxModel&) { return QString("v"); }}},
                                 {sealed(40), sealed(50), sealed(60)});
        QVERIFY(html.startsWith("<h3>T</h3>"));
        const QRegularExpression header(
            QStringLiteral("<td style='background:#eee;[^']*'><b>([^<]*)"));
        QStringList tags;
        auto found = header.globalMatch(html);
        while (found.hasNext())
            tags << found.next().captured(1);
        QCOMPARE(tags, QStringList({"Parameter", "M1", "M2", "M3"}));
        QCOMPARE(rowCells(html, "T", "row"), QStringList({"v", "v", "v"}));
    }

    void titleAndMetaLine_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("title");
        QTest::newRow("project name") << "3x_Acme"
                                      << "<h1>3x_Acme</h1>";
        QTest::newRow("no name") << ""
                                 << "<h1>Corvane Report</h1>";
    }

    void titleAndMetaLine()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, title);

        ReportOptions options;
        options.baseName = baseName;
        const QString before = QDate::currentDate().toString("yyyy-MM-dd");
        const QString html = buildReportHtml(options, {sealed(40, "A"), sealed(50, QString())});
        const QString after = QDate::currentDate().toString("yyyy-MM-dd");

        QVERIFY(html.contains(title));
        const QString meta = QStringLiteral("<div class='meta'>Exported %1 &middot; 2 model(s): "
                                            "A, (unnamed)</div>");
        QVERIFY2(html.contains(meta.arg(before)) || html.contains(meta.arg(after)),
                 qPrintable(html.left(800)));
    }

    // The legend and one or two plots share the first page with the title;
    // the rest go two to a page, and a last plot alone on its page has the
    // comparison below it.
    void partsStandInOrderWithPageBreaks_data()
    {
        QTest::addColumn<int>("plotsOnFirstPage");
        QTest::addColumn<QStringList>("order");
        const QStringList head = {"legend", "SPL Response", "plot://spl"};
        const QStringList comparison = {"Model Comparison", "legend", "table Driver T/S",
                                        "table Enclosure &amp; Port", "table Results & Output"};
        QTest::newRow("two on the first page")
            << 2
            << head + QStringList{"Group Delay",   "plot://gd",      "break",      "Voltage Demand",
                                  "plot://volt",   "Cone Excursion", "plot://exc", "break",
                                  "Port Velocity", "plot://pv"} +
                   comparison;
        QTest::newRow("one on the first page")
            << 1
            << head +
                   QStringList{"break",         "Group Delay", "plot://gd",      "Voltage Demand",
                               "plot://volt",   "break",       "Cone Excursion", "plot://exc",
                               "Port Velocity", "plot://pv",   "break"} +
                   comparison;
    }

    void partsStandInOrderWithPageBreaks()
    {
        QFETCH(int, plotsOnFirstPage);
        QFETCH(QStringList, order);

        ReportOptions options;
        const QString html = buildReportHtml(options, threeDesigns(), plotsOnFirstPage);

        const QRegularExpression part(QStringLiteral(
            "<div class='pagebreak'></div>|<table cellpadding='2'|<h2>([^<]*)</h2>|"
            "<img class='plot' src='plot://([a-z]+)' width='642'>|<h3>([^<]*)</h3>"));
        QStringList found;
        auto parts = part.globalMatch(html);
        while (parts.hasNext()) {
            const auto m = parts.next();
            if (m.captured(0).startsWith("<div"))
                found << "break";
            else if (m.captured(0).startsWith("<table"))
                found << "legend";
            else if (!m.captured(1).isEmpty())
                found << m.captured(1);
            else if (!m.captured(2).isEmpty())
                found << "plot://" + m.captured(2);
            else
                found << "table " + m.captured(3);
        }
        QCOMPARE(found, order);
        // Laid out as the PDF is, on pages tall enough for all of it, each break starts a page.
        QTextDocument laidOut;
        laidOut.setHtml(html);
        laidOut.setPageSize(QSizeF(800, 1e6));
        QCOMPARE(laidOut.pageCount(), int(order.count("break")) + 1);
        // The notes under the results table close the document.
        QVERIFY(html.endsWith("</p></body></html>"));
        // the two-argument form puts two plots on the first page
        if (plotsOnFirstPage == 2) {
            const QRegularExpression date(QStringLiteral("Exported [0-9-]+"));
            QCOMPARE(QString(buildReportHtml(options, threeDesigns())).remove(date),
                     QString(html).remove(date));
        }
    }

    // The passband row is the design's own peak at the report's drive, per
    // driver or in total, port compression and subsonic filter included,
    // searched over the whole range as every other figure is: as a dense
    // search of the test's own reads it off the design's SPL curve from 1 Hz
    // to 20 kHz. A narrow port at 100 W shows the compression against the
    // 1 W level plus 10·log10 P of the small-signal figures; a tweeter in a
    // small box peaks where the textbook closed box does, above the plot's
    // 1 kHz, as does a small fourth-order bandpass, at its passband level.
    void passbandRowIsTheDesignsOwnPeak_data()
    {
        QTest::addColumn<BoxModel>("model");
        QTest::addColumn<double>("power");
        QTest::addColumn<bool>("perDriver");
        QTest::addColumn<QString>("label");
        // dB at least, against 1 W + 10·log10 P; NaN where it rises above
        QTest::addColumn<double>("compression");

        BoxModel bp4 = bandpass4();
        bp4.QLFront = 7;
        bp4.frontPort.width_mm = 50;
        QTest::newRow("fourth order, 100 W")
            << bp4 << 100.0 << false << "Passband SPL at 100 W total (dB)" << 0.3;
        BoxModel bp6 = woofer(EncType::Bandpass6, QStringLiteral("BP6"));
        bp6.volumeL = 30;
        bp6.fb = 40;
        bp6.QL = 7;
        bp6.volumeFront_L = 20;
        bp6.fbFront = 70;
        bp6.QLFront = 7;
        bp6.port.width_mm = bp6.frontPort.width_mm = 50;
        bp6.numDrivers = 2;
        QTest::newRow("sixth order, 2 × 100 W")
            << bp6 << 100.0 << true << "Passband SPL at 100 W per driver (dB)" << 0.3;
        QTest::newRow("sealed, 5 W")
            << sealed(40) << 5.0 << false << "Passband SPL at 5 W total (dB)" << 0.0;
        BoxModel tweeter =
            ModelFixtures::driverWithVas(1500, 0.2, 0.9, 3, 6, 7).model(EncType::Sealed);
        tweeter.name = QStringLiteral("Tweeter");
        tweeter.volumeL = 1;
        QTest::newRow("tweeter sealed in 1 L, 1 W")
            << tweeter << 1.0 << false << "Passband SPL at 1 W total (dB)"
            << std::numeric_limits<double>::quiet_NaN(); // it peaks above its 1 W level
        BoxModel high = ModelFixtures::smallHighBandpass(1300);
        high.name = QStringLiteral("High BP4");
        QTest::newRow("fourth order peaking above 1 kHz, 1 mW")
            << high << 1e-6 << false << "Passband SPL at 1e-06 W total (dB)" << 0.0;
    }
    void passbandRowIsTheDesignsOwnPeak()
    {
        QFETCH(BoxModel, model);
        QFETCH(double, power);
        QFETCH(bool, perDriver);
        QFETCH(QString, label);
        QFETCH(double, compression);

        const double total = perDriver ? power * model.numDrivers : power;
        const DensePeak peak = densePeak(model, total);
        const QString html = buildComparativeTables({model}, power, perDriver);
        const QStringList cells = rowCells(html, resultsTable, label);
        QCOMPARE(cells.size(), 1);
        COMPARE_NEAR(cells.first().toDouble(), peak.level, 0, 0.051);

        const SystemFigures s = systemFigures(model);
        const double oneWatt = model.isBandpass() ? s.bpSpl_dB : s.refSpl_dB;
        if (!std::isnan(compression)) {
            QVERIFY2(peak.level <= oneWatt + 10 * std::log10(total) - compression + 0.01,
                     qPrintable(QStringLiteral("%1 against %2")
                                    .arg(peak.level)
                                    .arg(oneWatt + 10 * std::log10(total))));
        }
        if (model.encType == EncType::Sealed && s.Qtc > 1 / std::sqrt(2.0)) {
            // Above Q = 1/√2 a closed box peaks by Q⁴/(Q² − 1/4) in power at
            // fc/√(1 − 1/(2Q²)).
            const double Q = s.Qtc;
            QVERIFY(peak.f > 1000);
            COMPARE_NEAR(peak.f, s.fc / std::sqrt(1 - 1 / (2 * Q * Q)), 1e-3, 0);
            COMPARE_NEAR(peak.level,
                         s.refSpl_dB + 10 * std::log10(total) +
                             10 * std::log10(std::pow(Q, 4) / (Q * Q - 0.25)),
                         0, 1e-3);
        }
        if (model.isBandpass() && total < 0.01) {
            // Without compression, the passband level at that power.
            QVERIFY(peak.f > 1000);
            COMPARE_NEAR(peak.level, s.bpSpl_dB + 10 * std::log10(total), 0, 1e-3);
        }
    }

    // With a mass on the cone the report's rows read the driver the page
    // draws: the page hands its plots the design with the mass folded in,
    // the report the design as stored, and the passband row is the peak of
    // the page's own curve at the same drive.
    void addedMassReadsAsOnThePage_data()
    {
        QTest::addColumn<BoxModel>("model");
        BoxModel v = vented(60, 30);
        v.port.width_mm = 75;
        v.port.count = 2;
        QTest::newRow("vented 60 L, two 75 mm ports") << v;
        QTest::newRow("sealed 27.1 L") << sealed(27.1);
        QTest::newRow("fourth order") << bandpass4();
    }
    void addedMassReadsAsOnThePage()
    {
        QFETCH(BoxModel, model);
        model.addedMass_g = 20;
        const DensePeak peak = densePeak(withAddedMass(model), 100);
        const QString html = buildComparativeTables({model}, 100, false);
        const QStringList cells = rowCells(html, resultsTable, "Passband SPL at 100 W total (dB)");
        QCOMPARE(cells.size(), 1);
        COMPARE_NEAR(cells.first().toDouble(), peak.level, 0, 0.051);
        // The driver rows keep the values as stored.
        QCOMPARE(rowCells(html, QStringLiteral("Driver T/S"), "fs (Hz)"),
                 QStringList{QString::number(model.fs, 'f', 1)});
    }

    // Under the results: what the small-signal figures are, and each model
    // whose driver values disagree, by its tag, with both values.
    void resultNotes()
    {
        // BL from Qes = 2π·fs·Mms·Re / BL², so that the values agree.
        BoxModel agreeing = sealed(40);
        agreeing.BL =
            std::sqrt(2 * pi * agreeing.fs * agreeing.mms_g * 1e-3 * agreeing.Re / agreeing.Qes);
        BoxModel weak = sealed(40, QStringLiteral("<weak>"));
        weak.BL = std::sqrt(2 * pi * weak.fs * weak.mms_g * 1e-3 * weak.Re / 0.53);
        const QString html = buildComparativeTables({agreeing, weak}, 1.0);
        const QString text = renderedText(html);
        QVERIFY(
            text.contains(QStringLiteral("small-signal figures (1 W, without port compression)")));
        QVERIFY(!text.contains(QStringLiteral("M1: Driver values disagree")));
        QVERIFY2(text.contains(QStringLiteral("M2: Driver values disagree: Qes %1 as stored, 0.530 "
                                              "from Re, BL, Mms and fs")
                                   .arg(weak.Qes, 0, 'f', 3)),
                 qPrintable(text));
        // The notes sit after the results table.
        QVERIFY(html.indexOf(QStringLiteral("Driver values disagree")) >
                html.indexOf(QStringLiteral("<h3>Results & Output</h3>")));
    }

    // A driver whose values give an efficiency above 100 % is named under
    // the results as a disagreement is.
    void impossibleEfficiencyNote()
    {
        BoxModel sound = sealed(40);
        BoxModel millilitres = sealed(40, QStringLiteral("mL"));
        millilitres.Vas_L *= 1000;
        const double eta0 = 4 * pi * pi * std::pow(millilitres.fs, 3) * millilitres.Vas_L * 1e-3 /
                            (std::pow(double(speedOfSound), 3) * millilitres.Qes);
        QVERIFY(eta0 > 1);
        const QString text = renderedText(buildComparativeTables({sound, millilitres}, 1.0));
        QVERIFY(!text.contains(QStringLiteral("M1: fs, Vas and Qes")));
        QVERIFY2(text.contains(QStringLiteral("M2: fs, Vas and Qes give a reference efficiency η₀ "
                                              "= 4π²·fs³·Vas/(c³·Qes) of %1 %")
                                   .arg(QString::number(100 * eta0, 'g', 4))),
                 qPrintable(text));
    }

    // The added mass and the subsonic filter are inputs like any other: two
    // designs that differ only in them read apart. Their rows stand among the
    // inputs wherever a design of the report has them, and nowhere else.
    void addedMassAndSubsonicFilterArePrinted()
    {
        const BoxModel plain = vented(60, 32, "plain");
        BoxModel heavy = plain;
        heavy.addedMass_g = 12.5;
        BoxModel steep = plain;
        steep.hpfOrder = 4;
        steep.hpfFreq = 25;
        BoxModel gentle = plain;
        gentle.hpfOrder = 2;
        gentle.hpfFreq = 18.5;
        const QString html = buildComparativeTables({plain, heavy, steep, gentle}, 1.0);
        QCOMPARE(rowCells(html, driverTable, "Added mass (g)"),
                 QStringList({"0.00", "12.50", "0.00", "0.00"}));
        QCOMPARE(rowCells(html, enclosureTable, "Subsonic filter"),
                 QStringList({"Off", "Off", "24 dB/oct", "12 dB/oct"}));
        QCOMPARE(rowCells(html, enclosureTable, "Subsonic corner (Hz)"),
                 QStringList({dash, dash, "25.0", "18.5"}));
        const QStringList labels = rowLabels(html, driverTable);
        QCOMPARE(labels.indexOf("Added mass (g)"), labels.indexOf("mms (g)") + 1);

        const QString neither = buildComparativeTables({plain, plain}, 1.0);
        QCOMPARE(rowLabels(neither, driverTable), driverLabels);
        QVERIFY(rowCells(neither, enclosureTable, "Subsonic filter").isEmpty());
        QVERIFY(rowCells(neither, enclosureTable, "Subsonic corner (Hz)").isEmpty());
    }

    // So are the wiring of several drivers and the voice coil, by the names
    // the enclosure page gives them: two designs that differ only in them
    // drive their coils at different voltages and must not read alike. One
    // driver is wired alike whichever way it is stored.
    void wiringAndVoiceCoilArePrinted()
    {
        const BoxModel one = vented(60, 32, "one");
        QList<BoxModel> designs{one};
        for (int wiring : {Wiring::Series, Wiring::Parallel, Wiring::Separate}) {
            BoxModel two = one;
            two.numDrivers = 2;
            two.volumeL = 120;
            two.wiringMode = wiring;
            designs << two;
        }
        BoxModel dvc = one;
        dvc.isDVC = true;
        designs << dvc;
        dvc.dvcWiring = 1;
        designs << dvc;
        const QString html = buildComparativeTables(designs, 1.0);
        QCOMPARE(rowCells(html, driverTable, "Wiring"),
                 QStringList({dash, "Series", "Parallel", "Separate", dash, dash}));
        QCOMPARE(rowCells(html, driverTable, "Voice coil"),
                 QStringList({"SVC", "SVC", "SVC", "SVC", "DVC – Series", "DVC – Parallel"}));
        const QStringList labels = rowLabels(html, driverTable);
        QCOMPARE(labels.mid(labels.indexOf("# drivers")),
                 QStringList({"# drivers", "Wiring", "Voice coil"}));

        // Each row stands where a design of the report needs it.
        const QString coils = buildComparativeTables({one, designs.last()}, 1.0);
        QVERIFY(rowCells(coils, driverTable, "Wiring").isEmpty());
        QCOMPARE(rowCells(coils, driverTable, "Voice coil"),
                 QStringList({"SVC", "DVC – Parallel"}));
        const QString wired = buildComparativeTables({one, designs.at(2)}, 1.0);
        QCOMPARE(rowCells(wired, driverTable, "Wiring"), QStringList({dash, "Parallel"}));
        QVERIFY(rowCells(wired, driverTable, "Voice coil").isEmpty());
        QCOMPARE(rowLabels(buildComparativeTables({one, one}, 1.0), driverTable), driverLabels);
    }

    void reportUsesAppliedPowerInItsTables()
    {
        ReportOptions options;
        options.appliedPowerW = 2.0;
        options.perDriver = true; // the power row shows the power as set
        BoxModel twin = sealed(40);
        twin.numDrivers = 2;
        twin.volumeL = 80; // each driver in its 40 L, so Qtc stays below 0.707
        const QString html = buildReportHtml(options, {twin});
        QCOMPARE(rowCells(html, resultsTable, "Applied power (W)"), QStringList{"2.00"});
        // The plot feeds each of the two drivers 2 W: L + 10·log10 4
        QCOMPARE(rowCells(html, resultsTable, "Passband SPL at 2 W per driver (dB)"),
                 QStringList{oneDecimal(referenceLevel(twin) + 10 * std::log10(4.0))});
    }
};

CORVANE_TEST_MAIN(TestReportHtml)
#include "tst_reporthtml.moc"
