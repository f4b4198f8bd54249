/*
 * Data-driven Qt Test cases for the driver library's logic: filter bounds, the comparison rows'
 * headers, formatting and best-value marking, the comparison CSV, and the check for whether a
 * driver can be used for an enclosure. Each `_data` slot adds named columns and rows, and its
 * partner slot fetches those columns by the same names and compares. The helpers in the anonymous
 * namespace build minimal `DriverRecord`s whose untouched members keep their defaults. Vas is
 * stored in m³ on records, while bounds and shown texts use litres.
 */
#include "CompareParam.h"
#include "DriverDatabase.h"
#include "EnclosureUse.h"
#include "FilterBounds.h"
#include "TestSupport.h"

#include <QApplication>

#include <limits>
#include <optional>

namespace {

using Bound = std::optional<double>;

// Builds a record with a fixed make and model and only four members set. Vas is given in m³, so
// `driver(0, 0, 0.05, 0)` is a 50 L driver against a litre bound.
DriverRecord driver(double fs, double Qts, double VasM3, double Re)
{
    DriverRecord r;
    r.make = QStringLiteral("M");
    r.model = QStringLiteral("X");
    r.fs = fs;
    r.Qts = Qts;
    r.Vas = VasM3;
    r.Re = Re;
    return r;
}

// Drivers whose member for the given row holds the values, in the row's
// display unit.
QList<DriverRecord> driversWith(const QString& row, const QList<double>& values)
{
    // Builds one record per value, in column order. Only eight headers are handled; any other row
    // string leaves the records at their defaults. Each string must match the header exactly,
    // subscript characters included.
    QList<DriverRecord> drivers;
    for (double v : values) {
        DriverRecord r;
        r.make = QStringLiteral("M");
        r.model = QStringLiteral("X");
        // Le is kept in henries on the record, so a value given in mH is divided by 1000: 0.45
        // becomes 0.00045.
        if (row == QStringLiteral("fs (Hz)"))
            r.fs = v;
        else if (row == QStringLiteral("Rₑ (Ω)"))
            r.Re = v;
        else if (row == QStringLiteral("BL (Tm)"))
            r.BL = v;
        else if (row == QStringLiteral("Lₑ (mH)"))
            r.Le = v / 1000;
        else if (row == QStringLiteral("Xmax (mm)"))
            r.Xmax = v;
        else if (row == QStringLiteral("Pe (W)"))
            r.Pe = v;
        else if (row == QStringLiteral("SPL (dB)"))
            r.spl = v;
        else if (row == QStringLiteral("Qts"))
            r.Qts = v;
        drivers.append(r);
    }
    return drivers;
}

// Linear search over `compareParams()` by header. If nothing matches it returns a
// default-constructed `CompareParam`, so `bestValue` verifies `param.value` before using it.
CompareParam paramNamed(const QString& header)
{
    for (const CompareParam& p : compareParams()) {
        if (p.header() == header)
            return p;
    }
    return {};
}

} // namespace

// Registers `FilterBounds` as a metatype so it can serve as a `QTest` column type.
Q_DECLARE_METATYPE(FilterBounds)

