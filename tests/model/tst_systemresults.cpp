#include "AirConditions.h"
#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BoxModel.h"
#include "FigureTexts.h"
#include "MaxPower.h"
#include "ModelFixtures.h"
#include "SystemResults.h"
#include "TestEnvironment.h"
#include "VentedSolver.h"

#include <QCoreApplication>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <tuple>

using namespace ModelFixtures;

Q_DECLARE_METATYPE(BoxModel)

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The flat fourth-order bandpass of the fixtures with the closed forms of
// its prototype: peak, −3 dB edges and trimmed ripple.
struct TextbookBandpass : FlatBandpass {
    double k() const { return 2 * S; }
    double gain2(double f) const { return prototypeGain2(f); }
    // Largest |H|²: 1/(k²·(1 − k²/4)) below k = √2, else 1 at the centre.
    double peakGain2() const
    {
        return k() < std::sqrt(2.0) ? 1 / (k() * k() * (1 - k() * k() / 4)) : 1.0;
    }
    // The −3 dB points: u = Ω² solves (1 − u)² + k²·u = 2/peak.
    double edge(bool upper) const
    {
        const double p = 2 - k() * k();
        const double u = (p + std::sqrt(p * p - 4 * (1 - 2 / peakGain2()))) / 2;
        const double bW = b * std::sqrt(u);
        const double x = (bW + std::sqrt(bW * bW + 4)) / 2;
        return fb() * (upper ? x : 1 / x);
    }
    // Largest over smallest level across the passband, 12 % of its log span
    // left out at each end.
    double trimmedRippleDb() const
    {
        const double a = std::log10(edge(false)), e = std::log10(edge(true));
        const double t = 0.12 * (e - a);
        double lo = 1e30, hi = 0;
        for (int j = 0; j <= 2000; ++j) {
            const double g = gain2(std::pow(10.0, a + t + (e - a - 2 * t) * j / 2000));
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
        return 10 * std::log10(hi / lo);
    }
};

BoxModel sealedOnePointFive()
{
    // A closed box with α = 1 for a driver of Qts 0.5.
    const Driver d = lossFreeDriver(0.5, 30);
    BoxModel m = d.model(EncType::Sealed);
    m.volumeL = m.Vas_L;
    return m;
}

BoxModel ventedBox()
{
    BoxModel m = Driver().model(EncType::Vented);
    m.volumeL = 50;
    m.fb = 35;
    return m;
}

BoxModel bandpassBox(EncType encType)
{
    BoxModel m = Driver().model(encType);
    m.volumeL = 30;
    m.fb = 40;
    m.volumeFront_L = 25;
    m.fbFront = 70;
    return m;
}

// The magnitude, relative to its pass band, of the vented box of Thiele and
// Small without losses (QL and Qms infinite): the fourth-order high-pass
// s⁴T0⁴ / (s⁴T0⁴ + a1·s³T0³ + a2·s²T0² + a3·sT0 + 1), T0 = 1/√(ωs·ωb), with
// h = fb/fs, a1 = 1/(Qts·√h), a2 = (α + 1 + h²)/h, a3 = √h/Qts.
double losslessVentedGain(double fs, double Qts, double alpha, double fb, double f)
{
    const double h = fb / fs;
    const double a1 = 1 / (Qts * std::sqrt(h)), a2 = (alpha + 1 + h * h) / h;
    const double a3 = std::sqrt(h) / Qts;
    const std::complex<double> s(0, f / std::sqrt(fs * fb));
    const std::complex<double> s4 = s * s * s * s;
    return std::abs(s4 / (s4 + a1 * s * s * s + a2 * s * s + a3 * s + 1.0));
}

// A second-order high-pass of resonance f0 and quality Q, relative to its
// pass band: |x² / (1 − x² + j·x/Q)|, x = f/f0.
double closedBoxGain(double f0, double Q, double f)
{
    const double x = f / f0;
    return x * x / std::abs(std::complex<double>(1 - x * x, x / Q));
}

// Where gain(f), 1 in the pass band, is down dBdown nearest top Hz: a walk
// down 200000 log-spaced points from there to 1 Hz, interpolated
// log-linearly in dB.
double crossingFrom(double top, const std::function<double(double)>& gain, double down)
{
    constexpr int n = 200000;
    const auto f = [top](int i) { return std::pow(top, double(i) / (n - 1)); };
    const auto dBdown = [&](int i) { return dB(gain(f(i))) + down; };
    for (int i = n - 1; i > 0; --i)
        if (dBdown(i - 1) < 0) {
            const double p = dBdown(i - 1), q = dBdown(i);
            return f(i - 1) * std::pow(f(i) / f(i - 1), p / (p - q));
        }
    return 0;
}

double crossingFrom1k(const std::function<double(double)>& gain, double down)
{
    return crossingFrom(1000, gain, down);
}

// Textbook f₋₃ of a closed box: |H|² = u² / ((1 − u)² + u/Q²) at u = (f/Fc)²
// is 1/2 where u² − (1/Q² − 2)·u − 1 = 0.
double textbookClosedBoxF3(double Fc, double Q)
{
    const double d = 1 / (Q * Q) - 2;
    return Fc * std::sqrt((d + std::sqrt(d * d + 4)) / 2);
}

// A driver far above the plots, as a tweeter's data gives it: Vas 0.01 L,
// Qts 0.6, Qms 3, Re 6 Ω, Sd 7 cm².
BoxModel highDriver(EncType type, double fs)
{
    BoxModel m;
    m.encType = type;
    m.fs = fs;
    m.Vas_L = 0.01;
    m.Qts = 0.6;
    m.Qms = 3;
    m.Qes = 0.6 * 3 / (3 - 0.6);
    m.Re = 6;
    m.Sd_cm2 = 7;
    m.mms_g = 0.1;
    m.BL = 1;
    return m;
}

} // namespace

class TestSystemResults : public QObject {
    Q_OBJECT

private slots:
    void addedMassFold_data();
    void addedMassFold();
    void addedMassScalesQtc_data();
    void addedMassScalesQtc();
    void addedMassIsAHeavierCone_data();
    void addedMassIsAHeavierCone();
    void sealedAlphaOne();
    void driversAddUp_data();
    void driversAddUp();
    void referenceEfficiency_data();
    void referenceEfficiency();
    void oneReferenceForEveryType_data();
    void oneReferenceForEveryType();
    void storedVasIsInTheRecordsAir_data();
    void storedVasIsInTheRecordsAir();
    void boxesKeepInAnyAir_data();
    void boxesKeepInAnyAir();
    void closedFormF3_data();
    void closedFormF3();
    void ventedF3OfThieleB4_data();
    void ventedF3OfThieleB4();
    void ventedF3AboveFiveHundredHz();
    void f3BehindTheFilter_data();
    void f3BehindTheFilter();
    void f3BeyondTheSearch_data();
    void f3BeyondTheSearch();
    void bandPastThePlot_data();
    void bandPastThePlot();
    void bandpassPassband_data();
    void bandpassPassband();
    void bandpassFiguresFollowTheCurve_data();
    void bandpassFiguresFollowTheCurve();
    void subsonicFilterLeavesTheBandpassDrive_data();
    void subsonicFilterLeavesTheBandpassDrive();
    void infiniteBaffleNeedsNoBox();
    void incompleteInputs_data();
    void incompleteInputs();
    void portHarmonic_data();
    void portHarmonic();
    void closedFormsAgree_data();
    void closedFormsAgree();
};

