#include "Alignments.h"
#include "BenchWoofer.h"
#include "BoxModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// One click on an alignment button runs the whole search on the GUI thread;
// the goal is that it never stalls the window, so it is reported against
// the goal in milliseconds.
void runAlignment(benchmark::State& state, Alignment (*align)(const BoxModel&), EncType encType,
                  double goal_ms)
{
    const BoxModel m = benchWoofer(encType);
    double worst_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Alignment a = align(m);
        benchmark::DoNotOptimize(a);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        worst_ms = std::max(worst_ms, took.count());
        if (!a.ok)
            state.SkipWithError("the alignment was refused");
    }
    state.counters["goal_ms"] = goal_ms;
    state.counters["worst_ms"] = worst_ms;
    state.SetLabel("goal: under " + std::to_string(int(goal_ms)) + " ms per click");
}

void BM_alignBP6Flat(benchmark::State& state)
{
    runAlignment(state, alignBP6Flat, EncType::Bandpass6, 100);
}
BENCHMARK(BM_alignBP6Flat)->Unit(benchmark::kMillisecond);

void BM_alignBP4Flat(benchmark::State& state)
{
    runAlignment(state, alignBP4Flat, EncType::Bandpass4, 100);
}
BENCHMARK(BM_alignBP4Flat)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
