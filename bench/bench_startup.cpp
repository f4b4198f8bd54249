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
// way is the floor; the program should stay within about three times it.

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

void BM_programMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        QApplication app(appArgc, appArgv);
        setupApplication(app);
        MainWindow w;
        if (!showUntilPainted(w))
            state.SkipWithError("the main window never painted");
    }
}
BENCHMARK(BM_programMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