void TestSystemResults::addedMassFold_data()
{
    QTest::addColumn<double>("mms");
    QTest::addColumn<double>("added");
    QTest::addColumn<double>("Qms");
    QTest::addColumn<double>("Qes");
    QTest::addColumn<double>("Qts");
    QTest::addColumn<double>("k"); // expected √(m′/mms), 1 when not folded
    QTest::addColumn<double>("expectedMms");
    QTest::addColumn<double>("expectedQts");

    const double k = std::sqrt(1.25);
    // Every Q is ω·mass over a resistance the mass leaves alone, so Qts grows
    // by k as Qms and Qes do, whether or not the record's Qts is exactly
    // Qms·Qes/(Qms + Qes) (5·0.4/5.4 = 0.3704 here, not 0.37).
    QTest::newRow("40 g + 10 g") << 40.0 << 10.0 << 5.0 << 0.4 << 0.37 << k << 50.0 << k * 0.37;
    QTest::newRow("Qts as the Q values give it")
        << 40.0 << 10.0 << 5.0 << 0.4 << 2.0 / 5.4 << k << 50.0 << k * 2.0 / 5.4;
    const double kTiny = std::sqrt(40.001 / 40);
    QTest::newRow("0.001 g") << 40.0 << 0.001 << 5.0 << 0.4 << 0.37 << kTiny << 40.001
                             << kTiny * 0.37;
    QTest::newRow("no moving mass") << 0.0 << 10.0 << 5.0 << 0.4 << 0.37 << 1.0 << 0.0 << 0.37;
    QTest::newRow("no added mass") << 40.0 << 0.0 << 5.0 << 0.4 << 0.37 << 1.0 << 40.0 << 0.37;
    QTest::newRow("negative added mass")
        << 40.0 << -5.0 << 5.0 << 0.4 << 0.37 << 1.0 << 40.0 << 0.37;
    QTest::newRow("Qms 0") << 40.0 << 10.0 << 0.0 << 0.5 << 0.45 << k << 50.0 << k * 0.45;
}

void TestSystemResults::addedMassFold()
{
    QFETCH(double, mms);
    QFETCH(double, added);
    QFETCH(double, Qms);
    QFETCH(double, Qes);
    QFETCH(double, Qts);
    QFETCH(double, k);
    QFETCH(double, expectedMms);
    QFETCH(double, expectedQts);

    BoxModel m;
    m.fs = 30;
    m.mms_g = mms;
    m.addedMass_g = added;
    m.Qms = Qms;
    m.Qes = Qes;
    m.Qts = Qts;
    m.Vas_L = 50;
    m.BL = 7;

    const BoxModel w = withAddedMass(m);
    COMPARE_NEAR(w.fs, 30 / k, 1e-12, 0);
    COMPARE_NEAR(w.mms_g, expectedMms, 1e-12, 0);
    COMPARE_NEAR(w.Qms, Qms * k, 1e-12, 0);
    COMPARE_NEAR(w.Qes, Qes * k, 1e-12, 0);
    COMPARE_NEAR(w.Qts, expectedQts, 1e-12, 0);
    QCOMPARE(w.addedMass_g, 0.0);
    QCOMPARE(w.Vas_L, 50.0);
    QCOMPARE(w.BL, 7.0);
    QCOMPARE(m.addedMass_g, added); // the design itself keeps its mass
}

void TestSystemResults::addedMassScalesQtc_data()
{
    QTest::addColumn<double>("added");
    QTest::addColumn<double>("Qms");
    QTest::newRow("0.001 g") << 0.001 << 5.0;
    QTest::newRow("10 g") << 10.0 << 5.0;
    QTest::newRow("10 g, Qms 0") << 10.0 << 0.0;
}

// A record whose Qts is its own (0.40, where Qms 5 and Qes 0.5 would give
// 0.4545) in a closed box of α = 1: with a mass on the cone the box's Qtc is
// Small's Qts′·√(1 + α) with Qts′ = Qts·√(m′/mms), the same α (Vas stays),
// so a tiny mass barely moves it.
void TestSystemResults::addedMassScalesQtc()
{
    QFETCH(double, added);
    QFETCH(double, Qms);
    BoxModel m;
    m.encType = EncType::Sealed;
    m.fs = 30;
    m.mms_g = 40;
    m.Qms = Qms;
    m.Qes = 0.5;
    m.Qts = 0.40;
    m.Vas_L = 50;
    m.volumeL = 50;
    m.Re = 6;
    m.BL = 7;
    m.addedMass_g = added;
    const double k = std::sqrt((40 + added) / 40);
    const SystemFigures s = systemFigures(m);
    COMPARE_NEAR(s.alpha, 1.0, 1e-12, 0);
    COMPARE_NEAR(s.Qtc, 0.40 * k * std::sqrt(2.0), 1e-12, 0);
    COMPARE_NEAR(s.fc, 30 / k * std::sqrt(2.0), 1e-12, 0);
}

// A design with a mass on its cone computes, in every figure, solver and
// power limit, as the heavier driver does: mms + m, fs·√(mms/(mms + m)),
// Qms and Qes scaled by √((mms + m)/mms), and BL, Cms, Rms, Re, Sd and Vas
// unchanged. The heavier driver is built here from its own relations.
void TestSystemResults::addedMassIsAHeavierCone_data()
{
    QTest::addColumn<BoxModel>("loaded");
    QTest::addColumn<BoxModel>("heavier");
    const double added = 20;
    const Driver d;
    const double k = std::sqrt((d.mms_g + added) / d.mms_g);
    Driver h = d;
    h.mms_g = d.mms_g + added;
    h.fs = d.fs / k;
    h.Qms = d.Qms * k;
    h.Qes = d.Qes * k;
    QVERIFY(std::abs(h.BL() - d.BL()) < 1e-12 && std::abs(h.VasL() - d.VasL()) < 1e-9);

    const auto row = [&](const char* name, BoxModel box) {
        box.xmax_mm = 6;
        box.numDrivers = 2;
        box.wiringMode = Wiring::Parallel;
        BoxModel loaded = box, heavier = box;
        for (BoxModel* m : {&loaded, &heavier}) {
            const BoxModel& from = m == &loaded ? d.model(box.encType) : h.model(box.encType);
            m->fs = from.fs;
            m->mms_g = from.mms_g;
            m->Qms = from.Qms;
            m->Qes = from.Qes;
            m->Qts = from.Qts;
            m->BL = from.BL;
            m->Vas_L = from.Vas_L;
        }
        loaded.addedMass_g = added;
        QTest::newRow(name) << loaded << heavier;
    };
    BoxModel sealed = d.model(EncType::Sealed);
    sealed.volumeL = 27.1;
    row("sealed 27.1 L", sealed);
    BoxModel vented = ventedBox();
    vented.volumeL = 60;
    vented.fb = 30;
    vented.port.count = 2;
    row("vented 60 L, two 75 mm ports", vented);
    row("infinite baffle", d.model(EncType::InfiniteBaffle));
    BoxModel bp4 = bandpassBox(EncType::Bandpass4);
    bp4.frontPort.width_mm = 50;
    row("fourth-order bandpass", bp4);
    row("sixth-order bandpass", bandpassBox(EncType::Bandpass6));
}

void TestSystemResults::addedMassIsAHeavierCone()
{
    QFETCH(BoxModel, loaded);
    QFETCH(BoxModel, heavier);
    const SystemFigures a = systemFigures(loaded), b = systemFigures(heavier);
    COMPARE_NEAR(a.fc, b.fc, 1e-12, 0);
    COMPARE_NEAR(a.eta0, b.eta0, 1e-12, 0);
    COMPARE_NEAR(a.bpSpl_dB, b.bpSpl_dB, 0, 1e-9);
    QCOMPARE(loaded.canSimulate(), true);
    const double ref = loaded.referenceOutput();
    COMPARE_NEAR(ref, heavier.referenceOutput(), 1e-9, 0);
    for (double f : {12.0, 20.0, 30.0, 45.0, 70.0, 150.0}) {
        const QByteArray at = QByteArray::number(f) + " Hz";
        for (double P : {0.0, 100.0}) {
            COMPARE_NEAR(loaded.impedanceAt(f, P), heavier.impedanceAt(f, P), 1e-9, 0);
            COMPARE_NEAR(loaded.excursionAt(f, P), heavier.excursionAt(f, P), 1e-9, 0);
        }
        COMPARE_NEAR(loaded.smallSignalSplAt(a, ref, f), heavier.smallSignalSplAt(b, ref, f), 0,
                     1e-9);
        COMPARE_NEAR(loaded.groupDelayMs(f), heavier.groupDelayMs(f), 1e-9, 0);
        const MaxPowerResult pa = maxPowerAt(loaded, f), pb = maxPowerAt(heavier, f);
        QVERIFY2(pa.limiter == pb.limiter, at.constData());
        COMPARE_NEAR(pa.watts, pb.watts, 1e-9, 0);
    }
    if (loaded.encType != EncType::Sealed)
        return;
    // The closed box's own relations: the impedance peaks at
    // fc = fs′·√(1 + α) with Re + BL²/Rms, Rms = ωs·mms/Qms being the
    // suspension's, which the mass leaves alone (one coil of the two in
    // parallel sees it).
    const Driver d;
    const double alpha = loaded.numDrivers * d.VasL() / loaded.volumeL;
    const double fc = heavier.fs * std::sqrt(1 + alpha);
    COMPARE_NEAR(a.fc, fc, 1e-12, 0);
    COMPARE_NEAR(loaded.impedanceAt(fc, 0.0), (d.Re + d.BL() * d.BL() / d.Rms()) / 2, 1e-9, 0);
}

