/*
 * Tests the driver-datasheet cross-computations (`DatasheetHints::compute`) and the integrity
 * report (`DatasheetIntegrity`) against three drivers built from lumped physical elements.
 * `PhysicalDriver` derives every Thiele/Small figure from those elements, fills a
 * `DatasheetInputs` form with any chosen subset of fields, and gives the expected value for any
 * field or hint name. `hint()` maps a name to the matching optional in `DatasheetHints`, and
 * `compareHint` treats a NaN expectation as "this hint must be empty". Each `_data` slot builds
 * rows that its test slot fetches and feeds to the code under test. The integrity tests pin the
 * seven-row check order, the validity rules, the deviation formula, the 5 % tolerance and the
 * exact HTML text.
 */
#include "DatasheetHints.h"
#include "DatasheetInputs.h"
#include "DatasheetIntegrity.h"
#include "TestSupport.h"

#include <QApplication>

#include <cmath>
#include <optional>

namespace {

// Air density in kg/m³, speed of sound in m/s and the 20 µPa SPL reference; the expected values
// below depend on exactly these.
constexpr double pi = 3.141592653589793;
constexpr double rho = 1.2;
constexpr double c = 344;
constexpr double p0 = 20e-6;
// NaN sentinel meaning "no value expected"; `value()` also returns it for names it does not know.
const double none = std::nan("");

// A driver described by its lumped elements; every Thiele/Small figure the
// form shows follows from them by the textbook relations, in form units.
struct PhysicalDriver {
    double Re;  // Ω
    double M;   // kg
    double C;   // m/N
    double Rms; // kg/s
    double BL;  // T·m
    double D;   // m

    // Piston area in m² from the diameter D in m.
    double S() const { return pi * D * D / 4; }
    // Resonance of mass and compliance; for the woofer, √(0.032·0.00085) ≈ 0.005215, giving fs ≈
    // 30.5 Hz.
    double fs() const { return 1 / (2 * pi * std::sqrt(M * C)); }
    double w() const { return 2 * pi * fs(); }
    // Woofer: ω ≈ 191.8, so Qms ≈ 191.8·0.032/1.8 ≈ 3.41.
    double Qms() const { return w() * M / Rms; }
    // Woofer: 191.8·0.032·6.2/9.1² ≈ 0.46.
    double Qes() const { return w() * M * Re / (BL * BL); }
    // Q factors combine like parallel resistors; woofer: 1/(1/3.41 + 1/0.46) ≈ 0.405.
    double Qts() const { return 1 / (1 / Qms() + 1 / Qes()); }
    // The air spring of the same stiffness as the suspension.
    double Vas() const { return rho * c * c * C * S() * S(); }
    // 1 W into Re drives the mass-controlled cone with force BL/√Re; a small
    // piston in half space gives p = ρ·Sd·a / (2π·r) at r = 1 m.
    double spl() const
    {
        // The 1 W current 1/√Re times BL gives the force; dividing by the moving mass gives the
        // acceleration.
        const double a = BL / std::sqrt(Re) / M;
        const double p = rho * S() * a / (2 * pi);
        // SPL in dB relative to p0.
        return 20 * std::log10(p / p0);
    }

    // The value a named field or button stands for, in the form's unit.
    double value(const QString& name) const
    {
        // Converts SI values to form units: mms in g, Cms in mm/N, Dd in mm, Sd in cm² and Vas in
        // litres. The *FromSpl hint names share the plain value, because an inverse computation
        // must recover the driver's own figure.
        if (name == "Re")
            return Re;
        if (name == "fs")
            return fs();
        if (name == "Qms")
            return Qms();
        if (name == "Qes" || name == "QesFromSpl")
            return Qes();
        if (name == "Qts")
            return Qts();
        if (name == "mms")
            return M * 1000;
        if (name == "Cms")
            return C * 1000;
        if (name == "Rms")
            return Rms;
        if (name == "BL" || name == "BLFromSpl")
            return BL;
        if (name == "Dd")
            return D * 1000;
        if (name == "Sd")
            return S() * 1e4;
        if (name == "Vas" || name == "VasFromSpl")
            return Vas() * 1000;
        if (name == "spl")
            return spl();
        return none;
    }

