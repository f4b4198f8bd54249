#include "DriverCsv.h"
#include "DriverDatabase.h"
#include "DriverListWidget.h"
#include "Prompter.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

// CSV import and export of a 10,000-driver library. The whole import
// through the page (file, parse, store, table refill) should cost no more
// than twice parsing plus the atomic store, and stay well under 2 s; export
// is set beside reading the rows.

namespace {

constexpr int fileDrivers = 10000;

// Answers the page's dialogs without showing any: the chosen file, the
// "Overwrite database" choice and Yes to every question.
class AnsweringPrompter : public Prompter {
public:
    QString path;

    QMessageBox::StandardButton message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override
    {
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return path;
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return path;
    }
    QString text(QWidget*, const QString&, const QString&, const QString& initial,
                 bool* ok) override
    {
        if (ok)
            *ok = false;
        return initial;
    }
    QColor color(QWidget*, const QColor&, const QString&) override { return QColor(); }
    int exec(QDialog* dialog) override
    {
        if (auto* overwrite = dialog->findChild<QPushButton*>(QStringLiteral("overwriteButton")))
            overwrite->click();
        return QDialog::Accepted;
    }
    QAction* menu(QMenu*, const QPoint&) override { return nullptr; }
};

QList<DriverRecord> makeDrivers()
{
    QList<DriverRecord> records;
    for (int i = 0; i < fileDrivers; ++i) {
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
            *d = x * std::acos(-1.0);
            x *= 1.37;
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
    QList<DriverRecord> records = makeDrivers();
    QString csv = driversToCsv(records);
    QString csvPath = dir.filePath(QStringLiteral("drivers.csv"));

    Fixture()
    {
        db = std::make_unique<DriverDatabase>(dir.filePath(QStringLiteral("drivers.db")));
        db->open();
        db->saveDriversAtomically(records, true);
        QFile file(csvPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(csv.toUtf8());
    }
};

std::unique_ptr<Fixture> fixture;

Fixture& fx()
{
    if (!fixture)
        fixture = std::make_unique<Fixture>();
    return *fixture;
}

void BM_allDrivers(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<DriverRecord> rows = fx().db->allDrivers();
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_allDrivers)->Unit(benchmark::kMillisecond);

void BM_parseDriversCsv(benchmark::State& state)
{
    const QString& text = fx().csv;
    for (auto _ : state) {
        const CsvImportResult result = parseDriversCsv(text);
        benchmark::DoNotOptimize(result.drivers.size());
    }
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_parseDriversCsv)->Unit(benchmark::kMillisecond);

// The tokenizer alone, to tell its share of the parse.
void BM_parseCsvRows(benchmark::State& state)
{
    const QString& text = fx().csv;
    for (auto _ : state) {
        const QList<QStringList> rows = parseCsvRows(text);
        benchmark::DoNotOptimize(rows.size());
    }
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_parseCsvRows)->Unit(benchmark::kMillisecond);

void BM_atomicStore(benchmark::State& state)
{
    for (auto _ : state) {
        if (!fx().db->saveDriversAtomically(fx().records, true))
            state.SkipWithError("the store failed");
    }
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_atomicStore)->Unit(benchmark::kMillisecond);

// The user's import: file, parse, overwrite the library, refill the page.
void BM_importThroughPage(benchmark::State& state)
{
    DriverListWidget page(fx().db.get());
    AnsweringPrompter prompter;
    prompter.path = fx().csvPath;
    Prompter::setCurrent(&prompter);
    auto* import = page.findChild<QPushButton*>(QStringLiteral("importButton"));
    for (auto _ : state)
        import->click();
    Prompter::setCurrent(nullptr);
    if (fx().db->driverCount() != fileDrivers)
        state.SkipWithError("the import did not store the file");
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_importThroughPage)->Unit(benchmark::kMillisecond);

void BM_driversToCsv(benchmark::State& state)
{
    for (auto _ : state) {
        const QString text = driversToCsv(fx().records);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_driversToCsv)->Unit(benchmark::kMillisecond);

// The user's export: read every row, write the file, report.
void BM_exportThroughPage(benchmark::State& state)
{
    DriverListWidget page(fx().db.get());
    AnsweringPrompter prompter;
    prompter.path = fx().dir.filePath(QStringLiteral("export.csv"));
    Prompter::setCurrent(&prompter);
    auto* exportButton = page.findChild<QPushButton*>(QStringLiteral("exportButton"));
    for (auto _ : state)
        exportButton->click();
    Prompter::setCurrent(nullptr);
    state.SetItemsProcessed(state.iterations() * fileDrivers);
}
BENCHMARK(BM_exportThroughPage)->Unit(benchmark::kMillisecond);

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
    fixture.reset(); // the database closes while the application still exists
    benchmark::Shutdown();
    return 0;
}
