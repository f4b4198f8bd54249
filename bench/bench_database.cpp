// Driver database operations on a library of 10,000 generated drivers, each
// beside the same SQL run through QSqlQuery directly (the "Floor" variants):
// the floor is what SQLite and Qt cost anyway, the difference is ours.

#include "DriverColumns.h"
#include "DriverDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int libraryRows = 10000;
const QString rawName = QStringLiteral("bench_raw");

const char* const selectAll = "SELECT * FROM drivers ORDER BY date_measured DESC, make, model";
const char* const selectLike = "SELECT * FROM drivers WHERE make LIKE :p OR model LIKE :p OR "
                               "measured_by LIKE :p ORDER BY date_measured DESC";
const char* const insertSql =
    "INSERT INTO drivers (make, model, date_measured, measured_by, notes, v_meas, r_series, "
    "voltage_mode, Re, fs, Zmax, f1, f2, delta_m, fo, Dd, Zmin, f3, Z12, fs_verify, R0, Qms, "
    "Qes, Qts, mms, Rms, BL, Cms, Sd, Vas, Le, Znom, fLe, KLe, Xmax, Xlim, Pe, Hg, Vd, is_dvc, "
    "dvc_wiring, field_origins, user_entered_fields, spl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?)";

// A small alphabet so that two-letter searches hit a realistic share of rows.
QString word(unsigned seed, int length)
{
    static const char letters[] = "abcdefghijklmnop";
    QString w;
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        w.append(QLatin1Char(letters[(seed >> 16) % 16]));
    }
    w[0] = w[0].toUpper();
    return w;
}

QList<DriverRecord> generated(int count)
{
    QList<DriverRecord> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        DriverRecord r;
        r.make = word(unsigned(i % 97), 6);
        r.model = word(unsigned(i) * 7 + 3, 8);
        r.measured_by = word(unsigned(i % 13) + 1000, 7);
        r.notes = QStringLiteral("Generated driver %1").arg(i);
        if (i % 10 != 0)
            r.date_measured = QDate(2015, 1, 1).addDays(i % 3000);
        r.Re = 3 + (i % 50) * 0.1;
        r.fs = 20 + i % 180;
        r.Qts = 0.2 + (i % 60) * 0.01;
        r.Qes = r.Qts * 1.1;
        r.Qms = 4 + (i % 7);
        r.Vas = 0.01 + (i % 100) * 0.001;
        r.Sd = 0.005 + (i % 40) * 0.001;
        r.mms = 0.01 + (i % 30) * 0.002;
        r.BL = 5 + (i % 20) * 0.5;
        r.Xmax = 3 + i % 12;
        r.field_origins = i % 4096;
        list.append(r);
    }
    return list;
}

// One library file shared by the read benchmarks, opened through the class
// and through a raw connection of its own.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;
    QSqlDatabase raw;

    Library()
    {
        db = std::make_unique<DriverDatabase>(dir.filePath("library.db"));
        if (!db->open() || !db->saveDriversAtomically(generated(libraryRows), true))
            qFatal("cannot build the library: %s", qPrintable(db->lastError()));
        raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), rawName);
        raw.setDatabaseName(dir.filePath("library.db"));
        raw.open();
    }
    ~Library()
    {
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(rawName);
        db->close();
    }
};

std::unique_ptr<Library> sharedLibrary;

Library& library()
{
    if (!sharedLibrary)
        sharedLibrary = std::make_unique<Library>();
    return *sharedLibrary;
}

// Reads every value of every row, as any reader of the rows must.
int readRaw(QSqlQuery& q)
{
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

void BM_AllDrivers(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        const QList<DriverRecord> all = lib.db->allDrivers();
        if (all.size() != libraryRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(all.constData());
    }
}
BENCHMARK(BM_AllDrivers)->Unit(benchmark::kMillisecond);

void BM_AllDriversFloor(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        QSqlQuery q(lib.raw);
        q.setForwardOnly(true);
        q.exec(QString::fromLatin1(selectAll));
        if (readRaw(q) != libraryRows)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_AllDriversFloor)->Unit(benchmark::kMillisecond);

void BM_SearchDrivers(benchmark::State& state)
{
    Library& lib = library();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<DriverRecord> hits = lib.db->searchDrivers(QStringLiteral("ab"));
        found = hits.size();
        benchmark::DoNotOptimize(hits.constData());
    }
    state.counters["rows"] = double(found);
}
BENCHMARK(BM_SearchDrivers)->Unit(benchmark::kMillisecond);