void TestSystemResults::sealedAlphaOne()
{
    BoxModel m = sealedOnePointFive();
    QVERIFY(hasSystemInputs(m));
    const SystemFigures mFig = systemFigures(m);

    // Small's closed box at α = 1: Qtc = Qts·√2, fc = fs·√2, and a Q of 1/√2
    // puts f₋₃ on fc.
    COMPARE_NEAR(mFig.alpha, 1.0, 1e-12, 0);
    COMPARE_NEAR(mFig.Qtc, 0.5 * std::sqrt(2.0), 1e-6, 0);
    COMPARE_NEAR(mFig.fc, 30 * std::sqrt(2.0), 1e-12, 0);
    COMPARE_NEAR(mFig.f3, mFig.fc, 1e-6, 0);
}

void TestSystemResults::driversAddUp_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::newRow("sealed") << sealedOnePointFive();
    QTest::newRow("vented") << ventedBox();
    QTest::newRow("infinite baffle") << Driver().model(EncType::InfiniteBaffle);
}

void TestSystemResults::driversAddUp()
{
    QFETCH(BoxModel, design);
    BoxModel one = design, two = design;
    two.numDrivers = 2;
    QVERIFY(hasSystemInputs(one));
    const SystemFigures oneFig = systemFigures(one);
    QVERIFY(hasSystemInputs(two));
    const SystemFigures twoFig = systemFigures(two);

    // Twice the cone area in the same box: twice α and η₀, 10·log10 2 dB more.
    COMPARE_NEAR(twoFig.alpha, 2 * oneFig.alpha, 1e-12, 0);
    COMPARE_NEAR(twoFig.eta0, 2 * oneFig.eta0, 1e-12, 0);
    COMPARE_NEAR(twoFig.refSpl_dB - oneFig.refSpl_dB, 3.0103, 0, 1e-4);
}

void TestSystemResults::referenceEfficiency_data()
{
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("eta0");
    QTest::addColumn<double>("splDb");

    // η₀ = 4π²·fs³·Vas / (c³·Qes) = 39.478·27000·0.05 / (344³·0.4)
    //    = 53295.9 / 16283034 = 0.0032731;
    // SPL = 10·log10(0.0032731) + 10·log10(412.8 / (2π·4·10⁻¹⁰)) = −24.850 + 112.155.
    QTest::newRow("344 m/s") << 344.0 << 0.0032731 << 87.305;
    // The air keeps its stiffness ρ·c², so the stored Vas is the box volume
    // of the same compliance and η₀ ∝ 1/c³: 0.0033900; ρ = 1.2·(344/340)²
    // = 1.2285 kg/m³, ρ·c = 417.7 kg/(m²·s): −24.698 + 112.206. The level
    // rises by 20·log10 of the densities, 40·log10(344/340) = 0.203 dB.
    QTest::newRow("340 m/s") << 340.0 << 0.0032731 * std::pow(344.0 / 340.0, 3) << 87.508;
}

void TestSystemResults::referenceEfficiency()
{
    QFETCH(double, c);
    QFETCH(double, eta0);
    QFETCH(double, splDb);
    SpeedOfSoundGuard guard;
    speedOfSound = c;

    BoxModel m;
    m.encType = EncType::Sealed;
    m.fs = 30;
    m.Vas_L = 50;
    m.Qes = 0.4;
    m.Qts = 0.37;
    m.volumeL = 50;
    QVERIFY(hasSystemInputs(m));
    const SystemFigures mFig = systemFigures(m);

    COMPARE_NEAR(mFig.eta0, eta0, 2e-5, 0);
    // Half space at 1 m: p² = ρ·c·η₀·1 W / (2π), SPL = 10·log10(p² / p_ref²)
    // with p_ref = 20 µPa, in the air of the speed set: ρ = 1.2·(344/c)².
    const double pi = 3.14159265358979323846;
    const double p2 = 1.2 * (344 / c) * (344 / c) * c * eta0 / (2 * pi);
    COMPARE_NEAR(mFig.refSpl_dB, 10 * std::log10(p2 / (2e-5 * 2e-5)), 0, 1e-4);
    COMPARE_NEAR(mFig.refSpl_dB, splDb, 0, 0.005);
}

// A driver radiates the same far above its resonances whatever box it is in:
// a bandpass with a front chamber tuned far above the band is a closed
// box, and its passband level (taken from the circuit, at the mass-controlled
// top of the band) equals the sealed design's reference sensitivity (taken
// from η₀). Both follow the air; the driver's Vas is the same box volume in
// any air.
void TestSystemResults::oneReferenceForEveryType_data()
{
    QTest::addColumn<double>("c");
    QTest::newRow("344 m/s") << 344.0;
    QTest::newRow("331 m/s") << 331.0;
}

void TestSystemResults::oneReferenceForEveryType()
{
    QFETCH(double, c);
    SpeedOfSoundGuard guard;
    speedOfSound = c;
    // A weak motor and a low resonance keep the top of the band close to the
    // mass-controlled level: there the voice coil sees Re·(1 − j·ωs/(ω·Qes)),
    // ωs/(ω·Qes) = 20/(1000·0.6) at 1 kHz, a few thousandths of a dB; four
    // times Vas keeps Qtc below 0.707, so the band has no peak of its own.
    Driver d;
    d.fs = 20;
    d.Qes = 0.6;
    d.Qms = 20;
    d.Sd_cm2 = 300;
    BoxModel sealed = d.model(EncType::Sealed);
    sealed.volumeL = 4 * d.VasL();
    BoxModel bandpass = d.model(EncType::Bandpass4);
    bandpass.volumeL = 4 * d.VasL();
    // The front port's air moves with the cone; 1 L tuned to 1 MHz lifts the
    // output by 1/(1 − (f/fbFront)²), 4·10⁻⁴ at the 20 kHz the band is
    // searched to.
    bandpass.volumeFront_L = 1;
    bandpass.fbFront = 1e6;
    bandpass.QLFront = 1000;
    QVERIFY(hasSystemInputs(sealed));
    const SystemFigures sealedFig = systemFigures(sealed);
    QVERIFY(hasSystemInputs(bandpass));
    const SystemFigures bandpassFig = systemFigures(bandpass);
    // p² = ρ·c·η₀ / (2π) at 1 m, 1 W, ρ = 1.2·(344/c)², p_ref = 20 µPa
    const double p2 = 1.2 * (344 / c) * (344 / c) * c * sealedFig.eta0 / (2 * pi);
    COMPARE_NEAR(sealedFig.refSpl_dB, 10 * std::log10(p2 / 4e-10), 0, 1e-6);
    COMPARE_NEAR(bandpassFig.bpSpl_dB, sealedFig.refSpl_dB, 0, 0.02);
}

// A record holds Vas in its fixed air (1.2 kg/m³, 344 m/s), the driver's
// compliance Cms = Vas/(ρ0·c0²·Sd²). At one pressure the air keeps its
// stiffness, ρ·c² = ρ0·c0², and grows denser as it cools. Then the level at
// 1 W far above resonance is the mass-controlled one of the air's density:
// p = ρ·U̇/(2π·r) with U̇ = Sd·BL·√(P·Re)/(Re·Mms), that is
// η₀ = ρ·BL²·Sd²/(2π·c·Re·Mms²) radiated into half space. Every type's level
// must be it, and the vented circuit's own output at 1 W too.
void TestSystemResults::storedVasIsInTheRecordsAir_data()
{
    QTest::addColumn<EncType>("encType");
    QTest::addColumn<double>("c");
    const double c0C = speedOfSoundFromAir(0, 50, 1013.25);
    const double cMinus40 = speedOfSoundFromAir(-40, 50, 1013.25);
    QVERIFY(c0C < 333 && cMinus40 < 308);
    for (const EncType t :
         {EncType::Sealed, EncType::Vented, EncType::InfiniteBaffle, EncType::Bandpass4}) {
        const QByteArray name = boxType(t).name;
        QTest::newRow(name + ", 344 m/s") << t << 344.0;
        QTest::newRow(name + ", 0 °C") << t << c0C;
        QTest::newRow(name + ", −40 °C") << t << cMinus40;
    }
}

