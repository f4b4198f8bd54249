#include "BenchLibrary.h"
#include "BenchMain.h"
#include "DriverDatabase.h"
#include "DriverListWidget.h"
#include "DriverSummaries.h"
#include "EnclosureWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

// What the user does on the driver pages, against reading every summary of
// the library once (DriverSummaries::read, which the program does once per
// run): each action works on the rows kept, so it should cost a small part
// of that read at every library size. The counter "vs_read_once" is the
// ratio, "goal" its ceiling (0.15 at 100,000 drivers and more). RSS at a
// million drivers, with the list and the enclosure page's choice over the
// kept rows, is the counter "rss_MiB" of BM_memory (goal 600).

namespace {

constexpr double goal = 0.15;

// n drivers written straight into a library the program created: one
// transaction, one prepared insert, so a million take seconds.
bool writeLibrary(const QString& path, int n)
{
    {
        DriverDatabase db(path);
        if (!db.open())
            return false;
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &handle) != SQLITE_OK)
        return false;
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(handle,
                       "INSERT INTO drivers (make, model, date_measured, measured_by, fs, Qts, "
                       "Vas, BL, Re, field_origins, user_entered_fields) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    bool ok = insert != nullptr;
    for (int i = 0; ok && i < n; ++i) {
        const QByteArray make =
            ((i % 2 ? QStringLiteral("Beta Acoustics ") : QStringLiteral("Alpha Audio ")) +
             QString::number(i % 97))
                .toUtf8();
        const QByteArray model = QStringLiteral("W%1-%2").arg(i % 31).arg(i).toUtf8();
        const QByteArray date = QDate(2015, 1, 1).addDays(i % 3000).toString(Qt::ISODate).toUtf8();
        const QByteArray by = QStringLiteral("Bench %1").arg(i % 7).toUtf8();
        sqlite3_bind_text(insert, 1, make.constData(), int(make.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, model.constData(), int(model.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, by.constData(), int(by.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, 20 + (i % 500) * 0.37);
        sqlite3_bind_double(insert, 6, 0.2 + (i % 100) * 0.01);
        sqlite3_bind_double(insert, 7, 0.001 + (i % 300) * 0.0005);
        sqlite3_bind_double(insert, 8, 3 + (i % 80) * 0.2);
        sqlite3_bind_double(insert, 9, 3 + (i % 60) * 0.1);
        sqlite3_bind_int64(insert, 10, i % 3 ? qint64(FieldBit::Derived) : 0);
        sqlite3_bind_int64(insert, 11, i % 5 ? qint64(FieldBit::Re) : 0);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = sqlite3_exec(handle, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK &&
         ok;
    sqlite3_close(handle);
    return ok;
}

// One library at a time, with the pages over its kept rows: the database
// allows one open connection.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;
    std::unique_ptr<DriverSummaries> kept;
    std::unique_ptr<DriverListWidget> list;
    std::unique_ptr<EnclosureWidget> enclosure;
    double readSeconds = 0;
    double firstShowSeconds = 0;

    explicit Library(int n)
    {
        const QString path = dir.filePath(QStringLiteral("drivers.db"));
        writeLibrary(path, n);
        db = std::make_unique<DriverDatabase>(path);
        db->open();
        kept = std::make_unique<DriverSummaries>(db.get());
        // The floor: every summary read once, the best of a few.
        readSeconds = 1e9;
        for (int i = 0; i < (n >= 1000000 ? 1 : 3); ++i) {
            QElapsedTimer timer;
            timer.start();
            kept->read();
            readSeconds = std::min(readSeconds, timer.nsecsElapsed() * 1e-9);
        }
        // The list built and shown the first time over rows already read, as
        // the main window builds it on first use.
        QElapsedTimer timer;
        timer.start();
        list = std::make_unique<DriverListWidget>(
            db.get(), nullptr, DriverListWidget::FirstFill::WhenShown, kept.get());
        list->resize(1280, 800);
        list->show();
        QCoreApplication::processEvents();
        firstShowSeconds = timer.nsecsElapsed() * 1e-9;
        enclosure = std::make_unique<EnclosureWidget>(db.get(), nullptr, kept.get());
        QCoreApplication::processEvents();
    }
    ~Library()
    {
        enclosure.reset();
        list.reset();
        kept.reset();
    }

    QLineEdit* search() const { return list->findChild<QLineEdit*>(QStringLiteral("searchEdit")); }
    QTableView* table() const
    {
        return list->findChild<QTableView*>(QStringLiteral("driverTable"));
    }
    // Types into the search and presses Enter, which searches at once.
    void searchFor(const QString& text) const
    {
        search()->setText(text);
        QTest::keyClick(search(), Qt::Key_Return);
    }
};

std::unique_ptr<Library> lib;
int libSize = -1;

Library& library(int n)
{
    if (!lib || libSize != n) {
        lib.reset();
        lib = std::make_unique<Library>(n);
        libSize = n;
    }
    return *lib;
}

// Runs act once per iteration, timed alone (setUp is not), and reports its
// cost beside the floor.
template <typename SetUp, typename Act> void measure(benchmark::State& state, SetUp setUp, Act act)
{
    Library& l = library(int(state.range(0)));
    double spent = 0;
    for (auto _ : state) {
        setUp(l);
        QElapsedTimer timer;
        timer.start();
        act(l);
        const double s = timer.nsecsElapsed() * 1e-9;
        state.SetIterationTime(s);
        spent += s;
    }
    state.counters["read_once_ms"] = l.readSeconds * 1000;
    state.counters["vs_read_once"] = spent / double(state.iterations()) / l.readSeconds;
    state.counters["goal"] = goal;
}

#define CORVANE_LIST_BENCH(name)                                                                   \
    BENCHMARK(name)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(                 \
        benchmark::kMillisecond)

void BM_searchKeystroke(benchmark::State& state)
{
    measure(
        state, [](Library& l) { l.searchFor(QStringLiteral("Alpha Audio 1")); },
        [](Library& l) { l.searchFor(QStringLiteral("Alpha Audio 12")); });
    lib->searchFor(QString());
}
CORVANE_LIST_BENCH(BM_searchKeystroke);

void BM_clearSearch(benchmark::State& state)
{
    measure(
        state, [](Library& l) { l.searchFor(QStringLiteral("Alpha Audio 12")); },
        [](Library& l) { l.searchFor(QString()); });
}
CORVANE_LIST_BENCH(BM_clearSearch);

// A click on the column's header, which turns its order. The first sort by
// a column after a reading also makes its keys; it is reported apart
// ("first_sort_ms", "first_vs_read_once"), and the timed sorts use them.
void sortBench(benchmark::State& state, int column)
{
    const auto click = [column](Library& l) {
        QHeaderView* header = l.table()->horizontalHeader();
        const Qt::SortOrder order = header->sortIndicatorSection() == column &&
                                            header->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        l.table()->sortByColumn(column, order);
    };
    Library& l = library(int(state.range(0)));
    // A reading anew, as after another program's change: no keys made yet.
    l.kept->read();
    l.table()->sortByColumn(0, Qt::AscendingOrder);
    QElapsedTimer timer;
    timer.start();
    click(l);
    const double first = timer.nsecsElapsed() * 1e-9;
    measure(
        state, [](Library&) {}, click);
    state.counters["first_sort_ms"] = first * 1000;
    state.counters["first_vs_read_once"] = first / l.readSeconds;
    lib->table()->sortByColumn(0, Qt::AscendingOrder);
}

void BM_sortByModel(benchmark::State& state)
{
    sortBench(state, 1);
}
CORVANE_LIST_BENCH(BM_sortByModel);

void BM_sortByFs(benchmark::State& state)
{
    sortBench(state, 4);
}
CORVANE_LIST_BENCH(BM_sortByFs);

void BM_returnToList(benchmark::State& state)
{
    measure(
        state, [](Library& l) { l.list->hide(); },
        [](Library& l) {
            l.list->show();
            QCoreApplication::processEvents();
        });
    state.counters["first_show_ms"] = lib->firstShowSeconds * 1000;
    state.counters["first_show_vs_read_once"] = lib->firstShowSeconds / lib->readSeconds;
}
CORVANE_LIST_BENCH(BM_returnToList);

void BM_returnToEnclosurePage(benchmark::State& state)
{
    // What the main window does as it shows the page.
    measure(
        state, [](Library& l) { l.enclosure->hide(); },
        [](Library& l) {
            l.enclosure->refreshDriverList();
            l.enclosure->show();
            QCoreApplication::processEvents();
        });
}
CORVANE_LIST_BENCH(BM_returnToEnclosurePage);

// A driver deleted from the middle of the library, and one saved: the
// write and the change of the kept rows, the list and the choice.
void BM_delete(benchmark::State& state)
{
    DriverRecord taken;
    measure(
        state,
        [&taken](Library& l) {
            const int id = l.kept->row(l.kept->libraryOrder()[size_t(l.kept->count() / 2)]).id;
            taken = l.db->getDriver(id);
        },
        [&taken](Library& l) {
            l.db->deleteDriverIfSame(taken.id, taken.make, taken.model);
            l.kept->noteDeleted(taken.id);
        });
}
CORVANE_LIST_BENCH(BM_delete);

void BM_save(benchmark::State& state)
{
    DriverRecord edited;
    measure(
        state,
        [&edited](Library& l) {
            const int id = l.kept->row(l.kept->libraryOrder()[size_t(l.kept->count() / 3)]).id;
            edited = l.db->getDriver(id);
            edited.fs += 0.1;
            edited.model += QLatin1Char('x');
        },
        [&edited](Library& l) {
            l.db->saveDriver(edited);
            l.kept->noteSaved(edited.id);
        });
}
CORVANE_LIST_BENCH(BM_save);

// What the process holds with a million drivers kept, listed and offered.
void BM_memory(benchmark::State& state)
{
    lib.reset();
    libSize = -1;
    malloc_trim(0);
    const qint64 before = residentKb();
    Library& l = library(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(l.kept->count());
    malloc_trim(0);
    state.counters["rss_MiB"] = double(residentKb()) / 1024;
    state.counters["rss_before_MiB"] = double(before) / 1024;
    state.counters["goal_MiB"] = 600;
}
BENCHMARK(BM_memory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The database closes while the application still exists.
    return runWidgetBenchmarks(argc, argv, [] { lib.reset(); });
}
