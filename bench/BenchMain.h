#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark that builds widgets: offscreen, with the one
// application object every widget needs.
#define CORVANE_WIDGET_BENCH_MAIN()                                                                \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QApplication app(argc, argv);                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