void TestSystemResults::storedVasIsInTheRecordsAir()
{
    QFETCH(EncType, encType);
    QFETCH(double, c);
    SpeedOfSoundGuard guard;
    speedOfSound = c;

    // A 12-inch woofer as its record gives it, Vas in the record's air.
    const double rho0 = 1.2, c0 = 344, rho = rho0 * c0 * c0 / (c * c);
    const double VasRecord = 0.080, Sd = 0.049, Mms = 0.090, Re = 5.6, BL = 14, Qms = 20;
    const double Cms = VasRecord / (rho0 * c0 * c0 * Sd * Sd);
    const double ws = 1 / std::sqrt(Mms * Cms);
    BoxModel m;
    m.encType = encType;
    m.fs = ws / (2 * pi);
    m.Vas_L = 1e3 * VasRecord;
    m.Sd_cm2 = 1e4 * Sd;
    m.mms_g = 1e3 * Mms;
    m.Re = Re;
    m.BL = BL;
    m.Qms = Qms;
    m.Qes = ws * Mms * Re / (BL * BL);
    m.Qts = m.Qes * Qms / (m.Qes + Qms);
    m.volumeL = 60;
    m.fb = 25;
    m.port.width_mm = 100;
    // The bandpass's front chamber tuned far above the band leaves it a closed
    // box whose passband top is mass-controlled; four times Vas behind the
    // cone keeps its Qtc below 0.707, so the band has no peak of its own.
    if (m.isBandpass())
        m.volumeL = 4 * m.Vas_L;
    m.volumeFront_L = 1;
    m.fbFront = 1e6;
    m.QLFront = 1000;

    const double pRef = 2e-5;
    const double massControlled =
        20 * std::log10(rho * Sd * BL * std::sqrt(Re) / (Re * Mms) / (2 * pi * pRef));
    const double eta0 = rho * BL * BL * Sd * Sd / (2 * pi * c * Re * Mms * Mms);
    const double p2 = rho * c * eta0 / (2 * pi);
    COMPARE_NEAR(10 * std::log10(p2 / (pRef * pRef)), massControlled, 0, 1e-9);

    QVERIFY(hasSystemInputs(m));
    const SystemFigures s = systemFigures(m);
    if (m.isBandpass()) {
        // Its level is the circuit's peak, which the coil's ωs/(ω·Qes) and
        // the box lift a few hundredths of a dB at the top of the band.
        COMPARE_NEAR(s.bpSpl_dB, massControlled, 0, 0.03);
        return;
    }
    COMPARE_NEAR(s.eta0, eta0, 1e-9, 0);
    COMPARE_NEAR(s.refSpl_dB, massControlled, 0, 1e-9);
    if (encType == EncType::InfiniteBaffle)
        return;
    // The box is a compliance of the air it holds: α = Cas/Cab with
    // Cas = Cms·Sd² and Cab = Vb/(ρ·c²); a closed box resonates at
    // ωc = √((1/Cms + Sd²/Cab)/Mms).
    const double Cab = 0.060 / (rho * c * c);
    COMPARE_NEAR(s.alpha, Cms * Sd * Sd / Cab, 1e-9, 0);
    if (encType == EncType::Sealed) {
        const double wc = std::sqrt((1 / Cms + Sd * Sd / Cab) / Mms);
        COMPARE_NEAR(s.fc, wc / (2 * pi), 1e-9, 0);
        return;
    }
    // The vented circuit at 1 W, 2 kHz: mass-controlled but for the coil's
    // ωs/(ω·Qes) and the box, a few hundredths of a dB.
    const double w = 2 * pi * 2000;
    const double U = std::abs(solveVented(m, 2000, 0).radiated()) * std::sqrt(Re);
    COMPARE_NEAR(20 * std::log10(rho * w * U / (2 * pi * pRef)), s.refSpl_dB, 0, 0.03);
}

void TestSystemResults::boxesKeepInAnyAir_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::addColumn<double>("cFrom");
    QTest::addColumn<double>("cTo");
    QTest::addColumn<double>("gainDb"); // of the level from cFrom to cTo

    // An ideal gas at one pressure: ρ ∝ 1/T. Dry air, so that c ∝ √T.
    const double c20 = speedOfSoundFromAir(20, 0, 1013.25);
    const double cMinus40 = speedOfSoundFromAir(-40, 0, 1013.25);
    const double denserAt40Below = 20 * std::log10(293.15 / 233.15); // 1.99 dB
    // 306 and 367 m/s are −40 °C and 60 °C: ρ = γ·p/c², the density ratio
    // (344/c)².
    const auto designs = {std::pair{"sealed", sealedOnePointFive()},
                          {"vented", ventedBox()},
                          {"infinite baffle", Driver().model(EncType::InfiniteBaffle)},
                          {"fourth-order bandpass", bandpassBox(EncType::Bandpass4)},
                          {"sixth-order bandpass", bandpassBox(EncType::Bandpass6)}};
    for (const auto& [name, design] : designs) {
        const QByteArray n(name);
        QTest::newRow(n + ", 20 °C to −40 °C") << design << c20 << cMinus40 << denserAt40Below;
        QTest::newRow(n + ", 344 to 306 m/s")
            << design << 344.0 << 306.0 << 40 * std::log10(344.0 / 306.0);
        QTest::newRow(n + ", 344 to 367 m/s")
            << design << 344.0 << 367.0 << 40 * std::log10(344.0 / 367.0);
    }
}

// At one pressure the air's stiffness ρ·c² = γ·p does not change with its
// temperature: a box is the same spring in any air, so every figure of the
// response's shape stays, while the denser air of a colder day radiates
// more, by 20·log10 of the densities.
void TestSystemResults::boxesKeepInAnyAir()
{
    QFETCH(BoxModel, design);
    QFETCH(double, cFrom);
    QFETCH(double, cTo);
    QFETCH(double, gainDb);
    SpeedOfSoundGuard guard;
    speedOfSound = cFrom;
    const SystemFigures a = systemFigures(design);
    speedOfSound = cTo;
    const SystemFigures b = systemFigures(design);
    QVERIFY(a.fc > 0 && a.f3 > 0);
    for (const auto& [got, want] : {std::pair{b.alpha, a.alpha},
                                    {b.fc, a.fc},
                                    {b.Qtc, a.Qtc},
                                    {b.f3, a.f3},
                                    {b.bpFLow, a.bpFLow},
                                    {b.bpFHigh, a.bpFHigh},
                                    {b.bpRipple_dB, a.bpRipple_dB}})
        COMPARE_NEAR(got, want, 1e-9, 1e-12);
    COMPARE_NEAR(b.refSpl_dB - a.refSpl_dB, gainDb, 0, 0.005);
    if (design.isBandpass())
        COMPARE_NEAR(b.bpSpl_dB - a.bpSpl_dB, gainDb, 0, 0.005);
}

void TestSystemResults::closedFormF3_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("Q");
    QTest::addColumn<double>("f3"); // Hz

    // Second-order high-pass: critically damped √(1 + √2), Butterworth 1,
    // Q 1 √((√5 − 1)/2).
    QTest::newRow("Q 0.5") << 40.0 << 0.5 << 40 * 1.5538;
    QTest::newRow("Q 0.7071") << 40.0 << 0.7071 << 40 * 1.0000;
    QTest::newRow("Q 1.0") << 40.0 << 1.0 << 40 * 0.7862;
    QTest::newRow("Q 0") << 40.0 << 0.0 << 0.0;
    QTest::newRow("f 0") << 0.0 << 0.7 << 0.0;
    QTest::newRow("Q NaN") << 40.0 << notANumber << 0.0;
    QTest::newRow("f NaN") << notANumber << 0.7 << 0.0;
}

void TestSystemResults::closedFormF3()
{
    QFETCH(double, f);
    QFETCH(double, Q);
    QFETCH(double, f3);
    // 0 when there is none must be exactly 0.
    COMPARE_NEAR(closedBoxF3(f, Q), f3, 1e-4, 0);
}

