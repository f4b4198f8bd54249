#include "DriverValues.h"
#include "EnclosureFixture.h"

#include "DiagramView.h"
#include "PlotBase.h"
#include "ReportHtml.h"
#include "ResponsePlot.h"
#include "SpeedOfSound.h"
#include "SystemResults.h"
#include "Theme.h"
#include "VentedSolver.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace EnclosureFixture;

Q_DECLARE_METATYPE(PlotRanges)

namespace {

constexpr double pi = 3.141592653589793;

QList<BoxModel> plotted(const QWidget& page)
{
    return child<PlotBase>(page, "responsePlot")->plottedModels();
}

// The fixture driver as a design's display units.
BoxModel designFor(EncType encType)
{
    const DriverRecord r = fullDriver();
    BoxModel m;
    m.autoName = false;
    m.name = QStringLiteral("design");
    takeDriverValues(m, r);
    m.encType = encType;
    return m;
}

QString label(const QWidget& page, const char* name)
{
    return shownText(child<QLabel>(page, name));
}

const QList<const char*> powerSpins = {"splPowerSpin", "voltagePowerSpin", "excursionPowerSpin",
                                       "portVelocityPowerSpin"};
const QList<const char*> powerPlots = {"responsePlot", "voltagePlot", "excursionPlot",
                                       "portVelocityPlot"};

// A project of the five types, one design each, as in the type choice.
const QList<EncType> fiveTypes = {EncType::Sealed, EncType::Vented, EncType::InfiniteBaffle,
                                  EncType::Bandpass4, EncType::Bandpass6};

BoxModel projectDesign(EncType encType)
{
    BoxModel m = designFor(encType);
    m.name = QString::fromUtf8(boxType(encType).name);
    m.volumeL = 40;
    m.fb = 35;
    m.volumeFront_L = 25;
    m.fbFront = 60;
    return m;
}

// The text of the cell of design column (from 0) in the row labelled label,
// in any table of the report as laid out; a null string when no table has
// the row.
QString reportCell(const QTextDocument& report, const QString& label, int column)
{
    for (QTextFrame* frame : report.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            const auto text = [&](int c) {
                return table->cellAt(row, c).firstCursorPosition().block().text().replace(
                    QChar::Nbsp, QLatin1Char(' '));
            };
            if (text(0) == label)
                return text(column + 1);
        }
    }
    return QString();
}

// A dash is a dash, whichever the place draws.
QString plain(QString text)
{
    text = text.trimmed();
    return text == QStringLiteral("\u2013") || text == QStringLiteral("\u2014")
               ? QStringLiteral("dash")
               : text;
}

// The number a text begins with, without the note or unit after it.
QString leadingNumber(const QString& text)
{
    return plain(text.section(QLatin1Char(' '), 0, 0));
}

} // namespace