class TestLibraryLogic : public QObject {
    Q_OBJECT

private slots:
    void filter_data()
    {
        QTest::addColumn<DriverRecord>("record");
        QTest::addColumn<FilterBounds>("bounds");
        QTest::addColumn<bool>("kept");

        // Each lambda sets only one parameter's min/max pair and leaves the other bounds unset, so
        // a row exercises one bound in isolation.
        auto fsBounds = [](Bound min, Bound max) {
            FilterBounds b;
            b.fsMin = min;
            b.fsMax = max;
            return b;
        };
        auto vasBounds = [](Bound min, Bound max) {
            FilterBounds b;
            b.VasMin = min;
            b.VasMax = max;
            return b;
        };
        auto qtsBounds = [](Bound min, Bound max) {
            FilterBounds b;
            b.QtsMin = min;
            b.QtsMax = max;
            return b;
        };
        auto reBounds = [](Bound min, Bound max) {
            FilterBounds b;
            b.ReMin = min;
            b.ReMax = max;
            return b;
        };
        // An empty optional means no bound on that side.
        const Bound none;

        // Without any set bound even an all-zero record is kept.
        QTest::newRow("no bound keeps everything") << driver(0, 0, 0, 0) << FilterBounds{} << true;
        QTest::newRow("fs at the minimum") << driver(40, 0, 0, 0) << fsBounds(40, none) << true;
        QTest::newRow("fs below the minimum")
            << driver(39.9, 0, 0, 0) << fsBounds(40, none) << false;
        QTest::newRow("fs at the maximum") << driver(40, 0, 0, 0) << fsBounds(none, 40) << true;
        QTest::newRow("fs above the maximum")
            << driver(40.1, 0, 0, 0) << fsBounds(none, 40) << false;
        // No value can be both at least 60 and at most 50, so inverted bounds reject every record.
        QTest::newRow("minimum above maximum drops all")
            << driver(55, 0, 0, 0) << fsBounds(60, 50) << false;
        QTest::newRow("Vas 50 L at a 50 L maximum")
            << driver(0, 0, 0.05, 0) << vasBounds(none, 50) << true;
        // 51e-3 m³ is 51 L, past the 50 L maximum.
        QTest::newRow("Vas 51 L over a 50 L maximum")
            << driver(0, 0, 51e-3, 0) << vasBounds(none, 50) << false;
        // Litres stored as m³ come back a hair off after the conversion
        // (4.5 × 0.001 × 1000 = 4.500000000000001); shown as the bound, they
        // must stay inside it.
        QTest::newRow("Vas 4.5 L at a 4.5 L maximum")
            << driver(0, 0, 4.5 * 0.001, 0) << vasBounds(none, 4.5) << true;
        // The same rounding at a minimum: converting 500.1 / 1000 back to litres must not push it
        // below the bound.
        QTest::newRow("Vas 500.1 L at a 500.1 L minimum")
            << driver(0, 0, 500.1 / 1000, 0) << vasBounds(500.1, none) << true;
        // 4.51 L must still fail, so any rounding allowance stays well under 0.01 L.
        QTest::newRow("Vas 4.51 L over a 4.5 L maximum")
            << driver(0, 0, 4.51 * 0.001, 0) << vasBounds(none, 4.5) << false;
        QTest::newRow("Vas 4.6 L over a 4.5 L maximum")
            << driver(0, 0, 4.6 / 1000, 0) << vasBounds(none, 4.5) << false;
        // Qts 0 stands for a value never entered. It fails any positive minimum but passes a
        // maximum, since 0 ≤ 0.30.
        QTest::newRow("Qts never entered fails a minimum")
            << driver(0, 0, 0, 0) << qtsBounds(0.30, none) << false;
        QTest::newRow("Qts never entered passes a maximum")
            << driver(0, 0, 0, 0) << qtsBounds(none, 0.30) << true;
        QTest::newRow("Qts inside") << driver(0, 0.35, 0, 0) << qtsBounds(0.3, 0.4) << true;
        QTest::newRow("Re above") << driver(0, 0, 0, 8.1) << reBounds(none, 8) << false;
        QTest::newRow("Re inside") << driver(0, 0, 0, 6.0) << reBounds(3.2, 8) << true;

        // Three parameters are bounded and Vas is free. The second row differs only in Qts 0.6 >
        // 0.5, so one failed bound is enough to drop the record.
        FilterBounds all;
        all.fsMin = 30;
        all.fsMax = 50;
        all.QtsMax = 0.5;
        all.ReMin = 5;
        QTest::newRow("all set bounds must hold") << driver(40, 0.4, 0.02, 6) << all << true;
        QTest::newRow("one failing bound drops") << driver(40, 0.6, 0.02, 6) << all << false;
    }
    void filter()
    {
        QFETCH(DriverRecord, record);
        QFETCH(FilterBounds, bounds);
        QFETCH(bool, kept);
        QCOMPARE(bounds.accepts(record), kept);
    }

    void filterCount()
    {
        FilterBounds b;
        // `count` counts the set optionals: zero on a fresh `FilterBounds`, then two after `fsMin`
        // and `ReMax` are set, with `any` tracking whether the count is non-zero.
        QCOMPARE(b.count(), 0);
        QVERIFY(!b.any());
        b.fsMin = 10;
        b.ReMax = 8;
        QCOMPARE(b.count(), 2);
        QVERIFY(b.any());
    }

