#include "BenchLibrary.h"
#include "BenchMain.h"
#include "DriverDatabase.h"
#include "DriverListWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Every keystroke in the search box refills the driver table. Filling it
// should cost no more than three times reading the same rows from the
// database (BM_allDrivers), at every library size: the counter
// "vs_allDrivers" is that ratio, "goal" its ceiling.

namespace {

struct Library {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;

    explicit Library(int n)
    {
        db = std::make_unique<DriverDatabase>(dir.filePath(QStringLiteral("drivers.db")));
        db->open();
        db->saveDriversAtomically(generatedLibrary(n), true);
    }
};

// One library at a time: the database allows one open connection.
std::unique_ptr<Library> lib;
int libSize = -1;

DriverDatabase& library(int n)
{
    if (!lib || libSize != n) {
        lib.reset();
        lib = std::make_unique<Library>(n);
        libSize = n;
    }
    return *lib->db;
}

// Seconds one read of what the page reads takes, the best of three.
double readSeconds(DriverDatabase& db, const QString& search)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<DriverRecord> rows =
            search.isEmpty() ? db.allDrivers() : db.searchDrivers(search);
        benchmark::DoNotOptimize(rows.size());
        best = std::min(best, timer.nsecsElapsed() * 1e-9);
    }
    return best;
}

void BM_allDrivers(benchmark::State& state)
{
    DriverDatabase& db = library(int(state.range(0)));
    for (auto _ : state) {
        const QList<DriverRecord> rows = db.allDrivers();
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_allDrivers)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

void refreshBench(benchmark::State& state, const QString& search, int matching)
{
    DriverDatabase& db = library(int(state.range(0)));
    DriverListWidget page(&db);
    page.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(search);
    const double floor = readSeconds(db, search);
    double spent = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        page.refresh();
        spent += timer.nsecsElapsed() * 1e-9;
    }
    state.counters["vs_allDrivers"] = spent / double(state.iterations()) / floor;
    state.counters["goal"] = 3;
    state.SetItemsProcessed(state.iterations() * matching);
}

void BM_refreshAll(benchmark::State& state)
{
    refreshBench(state, QString(), int(state.range(0)));
}
BENCHMARK(BM_refreshAll)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

void BM_refreshSearchHalf(benchmark::State& state)
{
    refreshBench(state, QStringLiteral("alpha"), int(state.range(0)) / 2);
}
BENCHMARK(BM_refreshSearchHalf)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The database closes while the application still exists.
    return runWidgetBenchmarks(argc, argv, [] { lib.reset(); });
}
