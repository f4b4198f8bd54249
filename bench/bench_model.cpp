#include "BandpassPassband.h"
#include "BandpassSolver.h"
#include "BoxModel.h"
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

BoxModel woofer(int encType)
{
    BoxModel m;
    m.encType = encType;
    m.fs = 28;
    m.Qts = 0.35;
    m.Qes = 0.38;
    m.Qms = 4.5;
    m.Re = 5.8;
    m.mms_g = 55;
    m.BL = 11.5;
    m.Sd_cm2 = 330;
    m.Vas_L = 90;
    m.volumeL = 50;
    m.fb = 32;
    m.QL = 7;
    m.xmax_mm = 8;
    return m;
}

BoxModel sealedWoofer()
{
    BoxModel m = woofer(EncType::Sealed);
    m.alpha = m.Vas_L / m.volumeL;
    m.fc = m.fs * std::sqrt(1 + m.alpha);
    m.Qtc = m.Qts * std::sqrt(1 + m.alpha);
    return m;
}

BoxModel bandpass(int encType)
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
static void BM_solveBandpassIterated(benchmark::State& state)
{
    const BoxModel m = bandpass(int(state.range(0)));
    const double P = double(state.range(1));
    const std::vector<double> f = plotFrequencies();
    for (auto _ : state)
        for (double x : f)
            benchmark::DoNotOptimize(solveBandpassIterated(m, x, P));
    state.SetItemsProcessed(state.iterations() * f.size());
}
BENCHMARK(BM_solveBandpassIterated)
    ->ArgNames({"encType", "W"})
    ->Args({EncType::Bandpass4, 0})
    ->Args({EncType::Bandpass4, 100})
    ->Args({EncType::Bandpass6, 0})
    ->Args({EncType::Bandpass6, 100});

// One passband analysis, about 600 small-signal solves; the flat alignments
// run it dozens of times per button press.
static void BM_analyzeBandpassPassband(benchmark::State& state)
{
    const BoxModel m = bandpass(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(analyzeBandpassPassband(m, 0.12));
}
BENCHMARK(BM_analyzeBandpassPassband)
    ->ArgName("encType")
    ->Arg(EncType::Bandpass4)
    ->Arg(EncType::Bandpass6)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