    void rowsAndFormats()
    {
        const QList<CompareParam> params = compareParams();
        QStringList headers;
        for (const CompareParam& p : params)
            headers << p.header();
        // The header order is fixed, and the `format` texts below follow the same order.
        QCOMPARE(headers,
                 QStringList({"fs (Hz)", "Rₑ (Ω)", "Qms", "Qes", "Qts", "Vas (L)", "mms (g)",
                              "Cms (mm/N)", "Rms (kg/s)", "BL (Tm)", "Sd (cm²)", "Lₑ (mH)",
                              "Znom (Ω)", "Xmax (mm)", "Xlim (mm)", "Pe (W)", "SPL (dB)"}));

        DriverRecord r;
        r.fs = 41.26;
        r.Re = 6.1;
        r.Qms = 3.5;
        r.Qes = 0.42;
        r.Qts = 0.375;
        r.Vas = 0.0452;
        r.mms = 0.0213;
        r.Cms = 0.00071;
        r.Rms = 1.234;
        r.BL = 7.2;
        r.Sd = 0.0215;
        r.Le = 0.00051;
        r.Znom = 8;
        r.Xmax = 6.5;
        r.Xlim = 12;
        r.Pe = 100;
        r.spl = 87.6;
        QStringList texts;
        for (const CompareParam& p : params)
            texts << p.format(r);
        // Values are converted to display units with a per-row precision. Vas 0.0452 m³ shows as
        // 45.20 L, mms 0.0213 kg as 21.30 g, Cms 0.00071 m/N as 0.710 mm/N, Sd 0.0215 m² as 215.0
        // cm² and Le 0.00051 H as 0.510 mH. fs rounds to one decimal (41.26 becomes 41.3), while
        // Znom and Pe show no decimals.
        QCOMPARE(texts, QStringList({"41.3", "6.10", "3.500", "0.420", "0.375", "45.20", "21.30",
                                     "0.710", "1.234", "7.20", "215.0", "0.510", "8", "6.5", "12.0",
                                     "100", "87.6"}));
        // A default record's fs formats as an empty string, so an unset value shows as a blank
        // cell.
        QCOMPARE(params.first().format(DriverRecord()), QString());
    }