class TestEnclosureResults : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { speedOfSound = 344.0; }

    void figuresOfASealedDesign()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Sealed);
        m.volumeL = m.Vas_L; // α = 1
        QVERIFY(loadModel(page, prompter, m));
        const double qtc = m.Qts * std::sqrt(2.0);
        QCOMPARE(member(page, "alphaValue")->text(), QStringLiteral("1.000"));
        QCOMPARE(member(page, "fcValue")->text(), QString::number(30 * std::sqrt(2.0), 'f', 2));
        QVERIFY(member(page, "qtcValue")->text().startsWith(QString::number(qtc, 'f', 3)));
        // η₀ from the motor, ρ·BL²·Sd² / (2π·c·Re·Mms²), with BL² = 2π·30·0.040·6/0.4
        // = 113.097 T²m²: 1.2 · 113.097 · 0.022² / (2π · 344 · 6 · 0.040²)
        // = 0.065688 / 20.750 = 0.0031657, shown in percent.
        const double eta0 = 0.0031657;
        COMPARE_NEAR(systemFigures(current(page)).eta0, eta0, 1e-4, 0);
        QCOMPARE(member(page, "eta0Value")->text(), QStringLiteral("0.317"));
        // Half space at 1 m: p² = ρ·c·η₀·1 W / (2π) = 1.2 · 344 · 0.0031657 / 2π
        // = 0.20798 Pa², against (20 µPa)²: 10·log10(0.20798 / 4e-10) = 87.16 dB.
        QCOMPARE(member(page, "splValue")->text(), QStringLiteral("87.16"));
        // The model list reads each figure as the grid does.
        QVERIFY(modelTexts(page).first().contains(
            QStringLiteral("[Fc=%1, Qtc=").arg(member(page, "fcValue")->text())));
    }

    // A project of the five types: each figure of each design reads the same
    // in the results grid, in the design's row of the model list and in the
    // report's laid-out tables, or is a dash in all three. Which figures a
    // type has follows its physics: an infinite baffle is a closed box
    // without the box (α 0, so Fc = fs and Qtc = Qts); a vented box keeps α;
    // a bandpass radiates through its port alone, so η₀ and the level it
    // stands for describe none of its output, and its SPL is the passband's.
    void figuresAgreeOnPageListAndReport_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("shown"); // the grid's rows that hold a value
        QTest::addColumn<QString>("splCaption");
        const QStringList closed = {"alpha", "fc", "qtc", "f3", "eta0", "spl"};
        QTest::newRow("sealed") << 0 << closed << "SPL:";
        QTest::newRow("vented") << 1 << QStringList{"alpha", "fc", "f3", "eta0", "spl"} << "SPL:";
        QTest::newRow("infinite baffle")
            << 2 << QStringList{"fc", "qtc", "f3", "eta0", "spl"} << "SPL:";
        const QStringList band = {"fc", "qtc", "f3", "spl"};
        QTest::newRow("fourth-order bandpass") << 3 << band << "Passband SPL:";
        QTest::newRow("sixth-order bandpass") << 4 << band << "Passband SPL:";
    }
    void figuresAgreeOnPageListAndReport()
    {
        QFETCH(int, column);
        QFETCH(QStringList, shown);
        QFETCH(QString, splCaption);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        for (EncType t : fiveTypes)
            QVERIFY(loadModel(page, prompter, projectDesign(t)));
        ReportOptions options;
        options.appliedPowerW = 1;
        QTextDocument report;
        report.setHtml(buildReportHtml(options, page.designs()));
        modelList(page)->setCurrentRow(column);
        const BoxModel& m = page.designs().at(column);
        QCOMPARE(m.encType, fiveTypes.at(column));

        // The grid: what holds a value, and the captions that say what it is.
        const QMap<QString, QString> grid = {{"alpha", shownText(member(page, "alphaValue"))},
                                             {"fc", shownText(member(page, "fcValue"))},
                                             {"qtc", shownText(member(page, "qtcValue"))},
                                             {"f3", shownText(member(page, "f3Value"))},
                                             {"eta0", shownText(member(page, "eta0Value"))},
                                             {"spl", shownText(member(page, "splValue"))}};
        const QString fcCaption = member(page, "fcCaption")->text();
        const QString qtcCaption = member(page, "qtcCaption")->text();
        const bool qtcRowShown = !member(page, "qtcValue")->isHidden();
        for (auto it = grid.cbegin(); it != grid.cend(); ++it)
            QVERIFY2((plain(it.value()) != QStringLiteral("dash")) == shown.contains(it.key()),
                     qPrintable(it.key() + QStringLiteral(": ") + it.value()));
        // Every row stands, captioned by its figure; a figure the type lacks
        // reads a dash there.
        QVERIFY(qtcRowShown);
        QVERIFY(!qtcCaption.startsWith(QStringLiteral("\u2013")));
        QCOMPARE(member(page, "splCaption")->text(), splCaption);

        // The report: each grid row's figure in the row that names it; every
        // other row of a figure the type lacks holds a dash.
        const auto cell = [&](const char* label) {
            const QString text = reportCell(report, QLatin1String(label), column);
            [&] { QVERIFY2(!text.isNull(), label); }();
            return plain(text);
        };
        QCOMPARE(cell("alpha"), plain(grid["alpha"]));
        if (fcCaption == QLatin1String("Fc:")) {
            QCOMPARE(cell("Fc (Hz)"), plain(grid["fc"]));
        } else {
            // The tuning is the design's own, which the report lists with
            // the chambers.
            QCOMPARE(cell("Fc (Hz)"), QStringLiteral("dash"));
            const char* tuning = fcCaption == QLatin1String("fb:") ? "fb (Hz)" : "Front fb (Hz)";
            COMPARE_NEAR(cell(tuning).toDouble(), grid["fc"].toDouble(), 0, 0.05);
        }
        const bool ripple = qtcCaption == QLatin1String("Ripple:") && qtcRowShown;
        const bool qtc = qtcCaption == QLatin1String("Qtc:") && qtcRowShown;
        QCOMPARE(cell("Qtc"), qtc ? leadingNumber(grid["qtc"]) : QStringLiteral("dash"));
        QCOMPARE(cell("Ripple (dB)"), ripple ? leadingNumber(grid["qtc"]) : QStringLiteral("dash"));
        const bool band = grid["f3"].contains(QStringLiteral(" \u2013 "));
        QCOMPARE(cell("f3 (Hz)"), band ? QStringLiteral("dash") : plain(grid["f3"]));
        QCOMPARE(cell("Passband -3 dB (Hz)"), band ? plain(grid["f3"]) : QStringLiteral("dash"));
        QCOMPARE(cell("eta0 (%)"), plain(grid["eta0"]));
        const bool passband = splCaption == QLatin1String("Passband SPL:");
        QCOMPARE(cell("Ref SPL 1W/1m (dB)"),
                 passband ? QStringLiteral("dash") : plain(grid["spl"]));
        QCOMPARE(cell("Passband SPL 1W/1m (dB)"),
                 passband ? plain(grid["spl"]) : QStringLiteral("dash"));

        // The model list: the figures its row names.
        const QString row = modelTexts(page).at(column);
        const QString summary = row.mid(row.lastIndexOf(QLatin1Char('[')));
        if (band)
            QCOMPARE(summary, QStringLiteral("[%1 %2 Hz]")
                                  .arg(QLatin1String(boxType(m.encType).nameTag), grid["f3"]));
        else if (fcCaption == QLatin1String("fb:"))
            QVERIFY2(summary.endsWith(QStringLiteral(", F3=%1]").arg(grid["f3"])),
                     qPrintable(summary));
        else
            QCOMPARE(summary, QStringLiteral("[Fc=%1, Qtc=%2]")
                                  .arg(grid["fc"], grid["qtc"].section(QLatin1Char(' '), 0, 0)));

        // The figures themselves, from the driver's values: the baffle's
        // resonance and Q are the driver's own, α is N·Vas/Vb.
        if (m.encType == EncType::InfiniteBaffle) {
            QCOMPARE(grid["fc"], QString::number(m.fs, 'f', 2));
            QCOMPARE(leadingNumber(grid["qtc"]), QString::number(m.Qts, 'f', 3));
        }
        if (m.encType == EncType::Vented)
            QCOMPARE(grid["alpha"], QString::number(m.numDrivers * m.Vas_L / m.volumeL, 'f', 3));
    }

    // Behind a subsonic filter f₋₃ is where the curve as drawn is at half
    // power, 3.01 dB down: the circuit's output relative to its
    // mass-controlled output, times the fourth-order Butterworth magnitude
    // 1/√(1 + (fc/f)⁸), read off by a walk of the test's own down from
    // 500 Hz. The grid, the model list, the report and the plot's marker show
    // that one figure.
    void f3BehindTheFilterIsOneFigure()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 62;
        m.fb = 33;
        m.hpfOrder = 4;
        m.hpfFreq = 35;
        QVERIFY(loadModel(page, prompter, m));
        const BoxModel shown = plotted(page).at(0);
        // the mass-controlled output Sd·BL/(Re·Mms) the curve is levelled at
        const double ref = 1e-4 * shown.Sd_cm2 * shown.BL / (shown.Re * 1e-3 * shown.mms_g);
        const auto down = [&](double f) {
            return 20 * std::log10(ventedOutput(shown, f, 0) / ref /
                                   std::sqrt(1 + std::pow(35 / f, 8))) +
                   10 * std::log10(2.0);
        };
        constexpr int n = 50000;
        const auto at = [](int i) { return std::pow(500.0, double(i) / (n - 1)); };
        double f3 = 0;
        for (int i = n - 1; i > 0 && f3 == 0; --i)
            if (down(at(i - 1)) < 0)
                f3 = at(i - 1) *
                     std::pow(at(i) / at(i - 1), down(at(i - 1)) / (down(at(i - 1)) - down(at(i))));
        // The box alone is 3 dB down near 30 Hz; the filter takes it higher.
        QVERIFY2(f3 > 33, qPrintable(QString::number(f3)));

        const QString grid = shownText(member(page, "f3Value"));
        COMPARE_NEAR(grid.toDouble(), f3, 0, 0.006);
        QVERIFY2(modelTexts(page).at(0).endsWith(QStringLiteral(", F3=%1]").arg(grid)),
                 qPrintable(modelTexts(page).at(0)));
        ReportOptions options;
        options.appliedPowerW = 1;
        QTextDocument report;
        report.setHtml(buildReportHtml(options, page.designs()));
        QCOMPARE(reportCell(report, QStringLiteral("f3 (Hz)"), 0), grid);
        const auto* plot = child<ResponsePlot>(page, "responsePlot");
        QStringList labels;
        for (const ResponseCurves::Marker& mk :
             ResponseCurves::markers(shown, plot->curves().models.at(0).figures))
            labels.append(mk.label);
        QVERIFY2(labels.contains(QStringLiteral("f\u208B\u2083 = %1 Hz").arg(f3, 0, 'f', 1)),
                 qPrintable(labels.join(QStringLiteral(", "))));
    }

    // A sixth-order design whose two chambers are tuned alike radiates
    // nothing, whatever their volumes: two clicks make one, a vented box
    // tuned to 60 Hz made a sixth order, its front chamber at the default
    // 60 Hz. The grid, the report and the SPL plot's legend say so, in place
    // of a level, and the model list names no band; tuning the front chamber
    // apart gives the design its output and its level again.
    void portsThatCancelSaySo_data()
    {
        QTest::addColumn<double>("frontL");
        QTest::newRow("40 / 40 L") << 40.0;
        QTest::newRow("40 / 25 L") << 25.0;
    }
    void portsThatCancelSaySo()
    {
        QFETCH(double, frontL);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 40;
        m.fb = 60;
        m.volumeFront_L = frontL;
        QVERIFY(loadModel(page, prompter, m));
        combo(page, "encTypeCombo")->setCurrentIndex(boxType(EncType::Bandpass6).choicePlace);
        QCOMPARE(current(page).encType, EncType::Bandpass6);
        QCOMPARE(current(page).fbFront, 60.0);
        const QString note = QStringLiteral("no output: the ports cancel");
        QCOMPARE(shownText(member(page, "splValue")), note);
        QCOMPARE(member(page, "splUnit")->text(), QString());
        for (const char* name : {"qtcValue", "f3Value"})
            QCOMPARE(shownText(member(page, name)), QStringLiteral("\u2013"));
        QVERIFY2(modelTexts(page).at(0).contains(QStringLiteral("[BP6 \u2013 Hz]")),
                 qPrintable(modelTexts(page).at(0)));
        QTextDocument report;
        report.setHtml(buildReportHtml(ReportOptions(), page.designs()));
        QCOMPARE(reportCell(report, QStringLiteral("Passband SPL 1W/1m (dB)"), 0), note);
        QCOMPARE(reportCell(report, QStringLiteral("Passband SPL at 1 W total (dB)"), 0), note);
        const auto* plot = child<ResponsePlot>(page, "responsePlot");
        QStringList legend;
        for (const LegendEntry& e : plot->legendEntries())
            legend.append(e.name);
        QCOMPARE(legend, (QStringList{QStringLiteral("design"), note, QStringLiteral("Front port"),
                                      QStringLiteral("Rear port")}));

        typeInto(spin(page, "frontFbSpin"), QStringLiteral("62"));
        QCOMPARE(current(page).fbFront, 62.0);
        bool level = false;
        shownText(member(page, "splValue")).toDouble(&level);
        QVERIFY2(level, qPrintable(shownText(member(page, "splValue"))));
        QCOMPARE(member(page, "splUnit")->text(), QStringLiteral("dB"));
        legend.clear();
        for (const LegendEntry& e : plot->legendEntries())
            legend.append(e.name);
        QVERIFY(!legend.contains(note));
    }

    // The grid's small-signal figures say what they are, in a note the user
    // sees and on the rows' tooltips.
    void smallSignalFiguresSaySo()
    {
        EnclosureWidget page(nullptr);
        const QLabel* note = child<QLabel>(page, "smallSignalNote");
        QVERIFY(!note->isHidden());
        QVERIFY(note->text().contains(QStringLiteral("1 W")));
        QVERIFY(note->text().contains(QStringLiteral("no port compression")));
        for (const char* name : {"f3Value", "splValue"})
            QVERIFY2(
                member(page, name)->toolTip().contains(QStringLiteral("without port compression")),
                name);
    }

    // A driver whose motor gives another Qes than the sheet's (Qes from
    // 2π·fs·Mms·Re / BL²) is flagged beside the results, with both values;
    // a consistent one, or the next design, clears the note.
    void disagreeingDriverIsFlagged()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const QLabel* note = child<QLabel>(page, "driverNote");
        BoxModel m = designFor(EncType::Sealed);
        m.volumeL = 40;
        QVERIFY(loadModel(page, prompter, m));
        QVERIFY(note->isHidden());
        const double qes = 0.53;
        BoxModel weak = m;
        weak.name = QStringLiteral("weak motor");
        weak.BL = std::sqrt(2 * pi * weak.fs * weak.mms_g * 1e-3 * weak.Re / qes);
        QVERIFY(loadModel(page, prompter, weak));
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("Qes 0.400 as stored, 0.530 from Re, BL, "
                                                      "Mms and fs")),
                 qPrintable(note->text()));
        // The stored value is what the results use: unchanged.
        QCOMPARE(page.designs().at(page.currentDesign()).Qes, 0.4);
        modelList(page)->setCurrentRow(0);
        QVERIFY(note->isHidden());
    }

    // A Vas typed in mL gives an efficiency above 100 %: beside the results
    // the page names it and the values to check, for every type.
    void impossibleEfficiencyIsFlagged_data()
    {
        QTest::addColumn<EncType>("type");
        for (const EncType t : fiveTypes)
            QTest::newRow(boxType(t).name) << t;
    }
    void impossibleEfficiencyIsFlagged()
    {
        QFETCH(EncType, type);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const QLabel* note = child<QLabel>(page, "driverNote");
        BoxModel m = designFor(type);
        m.Vas_L *= 1000;
        QVERIFY(loadModel(page, prompter, m));
        QVERIFY(!note->isHidden());
        QVERIFY2(note->text().contains(QStringLiteral("check fs, Vas (in L) and Qes")),
                 qPrintable(note->text()));
        m.Vas_L /= 1000;
        m.name = QStringLiteral("in litres");
        QVERIFY(loadModel(page, prompter, m));
        QVERIFY(!note->text().contains(QStringLiteral("check fs, Vas")));
    }

    // A design without the inputs its type needs reads "–", never the last
    // design's figures.
    void incompleteInputsReadDashes()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, designFor(EncType::Sealed)));
        QVERIFY(member(page, "fcValue")->text() != QStringLiteral("–"));
        BoxModel incomplete = designFor(EncType::Sealed);
        incomplete.Qes = 0;
        QVERIFY(loadModel(page, prompter, incomplete));
        for (const char* name :
             {"alphaValue", "fcValue", "qtcValue", "f3Value", "eta0Value", "splValue"})
            QCOMPARE(member(page, name)->text(), QStringLiteral("–"));
        combo(page, "encTypeCombo")->setCurrentIndex(4);
        for (const char* name : {"fcValue", "f3Value", "eta0Value", "splValue"})
            QCOMPARE(member(page, name)->text(), QStringLiteral("–"));
    }

    // The plots draw the visible designs with any added mass folded in; the
    // designs themselves keep the driver's own values.
    void plotFeeding()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel loaded = designFor(EncType::Sealed);
        loaded.addedMass_g = 10; // on 40 g: k = √1.25
        QVERIFY(loadModel(page, prompter, loaded));
        QVERIFY(loadModel(page, prompter, designFor(EncType::Vented)));
        modelList(page)->setCurrentRow(0);
        const BoxModel drawn = plotted(page)[0];
        COMPARE_NEAR(drawn.mms_g, 50, 1e-12, 0);
        COMPARE_NEAR(drawn.fs, 30 / std::sqrt(1.25), 1e-12, 0);
        QCOMPARE(drawn.addedMass_g, 0.0);
        QCOMPARE(spin(page, "mmsSpin")->value(), 40.0);
        QCOMPARE(spin(page, "fsSpin")->value(), 30.0);
        for (const char* name : {"responsePlot", "groupDelayPlot", "voltagePlot", "excursionPlot",
                                 "portVelocityPlot", "maxSplPlot"}) {
            QCOMPARE(child<PlotBase>(page, name)->plottedModels().size(), 2);
            QCOMPARE(child<PlotBase>(page, name)->highlightedIndex(), 0);
        }

        // A hidden current design is drawn by no plot and highlights nothing.
        QListWidget* list = modelList(page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QRect rect = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + 4, rect.center().y()));
        QCOMPARE(plotted(page).size(), 1);
        QCOMPARE(child<PlotBase>(page, "maxSplPlot")->highlightedIndex(), -1);
    }

    void onePowerForFourPlots()
    {
        EnclosureWidget page(nullptr);
        QList<QSignalSpy*> spies;
        for (const char* name : powerSpins)
            spies << new QSignalSpy(spin(page, name), &QDoubleSpinBox::valueChanged);
        spin(page, "excursionPowerSpin")->setValue(250);
        for (const char* name : powerSpins)
            QCOMPARE(spin(page, name)->value(), 250.0);
        for (const char* name : powerPlots)
            QCOMPARE(child<PlotBase>(page, name)->drivePower(), 250.0);
        QVERIFY(child<PlotBase>(page, "groupDelayPlot")->drivePower() != 250.0);
        // Only the edited spin spoke: the others were set quietly.
        for (int i = 0; i < spies.size(); ++i)
            QCOMPARE(spies[i]->count(), QByteArray(powerSpins[i]) == "excursionPowerSpin" ? 1 : 0);
        qDeleteAll(spies);
    }

    // The power typed into any bar, key by key with a fraction, is the power
    // of all four bars and their plots.
    void powerTypedWithAFraction_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("watts");
        for (const char* bar : powerSpins) {
            QTest::addRow("%s, 5.6", bar) << bar << "5.6" << 5.6;
            QTest::addRow("%s, 12.5", bar) << bar << "12.5" << 12.5;
        }
    }
    void powerTypedWithAFraction()
    {
        QFETCH(QString, bar);
        QFETCH(QString, typed);
        QFETCH(double, watts);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        // A vented design, so that the port velocity bar is open too.
        QVERIFY(loadModel(page, prompter, designFor(EncType::Vented)));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QDoubleSpinBox* field = spin(page, qPrintable(bar));
        for (QTabWidget* tabs : page.findChildren<QTabWidget*>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->isAncestorOf(field))
                    tabs->setCurrentIndex(i);
            }
        }
        QVERIFY(field->isVisible());
        typeInto(field, typed);
        for (const char* name : powerSpins)
            COMPARE_NEAR(spin(page, name)->value(), watts, 1e-12, 0);
        for (const char* name : powerPlots)
            COMPARE_NEAR(child<PlotBase>(page, name)->drivePower(), watts, 1e-12, 0);
    }

    void totalInAnyBarSwitchesAll_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::newRow("SPL") << "spl";
        QTest::newRow("POWER / Z") << "voltage";
        QTest::newRow("EXCURSION") << "excursion";
        QTest::newRow("PORT V") << "portVelocity";
    }
    void totalInAnyBarSwitchesAll()
    {
        QFETCH(QString, bar);
        EnclosureWidget page(nullptr);
        // The PORT V bar is live only for ported designs.
        child<QTabWidget>(page, "encPlotTabs")->setTabEnabled(4, true);
        page.findChild<QRadioButton*>(bar + QStringLiteral("TotalRadio"))->click();
        for (const char* prefix : {"spl", "voltage", "excursion", "portVelocity"}) {
            const QByteArray p(prefix);
            QVERIFY(child<QRadioButton>(page, p + "TotalRadio")->isChecked());
            QVERIFY(!child<QRadioButton>(page, p + "PerDriverRadio")->isChecked());
        }
        for (const char* name : powerPlots)
            QVERIFY(!child<PlotBase>(page, name)->isPowerPerDriver());
        page.findChild<QRadioButton*>(bar + QStringLiteral("PerDriverRadio"))->click();
        for (const char* name : powerPlots)
            QVERIFY(child<PlotBase>(page, name)->isPowerPerDriver());
        QVERIFY(child<QRadioButton>(page, "splPerDriverRadio")->isChecked());
    }

    // The four ranged plots take a pair only when both its ends are set, as
    // given, even upside down; the other two plots stay automatic. The page
    // hands back exactly what it was last given.
    void plotRanges_data()
    {
        using Range = QList<double>; // {min, max}; empty for automatic
        QTest::addColumn<PlotRanges>("given");
        QTest::addColumn<Range>("spl");
        QTest::addColumn<Range>("groupDelay");
        QTest::addColumn<Range>("voltage");
        QTest::addColumn<Range>("excursion");
        PlotRanges all;
        all.splMin = 60;
        all.splMax = 120;
        all.gdMin = 0;
        all.gdMax = 40;
        all.voltMin = 0;
        all.voltMax = 100;
        all.excMin = 0;
        all.excMax = 12.5;
        QTest::newRow("all fixed")
            << all << Range{60, 120} << Range{0, 40} << Range{0, 100} << Range{0, 12.5};
        PlotRanges half;
        half.splMin = 60;
        half.gdMax = 30;
        half.excMin = 0;
        half.excMax = 20;
        QTest::newRow("half pairs automatic")
            << half << Range{} << Range{} << Range{} << Range{0, 20};
        PlotRanges inverted;
        inverted.splMin = 120;
        inverted.splMax = 60;
        QTest::newRow("minimum above maximum")
            << inverted << Range{120, 60} << Range{} << Range{} << Range{};
        QTest::newRow("all automatic") << PlotRanges() << Range{} << Range{} << Range{} << Range{};
    }
    void plotRanges()
    {
        using Range = QList<double>;
        QFETCH(PlotRanges, given);
        QFETCH(Range, spl);
        QFETCH(Range, groupDelay);
        QFETCH(Range, voltage);
        QFETCH(Range, excursion);
        const auto rangeOf = [](const PlotBase* plot) {
            if (!plot->fixedYMin() || !plot->fixedYMax())
                return Range{};
            return Range{*plot->fixedYMin(), *plot->fixedYMax()};
        };
        const QList<const char*> ranged = {"responsePlot", "groupDelayPlot", "voltagePlot",
                                           "excursionPlot"};
        EnclosureWidget page(nullptr);
        QVERIFY(page.plotRanges() == PlotRanges());
        for (const char* name : ranged)
            QCOMPARE(rangeOf(child<PlotBase>(page, name)), Range{});

        // From every plot fixed, so that a pair left automatic must undo it.
        PlotRanges before;
        before.splMin = 70;
        before.splMax = 90;
        before.gdMin = 1;
        before.gdMax = 2;
        before.voltMin = 3;
        before.voltMax = 4;
        before.excMin = 5;
        before.excMax = 6;
        page.setPlotRanges(before);
        page.setPlotRanges(given);
        QVERIFY(page.plotRanges() == given);
        const QList<Range> expected = {spl, groupDelay, voltage, excursion};
        for (int i = 0; i < ranged.size(); ++i)
            QCOMPARE(rangeOf(child<PlotBase>(page, ranged[i])), expected[i]);
        for (const char* name : {"portVelocityPlot", "maxSplPlot"}) {
            QVERIFY(!child<PlotBase>(page, name)->fixedYMin());
            QVERIFY(!child<PlotBase>(page, name)->fixedYMax());
        }
    }

    void speedOfSoundRefiguresEveryDesign()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, designFor(EncType::Sealed)));
        QVERIFY(loadModel(page, prompter, designFor(EncType::Vented)));
        const double before = systemFigures(plotted(page)[0]).eta0;
        QVERIFY(before > 0);
        for (double ignored : {0.0, -5.0}) {
            page.setSpeedOfSound(ignored);
            QCOMPARE(double(speedOfSound), 344.0);
            QCOMPARE(systemFigures(plotted(page)[0]).eta0, before);
        }
        page.setSpeedOfSound(340);
        // η₀ = 4π²·fs³·Vas/(c³·Qes) ∝ 1/c³: the air keeps its stiffness
        // ρ·c², so the stored Vas is the same volume in any air.
        COMPARE_NEAR(systemFigures(plotted(page)[0]).eta0, before * std::pow(344.0 / 340.0, 3),
                     1e-12, 0);
    }

    // The PORT tab shows what the port calculator gives for the design, and
    // follows an edit: Ø 75 mm in 50 L at 35 Hz, then two of them.
    void portCalculator()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 50;
        m.fb = 35;
        m.port.width_mm = 75;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(label(page, "portAreaValue"), QStringLiteral("44.2 cm²"));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("161 mm"));
        QCOMPARE(label(page, "portAirVolValue"), QStringLiteral("0.713 L"));
        QCOMPARE(label(page, "portSurfaceValue"), QStringLiteral("380.1 cm²"));
        QCOMPARE(label(page, "portHarmonicValue"), QStringLiteral("1591.1 Hz"));
        QCOMPARE(label(page, "portBoxVolValue"), QStringLiteral("0 L"));
        QVERIFY(child<QLabel>(page, "portPerPortValue")->isHidden());
        QVERIFY(child<DiagramView>(page, "diagramView")->hasPaintFunction());
        // Every design carries its own second harmonic, current or not.
        COMPARE_NEAR(systemFigures(current(page)).f2H, 1591.1, 0, 0.05);

        child<QSpinBox>(page, "numPortsSpin")->setValue(2);
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("378 mm"));
        QCOMPARE(label(page, "portPerPortValue"), QStringLiteral("378 mm each"));
        QVERIFY(!child<QLabel>(page, "portPerPortValue")->isHidden());
        QCOMPARE(label(page, "portAirVolValue"), QStringLiteral("3.336 L"));
    }

    // 150 L at 25 Hz through one Ø 15 mm tube: Leff = Sp·c²/(ωb²·Vb) = 5.7 mm
    // is shorter than the 11.0 mm of its end corrections. Three Ø 75 mm tubes
    // tuning 5 L to 35 Hz would be 6.43 m long, 85 L of air in a 5 L box.
    // Neither is a tube to cut, nor a pipe resonance to show or to mark on
    // the SPL plot.
    void portThatCannotBeBuiltHasNoHarmonic_data()
    {
        QTest::addColumn<double>("volumeL");
        QTest::addColumn<double>("fb");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("why");
        QTest::newRow("short of its tuning")
            << 150.0 << 25.0 << 15.0 << 1 << "Port too small for fb";
        QTest::newRow("200 L at 120 Hz, Ø 50")
            << 200.0 << 120.0 << 50.0 << 1 << "Port too small for fb";
        QTest::newRow("air fills the box") << 5.0 << 35.0 << 75.0 << 3 << "Dimensions too large";
    }
    void portThatCannotBeBuiltHasNoHarmonic()
    {
        QFETCH(double, volumeL);
        QFETCH(double, fb);
        QFETCH(double, diameter);
        QFETCH(int, count);
        QFETCH(QString, why);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = volumeL;
        m.fb = fb;
        m.port.width_mm = diameter;
        m.port.count = count;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(label(page, "portAirVolValue"), QStringLiteral("–"));
        QCOMPARE(label(page, "portLengthValue"), why);
        QCOMPARE(label(page, "portHarmonicValue"), QStringLiteral("–"));
        QCOMPARE(systemFigures(current(page)).f2H, 0.0);
        // In the error colour of the mode shown, which reads on the page
        // (see the contrast suite), also after a switch.
        for (const Theme::Mode mode : {Theme::Dark, Theme::Light, Theme::Dark}) {
            Theme::instance()->setMode(mode);
            const QString html = child<QLabel>(page, "portLengthValue")->text();
            QVERIFY2(html.contains(Theme::instance()->error().name(QColor::HexRgb)),
                     qPrintable(html));
        }
    }

    // A tube reaching further in has a smaller inner end correction, so it is
    // shorter: a depth equal to the tube's length leaves the tube shorter than
    // the depth, which is then limited to it. Every read-out of it says full.
    void depthAtTheTubesEndReadsFull()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 50;
        m.fb = 35;
        QVERIFY(loadModel(page, prompter, m));
        QDoubleSpinBox* depth = spin(page, "portInsertSpin");
        const double before = depth->maximum();
        depth->setValue(before);
        QVERIFY(depth->maximum() < before);
        QCOMPARE(depth->value(), depth->maximum());
        QCOMPARE(child<QSlider>(page, "portInsertSlider")->value(), 100);
        QCOMPARE(label(page, "portInsertPctLabel"), QStringLiteral("100%"));
    }

    // 500 L tuned to 60 Hz leaves a 75 mm tube no length at all. The depth
    // field shows 0 meanwhile, but the design keeps its depth for when the
    // tuning lets the tube fit again.
    void portThatDoesNotFit()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Vented);
        m.volumeL = 50;
        m.fb = 35;
        m.port.insertDepth_mm = 50;
        QVERIFY(loadModel(page, prompter, m));
        spin(page, "boxVolSpin")->setValue(500);
        spin(page, "portFbSpin")->setValue(60);
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("Port too small for fb"));
        QCOMPARE(spin(page, "portInsertSpin")->value(), 0.0);
        QVERIFY(child<QLabel>(page, "portPerPortValue")->isHidden());
        QCOMPARE(label(page, "portSurfaceValue"), QStringLiteral("–"));
        QCOMPARE(current(page).port.insertDepth_mm, 50.0);

        // Another edit while it does not fit keeps the depth too.
        spin(page, "portDiameterSpin")->setValue(80);
        QCOMPARE(current(page).port.insertDepth_mm, 50.0);

        spin(page, "portFbSpin")->setValue(35);
        spin(page, "boxVolSpin")->setValue(50);
        QCOMPARE(spin(page, "portInsertSpin")->value(), 50.0);
        QCOMPARE(current(page).port.insertDepth_mm, 50.0);
    }

    void portInputsByType_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("sketch");
        QTest::newRow("fourth-order bandpass: front chamber")
            << EncType::Bandpass4 << "161 mm" << true;
        QTest::newRow("sealed: no port") << EncType::Sealed << "–" << false;
        QTest::newRow("infinite baffle: no port") << EncType::InfiniteBaffle << "–" << false;
    }
    void portInputsByType()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, length);
        QFETCH(bool, sketch);
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(encType);
        m.volumeL = 30;
        m.fb = 80;
        m.volumeFront_L = 50;
        m.fbFront = 35;
        m.frontPort.width_mm = 75;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(label(page, "portLengthValue"), length);
        QCOMPARE(child<DiagramView>(page, "diagramView")->hasPaintFunction(), sketch);
        if (!sketch) {
            for (const char* name :
                 {"portAreaValue", "portSurfaceValue", "portAirVolValue", "portBoxVolValue"})
                QCOMPARE(label(page, name), QStringLiteral("–"));
        }
    }

    void sixthOrderSizesBothPorts()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = designFor(EncType::Bandpass6);
        m.volumeL = 50;
        m.fb = 35;
        m.volumeFront_L = 50;
        m.fbFront = 35;
        m.frontPort.count = 2;
        QVERIFY(loadModel(page, prompter, m));
        QCOMPARE(label(page, "portLengthValue"), QStringLiteral("161 mm"));
        QCOMPARE(label(page, "frontPortLengthValue"), QStringLiteral("378 mm"));
        QCOMPARE(label(page, "frontPortPerPortValue"), QStringLiteral("378 mm each"));
    }
};

CORVANE_TEST_MAIN(TestEnclosureResults)
#include "tst_enclosureresults.moc"