void TestSystemResults::ventedF3OfThieleB4_data()
{
    QTest::addColumn<double>("Qms");
    QTest::addColumn<double>("QL");
    QTest::addColumn<double>("tolerance");
    // Thiele's B4: Qts 0.383, Vb = Vas/1.414, fb = fs and f₋₃ = fs without
    // losses, its half-power point being the corner of the fourth-order
    // Butterworth high-pass. The response shape follows the total Q alone,
    // so a lossy suspension of the same Qts changes nothing; a little box
    // loss moves f₋₃ up by a per cent or two.
    QTest::newRow("lossless") << 1e7 << 1e5 << 1e-4;
    QTest::newRow("Qms 5, QL 50") << 5.0 << 50.0 << 0.03;
}

void TestSystemResults::ventedF3OfThieleB4()
{
    QFETCH(double, Qms);
    QFETCH(double, QL);
    QFETCH(double, tolerance);
    Driver d;
    d.fs = 30;
    d.Qms = Qms;
    d.Qes = 0.3826 * Qms / (Qms - 0.3826);
    BoxModel m = d.model(EncType::Vented);
    m.volumeL = d.VasL() / 1.4142;
    m.fb = d.fs;
    m.QL = QL;
    QVERIFY(hasSystemInputs(m));
    const SystemFigures mFig = systemFigures(m);
    COMPARE_NEAR(mFig.f3, d.fs, tolerance, 0);
    QVERIFY(mFig.f3 >= d.fs * 0.999);
    QCOMPARE(mFig.fc, d.fs);
    QCOMPARE(mFig.Qtc, 0.0);
    COMPARE_NEAR(mFig.alpha, 1.4142, 1e-6, 0);
}

void TestSystemResults::ventedF3AboveFiveHundredHz()
{
    // Tuned so high that f₋₃, at half the power of the mass-controlled
    // output Sd·BL/(Re·Mms) the curve is levelled at, lies above 500 Hz,
    // where the plots still draw it.
    BoxModel m = ventedBox();
    m.volumeL = 0.2;
    m.fb = 900;
    m.QL = 0.2;
    m.Qms = 0.05;
    const double ref = 1e-4 * m.Sd_cm2 * m.BL / (m.Re * 1e-3 * m.mms_g);
    const double expected =
        crossingFrom1k([&](double f) { return ventedOutput(m, f, 0) / ref; }, 10 * std::log10(2.0));
    QVERIFY2(expected > 500, qPrintable(QString::number(expected)));
    COMPARE_NEAR(highPassF3(m), expected, 1e-3, 0);
}

// f₋₃ is read off the response as the SPL plot draws it, subsonic filter
// included: where the box's high-pass times the filter's Butterworth
// magnitude 1/√(1 + (fc/f)^(2n)) lies 3 dB below the pass band nearest it. The closed
// box is the second-order high-pass about Fc = fs·√(1 + α) with
// Qtc = Qts·√(1 + α), the infinite baffle the same about fs with Qts, and a
// vented box without losses the fourth-order high-pass of Thiele and Small.
void TestSystemResults::f3BehindTheFilter_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("corner"); // Hz
    QTest::addColumn<double>("tolerance");

    BoxModel sealed = sealedOnePointFive(); // Fc = 30·√2 Hz, Qtc 0.7071
    QTest::newRow("sealed, no filter") << sealed << 0 << 20.0 << 1e-6;
    QTest::newRow("sealed, second order at 30 Hz") << sealed << 2 << 30.0 << 1e-6;
    QTest::newRow("sealed, fourth order at 45 Hz") << sealed << 4 << 45.0 << 1e-6;
    // Fc = 400·√2 Hz: f₋₃ above 500 Hz, with a filter as without.
    BoxModel small = lossFreeDriver(0.5, 400).model(EncType::Sealed);
    small.volumeL = small.Vas_L;
    QTest::newRow("small sealed box, no filter") << small << 0 << 20.0 << 1e-6;
    QTest::newRow("small sealed box, fourth order at 20 Hz") << small << 4 << 20.0 << 1e-6;
    BoxModel baffle = lossFreeDriver(0.5, 30).model(EncType::InfiniteBaffle);
    QTest::newRow("infinite baffle, fourth order at 25 Hz") << baffle << 4 << 25.0 << 1e-6;
    // fs 1500 Hz: f₋₃ past the plot's 1 kHz, which a filter far below moves
    // by no more than it moves the curve.
    const BoxModel highBaffle = highDriver(EncType::InfiniteBaffle, 1500);
    BoxModel highSealed = highDriver(EncType::Sealed, 1500);
    highSealed.volumeL = 1;
    for (const auto& [name, order, corner] :
         {std::tuple<const char*, int, double>{"no filter", 0, 20.0},
          {"12 dB/oct at 20 Hz", 2, 20.0},
          {"24 dB/oct at 120 Hz", 4, 120.0}}) {
        QTest::newRow(qPrintable(QStringLiteral("infinite baffle, fs 1500 Hz, %1").arg(name)))
            << highBaffle << order << corner << 1e-6;
        QTest::newRow(qPrintable(QStringLiteral("sealed 1 L, fs 1500 Hz, %1").arg(name)))
            << highSealed << order << corner << 1e-6;
    }

    // Without losses: Qms 10⁷ and QL 10⁵, so Qts is Qes.
    const Driver d = lossFreeDriver(0.38, 30);
    BoxModel vented = d.model(EncType::Vented);
    vented.volumeL = 62;
    vented.fb = 33;
    vented.QL = 1e5;
    QTest::newRow("vented 62 L, no filter") << vented << 0 << 20.0 << 2e-3;
    QTest::newRow("vented 62 L, fourth order at 35 Hz") << vented << 4 << 35.0 << 2e-3;
    QTest::newRow("vented 62 L, second order at 25 Hz") << vented << 2 << 25.0 << 2e-3;
    BoxModel b4 = lossFreeDriver(0.3826, 30).model(EncType::Vented);
    b4.volumeL = b4.Vas_L / 1.4142;
    b4.fb = 30;
    b4.QL = 1e5;
    QTest::newRow("Thiele B4, fourth order at 30 Hz") << b4 << 4 << 30.0 << 2e-3;
}

void TestSystemResults::f3BehindTheFilter()
{
    QFETCH(BoxModel, design);
    QFETCH(int, order);
    QFETCH(double, corner);
    QFETCH(double, tolerance);
    design.hpfOrder = order;
    design.hpfFreq = corner;
    const double fs = design.fs, Qts = design.Qts;
    const auto box = [&](double f) {
        switch (design.encType) {
        case EncType::Vented:
            return losslessVentedGain(fs, Qts, design.Vas_L / design.volumeL, design.fb, f);
        case EncType::InfiniteBaffle:
            return closedBoxGain(fs, Qts, f);
        default: {
            const double r = std::sqrt(1 + design.Vas_L / design.volumeL);
            return closedBoxGain(fs * r, Qts * r, f);
        }
        }
    };
    const auto filter = [&](double f) {
        return order >= 2 ? butterworthHighPass(order, corner, f) : 1.0;
    };
    // f₋₃ is a half-power point, 10·log10 2 dB down: a closed box's below its
    // pass band, as in its closed form, a vented box's below its output at
    // 1 kHz. The walk starts past the search, so f₋₃ is found wherever it
    // lies.
    const double down = 10 * std::log10(2.0);
    const double expected = crossingFrom(
        40000, [&](double f) { return box(f) * filter(f); }, down);
    QVERIFY(expected > 10);
    if (design.encType != EncType::Vented) {
        const double r =
            design.encType == EncType::Sealed ? std::sqrt(1 + design.Vas_L / design.volumeL) : 1.0;
        // Filtered or not, the textbook figure for corners far below.
        if (order < 2 || corner < expected / 10)
            COMPARE_NEAR(expected, textbookClosedBoxF3(fs * r, Qts * r), 1e-6, 0);
    }
    const SystemFigures s = systemFigures(design);
    COMPARE_NEAR(s.f3, expected, tolerance, 0);
    COMPARE_NEAR(highPassF3(design), expected, tolerance, 0);
    QCOMPARE(s.f3Beyond, Beyond::Neither);
    COMPARE_NEAR(figureText(design.encType, Figure::F3, s).toDouble(), s.f3, 0, 0.005);
    // The plots read the same f₋₃.
    QCOMPARE(curveFigures(design).f3, s.f3);
}