    void bestValue_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("best");
        using V = QList<double>;
        // `bestColumn` returns the index of the best driver or −1. Ties go to the leftmost column;
        // BL and SPL prefer higher values, while fs and Le prefer lower ones.
        QTest::newRow("BL equal: leftmost") << "BL (Tm)" << V{7.2, 7.2} << 0;
        QTest::newRow("BL higher on the right") << "BL (Tm)" << V{7.2, 8.1} << 1;
        QTest::newRow("fs lowest") << "fs (Hz)" << V{45, 28, 33} << 1;
        QTest::newRow("fs equal lowest: leftmost") << "fs (Hz)" << V{45, 28, 28} << 1;
        QTest::newRow("Le lowest") << "Lₑ (mH)" << V{0.9, 0.45, 1.1, 0.5} << 1;
        // Zero and negative values are skipped as missing: in {0, 50, −1} only 50 counts, so
        // column 1 wins.
        QTest::newRow("missing values never best") << "fs (Hz)" << V{0, 50, -1} << 1;
        QTest::newRow("only one driver has Xmax") << "Xmax (mm)" << V{0, 0, 4} << 2;
        // With no positive value there is no best, so the result is −1.
        QTest::newRow("no positive values") << "Pe (W)" << V{0, -5} << -1;
        QTest::newRow("SPL highest") << "SPL (dB)" << V{86, 91.5, 90} << 1;
        // Re and Qts have no better direction, so these rows never mark a column.
        QTest::newRow("Re marks nothing") << "Rₑ (Ω)" << V{4, 8} << -1;
        QTest::newRow("Qts marks nothing") << "Qts" << V{0.3, 0.5} << -1;
    }
    void bestValue()
    {
        QFETCH(QString, row);
        QFETCH(QList<double>, values);
        QFETCH(int, best);
        const CompareParam param = paramNamed(row);
        QVERIFY(param.value);
        // The result is an index into the list `driversWith` built, one driver per value.
        QCOMPARE(bestColumn(param, driversWith(row, values)), best);
    }

    void copiedText_data()
    {
        QTest::addColumn<QString>("firstMake");
        QTest::addColumn<QString>("firstLine");
        // The first CSV line starts with "Parameter", followed by one "make model" cell per
        // driver.
        QTest::newRow("plain names") << "Aldenmoor"
                                     << "Parameter,Aldenmoor AM18,Brisk Acoustics BK10";
        // quoted as in the driver file, so the columns stay aligned
        QTest::newRow("comma in a make") << "Hollin, Vale"
                                         << "Parameter,\"Hollin, Vale AM18\",Brisk Acoustics BK10";
        // A cell containing a quote is wrapped in quotes and its inner quote doubled, so `8" Co
        // AM18` becomes `"8"" Co AM18"`.
        QTest::newRow("quote in a make") << "8\" Co"
                                         << "Parameter,\"8\"\" Co AM18\",Brisk Acoustics BK10";
    }
    void copiedText()
    {
        QFETCH(QString, firstMake);
        QFETCH(QString, firstLine);
        // Driver a sets fs, Znom and Pe; driver b sets fs, BL and Vas. Every other cell must come
        // out empty.
        DriverRecord a;
        a.make = firstMake;
        a.model = QStringLiteral("AM18");
        a.fs = 35;
        a.Znom = 8;
        a.Pe = 60;
        DriverRecord b;
        b.make = QStringLiteral("Brisk Acoustics");
        b.model = QStringLiteral("BK10");
        b.fs = 27.46;
        b.BL = 9.1;
        b.Vas = 0.0502;

        const QString text = comparisonCsv(compareParams(), {a, b});
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        // The trailing newline is removed before splitting, so no empty last element appears. That
        // leaves 18 lines: the header plus 17 parameter rows.
        const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 18);
        QCOMPARE(lines.at(0), firstLine);
        // Cells use the same formatting as `CompareParam::format`: fs 27.46 gives 27.5, Vas 0.0502
        // m³ gives 50.20, and unset values leave the cell empty between the commas.
        QCOMPARE(lines.mid(1),
                 QStringList({"fs (Hz),35.0,27.5", "Rₑ (Ω),,", "Qms,,", "Qes,,", "Qts,,",
                              "Vas (L),,50.20", "mms (g),,", "Cms (mm/N),,", "Rms (kg/s),,",
                              "BL (Tm),,9.10", "Sd (cm²),,", "Lₑ (mH),,", "Znom (Ω),8,",
                              "Xmax (mm),,", "Xlim (mm),,", "Pe (W),60,", "SPL (dB),,"}));
    }

    // The driver choice lists summaries, the page and the library check
    // records: one rule must answer the same for both.
    void usableForEnclosure_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("Qts");
        QTest::addColumn<double>("Vas"); // m³
        QTest::addColumn<QStringList>("problems");
        // A NaN Qts must be reported, so the positivity check has to treat NaN as failing "> 0".
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("complete") << "Aldenmoor"
                                  << "AM18" << 30.0 << 0.4 << 0.05 << QStringList();
        QTest::newRow("no make") << ""
                                 << "AM18" << 30.0 << 0.4 << 0.05 << QStringList{"it has no make"};
        QTest::newRow("no model") << "Aldenmoor"
                                  << "" << 30.0 << 0.4 << 0.05 << QStringList{"it has no model"};
        QTest::newRow("no fs") << "Aldenmoor"
                               << "AM18" << 0.0 << 0.4 << 0.05 << QStringList{"fs must be > 0"};
        QTest::newRow("NaN Qts") << "Aldenmoor"
                                 << "AM18" << 30.0 << nan << 0.05 << QStringList{"Qts must be > 0"};
        QTest::newRow("negative Vas")
            << "Aldenmoor"
            << "AM18" << 30.0 << 0.4 << -0.05 << QStringList{"Vas must be > 0"};
        // Every problem is listed, not just the first, and always in the order make, model, fs,
        // Qts, Vas.
        QTest::newRow("nothing") << ""
                                 << "" << 0.0 << 0.0 << 0.0
                                 << QStringList{"it has no make", "it has no model",
                                                "fs must be > 0", "Qts must be > 0",
                                                "Vas must be > 0"};
    }
    void usableForEnclosure()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(double, fs);
        QFETCH(double, Qts);
        QFETCH(double, Vas);
        QFETCH(QStringList, problems);
        DriverRecord record;
        record.make = make;
        record.model = model;
        record.fs = fs;
        record.Qts = Qts;
        record.Vas = Vas;
        // The summary gets exactly the record's fields, so both `isUsableForEnclosure` overloads
        // are judged on the same data. Each must agree with an empty problem list.
        DriverSummary summary;
        summary.make = make;
        summary.model = model;
        summary.fs = fs;
        summary.Qts = Qts;
        summary.Vas = Vas;
        QCOMPARE(enclosureUseProblems(record), problems);
        QCOMPARE(isUsableForEnclosure(record), problems.isEmpty());
        QCOMPARE(isUsableForEnclosure(summary), problems.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestLibraryLogic)
#include "tst_librarylogic.moc"
