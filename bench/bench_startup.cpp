#include "BenchLibrary.h"
#include "DriverDatabase.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Start-up cost as the user feels it: from the application object to the
// first painted main window, offscreen. An empty QMainWindow shown the same
// way is the floor; the program with an empty library should stay within
// about three times it. A big library may slow the start only a little:
// with 10,000 drivers within 1.5 times the empty-library start, with 100,000
// within 3 times (the counters "vs_empty_library" and "goal").

namespace {

int appArgc = 1;
char appName[] = "bench_startup";
char* appArgv[] = {appName, nullptr};

class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Shows w and runs the event loop until it has painted once (or 5 s passed).
bool showUntilPainted(QWidget& w)
{
    PaintWatcher watcher;
    w.installEventFilter(&watcher);
    w.show();
    QElapsedTimer timer;
    timer.start();
    while (!watcher.painted && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    w.removeEventFilter(&watcher);
    return watcher.painted;
}

void BM_emptyMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QApplication app(appArgc, appArgv);
        QMainWindow w;
        w.resize(1440, 900);
        if (!showUntilPainted(w))
            state.SkipWithError("the empty window never painted");
    }
}
BENCHMARK(BM_emptyMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library the program opens at start: n generated drivers in its
// default place, written (outside the timing) when the size changes.
void prepareLibrary(int n)
{
    static int prepared = -1;
    if (prepared == n)
        return;
    QApplication app(appArgc, appArgv);
    setupApplication(app);
    DriverDatabase db;
    if (db.open())
        db.saveDriversAtomically(generatedLibrary(n), true);
    db.close();
    prepared = n;
}

double emptyLibraryMs = 0;

void BM_programMainWindow(benchmark::State& state)
{
    const int drivers = int(state.range(0));
    prepareLibrary(drivers);
    double spent = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QApplication app(appArgc, appArgv);
        setupApplication(app);
        MainWindow w;
        if (!showUntilPainted(w))
            state.SkipWithError("the main window never painted");
        spent += timer.nsecsElapsed() * 1e-6;
    }
    const double ms = spent / double(state.iterations());
    if (drivers == 0)
        emptyLibraryMs = ms;
    if (drivers >= 10000 && emptyLibraryMs > 0) {
        state.counters["vs_empty_library"] = ms / emptyLibraryMs;
        state.counters["goal"] = drivers >= 100000 ? 3 : 1.5;
    }
}
// Sizes in rising order: the empty library runs first and sets the measure.
BENCHMARK(BM_programMainWindow)
    ->MinTime(2)
    ->Arg(0)
    ->CORVANE_LIBRARY_SIZES->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, and a home of its own, so the user's library and settings
    // are never touched.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home.path() + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    QFile::setPermissions(home.path() + QStringLiteral("/XDG_RUNTIME_DIR"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The first start in a process also loads fonts and plugins once; that
    // would count against the empty library only.
    {
        QApplication app(appArgc, appArgv);
        setupApplication(app);
        MainWindow w;
        showUntilPainted(w);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