    // A form on which only the named fields are filled in.
    DatasheetInputs form(const QString& present) const
    {
        // Fields not named keep the defaults of `DatasheetInputs`, so they stand for empty form
        // fields.
        DatasheetInputs in;
        // Takes a comma-separated list; SkipEmptyParts makes an empty string yield an untouched
        // form. Only form field names are accepted here, not the *FromSpl hint names.
        for (const QString& f : present.split(',', Qt::SkipEmptyParts)) {
            const double v = value(f);
            // Each value is looked up before dispatch; an unknown name aborts the run, so a typo
            // in a data row cannot silently drop an input.
            if (f == "Re")
                in.Re = v;
            else if (f == "fs")
                in.fs = v;
            else if (f == "Qms")
                in.Qms = v;
            else if (f == "Qes")
                in.Qes = v;
            else if (f == "Qts")
                in.Qts = v;
            else if (f == "mms")
                in.mms = v;
            else if (f == "Cms")
                in.Cms = v;
            else if (f == "Rms")
                in.Rms = v;
            else if (f == "BL")
                in.BL = v;
            else if (f == "Dd")
                in.Dd = v;
            else if (f == "Sd")
                in.Sd = v;
            else if (f == "Vas")
                in.Vas = v;
            else if (f == "spl")
                in.spl = v;
            else
                qFatal("unknown field %s", qPrintable(f));
        }
        return in;
    }
};

// Three drivers of very different size, so every relation is checked across different magnitudes;
// the arguments are Re, M, C, Rms, BL and D in SI units.
const PhysicalDriver woofer{6.2, 0.032, 0.00085, 1.8, 9.1, 0.17};
const PhysicalDriver tweeter{3.4, 0.00035, 0.00012, 0.35, 3.1, 0.026};
const PhysicalDriver subwoofer{3.6, 0.21, 0.00022, 4.5, 18.5, 0.38};

// Every form field except Xmax; a form filled from this list is fully self-consistent.
const char* const allFields = "Re,fs,Qms,Qes,Qts,mms,Cms,Rms,BL,Dd,Sd,Vas,spl";

// Hints that have a driver value to compare with; perCoilRe and Vd depend on the coil wiring and
// Xmax, so they are tested separately.
const QStringList hintNames = {"Qts", "Qms", "Qes",        "mms",        "Cms",
                               "Rms", "Re",  "BL",         "Sd",         "Dd",
                               "Vas", "spl", "QesFromSpl", "VasFromSpl", "BLFromSpl"};

// Linear lookup of a hint by name; an unknown name aborts, and the trailing return only completes
// the function's paths.
std::optional<double> hint(const DatasheetHints& h, const QString& name)
{
    const QList<QPair<QString, std::optional<double>>> all = {
        {"Qts", h.Qts},
        {"Qms", h.Qms},
        {"Qes", h.Qes},
        {"mms", h.mms},
        {"Cms", h.Cms},
        {"Rms", h.Rms},
        {"Re", h.Re},
        {"BL", h.BL},
        {"Sd", h.Sd},
        {"Dd", h.Dd},
        {"Vas", h.Vas},
        {"spl", h.spl},
        {"QesFromSpl", h.QesFromSpl},
        {"VasFromSpl", h.VasFromSpl},
        {"BLFromSpl", h.BLFromSpl},
        {"perCoilRe", h.perCoilRe},
        {"Vd", h.Vd},
    };
    for (const auto& p : all)
        if (p.first == name)
            return p.second;
    qFatal("unknown hint %s", qPrintable(name));
    return std::nullopt;
}

// A NaN expectation requires an empty optional, and the failure message prints the stray value.
// Otherwise the optional must be set and match within the two tolerances given to COMPARE_NEAR.
void compareHint(const std::optional<double>& actual, double expected)
{
    if (std::isnan(expected)) {
        QVERIFY2(!actual,
                 qPrintable(QStringLiteral("unexpected value %1").arg(actual.value_or(0))));
        return;
    }
    QVERIFY2(actual, "no value");
    COMPARE_NEAR(*actual, expected, 1e-9, 1e-12);
}

// Sets raw values in form units by field name. Unlike `form()`, it also accepts Xmax; an unknown
// name aborts.
DatasheetInputs inputs(std::initializer_list<QPair<const char*, double>> values)
{
    DatasheetInputs in;
    for (const auto& [name, v] : values) {
        const QString n = QString::fromLatin1(name);
        // Picks a pointer to the matching member, or null when no name matches.
        double* field = n == "Re"     ? &in.Re
                        : n == "fs"   ? &in.fs
                        : n == "Qms"  ? &in.Qms
                        : n == "Qes"  ? &in.Qes
                        : n == "Qts"  ? &in.Qts
                        : n == "mms"  ? &in.mms
                        : n == "Cms"  ? &in.Cms
                        : n == "Rms"  ? &in.Rms
                        : n == "BL"   ? &in.BL
                        : n == "Dd"   ? &in.Dd
                        : n == "Sd"   ? &in.Sd
                        : n == "Vas"  ? &in.Vas
                        : n == "spl"  ? &in.spl
                        : n == "Xmax" ? &in.Xmax
                                      : nullptr;
        if (!field)
            qFatal("unknown input %s", name);
        *field = v;
    }
    return in;
}

} // namespace

// Registers `DatasheetInputs` so it can be used as a QTest column type and retrieved with QFETCH.
Q_DECLARE_METATYPE(DatasheetInputs)

