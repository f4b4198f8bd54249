/*
 * Pins how each result figure becomes text: decimals per figure kind, units, the en dash for
 * values that cannot be shown, band ranges, and the wording for figures outside their search
 * range. The formatting functions are held as std::function values, so one table-driven slot
 * compares any of them against its expected text.
 */
#include "FigureTexts.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <functional>
#include <limits>

// Lets formatting functions and SystemFigures be row data.
Q_DECLARE_METATYPE(std::function<QString(double)>)
Q_DECLARE_METATYPE(SystemFigures)

namespace {

using Format = std::function<QString(double)>;
// The en dash stands for "no value" and also separates the two edges of a band.
const QString dash = QStringLiteral("\u2013");
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

} // namespace

// Each figure's one text, as the results grid, the model list and the report
// show it.
class TestFigureTexts : public QObject {
    Q_OBJECT

private slots:
    void figures_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Each free function converts to the common Format type so that rows can mix them.
        const Format alpha = alphaText, frequency = frequencyText, qtc = qtcText,
                     ripple = rippleText, efficiency = efficiencyText, level = levelText;
        QTest::newRow("α, three decimals") << alpha << 1.23456 << "1.235";
        QTest::newRow("fc, two decimals") << frequency << 42.426 << "42.43";
        // 38.125 must become 38.13, so a half rounds up.
        QTest::newRow("f₋₃ rounds half up") << frequency << 38.125 << "38.13";
        QTest::newRow("Qtc, three decimals") << qtc << 0.70711 << "0.707";
        QTest::newRow("ripple in dB") << ripple << 0.364 << "0.36 dB";
        // η₀ is given as a fraction and shown in per cent with three decimals: 0.0032731 → 0.327.
        QTest::newRow("η₀ in per cent") << efficiency << 0.0032731 << "0.327";
        QTest::newRow("level, two decimals") << level << 87.3046 << "87.30";
        // A level is a level however low: a weak design's lies below 0 dB.
        QTest::newRow("level below 0 dB") << level << -14.306 << "-14.31";
        // A level may be negative, but non-finite levels still become the dash.
        QTest::newRow("level NaN") << level << notANumber << dash;
        QTest::newRow("level infinite") << level << -infinity << dash;
        // Not available: the page leaves such a figure at 0.
        for (const auto& [name, format] : {std::pair<const char*, Format>{"α", alpha},
                                           {"frequency", frequency},
                                           {"Qtc", qtc},
                                           {"ripple", ripple},
                                           {"η₀", efficiency}}) {
            // For every other format, zero, negatives, NaN and infinity all become the dash.
            // qPrintable gives each generated row a distinct name.
            QTest::newRow(qPrintable(QStringLiteral("%1 of 0").arg(name))) << format << 0.0 << dash;
            QTest::newRow(qPrintable(QStringLiteral("%1 below 0").arg(name)))
                << format << -1.0 << dash;
            QTest::newRow(qPrintable(QStringLiteral("%1 NaN").arg(name)))
                << format << notANumber << dash;
            QTest::newRow(qPrintable(QStringLiteral("%1 infinite").arg(name)))
                << format << infinity << dash;
        }
    }
    void figures()
    {
        QFETCH(Format, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(format(value), text);
    }

    void band_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("text");
        // Each edge gets one decimal: 45.24 → 45.2, 120.76 → 120.8.
        QTest::newRow("both edges") << 45.24 << 120.76 << QStringLiteral("45.2 \u2013 120.8");
        // If either edge is missing or not a number, the whole band is the dash alone, not a half
        // range.
        QTest::newRow("no upper edge") << 45.24 << 0.0 << dash;
        QTest::newRow("no lower edge") << 0.0 << 120.76 << dash;
        QTest::newRow("NaN edge") << notANumber << 120.76 << dash;
    }
    void band()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, text);
        QCOMPARE(bandText(low, high), text);
    }

    // A searched figure past the end of its search says where it lies, the
    // unit beside it: never the end of the search as if it were the figure.
    void beyondTheSearch_data()
    {
        QTest::addColumn<SystemFigures>("figures");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("figure");
        QTest::addColumn<QString>("text");
        // Types and figures travel as int columns and are cast back in beyondTheSearch.
        const int sealed = int(EncType::Sealed), vented = int(EncType::Vented);
        const int bp4 = int(EncType::Bandpass4);
        SystemFigures s;
        s.f3 = 20000;
        s.f3Beyond = Beyond::Top;
        // A value flagged Top is shown as "above" and the bare search end, without the usual two
        // decimals.
        QTest::newRow("f₋₃ above the search") << s << sealed << int(Figure::F3) << "above 20000";
        s.f3 = 1;
        s.f3Beyond = Beyond::Bottom;
        QTest::newRow("f₋₃ below the search") << s << vented << int(Figure::F3) << "below 1";
        s.f3Beyond = Beyond::Neither;
        // The same 1 Hz with Beyond::Neither is formatted as an ordinary frequency.
        QTest::newRow("f₋₃ of 1 Hz found") << s << vented << int(Figure::F3) << "1.00";
        SystemFigures band;
        band.bpFLow = 563.84;
        band.bpFHigh = 20000;
        band.bpFHighBeyond = Beyond::Top;
        QTest::newRow("band past the top")
            << band << bp4 << int(Figure::Band) << QStringLiteral("563.8 \u2013 above 20000");
        band.bpFLow = 1;
        // band is reused, so each row keeps the previous row's edits. Here both edges are now
        // flagged.
        band.bpFLowBeyond = Beyond::Bottom;
        QTest::newRow("band past both ends")
            << band << bp4 << int(Figure::Band) << QStringLiteral("below 1 \u2013 above 20000");
        band.bpFHigh = 1231.04;
        band.bpFHighBeyond = Beyond::Neither;
        // The low edge is still flagged Bottom from the row before, while the high edge is back to
        // an ordinary value with one decimal.
        QTest::newRow("band below the bottom")
            << band << bp4 << int(Figure::Band) << QStringLiteral("below 1 \u2013 1231.0");
    }
    void beyondTheSearch()
    {
        QFETCH(SystemFigures, figures);
        QFETCH(int, type);
        QFETCH(int, figure);
        QFETCH(QString, text);
        QCOMPARE(figureText(EncType(type), Figure(figure), figures), text);
    }
};

CORVANE_CORE_TEST_MAIN(TestFigureTexts)
#include "tst_figuretexts.moc"