void BM_SearchDriversFloor(benchmark::State& state)
{
    Library& lib = library();
    int found = 0;
    for (auto _ : state) {
        QSqlQuery q(lib.raw);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(selectLike));
        q.bindValue(QStringLiteral(":p"), QStringLiteral("%ab%"));
        q.exec();
        found = readRaw(q);
    }
    state.counters["rows"] = found;
}
BENCHMARK(BM_SearchDriversFloor)->Unit(benchmark::kMillisecond);

void BM_DriverCount(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.db->driverCount());
}
BENCHMARK(BM_DriverCount)->Unit(benchmark::kMicrosecond);

void BM_DriverCountFloor(benchmark::State& state)
{
    Library& lib = library();
    for (auto _ : state) {
        QSqlQuery q(lib.raw);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM drivers"));
        q.next();
        benchmark::DoNotOptimize(q.value(0).toInt());
    }
}
BENCHMARK(BM_DriverCountFloor)->Unit(benchmark::kMicrosecond);

// Both stores replace the shared library with the same generated rows, so
// it holds 10,000 rows throughout and the read benchmarks stay valid. (Only
// one DriverDatabase can be open at a time.)
void BM_StoreAtomically(benchmark::State& state)
{
    Library& lib = library();
    const QList<DriverRecord> batch = generated(libraryRows);
    for (auto _ : state) {
        int stored = 0;
        if (!lib.db->saveDriversAtomically(batch, true, &stored) || stored != libraryRows)
            state.SkipWithError(qPrintable(lib.db->lastError()));
    }
}
BENCHMARK(BM_StoreAtomically)->Unit(benchmark::kMillisecond);

// The floor of the atomic store: the same statements, bound by position.
void storeRaw(QSqlDatabase& raw, const QList<DriverRecord>& batch, benchmark::State& state)
{
    QSqlQuery q(raw);
    q.exec(QStringLiteral("DELETE FROM drivers"));
    q.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name='drivers'"));
    q.prepare(QString::fromLatin1(insertSql));
    for (const DriverRecord& r : batch) {
        int i = 0;
        q.bindValue(i++, r.make);
        q.bindValue(i++, r.model);
        q.bindValue(i++, r.date_measured.isNull()
                             ? QVariant(QMetaType::fromType<QString>())
                             : QVariant(r.date_measured.toString(Qt::ISODate)));
        q.bindValue(i++, r.measured_by);
        q.bindValue(i++, r.notes);
        for (double v : {r.v_meas, r.r_series})
            q.bindValue(i++, v);
        q.bindValue(i++, r.voltage_mode);
        for (double v : {r.Re,   r.fs,  r.Zmax, r.f1,        r.f2, r.delta_m, r.fo,  r.Dd,
                         r.Zmin, r.f3,  r.Z12,  r.fs_verify, r.R0, r.Qms,     r.Qes, r.Qts,
                         r.mms,  r.Rms, r.BL,   r.Cms,       r.Sd, r.Vas,     r.Le,  r.Znom,
                         r.fLe,  r.KLe, r.Xmax, r.Xlim,      r.Pe, r.Hg,      r.Vd})
            q.bindValue(i++, v);
        q.bindValue(i++, r.is_dvc ? 1 : 0);
        q.bindValue(i++, r.dvc_wiring);
        q.bindValue(i++, r.field_origins);
        q.bindValue(i++, r.user_entered_fields);
        q.bindValue(i++, r.spl);
        if (!q.exec())
            state.SkipWithError("insert failed");
    }
}

// The same transaction with positional binds, the cheapest form Qt offers.
void BM_StoreAtomicallyFloor(benchmark::State& state)
{
    Library& lib = library();
    const QList<DriverRecord> batch = generated(libraryRows);
    for (auto _ : state) {
        lib.raw.transaction();
        storeRaw(lib.raw, batch, state);
        lib.raw.commit();
    }
}
BENCHMARK(BM_StoreAtomicallyFloor)->Unit(benchmark::kMillisecond);