// The cross-computations and the integrity check against the textbook
// relations of the lumped driver: ω²·mms·Cms = 1, Qms = ω·mms/Rms,
// Qes = ω·mms·Re/BL², 1/Qts = 1/Qms + 1/Qes, Vas = ρc²·Cms·Sd², and the
// sensitivity of a piston radiating into half space.
class TestDatasheetMath : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each `_data` slot first, then calls its test slot once per row.
    void fullFormMatchesDriver_data();
    void fullFormMatchesDriver();
    void eachWayAndItsConditions_data();
    void eachWayAndItsConditions();
    void workedValues_data();
    void workedValues();
    void sensitivityOffset();
    void perCoilResistance_data();
    void perCoilResistance();
    void displacement_data();
    void displacement();
    void pistonGeometry_data();
    void pistonGeometry();

    void integrityRows_data();
    void integrityRows();
    void deviation_data();
    void deviation();
    void reportRows_data();
    void reportRows();
    void reportSummary_data();
    void reportSummary();
};

void TestDatasheetMath::fullFormMatchesDriver_data()
{
    QTest::addColumn<int>("driver");
    QTest::addColumn<QString>("hint");
    const QList<QPair<const char*, const PhysicalDriver*>> drivers = {
        {"woofer", &woofer}, {"tweeter", &tweeter}, {"subwoofer", &subwoofer}};
    // One row per driver and hint name, giving 3·15 = 45 rows. The driver is passed as an index,
    // so the test slot must list the drivers in this same order.
    for (int d = 0; d < drivers.size(); ++d)
        for (const QString& h : hintNames)
            QTest::addRow("%s %s", drivers[d].first, qPrintable(h)) << d << h;
}

// With every field consistent, each button reads the driver's own value.
void TestDatasheetMath::fullFormMatchesDriver()
{
    QFETCH(int, driver);
    QFETCH(QString, hint);
    // Must keep the woofer, tweeter, subwoofer order used in `fullFormMatchesDriver_data`.
    const PhysicalDriver& p = *QList<const PhysicalDriver*>{&woofer, &tweeter, &subwoofer}[driver];
    // The fully filled form is consistent, so every derivation, whichever path it takes, must land
    // on the driver's value.
    const DatasheetHints h = DatasheetHints::compute(p.form(allFields));
    compareHint(::hint(h, hint), p.value(hint));
}

