#include "DriverRecord.h"

#include <benchmark/benchmark.h>

// Deriving a full parameter set happens once per Calculate press; it should
// stay far below a microsecond.
static void BM_computeDerived(benchmark::State& state)
{
    DriverRecord r;
    r.Re = 6;
    r.Zmax = 60;
    r.f1 = 40;
    r.f2 = 62.5;
    r.fs = 50;
    r.delta_m = 0.010;
    r.fo = 40;
    r.Dd = 0.2;
    r.Zmin = 7;
    r.f3 = 2000;
    for (auto _ : state) {
        DriverRecord copy = r;
        copy.computeDerived();
        benchmark::DoNotOptimize(copy.Vas);
    }
}
BENCHMARK(BM_computeDerived);

BENCHMARK_MAIN();