// Past the search f₋₃ reads as lying there, never as the end of the search,
// by one rule with a filter or without: a closed box whose textbook f₋₃
// lies above 20 kHz or below 1 Hz reads "above 20000" or "below 1" however
// far below it a filter is set.
void TestSystemResults::f3BeyondTheSearch_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::addColumn<double>("textbook"); // Hz, the closed form's f₋₃ at Fc and Qtc
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("corner"); // Hz
    QTest::addColumn<int>("beyond");
    const int top = int(Beyond::Top), bottom = int(Beyond::Bottom);
    // Qts 0.6: f₋₃ = 1.209·fs.
    const BoxModel baffle = highDriver(EncType::InfiniteBaffle, 18000);
    const double baffleF3 = textbookClosedBoxF3(18000, 0.6);
    // 1 L on Vas 0.01 L: α = 0.01, Fc = fs·√1.01 and Qtc = 0.6·√1.01.
    BoxModel sealed = highDriver(EncType::Sealed, 25000);
    sealed.volumeL = 1;
    const double sealedF3 = textbookClosedBoxF3(25000 * std::sqrt(1.01), 0.6 * std::sqrt(1.01));
    BoxModel slow = highDriver(EncType::InfiniteBaffle, 0.6);
    const double slowF3 = textbookClosedBoxF3(0.6, 0.6);
    QTest::newRow("infinite baffle above, no filter") << baffle << baffleF3 << 0 << 20.0 << top;
    QTest::newRow("infinite baffle above, 12 dB/oct at 20 Hz")
        << baffle << baffleF3 << 2 << 20.0 << top;
    QTest::newRow("sealed above, no filter") << sealed << sealedF3 << 0 << 20.0 << top;
    QTest::newRow("sealed above, 24 dB/oct at 120 Hz") << sealed << sealedF3 << 4 << 120.0 << top;
    QTest::newRow("infinite baffle below, no filter") << slow << slowF3 << 0 << 20.0 << bottom;
    QTest::newRow("infinite baffle below, 12 dB/oct at 0.01 Hz")
        << slow << slowF3 << 2 << 0.01 << bottom;
}

void TestSystemResults::f3BeyondTheSearch()
{
    QFETCH(BoxModel, design);
    QFETCH(double, textbook);
    QFETCH(int, order);
    QFETCH(double, corner);
    QFETCH(int, beyond);
    // The case is one past the search.
    QVERIFY(beyond == int(Beyond::Top) ? textbook > 20000 : textbook < 1);
    design.hpfOrder = order;
    design.hpfFreq = corner;
    const SystemFigures s = systemFigures(design);
    QCOMPARE(int(s.f3Beyond), beyond);
    QCOMPARE(s.f3, beyond == int(Beyond::Top) ? 20000.0 : 1.0);
    QCOMPARE(figureText(design.encType, Figure::F3, s), beyond == int(Beyond::Top)
                                                            ? QStringLiteral("above 20000")
                                                            : QStringLiteral("below 1"));
    QCOMPARE(int(curveFigures(design).f3Beyond), beyond);
    QCOMPARE(int(searchedF3(withAddedMass(design)).beyond), beyond);
}

// A band that runs past the plot's 1 kHz is found to its edges, with the
// ripple of the whole band: the textbook flat fourth-order bandpass, its
// edges and trimmed ripple in closed form. One that runs past 20 kHz reads
// as lying there, and a band cut by the search shows no ripple.
void TestSystemResults::bandPastThePlot_data()
{
    QTest::addColumn<double>("S");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("fb");
    QTest::addColumn<QString>("band"); // empty: both edges to one decimal

    QTest::newRow("S 0.7 about 900 Hz") << 0.7 << 1.0 << 900.0 << QString();
    QTest::newRow("S 0.6, wide, about 700 Hz") << 0.6 << 1.6 << 700.0 << QString();
    QTest::newRow("S 0.55 about 6 kHz") << 0.55 << 1.0 << 6000.0 << QString();
    // Upper edge 14 kHz·2.1 = 30 kHz.
    QTest::newRow("S 0.6, wide, about 14 kHz") << 0.6 << 1.6 << 14000.0 << QStringLiteral("above");
}

void TestSystemResults::bandPastThePlot()
{
    QFETCH(double, S);
    QFETCH(double, b);
    QFETCH(double, fb);
    QFETCH(QString, band);
    TextbookBandpass bp;
    bp.S = S;
    bp.b = b;
    bp.tuneTo(fb);
    const BoxModel m = bp.model();
    QVERIFY(bp.edge(true) > 1000);
    const SystemFigures s = systemFigures(m);
    COMPARE_NEAR(s.bpFLow, bp.edge(false), 2e-3, 0);
    QCOMPARE(s.bpFLowBeyond, Beyond::Neither);
    const QString low = QString::number(s.bpFLow, 'f', 1);
    if (!band.isEmpty()) {
        QVERIFY(bp.edge(true) > 20000);
        QCOMPARE(s.bpFHigh, 20000.0);
        QCOMPARE(s.bpFHighBeyond, Beyond::Top);
        QCOMPARE(figureText(m.encType, Figure::Band, s),
                 QStringLiteral("%1 \u2013 above 20000").arg(low));
        QCOMPARE(figureText(m.encType, Figure::Ripple, s), QStringLiteral("\u2013"));
        return;
    }
    COMPARE_NEAR(s.bpFHigh, bp.edge(true), 2e-3, 0);
    QCOMPARE(s.bpFHighBeyond, Beyond::Neither);
    COMPARE_NEAR(s.bpRipple_dB, bp.trimmedRippleDb(), 0, 0.03);
    QCOMPARE(figureText(m.encType, Figure::Band, s),
             QStringLiteral("%1 \u2013 %2").arg(low, QString::number(s.bpFHigh, 'f', 1)));
}

void TestSystemResults::bandpassPassband_data()
{
    QTest::addColumn<double>("S");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("flat");
    // Over the trimmed band the flattest prototypes lie near S 0.55 … 0.6;
    // with the band edges included every design would read 3 dB.
    QTest::newRow("S 0.5") << 0.5 << 1.0 << false;
    QTest::newRow("S 0.55") << 0.55 << 1.0 << true;
    QTest::newRow("S 0.6, wide") << 0.6 << 1.6 << true;
    QTest::newRow("S 0.7") << 0.7 << 1.0 << false;
}

void TestSystemResults::bandpassPassband()
{
    QFETCH(double, S);
    QFETCH(double, b);
    QFETCH(bool, flat);
    TextbookBandpass bp;
    bp.S = S;
    bp.b = b;
    const BoxModel m = bp.model();

    const BandpassPassband r = analyzeBandpassPassband(m, resultsPassbandSearch);
    COMPARE_NEAR(r.fLow, bp.edge(false), 2e-3, 0);
    COMPARE_NEAR(r.fHigh, bp.edge(true), 2e-3, 0);
    // The ripple is that of the prototype over the trimmed band, not the
    // 3 dB of the band edges.
    COMPARE_NEAR(r.rippleDb, bp.trimmedRippleDb(), 0, 0.03);
    QVERIFY2((r.rippleDb < 0.8) == flat, qPrintable(QString::number(r.rippleDb)));

    QVERIFY(hasSystemInputs(m));
    const SystemFigures s = systemFigures(m);
    QCOMPARE(s.bpRipple_dB, r.rippleDb);
    QCOMPARE(s.bpFLow, r.fLow);
    QCOMPARE(s.f3, r.fLow);
    QCOMPARE(s.fc, m.fbFront);
    QCOMPARE(s.alpha, 0.0);
    QCOMPARE(s.Qtc, 0.0);
    // The level at 1 W: the per-volt peak raised by the drive voltage √Z, Z
    // at the peak itself, found here on 400 points from 1 Hz to 500 Hz and
    // then 2000 across the two steps about the best of them; the steep
    // impedance there moves the level by up to 10⁻⁴ dB between its points.
    double peak = 0, fPeak = 1;
    const auto keepPeak = [&](double f) {
        const double o = bandpassOutput(m, f, 0);
        if (o > peak) {
            peak = o;
            fPeak = f;
        }
    };
    for (int i = 0; i < 400; ++i)
        keepPeak(std::pow(500.0, i / 399.0));
    const double from = fPeak / std::pow(500.0, 1 / 399.0), span = std::pow(500.0, 2 / 399.0);
    for (int i = 0; i < 2000; ++i)
        keepPeak(from * std::pow(span, i / 1999.0));
    const double Z = solveBandpassIterated(m, fPeak, 0).impedance;
    const double pressure = airDensity() * peak * std::sqrt(Z) / (2 * pi); // Pa at 1 m
    COMPARE_NEAR(s.bpSpl_dB, 20 * std::log10(pressure / 2e-5), 0, 1e-3);
}