void TestDatasheetMath::eachWayAndItsConditions_data()
{
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("hasValue");

    // Each row lists the only fields filled in, the hint read and whether it must have a value; a
    // true row also pins that value to the driver's own.
    QTest::newRow("Qts from Qms and Qes") << "Qms,Qes"
                                          << "Qts" << true;
    // A typed Qts does not produce its own hint: Qts comes only from Qms and Qes.
    QTest::newRow("Qts needs Qes") << "Qms,Qts"
                                   << "Qts" << false;
    QTest::newRow("Qms from Qes and Qts") << "Qes,Qts"
                                          << "Qms" << true;
    QTest::newRow("Qms needs Qts") << "Qes"
                                   << "Qms" << false;
    QTest::newRow("Qes from Qms and Qts") << "Qms,Qts"
                                          << "Qes" << true;
    QTest::newRow("Qes needs Qms") << "Qts"
                                   << "Qes" << false;

    QTest::newRow("mms from Cms") << "fs,Cms"
                                  << "mms" << true;
    QTest::newRow("mms from Vas over Sd") << "fs,Vas,Sd"
                                          << "mms" << true;
    QTest::newRow("mms from Vas over Dd") << "fs,Vas,Dd"
                                          << "mms" << true;
    // Neither the Cms path nor the Vas path to mms works without fs, even when both are present.
    QTest::newRow("mms: typed Cms without fs") << "Cms,Vas,Sd"
                                               << "mms" << false;
    QTest::newRow("mms: Vas without fs") << "Vas,Sd"
                                         << "mms" << false;
    QTest::newRow("mms: Vas without area") << "fs,Vas"
                                           << "mms" << false;

    QTest::newRow("Cms from mms") << "fs,mms"
                                  << "Cms" << true;
    // Vas and an area give the compliance directly, with no resonance needed.
    QTest::newRow("Cms from Vas, no fs needed") << "Vas,Sd"
                                                << "Cms" << true;
    // When mms lacks fs, Cms still comes from Vas over the area from Dd.
    QTest::newRow("Cms: mms without fs falls back to Vas") << "mms,Vas,Dd"
                                                           << "Cms" << true;
    QTest::newRow("Cms: mms without fs and no Vas") << "mms"
                                                    << "Cms" << false;

    QTest::newRow("Rms from mms") << "fs,mms,Qms"
                                  << "Rms" << true;
    QTest::newRow("Rms from Vas when mms is empty") << "fs,Qms,Vas,Sd"
                                                    << "Rms" << true;
    // Rms uses mms, or mms derived from Vas, but a typed Cms with fs is not accepted.
    QTest::newRow("Rms never uses a typed Cms") << "fs,Qms,Cms"
                                                << "Rms" << false;
    QTest::newRow("Rms needs Qms") << "fs,mms,Vas,Sd"
                                   << "Rms" << false;

    QTest::newRow("Re from the motor") << "BL,fs,mms,Qes"
                                       << "Re" << true;
    // Cms with fs is not turned into mms for the motor relation.
    QTest::newRow("Re needs mms") << "BL,fs,Qes,Cms"
                                  << "Re" << false;
    QTest::newRow("BL from Re") << "Re,fs,mms,Qes"
                                << "BL" << true;
    QTest::newRow("BL needs Qes") << "Re,fs,mms"
                                  << "BL" << false;

    QTest::newRow("Sd from Dd") << "Dd"
                                << "Sd" << true;
    QTest::newRow("Dd from Sd") << "Sd"
                                << "Dd" << true;
    // Dd is derived only from Sd; a typed Dd gives no Dd hint.
    QTest::newRow("Dd not from itself") << "Dd"
                                        << "Dd" << false;

    QTest::newRow("Vas from Cms over Sd") << "Cms,Sd"
                                          << "Vas" << true;
    QTest::newRow("Vas from Cms over Dd") << "Cms,Dd"
                                          << "Vas" << true;
    QTest::newRow("Vas needs an area") << "Cms,fs"
                                       << "Vas" << false;

    QTest::newRow("SPL from fs, Vas and Qes") << "fs,Vas,Qes"
                                              << "spl" << true;
    QTest::newRow("SPL from the motor") << "BL,Re,mms,Sd"
                                        << "spl" << true;
    // The motor SPL path takes only a typed Sd; an area computed from Dd is not enough.
    QTest::newRow("SPL from the motor needs the typed Sd") << "BL,Re,mms,Dd"
                                                           << "spl" << false;

    // The *FromSpl rows invert the sensitivity relation: each needs a typed SPL plus the other
    // inputs of that relation.
    QTest::newRow("Qes from SPL") << "spl,fs,Vas"
                                  << "QesFromSpl" << true;
    QTest::newRow("Qes from SPL needs SPL") << "fs,Vas,Qes"
                                            << "QesFromSpl" << false;
    QTest::newRow("Vas from SPL") << "spl,fs,Qes"
                                  << "VasFromSpl" << true;
    QTest::newRow("Vas from SPL needs SPL") << "fs,Qes,Vas"
                                            << "VasFromSpl" << false;
    QTest::newRow("BL from SPL") << "spl,Re,mms,Sd"
                                 << "BLFromSpl" << true;
    QTest::newRow("BL from SPL needs the typed Sd") << "spl,Re,mms,Dd"
                                                    << "BLFromSpl" << false;
    QTest::newRow("BL from SPL needs SPL") << "Re,mms,Sd,BL"
                                           << "BLFromSpl" << false;
}

// Each way of each button, fed only the inputs it names: the value it gives
// is still the driver's own, and without one of them it gives nothing.
void TestDatasheetMath::eachWayAndItsConditions()
{
    QFETCH(QString, present);
    QFETCH(QString, hint);
    QFETCH(bool, hasValue);
    // Every row runs against all three drivers, so each path is checked at three scales.
    for (const PhysicalDriver* p : {&woofer, &tweeter, &subwoofer}) {
        const DatasheetHints h = DatasheetHints::compute(p->form(present));
        compareHint(::hint(h, hint), hasValue ? p->value(hint) : none);
    }
}