// Opening a big library and reading the list from it, with and without an
// index another tool added over the columns the list is ordered by. The
// program reads past such an index (it could be damaged, and SQLite's quick
// check at opening does not look into it), so the index should neither
// slow nor speed anything. Arguments: drivers, foreign index (0 or 1).
// Each file is made once and kept for the run.
struct BigLibrary {
    QTemporaryDir dir;
    QString path;
};

const BigLibrary& bigLibrary(int drivers, bool indexed)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<BigLibrary>> made;
    // Only one library may be open at a time.
    sharedLibrary.reset();
    std::unique_ptr<BigLibrary>& lib = made[{drivers, indexed}];
    if (lib)
        return *lib;
    lib = std::make_unique<BigLibrary>();
    lib->path = lib->dir.filePath(QStringLiteral("big.db"));
    {
        DriverDatabase db(lib->path);
        if (!db.open())
            qFatal("cannot build the library: %s", qPrintable(db.lastError()));
        // In batches, so a million drivers are never held at once.
        constexpr int batch = 100000;
        for (int done = 0; done < drivers; done += batch) {
            if (!db.saveDriversAtomically(generated(std::min(batch, drivers - done)), false))
                qFatal("cannot build the library: %s", qPrintable(db.lastError()));
        }
    }
    if (indexed) {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), rawName);
        raw.setDatabaseName(lib->path);
        raw.open();
        QSqlQuery(raw).exec(
            QStringLiteral("CREATE INDEX by_listing ON drivers (date_measured DESC, make, model)"));
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(rawName);
    }
    return *lib;
}

void BM_OpenBigLibrary(benchmark::State& state)
{
    const BigLibrary& lib = bigLibrary(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        DriverDatabase db(lib.path);
        if (!db.open())
            state.SkipWithError(qPrintable(db.lastError()));
    }
}
BENCHMARK(BM_OpenBigLibrary)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// What the driver list reads, after the count.
void BM_ListBigLibrary(benchmark::State& state)
{
    const BigLibrary& lib = bigLibrary(int(state.range(0)), state.range(1) != 0);
    DriverDatabase db(lib.path);
    if (!db.open())
        state.SkipWithError(qPrintable(db.lastError()));
    for (auto _ : state) {
        int rows = 0;
        const bool read = db.driverCount() == state.range(0) &&
                          db.readTableDrivers(QString(), [&rows](const DriverRecord&) { ++rows; });
        if (!read || rows != state.range(0))
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ListBigLibrary)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// The other way to be safe from a damaged index: SQLite's full check of the
// table against its indexes, which opening would have to run whenever a
// file has one.
void BM_CheckForeignIndex(benchmark::State& state)
{
    const BigLibrary& lib = bigLibrary(int(state.range(0)), true);
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), rawName);
    raw.setDatabaseName(lib.path);
    raw.open();
    for (auto _ : state) {
        QSqlQuery q(raw);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check(drivers)")) || !q.next() ||
            q.value(0).toString() != QLatin1String("ok"))
            state.SkipWithError("check failed");
    }
    raw.close();
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(rawName);
}
BENCHMARK(BM_CheckForeignIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Saves of one edited driver, as the datasheet page saves an edit; the mean
// time of one in milliseconds.
double oneSaveMs(DriverDatabase& db, int id, int saves)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < saves; ++i) {
        const DriverRecord asRead = db.getDriver(id);
        DriverRecord edited = asRead;
        edited.notes = QStringLiteral("edit %1").arg(i);
        if (db.saveDriverIfUnchanged(edited, asRead, changedColumns(asRead, edited)) !=
            DriverDatabase::CheckedSave::Saved)
            qFatal("save failed: %s", qPrintable(db.lastError()));
    }
    return double(clock.nsecsElapsed()) / 1e6 / saves;
}

// A save in a library of 1,000 drivers, the floor, and one in a library of
// 100,000: the watch of the file reads a few pages, not the file, so the
// second should stay within twice the first.
void BM_SaveInBigLibrary(benchmark::State& state)
{
    const BigLibrary& lib = bigLibrary(int(state.range(0)), false);
    DriverDatabase db(lib.path);
    if (!db.open())
        state.SkipWithError(qPrintable(db.lastError()));
    const int id = int(state.range(0) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(oneSaveMs(db, id, 1));
}
BENCHMARK(BM_SaveInBigLibrary)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The SQL driver is a plugin, found through the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedLibrary.reset();
    return 0;
}
