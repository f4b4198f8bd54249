#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Runs the benchmarks of a program that builds widgets: offscreen, with the
// one application object every widget needs. beforeExit runs while that
// object still exists (a database must close before it goes).
inline int runWidgetBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int appArgc = 1;
    QApplication app(appArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (beforeExit)
        beforeExit();
    benchmark::Shutdown();
    return 0;
}

#define CORVANE_WIDGET_BENCH_MAIN()                                                                \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        return runWidgetBenchmarks(argc, argv);                                                    \
    }