void TestDatasheetMath::workedValues_data()
{
    QTest::addColumn<DatasheetInputs>("in");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<double>("expected");

    // ω at 40 Hz, 2π·40 = 80π.
    const double w40 = 80 * pi;
    // 1/(1/5 + 1/0.5) = 1/2.2 = 5/11.
    QTest::newRow("Qts of Qms 5 and Qes 0.5")
        << inputs({{"Qms", 5}, {"Qes", 0.5}}) << "Qts" << 5.0 / 11;
    // 1/Qms = 1/Qts − 1/Qes is zero here and negative in the next row, so neither gives a finite
    // positive Qms and the hint must be empty.
    QTest::newRow("Qms with Qes equal to Qts")
        << inputs({{"Qes", 0.5}, {"Qts", 0.5}}) << "Qms" << none;
    QTest::newRow("Qms with Qts above Qes")
        << inputs({{"Qes", 0.5}, {"Qts", 0.6}}) << "Qms" << none;
    QTest::newRow("Qes with Qts above Qms")
        << inputs({{"Qms", 0.5}, {"Qts", 0.6}}) << "Qes" << none;
    // Cms of 1 mm/N is 1e-3 m/N; mms = 1/(ω²·1e-3) kg, which is 1e6/ω² in grams.
    QTest::newRow("mms of 1 mm/N at 40 Hz")
        << inputs({{"Cms", 1}, {"fs", 40}}) << "mms" << 1e6 / (w40 * w40);
    // 1/(ω²·0.025 kg) in m/N, times 1000 for mm/N.
    QTest::newRow("Cms of 25 g at 40 Hz")
        << inputs({{"mms", 25}, {"fs", 40}}) << "Cms" << 1000 / (w40 * w40 * 0.025);
    // Rms = ω·mms/Qms = 80π·0.025/5 = 0.4π kg/s.
    QTest::newRow("Rms of 25 g, 40 Hz, Qms 5")
        << inputs({{"mms", 25}, {"fs", 40}, {"Qms", 5}}) << "Rms" << 0.4 * pi;
    // A 10 cm diameter gives π·10²/4 = 25π cm²; the next row inverts it.
    QTest::newRow("Sd of 100 mm") << inputs({{"Dd", 100}}) << "Sd" << 25 * pi;
    QTest::newRow("Dd of 25π cm²") << inputs({{"Sd", 25 * pi}}) << "Dd" << 100.0;
    // The area is π·0.1²/4 = π/400 m². Vas = ρc²·1e-3·(π/400)² m³; the ×1000 to litres cancels the
    // 1e-3 of the compliance.
    QTest::newRow("Vas of 1 mm/N over 100 mm")
        << inputs({{"Cms", 1}, {"Dd", 100}}) << "Vas" << 1.2 * 344 * 344 * (pi / 400) * (pi / 400);
    // Re = BL²·Qes/(ω·mms) = 100·0.4/(80π·0.025).
    QTest::newRow("Re of BL 10, 40 Hz, 25 g, Qes 0.4")
        << inputs({{"BL", 10}, {"fs", 40}, {"mms", 25}, {"Qes", 0.4}}) << "Re"
        << 100 * 0.4 / (w40 * 0.025);
    // BL = √(ω·mms·Re/Qes), the same relation solved the other way.
    QTest::newRow("BL of 6 Ω, 40 Hz, 25 g, Qes 0.4")
        << inputs({{"Re", 6}, {"fs", 40}, {"mms", 25}, {"Qes", 0.4}}) << "BL"
        << std::sqrt(w40 * 0.025 * 6 / 0.4);
    // η0 = 4π²·fs³·Vas / (c³·Qes); 1 W acoustic into half space gives
    // p² = ρc/(2π·r²) at r = 1 m.
    const double eta = 4 * pi * pi * 40 * 40 * 40 * 0.05 / (c * c * c * 0.4);
    const double spl = 10 * std::log10(rho * c * eta / (2 * pi * p0 * p0));
    QTest::newRow("SPL of 40 Hz, 50 L, Qes 0.4")
        << inputs({{"fs", 40}, {"Vas", 50}, {"Qes", 0.4}}) << "spl" << spl;
    // Both inverses take the SPL computed above, so they must return exactly Qes 0.4 and Vas 50 L.
    QTest::newRow("Qes back from that SPL")
        << inputs({{"fs", 40}, {"Vas", 50}, {"spl", spl}}) << "QesFromSpl" << 0.4;
    QTest::newRow("Vas back from that SPL")
        << inputs({{"fs", 40}, {"Qes", 0.4}, {"spl", spl}}) << "VasFromSpl" << 50.0;
}

// Hand-worked cases from the relations themselves.
void TestDatasheetMath::workedValues()
{
    QFETCH(DatasheetInputs, in);
    QFETCH(QString, hint);
    QFETCH(double, expected);
    compareHint(::hint(DatasheetHints::compute(in), hint), expected);
}

void TestDatasheetMath::sensitivityOffset()
{
    // Sanity of the worked case above as datasheets quote it.
    const DatasheetHints h =
        DatasheetHints::compute(inputs({{"fs", 40}, {"Vas", 50}, {"Qes", 0.4}}));
    QVERIFY(h.spl);
    // The fs 40 Hz, 50 L, Qes 0.4 case rounds to 91.1 dB.
    QCOMPARE(QString::number(*h.spl, 'f', 1), QStringLiteral("91.1"));
    // The test requires K to equal 10·log10(ρc/(2π·p0²)), so SPL = K + 10·log10(η0) for the same
    // air constants as above.
    COMPARE_NEAR(DatasheetAir::K, 10 * std::log10(rho * c / (2 * pi * p0 * p0)), 1e-12, 0);
}