// A bandpass design's figures are those of its curve as drawn, subsonic
// filter included: its peak, the half-power crossings nearest it, the
// ripple between them, and its level at the peak. Its 1 W is that of the
// amplifier after the filter: into the impedance at the peak of the box's
// own output, which the filter does not move. All of it as a dense search
// of the test's own reads it off a lumped circuit of the test's own and the
// filter's Butterworth magnitude. A filter with its corner inside a narrow
// band narrows the band it shapes, rather than leaving none below the
// unfiltered peak; its passband level is the filtered peak's.
void TestSystemResults::bandpassFiguresFollowTheCurve_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("corner"); // Hz
    QTest::newRow("4-inch, fourth order at 600 Hz") << smallHighBandpass(600) << 0 << 20.0;
    QTest::newRow("4-inch, fourth order at 480 Hz") << smallHighBandpass(480) << 0 << 20.0;
    QTest::newRow("4-inch, sixth order at 300 / 600 Hz")
        << smallHighBandpass(600, 300) << 0 << 20.0;
    QTest::newRow("4-inch at 600 Hz behind a second-order filter at 500 Hz")
        << smallHighBandpass(600) << 2 << 500.0;
    QTest::newRow("12-inch, front at 71.0 Hz") << twelveInchSixthOrder(71.0) << 0 << 20.0;
    QTest::newRow("12-inch, front at 71.5 Hz") << twelveInchSixthOrder(71.5) << 0 << 20.0;
    QTest::newRow("12-inch behind a fourth-order filter at 60 Hz")
        << twelveInchSixthOrder(71.0) << 4 << 60.0;
    QTest::newRow("12-inch behind a second-order filter at 65 Hz")
        << twelveInchSixthOrder(71.0) << 2 << 65.0;
    // Rear 30 L, front 150 L at 66 Hz: a band from 60.5 to 73.0 Hz.
    BoxModel narrow = Driver().model(EncType::Bandpass4);
    narrow.volumeL = 30;
    narrow.volumeFront_L = 150;
    narrow.fbFront = 66;
    narrow.QLFront = 7;
    QTest::newRow("narrow fourth order, no filter") << narrow << 0 << 20.0;
    for (double corner : {60.0, 65.0, 70.0})
        QTest::newRow(
            qPrintable(QStringLiteral("narrow fourth order behind a second-order filter at %1 Hz")
                           .arg(corner)))
            << narrow << 2 << corner;
}

void TestSystemResults::bandpassFiguresFollowTheCurve()
{
    QFETCH(BoxModel, design);
    QFETCH(int, order);
    QFETCH(double, corner);
    design.hpfOrder = order;
    design.hpfFreq = corner;
    const LumpedBandpass circuit{design};
    const auto out = [&](double f) { return circuit.at(f).output(); };
    const auto filter = [&](double f) {
        return order >= 2 ? butterworthHighPass(order, corner, f) : 1.0;
    };
    const DenseBand band = denseBand(out, 1, 1000, filter);
    QVERIFY(band.fLow > 1 && band.fHigh < 1000);
    const SystemFigures s = systemFigures(design);
    COMPARE_NEAR(s.bpFLow, band.fLow, 1e-4, 0);
    COMPARE_NEAR(s.bpFHigh, band.fHigh, 1e-4, 0);
    QCOMPARE(s.bpFLowBeyond, Beyond::Neither);
    QCOMPARE(s.bpFHighBeyond, Beyond::Neither);
    QCOMPARE(s.f3, s.bpFLow);
    COMPARE_NEAR(s.bpPeakOutput, band.peak, 1e-5, 0);
    // 1 W into |Z| at the box's own peak: √|Z| volts.
    const double Z = std::abs(circuit.at(denseBand(out, 1, 1000).fPeak).input);
    COMPARE_NEAR(s.bpSpl_dB, LumpedBandpass::levelDb(band.peak, std::sqrt(Z)), 0, 1e-3);
    // The ripple of the drawn curve over the band, 12 % of its log span left
    // out at either end.
    const double a = std::log10(band.fLow), e = std::log10(band.fHigh), t = 0.12 * (e - a);
    double lo = 1e30, hi = 0;
    for (int j = 0; j <= 4000; ++j) {
        const double f = std::pow(10.0, a + t + (e - a - 2 * t) * j / 4000);
        lo = std::min(lo, out(f) * filter(f));
        hi = std::max(hi, out(f) * filter(f));
    }
    COMPARE_NEAR(s.bpRipple_dB, dB(hi / lo), 0, 0.01);
}

// The subsonic filter sits before the amplifier: it lowers the curve below
// its corner and moves the passband's peak, but the amplifier's voltage for
// 1 W, and with it the box's level where the filter passes all, stays. The
// values are those of a lumped circuit written apart from the program
// (Small's acoustic circuit of the driver and both chambers, each chamber's
// QL a resistance in its port's branch, at 344 m/s), searched on 6000 points
// from 1 Hz to 20 kHz and refined: the 1 W resistance is |Zin| at the box's
// own peak, the passband level the filtered curve's peak driven with √R volts.
void TestSystemResults::subsonicFilterLeavesTheBandpassDrive_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("corner");     // Hz
    QTest::addColumn<double>("resistance"); // Ω
    QTest::addColumn<double>("passband");   // dB at 1 W / 1 m
    QTest::addColumn<double>("at300");      // dB at 1 W / 1 m, the box alone
    QTest::addColumn<double>("at1k");
    // Rear 30 L, front 150 L at 66 Hz.
    BoxModel narrow = Driver().model(EncType::Bandpass4);
    narrow.volumeL = 30;
    narrow.volumeFront_L = 150;
    narrow.fbFront = 66;
    narrow.QLFront = 7;
    const BoxModel twelve = twelveInchSixthOrder(71.0);
    // clang-format off
    QTest::newRow("fourth order, no filter")   << narrow << 0 << 20.0 << 16.075103 << 103.592195 << 65.499175 << 44.253433;
    QTest::newRow("fourth order, 12 dB/oct at 60 Hz") << narrow << 2 << 60.0 << 16.075103 << 101.430357 << 65.499175 << 44.253433;
    QTest::newRow("fourth order, 12 dB/oct at 70 Hz") << narrow << 2 << 70.0 << 16.075103 << 100.190469 << 65.499175 << 44.253433;
    QTest::newRow("fourth order, 24 dB/oct at 65 Hz") << narrow << 4 << 65.0 << 16.075103 << 101.128223 << 65.499175 << 44.253433;
    QTest::newRow("sixth order, no filter")    << twelve << 0 << 20.0 << 10.428110 << 95.250477 << 65.150597 << 43.184024;
    QTest::newRow("sixth order, 24 dB/oct at 60 Hz") << twelve << 4 << 60.0 << 10.428110 << 95.158481 << 65.150597 << 43.184024;
    QTest::newRow("sixth order, 12 dB/oct at 65 Hz") << twelve << 2 << 65.0 << 10.428110 << 94.462722 << 65.150597 << 43.184024;
    // clang-format on
}

void TestSystemResults::subsonicFilterLeavesTheBandpassDrive()
{
    QFETCH(BoxModel, design);
    QFETCH(int, order);
    QFETCH(double, corner);
    QFETCH(double, resistance);
    QFETCH(double, passband);
    QFETCH(double, at300);
    QFETCH(double, at1k);
    design.hpfOrder = order;
    design.hpfFreq = corner;
    COMPARE_NEAR(nominalDrive(design).resistance, resistance, 1e-6, 0);
    const SystemFigures s = systemFigures(design);
    COMPARE_NEAR(s.bpSpl_dB, passband, 0, 1e-4);
    const double ref = design.referenceOutput();
    COMPARE_NEAR(design.smallSignalSplAt(s, ref, 300), at300, 0, 1e-4);
    COMPARE_NEAR(design.smallSignalSplAt(s, ref, 1000), at1k, 0, 1e-4);
}

