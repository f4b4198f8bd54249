#include "BenchLibrary.h"
#include "BenchMain.h"
#include "BenchPrompter.h"
#include "DriverCsv.h"
#include "DriverDatabase.h"
#include "DriverListWidget.h"
#include "Prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>

// CSV import and export at 1,000, 10,000 and 100,000 drivers. The whole
// import through the page (file, parse, store, table refill) should cost no
// more than twice parsing plus the atomic store ("vs_floor", goal 2), and
// hold at most 2 KiB per driver above what the program held before
// ("peak_kib_per_driver", goal 2); export is set beside reading the rows.
// Import and export report what their progress dialog costs in processor
// time against the same work without one ("progress_overhead", goal 0.05).

namespace {

QList<DriverRecord> makeDrivers(int n)
{
    QList<DriverRecord> records;
    for (int i = 0; i < n; ++i) {
        DriverRecord r;
        r.make = i % 10 ? QStringLiteral("Maker %1").arg(i % 113)
                        : QStringLiteral("Maker, Quoted \"%1\"").arg(i);
        r.model = QStringLiteral("W%1-%2").arg(i % 31).arg(i);
        r.date_measured = QDate(2015, 1, 1).addDays(i % 3000);
        r.measured_by = QStringLiteral("Bench");
        r.notes = i % 4 ? QString() : QStringLiteral("Sealed box test, line one\nline two");
        double x = 1.0 + i * 1e-4;
        for (double* d : {&r.Re,  &r.fs,   &r.Zmax, &r.f1,  &r.f2,  &r.fo,  &r.Zmin, &r.f3,
                          &r.Z12, &r.R0,   &r.Qms,  &r.Qes, &r.Qts, &r.Rms, &r.BL,   &r.Znom,
                          &r.fLe, &r.Xmax, &r.Xlim, &r.Pe,  &r.Hg,  &r.Vd}) {
            // Full-length digits, within what the datasheet page takes.
            *d = x * std::acos(-1.0);
            x = 1 + std::fmod(x * 1.37, 9.0);
        }
        r.delta_m = 0.0123;
        r.Dd = 0.165;
        r.mms = 0.0213;
        r.Cms = 0.00071;
        r.Sd = 0.0214;
        r.Vas = 0.0452;
        r.Le = 0.00051;
        r.KLe = 0.0123;
        records.append(r);
    }
    return records;
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;
    QList<DriverRecord> records;
    QString csv;
    QString csvPath = dir.filePath(QStringLiteral("drivers.csv"));

    explicit Fixture(int n) : records(makeDrivers(n)), csv(driversToCsv(records))
    {
        db = std::make_unique<DriverDatabase>(dir.filePath(QStringLiteral("drivers.db")));
        db->open();
        db->saveDriversAtomically(records, true);
        QFile file(csvPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(csv.toUtf8());
    }
};

// One at a time: the database allows one open connection.
std::unique_ptr<Fixture> fixture;

Fixture& fx(const benchmark::State& state)
{
    const int n = int(state.range(0));
    if (!fixture || fixture->records.size() != n) {
        fixture.reset();
        fixture = std::make_unique<Fixture>(n);
    }
    return *fixture;
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() * 1e-9;
}

// The processor time of work: what the progress adds is processor work,
// and this leaves out the waits for the disk and for a busy machine.
double cpuSecondsOf(const std::function<void()>& work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
}

// The user's progress dialog against none, in processor time, each the
// fastest of a few rounds taken in turn, so both see the same machine.
double progressOverhead(BenchPrompter& prompter, const std::function<void()>& prepare,
                        const std::function<void()>& work)
{
    double with = 1e300;
    double without = 1e300;
    for (int round = 0; round < 3; ++round) {
        for (const bool silent : {true, false}) {
            prepare();
            prompter.silentProgress = silent;
            const double t = cpuSecondsOf(work);
            (silent ? without : with) = std::min(silent ? without : with, t);
        }
    }
    prompter.silentProgress = false;
    return with / without - 1;
}

void BM_allDrivers(benchmark::State& state)
{
    // The fixture is made before the timing starts.
    Fixture& f = fx(state);
    for (auto _ : state) {
        const QList<DriverRecord> rows = f.db->allDrivers();
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_allDrivers)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

void BM_parseDriversCsv(benchmark::State& state)
{
    const QString& text = fx(state).csv;
    for (auto _ : state) {
        const CsvImportResult result = parseDriversCsv(text);
        benchmark::DoNotOptimize(result.drivers.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_parseDriversCsv)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

// The tokenizer alone, to tell its share of the parse.
void BM_parseCsvRows(benchmark::State& state)
{
    const QString& text = fx(state).csv;
    for (auto _ : state) {
        const QList<QStringList> rows = parseCsvRows(text);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_parseCsvRows)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

void BM_atomicStore(benchmark::State& state)
{
    Fixture& f = fx(state);
    for (auto _ : state) {
        if (!f.db->saveDriversAtomically(f.records, true))
            state.SkipWithError("the store failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_atomicStore)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

// The user's import: file, parse, store, refill the page; timed and its
// peak memory taken per run, beside parsing plus storing alone.
void importBench(benchmark::State& state, const char* choice, bool emptyFirst)
{
    Fixture& f = fx(state);
    const int n = int(state.range(0));
    // The mean of two rounds: one store alone varies with what the
    // database's journal holds.
    double floor = 0;
    for (int round = 0; round < 2; ++round)
        floor += (secondsOf([&] { parseDriversCsv(f.csv); }) +
                  secondsOf([&] { f.db->saveDriversAtomically(f.records, true); })) /
                 2;
    DriverListWidget page(f.db.get());
    BenchPrompter prompter;
    prompter.path = f.csvPath;
    prompter.choice = choice;
    Prompter::setCurrent(&prompter);
    auto* import = page.findChild<QPushButton*>(QStringLiteral("importButton"));
    auto emptyLibrary = [&] {
        if (emptyFirst) {
            f.db->clearAll();
            page.refresh();
        }
    };
    double spent = 0;
    qint64 peakKib = 0;
    for (auto _ : state) {
        emptyLibrary();
        resetPeakMemory();
        const qint64 before = residentKb();
        spent += secondsOf([&] { import->click(); });
        peakKib = std::max(peakKib, peakResidentKb() - before);
    }
    // After the timed runs, so their memory is taken as a user's import
    // would find it.
    const double overhead = progressOverhead(prompter, emptyLibrary, [&] { import->click(); });
    Prompter::setCurrent(nullptr);
    if (f.db->driverCount() != n)
        state.SkipWithError("the import did not store the file");
    state.counters["vs_floor"] = spent / double(state.iterations()) / floor;
    state.counters["progress_overhead"] = overhead;
    state.counters["peak_kib_per_driver"] = double(peakKib) / n;
    state.counters["goal"] = 2;
    state.SetItemsProcessed(state.iterations() * n);
}

// Over a library of the same size, as a user refreshing their library does.
void BM_importThroughPage(benchmark::State& state)
{
    importBench(state, "overwriteButton", false);
}
BENCHMARK(BM_importThroughPage)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

// Into an empty library: the page's table grows by the whole file.
void BM_importIntoEmptyLibrary(benchmark::State& state)
{
    importBench(state, "addButton", true);
}
BENCHMARK(BM_importIntoEmptyLibrary)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

void BM_driversToCsv(benchmark::State& state)
{
    Fixture& f = fx(state);
    for (auto _ : state) {
        const QString text = driversToCsv(f.records);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_driversToCsv)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

// The user's export: read every row, write the file, report.
void BM_exportThroughPage(benchmark::State& state)
{
    Fixture& f = fx(state);
    DriverListWidget page(f.db.get());
    BenchPrompter prompter;
    prompter.path = f.dir.filePath(QStringLiteral("export.csv"));
    Prompter::setCurrent(&prompter);
    auto* exportButton = page.findChild<QPushButton*>(QStringLiteral("exportButton"));
    for (auto _ : state)
        exportButton->click();
    const double overhead = progressOverhead(
        prompter, [] {}, [&] { exportButton->click(); });
    Prompter::setCurrent(nullptr);
    state.counters["progress_overhead"] = overhead;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_exportThroughPage)->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The database closes while the application still exists.
    return runWidgetBenchmarks(argc, argv, [] { fixture.reset(); });
}