void TestDatasheetMath::perCoilResistance_data()
{
    QTest::addColumn<DatasheetInputs>("in");
    QTest::addColumn<double>("expected");

    // Re = BL²·Qes / (ω·mms) = 8 Ω exactly for these values.
    const double w = 2 * pi * 40;
    // BL is chosen so that BL²·Qes/(ω·mms) is exactly 8 Ω.
    const double BL = std::sqrt(8 * w * 0.025 / 0.4);
    DatasheetInputs motor = inputs({{"BL", BL}, {"fs", 40}, {"mms", 25}, {"Qes", 0.4}});
    // `series` and `parallel` differ only in the parallel flag on top of dvc.
    DatasheetInputs series = motor;
    series.dvc = true;
    DatasheetInputs parallel = series;
    parallel.parallel = true;
    DatasheetInputs single = motor;
    single.parallel = true;
    DatasheetInputs typedOnly = inputs({{"Re", 8}, {"fs", 40}, {"Qes", 0.4}});
    typedOnly.dvc = true;

    // Two series coils summing to the motor's 8 Ω are 4 Ω each; two parallel coils giving 8 Ω are
    // 16 Ω each.
    QTest::newRow("series: two coils add") << series << 4.0;
    QTest::newRow("parallel: half of one coil") << parallel << 16.0;
    // The parallel flag without dvc gives no per-coil figure.
    QTest::newRow("single coil") << single << none;
    // Re here is typed, not derived from the motor, so no per-coil value is produced.
    QTest::newRow("typed Re alone never enters") << typedOnly << none;
}

void TestDatasheetMath::perCoilResistance()
{
    QFETCH(DatasheetInputs, in);
    QFETCH(double, expected);
    compareHint(DatasheetHints::compute(in).perCoilRe, expected);
}

void TestDatasheetMath::displacement_data()
{
    QTest::addColumn<DatasheetInputs>("in");
    QTest::addColumn<double>("expected");
    // 100 cm² times 0.5 cm gives 50 cm³.
    QTest::newRow("100 cm² by 5 mm") << inputs({{"Sd", 100}, {"Xmax", 5}}) << 50.0;
    // 25π cm² times 0.5 cm gives 12.5π cm³.
    QTest::newRow("area of a 100 mm diameter by 5 mm")
        << inputs({{"Dd", 100}, {"Xmax", 5}}) << pi * 25 * 0.5;
    QTest::newRow("typed area wins over the diameter")
        << inputs({{"Sd", 100}, {"Dd", 50}, {"Xmax", 5}}) << 50.0;
    QTest::newRow("no Xmax") << inputs({{"Sd", 100}}) << none;
    QTest::newRow("no area") << inputs({{"Xmax", 5}}) << none;
}

void TestDatasheetMath::displacement()
{
    QFETCH(DatasheetInputs, in);
    QFETCH(double, expected);
    compareHint(DatasheetHints::compute(in).Vd, expected);
}

void TestDatasheetMath::pistonGeometry_data()
{
    QTest::addColumn<double>("D");
    QTest::addColumn<double>("S");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<double>("Dd");
    QTest::addColumn<double>("Sd");
    QTest::addColumn<double>("Vd");

    // Arguments are D in m, S in m² and xmax in mm; Vd comes out as S·xmax·1e3, in cm³. For
    // example, π·0.0025·5·1e3 = 12.5π.
    QTest::newRow("diameter only") << 0.1 << 0.0 << 5.0 << 0.1 << pi * 0.0025 << pi * 0.0025 * 5e3;
    // Dd = 2√(S/π); a zero xmax gives a zero Vd.
    QTest::newRow("area only") << 0.0 << 78.5e-4 << 0.0 << 2 * std::sqrt(78.5e-4 / pi) << 78.5e-4
                               << 0.0;
    QTest::newRow("both kept as typed, even when they disagree")
        << 0.1 << 0.01 << 5.0 << 0.1 << 0.01 << 50.0;
    // Zero means empty: with no diameter and no area, all three outputs stay zero.
    QTest::newRow("neither") << 0.0 << 0.0 << 5.0 << 0.0 << 0.0 << 0.0;
}

void TestDatasheetMath::pistonGeometry()
{
    QFETCH(double, D);
    QFETCH(double, S);
    QFETCH(double, xmax);
    QFETCH(double, Dd);
    QFETCH(double, Sd);
    QFETCH(double, Vd);
    const PistonGeometry g = PistonGeometry::fromForm(D, S, xmax);
    COMPARE_NEAR(g.Dd, Dd, 1e-12, 0);
    COMPARE_NEAR(g.Sd, Sd, 1e-12, 0);
    COMPARE_NEAR(g.Vd, Vd, 1e-12, 0);
}