void TestSystemResults::infiniteBaffleNeedsNoBox()
{
    BoxModel m = sealedOnePointFive();
    m.encType = EncType::InfiniteBaffle;
    m.volumeL = 0;
    QVERIFY(hasSystemInputs(m));
    const SystemFigures mFig = systemFigures(m);
    QCOMPARE(mFig.alpha, 0.0);
    QCOMPARE(mFig.fc, m.fs);
    QCOMPARE(mFig.Qtc, m.Qts);
    // Q 0.5: f₋₃ = fs·√(1 + √2).
    COMPARE_NEAR(mFig.f3, 30 * std::sqrt(1 + std::sqrt(2.0)), 1e-6, 0);
    QVERIFY(mFig.eta0 > 0);
}

void TestSystemResults::incompleteInputs_data()
{
    QTest::addColumn<BoxModel>("design");

    BoxModel noQes = sealedOnePointFive();
    noQes.Qes = 0;
    QTest::newRow("sealed without Qes") << noQes;
    BoxModel noBox = sealedOnePointFive();
    noBox.volumeL = 0;
    QTest::newRow("sealed without box") << noBox;
    BoxModel nanFs = ventedBox();
    nanFs.fs = notANumber;
    QTest::newRow("vented with NaN fs") << nanFs;
    BoxModel ibNoVas = Driver().model(EncType::InfiniteBaffle);
    ibNoVas.Vas_L = 0;
    QTest::newRow("infinite baffle without Vas") << ibNoVas;
    BoxModel bp4 = bandpassBox(EncType::Bandpass4);
    bp4.Qts = 0;
    QTest::newRow("fourth-order bandpass without Qts") << bp4;
    BoxModel bp6 = bandpassBox(EncType::Bandpass6);
    bp6.volumeL = 0;
    QTest::newRow("sixth-order bandpass without rear chamber") << bp6;
    QTest::newRow("new design") << BoxModel();
}

void TestSystemResults::incompleteInputs()
{
    QFETCH(BoxModel, design);
    QVERIFY(!hasSystemInputs(design));
    // Nothing of an earlier design may stay on show, whatever its type.
    const SystemFigures s = systemFigures(design);
    for (double v : {s.alpha, s.fc, s.Qtc, s.f3, s.eta0, s.refSpl_dB, s.bpFLow, s.bpFHigh,
                     s.bpRipple_dB, s.bpSpl_dB})
        QCOMPARE(v, 0.0);
    const SystemFigures closed = closedFormFigures(design);
    for (double v : {closed.alpha, closed.fc, closed.Qtc, closed.f3, closed.eta0, closed.refSpl_dB})
        QCOMPARE(v, 0.0);
}

void TestSystemResults::portHarmonic_data()
{
    QTest::addColumn<BoxModel>("design");
    // Helmholtz: Leff = N·Sp·c² / (ω²·Vb), the open pipe's second mode c/Leff,
    // at 344 m/s; e.g. Ø 75 mm, 50 L, 35 Hz: Leff = 4.418e-3·344² / (48361·0.05)
    // = 0.2162 m, 1591.09 Hz. 0 without a port.
    QTest::addColumn<double>("harmonicHz");

    BoxModel vented = ventedBox();
    QTest::newRow("vented") << vented << 1591.09;
    BoxModel twoPorts = ventedBox();
    twoPorts.port.count = 2;
    QTest::newRow("vented, two ports") << twoPorts << 795.55; // half: twice Sp, twice Leff
    // The port is sized for the box alone: no driver needed.
    BoxModel noDriver;
    noDriver.encType = EncType::Vented;
    noDriver.volumeL = 60;
    noDriver.fb = 30;
    noDriver.port.width_mm = 100;
    QTest::newRow("vented, no driver") << noDriver << 789.05; // Ø 100 mm, 60 L, 30 Hz
    // A fourth-order bandpass has one port, its front group, on its front chamber.
    BoxModel bp4 = bandpassBox(EncType::Bandpass4);
    bp4.port.width_mm = 90;
    bp4.frontPort.width_mm = 50;
    QTest::newRow("fourth-order bandpass") << bp4 << 7159.91; // Ø 50 mm, 25 L, 70 Hz
    BoxModel bp6 = bandpassBox(EncType::Bandpass6);
    bp6.frontPort.width_mm = 50;
    // The sixth order's main group is its rear port: Ø 75 mm, 30 L, 40 Hz.
    QTest::newRow("sixth-order bandpass") << bp6 << 1246.90;
    QTest::newRow("sealed") << sealedOnePointFive() << 0.0;
    QTest::newRow("infinite baffle") << Driver().model(EncType::InfiniteBaffle) << 0.0;
    BoxModel untuned = ventedBox();
    untuned.fb = 0;
    QTest::newRow("vented, untuned") << untuned << 0.0;
    // Three Ø 75 mm tubes tuning 5 L to 35 Hz would hold 3·44.2 cm²·6.43 m
    // = 85 L of air: no tube to cut, no pipe to resonate.
    BoxModel overfull = ventedBox();
    overfull.volumeL = 5;
    overfull.port.count = 3;
    QTest::newRow("vented, ports fill the box") << overfull << 0.0;
}

void TestSystemResults::portHarmonic()
{
    QFETCH(BoxModel, design);
    QFETCH(double, harmonicHz);
    SpeedOfSoundGuard guard;
    speedOfSound = 344;

    COMPARE_NEAR(systemFigures(design).f2H, harmonicHz, 0, 0.01);
}

void TestSystemResults::closedFormsAgree_data()
{
    QTest::addColumn<BoxModel>("design");
    QTest::newRow("sealed") << sealedOnePointFive();
    QTest::newRow("vented") << ventedBox();
    QTest::newRow("infinite baffle") << Driver().model(EncType::InfiniteBaffle);
    QTest::newRow("fourth-order bandpass") << bandpassBox(EncType::Bandpass4);
    QTest::newRow("sixth-order bandpass") << bandpassBox(EncType::Bandpass6);
}

// The plots and the impedance take the closed forms alone, and get the
// designs with their added mass already folded in: both must give exactly
// the figures the results grid shows.
void TestSystemResults::closedFormsAgree()
{
    QFETCH(BoxModel, design);
    design.addedMass_g = 12;
    const SystemFigures all = systemFigures(design);
    const SystemFigures closed = closedFormFigures(design);
    const SystemFigures folded = systemFigures(withAddedMass(design));
    QVERIFY(all.fc > 0 && all.eta0 > 0);
    for (const SystemFigures& s : {closed, folded}) {
        QCOMPARE(s.alpha, all.alpha);
        QCOMPARE(s.fc, all.fc);
        QCOMPARE(s.Qtc, all.Qtc);
        QCOMPARE(s.eta0, all.eta0);
        QCOMPARE(s.refSpl_dB, all.refSpl_dB);
    }
    QCOMPARE(folded.f3, all.f3);
    QCOMPARE(folded.f2H, all.f2H);
    QCOMPARE(folded.bpSpl_dB, all.bpSpl_dB);
    QCOMPARE(folded.bpFHigh, all.bpFHigh);
    // The plots' figures: all but the ripple, bit for bit.
    SystemFigures curves = curveFigures(design);
    QCOMPARE(curves.bpRipple_dB, 0.0);
    curves.bpRipple_dB = all.bpRipple_dB;
    for (const auto& [got, want] : {std::pair{curves.alpha, all.alpha},
                                    {curves.fc, all.fc},
                                    {curves.Qtc, all.Qtc},
                                    {curves.f3, all.f3},
                                    {curves.eta0, all.eta0},
                                    {curves.refSpl_dB, all.refSpl_dB},
                                    {curves.f2H, all.f2H},
                                    {curves.bpFLow, all.bpFLow},
                                    {curves.bpFHigh, all.bpFHigh},
                                    {curves.bpRipple_dB, all.bpRipple_dB},
                                    {curves.bpSpl_dB, all.bpSpl_dB}})
        QCOMPARE(got, want);
}

CORVANE_CORE_TEST_MAIN(TestSystemResults)
#include "tst_systemresults.moc"
