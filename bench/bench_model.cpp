#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BenchWoofer.h"
#include "BoxModel.h"
#include "MaxPower.h"
#include "NominalDrive.h"
#include "SystemResults.h"
#include "VentedSolver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The frequencies a plot samples: 501 points from 10 Hz to 1 kHz.
std::vector<double> plotFrequencies()
{
    std::vector<double> f(501);
    for (int i = 0; i <= 500; ++i)
        f[i] = std::pow(10.0, 1 + 2.0 * i / 500);
    return f;
}

// The bench woofer in a 50 L box tuned to 32 Hz.
BoxModel woofer(EncType encType)
{
    BoxModel m = benchWoofer(encType);
    m.volumeL = 50;
    m.fb = 32;
    m.QL = 7;
    m.xmax_mm = 8;
    return m;
}

BoxModel sealedWoofer()
{
    return woofer(EncType::Sealed);
}

BoxModel bandpass(EncType encType)
{
    BoxModel m = woofer(encType);
    m.volumeL = 30;
    m.fb = 40;
    m.volumeFront_L = 25;
    m.fbFront = 70;
    m.QLFront = 7;
    return m;
}

} // namespace

// The floor of any per-frequency evaluation: the closed-form impedance of a
// sealed box, one square root and a few divisions.
static void BM_sealedClosedFormImpedance(benchmark::State& state)
{
    const BoxModel m = sealedWoofer();
    const std::vector<double> f = plotFrequencies();
    for (auto _ : state)
        for (double x : f)
            benchmark::DoNotOptimize(m.impedanceAt(x, 1));
    state.SetItemsProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_sealedClosedFormImpedance);

// The vented solve at small signal (no iteration to speak of) and at 100 W,
// where the port-loss iteration runs; per call, over the plot's frequencies.
static void BM_solveVented(benchmark::State& state)
{
    const BoxModel m = woofer(EncType::Vented);
    const double P = double(state.range(0));
    const std::vector<double> f = plotFrequencies();
    for (auto _ : state)
        for (double x : f)
            benchmark::DoNotOptimize(solveVented(m, x, P));
    state.SetItemsProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_solveVented)->Arg(0)->Arg(100);

// Both bandpass orders, small signal and at 100 W, per call over the plot's
// frequencies; a sixth-order design iterates two port velocities at once.
// The plots take a bandpass design's drive once and pass its voltage.
static void BM_solveBandpassIterated(benchmark::State& state)
{
    const BoxModel m = bandpass(EncType(state.range(0)));
    const DriveVoltage V = nominalDrive(m).voltage(double(state.range(1)));
    const std::vector<double> f = plotFrequencies();
    for (auto _ : state)
        for (double x : f)
            benchmark::DoNotOptimize(solveBandpassIterated(m, x, V));
    state.SetItemsProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_solveBandpassIterated)
    ->ArgNames({"encType", "W"})
    ->Args({int(EncType::Bandpass4), 0})
    ->Args({int(EncType::Bandpass4), 100})
    ->Args({int(EncType::Bandpass6), 0})
    ->Args({int(EncType::Bandpass6), 100});

// The drive of a design: arithmetic for a sealed or vented design, the
// 400-point passband sweep for a bandpass design, which every power plot and
// the maximum-SPL plot take once per design and repaint.
static void BM_nominalDrive(benchmark::State& state)
{
    const EncType encType = EncType(state.range(0));
    const BoxModel m = encType == EncType::Sealed   ? sealedWoofer()
                       : encType == EncType::Vented ? woofer(encType)
                                                    : bandpass(encType);
    for (auto _ : state)
        benchmark::DoNotOptimize(nominalDrive(m));
}
BENCHMARK(BM_nominalDrive)
    ->ArgName("encType")
    ->Arg(int(EncType::Sealed))
    ->Arg(int(EncType::Vented))
    ->Arg(int(EncType::Bandpass4))
    ->Arg(int(EncType::Bandpass6))
    ->Unit(benchmark::kMicrosecond);

// One passband analysis, about 600 small-signal solves; the flat alignments
// run it dozens of times per button press.
static void BM_analyzeBandpassPassband(benchmark::State& state)
{
    const BoxModel m = bandpass(EncType(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(analyzeBandpassPassband(m));
}
BENCHMARK(BM_analyzeBandpassPassband)
    ->ArgName("encType")
    ->Arg(int(EncType::Bandpass4))
    ->Arg(int(EncType::Bandpass6))
    ->Unit(benchmark::kMicrosecond);

// The frequencies of the maximum-SPL plot: 201 points from 10 Hz to 1 kHz.
std::vector<double> maxSplFrequencies()
{
    std::vector<double> f(201);
    for (int i = 0; i <= 200; ++i)
        f[i] = std::pow(10.0, 1 + 2.0 * i / 200);
    return f;
}

// maxPowerAt for a vented design, per call: two bisections over solves that
// each iterate the port velocity.
static void BM_maxPowerAtVented(benchmark::State& state)
{
    const BoxModel m = woofer(EncType::Vented);
    const std::vector<double> f = maxSplFrequencies();
    for (auto _ : state)
        for (double x : f)
            benchmark::DoNotOptimize(maxPowerAt(m, x));
    state.SetItemsProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_maxPowerAtVented)->Unit(benchmark::kMicrosecond);

// What the maximum-SPL plot computes per model and repaint: the reference
// output once, then the power limit and the 1 W level at every point. A
// repaint with eight vented designs is eight of these.
static void BM_maxSplSweepVented(benchmark::State& state)
{
    const BoxModel m = woofer(EncType::Vented);
    const std::vector<double> f = maxSplFrequencies();
    for (auto _ : state) {
        const double ref = m.referenceOutput();
        const SystemFigures s = systemFigures(m);
        for (double x : f) {
            const MaxPowerResult p = maxPowerAt(m, x);
            const double level = m.smallSignalSplAt(s, ref, x);
            benchmark::DoNotOptimize(level + 10 * std::log10(p.watts));
        }
    }
}
BENCHMARK(BM_maxSplSweepVented)->Unit(benchmark::kMicrosecond);

// The same sweep with the excursion at a fixed power alone, for scale.
static void BM_excursionSweepVented(benchmark::State& state)
{
    const BoxModel m = woofer(EncType::Vented);
    const std::vector<double> f = maxSplFrequencies();
    for (auto _ : state)
        for (double x : f)
            benchmark::DoNotOptimize(m.excursionAt(x, 100));
}
BENCHMARK(BM_excursionSweepVented)->Unit(benchmark::kMicrosecond);

// The same sweep for the bandpass orders, whose ports both limit; the plot
// takes the design's drive once per repaint, like its reference output.
static void BM_maxSplSweepBandpass(benchmark::State& state)
{
    const BoxModel m = bandpass(EncType(state.range(0)));
    const std::vector<double> f = maxSplFrequencies();
    for (auto _ : state) {
        const double ref = m.referenceOutput();
        const SystemFigures s = systemFigures(m);
        const NominalDrive drive = nominalDrive(m);
        for (double x : f) {
            const MaxPowerResult p = maxPowerAt(m, x, drive);
            const double level = m.smallSignalSplAt(s, ref, x);
            benchmark::DoNotOptimize(level + 10 * std::log10(p.watts));
        }
    }
}
BENCHMARK(BM_maxSplSweepBandpass)
    ->ArgName("encType")
    ->Arg(int(EncType::Bandpass4))
    ->Arg(int(EncType::Bandpass6))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