void TestDatasheetMath::integrityRows_data()
{
    QTest::addColumn<DatasheetInputs>("in");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("computed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("decimals");

    const PhysicalDriver& p = woofer;
    const DatasheetInputs full = p.form(allFields);
    // Each entry gives a check's row label, field, unit, decimals and the inputs it needs,
    // including its own entered field. The array order must match the row order returned by
    // `DatasheetIntegrity::checks`.
    const struct {
        const char* name;
        const char* field;
        const char* unit;
        int decimals;
        const char* needs;
    } rows[] = {
        {"Qts", "Qts", "", 4, "Qms,Qes,Qts"},
        {"Cms", "Cms", "mm/N", 4, "mms,fs,Cms"},
        {"Rms", "Rms", "kg/s", 5, "mms,fs,Qms,Rms"},
        {"BL", "BL", "Tm", 3, "mms,fs,Re,Qes,BL"},
        {"Sd", "Sd", "cm²", 2, "Dd,Sd"},
        {"Vas", "Vas", "L", 3, "Cms,Sd,Vas"},
        {"Qes", "Qes", "", 4, "BL,Re,fs,mms,Qes"},
    };
    // Seven is the length of `rows`. Each check gets a full-form row, a row with only its needs,
    // and one invalid row per need left out.
    for (int i = 0; i < 7; ++i) {
        const double v = p.value(rows[i].field);
        const QString unit = QString::fromUtf8(rows[i].unit);
        QTest::addRow("%s consistent", rows[i].name)
            << full << i << true << v << v << unit << rows[i].decimals;
        QTest::addRow("%s with only its inputs", rows[i].name)
            << p.form(rows[i].needs) << i << true << v << v << unit << rows[i].decimals;
        const QStringList needs = QString::fromLatin1(rows[i].needs).split(',');
        for (const QString& missing : needs) {
            QStringList rest = needs;
            rest.removeAll(missing);
            QTest::addRow("%s skipped without %s", rows[i].name, qPrintable(missing))
                << p.form(rest.join(',')) << i << false << 0.0 << 0.0 << unit << rows[i].decimals;
        }
    }
    const double vas = p.value("Vas");
    // With Sd empty, the Vas check takes the area from Dd and stays valid; row 5 is the Vas check.
    QTest::newRow("Vas over the diameter when Sd is empty")
        << p.form("Cms,Dd,Vas") << 5 << true << vas << vas << QStringLiteral("L") << 3;
    // Entered 0.48 against a computed 5/11 ≈ 0.4545; the row stays valid, and only the deviation
    // shows the mismatch.
    QTest::newRow("Qts off by a slip") << inputs({{"Qms", 5}, {"Qes", 0.5}, {"Qts", 0.48}}) << 0
                                       << true << 0.48 << 5.0 / 11 << QString() << 4;
}

void TestDatasheetMath::integrityRows()
{
    QFETCH(DatasheetInputs, in);
    QFETCH(int, row);
    QFETCH(bool, valid);
    QFETCH(double, entered);
    QFETCH(double, computed);
    QFETCH(QString, unit);
    QFETCH(int, decimals);

    const QList<IntegrityCheck> rows = DatasheetIntegrity::checks(in);
    // `checks()` returns exactly seven rows for any input, with skipped ones marked invalid.
    QCOMPARE(rows.size(), 7);
    const IntegrityCheck& r = rows[row];
    QCOMPARE(r.valid, valid);
    QCOMPARE(r.unit, unit);
    QCOMPARE(r.decimals, decimals);
    // Numbers on invalid rows are not checked.
    if (valid) {
        COMPARE_NEAR(r.entered, entered, 1e-9, 0);
        COMPARE_NEAR(r.computed, computed, 1e-9, 0);
    }
}

void TestDatasheetMath::deviation_data()
{
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("computed");
    QTest::addColumn<double>("expected");
    // The deviation is the difference as a percentage of the larger magnitude: |100−95|/100 = 5 %
    // in both orders. The Qts row divides by 0.48.
    QTest::newRow("entered below") << 95.0 << 100.0 << 5.0;
    QTest::newRow("entered above: of the larger magnitude") << 100.0 << 95.0 << 5.0;
    QTest::newRow("equal") << 0.455 << 0.455 << 0.0;
    QTest::newRow("Qts 0.48 against 5/11") << 0.48 << 5.0 / 11 << (0.48 - 5.0 / 11) * 100 / 0.48;
    // With one side zero, the larger magnitude is the other value, giving 100 %.
    QTest::newRow("one side zero") << 1.0 << 0.0 << 100.0;
    // When both values are negligible, the result is 0 rather than 100 %.
    QTest::newRow("both negligible") << 1e-13 << 0.0 << 0.0;
}

void TestDatasheetMath::deviation()
{
    QFETCH(double, entered);
    QFETCH(double, computed);
    QFETCH(double, expected);
    COMPARE_NEAR(DatasheetIntegrity::deviation(entered, computed), expected, 1e-12, 1e-15);
}

void TestDatasheetMath::reportRows_data()
{
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("computed");
    QTest::addColumn<QString>("expectedRow");

    // Entered 0.455 against 0.4545 is about 0.0999 %, printed with two decimals as 0.10 %; the
    // values show the row's 4 decimals.
    QTest::newRow("pass")
        << 0.455 << 5.0 / 11
        << "<tr><td>Qts  (from Qms+Qes)</td><td align='right'>0.4550 </td>"
           "<td align='right'>0.4545 </td>"
           "<td align='right' style='color:#27ae60;'>0.10 %</td>"
           "<td style='color:#27ae60;font-weight:bold;'>  &#10003; PASS</td></tr>";
    // 5.00 % is a pass, so the ±5 % tolerance includes its edge; 5.10 % fails and switches both
    // cells to the failure colour.
    QTest::newRow("exactly at the tolerance passes")
        << 95.0 << 100.0
        << "<tr><td>Qts  (from Qms+Qes)</td><td align='right'>95.0000 </td>"
           "<td align='right'>100.0000 </td>"
           "<td align='right' style='color:#27ae60;'>5.00 %</td>"
           "<td style='color:#27ae60;font-weight:bold;'>  &#10003; PASS</td></tr>";
    QTest::newRow("just past the tolerance fails")
        << 94.9 << 100.0
        << "<tr><td>Qts  (from Qms+Qes)</td><td align='right'>94.9000 </td>"
           "<td align='right'>100.0000 </td>"
           "<td align='right' style='color:#c0392b;'>5.10 %</td>"
           "<td style='color:#c0392b;font-weight:bold;'>  &#10007; FAIL</td></tr>";
}

void TestDatasheetMath::reportRows()
{
    QFETCH(double, entered);
    QFETCH(double, computed);
    QFETCH(QString, expectedRow);
    IntegrityCheck row;
    row.label = QStringLiteral("Qts  (from Qms+Qes)");
    row.valid = true;
    row.entered = entered;
    row.computed = computed;
    row.decimals = 4;
    // `report` wraps the single row in a whole table, so only containment of the row markup is
    // checked.
    const QString html = DatasheetIntegrity::report({row});
    QVERIFY2(html.contains(expectedRow), qPrintable(html));
}

void TestDatasheetMath::reportSummary_data()
{
    QTest::addColumn<DatasheetInputs>("in");
    QTest::addColumn<QString>("expected");

    const QString header = "<table cellspacing='4' style='width:100%;'>"
                           "<tr style='background:#dfe6e9;'><th align='left'>Check</th>"
                           "<th align='right'>Entered</th><th align='right'>Computed</th>"
                           "<th align='right'>Deviation</th><th align='left'>  Status</th></tr>";
    // Builds the markup of a check skipped for missing inputs.
    auto skipped = [](const char* label) {
        return QStringLiteral("<tr><td>%1</td><td colspan='4' align='center' "
                              "style='color:#888;'>– insufficient data –</td></tr>")
            .arg(QString::fromUtf8(label));
    };
    // The six checks after Qts, in check order, all skipped in both rows below.
    const QString allSkipped = skipped("Cms  (from mms+fₛ)") + skipped("Rms  (from mms+fₛ+Qms)") +
                               skipped("BL   (from Rₑ+fₛ+mms+Qes)") + skipped("Sᵈ   (from Dᵈ)") +
                               skipped("Vas  (from Cms+Sᵈ)") + skipped("Qes  (from Rₑ+fₛ+mms+BL)");

    // An empty form skips all seven checks, yet the summary still uses the pass colour and reports
    // 0 passed.
    QTest::newRow("empty form") << DatasheetInputs()
                                << header + skipped("Qts  (from Qms+Qes)") + allSkipped +
                                       "</table><p style='margin-top:8px;color:#27ae60;font-weight:"
                                       "bold;'>All 0 checks passed (tolerance ±5 %). 7 check(s) "
                                       "skipped (missing inputs).</p>";
    // Qts 0.48 against 5/11 deviates by 5.30 %, which fails; the other six are skipped, and the
    // summary switches to the failure wording and colour.
    QTest::newRow("one failure")
        << inputs({{"Qms", 5}, {"Qes", 0.5}, {"Qts", 0.48}})
        << header +
               "<tr><td>Qts  (from Qms+Qes)</td><td align='right'>0.4800 </td>"
               "<td align='right'>0.4545 </td><td align='right' style='color:#c0392b;'>5.30 %</td>"
               "<td style='color:#c0392b;font-weight:bold;'>  &#10007; FAIL</td></tr>" +
               allSkipped +
               "</table><p style='margin-top:8px;color:#c0392b;font-weight:bold;'>1 check(s) "
               "FAILED, 0 passed, 6 skipped.  Review the values above — check for unit "
               "mismatches or transcription errors.</p>";
}

// The whole rich text, character for character.
void TestDatasheetMath::reportSummary()
{
    QFETCH(DatasheetInputs, in);
    QFETCH(QString, expected);
    // Compares the whole report built from the live checks, character for character.
    QCOMPARE(DatasheetIntegrity::report(DatasheetIntegrity::checks(in)), expected);
}

CORVANE_TEST_MAIN(TestDatasheetMath)
#include "tst_datasheetmath.moc"
