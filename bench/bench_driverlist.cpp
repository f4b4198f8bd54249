#include "DriverDatabase.h"
#include "DriverListWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Every keystroke in the search box refills the driver table. With 10,000
// drivers, filling the table should cost no more than three times reading
// the rows from the database (BM_allDrivers).

namespace {

constexpr int libraryDrivers = 10000;

// A library of drivers in a temporary file; half of the makes contain
// "Alpha", so a search for it matches half the rows.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;

    Library()
    {
        db = std::make_unique<DriverDatabase>(dir.filePath(QStringLiteral("drivers.db")));
        db->open();
        QList<DriverRecord> records;
        for (int i = 0; i < libraryDrivers; ++i) {
            DriverRecord r;
            r.make = (i % 2 ? QStringLiteral("Beta Acoustics ") : QStringLiteral("Alpha Audio ")) +
                     QString::number(i % 97);
            r.model = QStringLiteral("W%1-%2").arg(i % 31).arg(i);
            r.date_measured = QDate(2015, 1, 1).addDays(i % 3000);
            r.measured_by = QStringLiteral("Bench %1").arg(i % 7);
            r.fs = 20 + (i % 500) * 0.37;
            r.Qts = 0.2 + (i % 100) * 0.01;
            r.Vas = 0.001 + (i % 300) * 0.0005;
            r.BL = 3 + (i % 80) * 0.2;
            r.Re = 3 + (i % 60) * 0.1;
            r.field_origins = i % 3 ? FieldBit::Derived : qint64(0);
            r.user_entered_fields = i % 5 ? qint64(FieldBit::Re) : qint64(0);
            records.append(r);
        }
        db->saveDriversAtomically(records, true);
    }
};

std::unique_ptr<Library> lib;

Library& library()
{
    if (!lib)
        lib = std::make_unique<Library>();
    return *lib;
}

void BM_allDrivers(benchmark::State& state)
{
    DriverDatabase& db = *library().db;
    for (auto _ : state) {
        const QList<DriverRecord> rows = db.allDrivers();
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * libraryDrivers);
}
BENCHMARK(BM_allDrivers)->Unit(benchmark::kMillisecond);

void BM_refreshAll(benchmark::State& state)
{
    DriverListWidget page(library().db.get());
    for (auto _ : state)
        page.refresh();
    state.SetItemsProcessed(state.iterations() * libraryDrivers);
}
BENCHMARK(BM_refreshAll)->Unit(benchmark::kMillisecond);

void BM_refreshSearchHalf(benchmark::State& state)
{
    DriverListWidget page(library().db.get());
    page.findChild<QLineEdit*>(QStringLiteral("searchEdit"))->setText(QStringLiteral("alpha"));
    for (auto _ : state)
        page.refresh();
    state.SetItemsProcessed(state.iterations() * libraryDrivers / 2);
}
BENCHMARK(BM_refreshSearchHalf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QApplication app(appArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    lib.reset(); // the database closes while the application still exists
    benchmark::Shutdown();
    return 0;
}
