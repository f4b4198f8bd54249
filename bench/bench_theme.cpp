#include "BenchLibrary.h"
#include "DriverDatabase.h"
#include "MainWindow.h"
#include "Startup.h"
#include "Theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// A theme switch with the driver list shown, the window otherwise as it
// starts: it recolours what is there and reads nothing. With an empty
// library it should take at most 150 ms ("goal_ms"); a big library may not
// make it much dearer: at most 1.3 times the empty-library switch with
// 100,000 drivers ("vs_empty_library", "goal").

namespace {

int appArgc = 1;
char appName[] = "bench_theme";
char* appArgv[] = {appName, nullptr};

// The library the window opens, written before the window exists.
void writeLibrary(int n)
{
    DriverDatabase db;
    if (db.open())
        db.saveDriversAtomically(generatedLibrary(n), true);
    db.close();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

double emptyLibraryMs = 0;

void BM_themeSwitchListShown(benchmark::State& state)
{
    const int drivers = int(state.range(0));
    writeLibrary(drivers);
    Theme* theme = Theme::instance();
    theme->setMode(Theme::Dark);
    auto w = std::make_unique<MainWindow>();
    w->show();
    settle();
    QMetaObject::invokeMethod(w.get(), "showDatabase");
    settle();

    double spent = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        theme->setMode(theme->mode() == Theme::Dark ? Theme::Light : Theme::Dark);
        // The repaint in the new colours belongs to the switch.
        settle();
        spent += timer.nsecsElapsed() * 1e-6;
    }
    w.reset();
    theme->setMode(Theme::Dark);

    const double ms = spent / double(state.iterations());
    if (drivers == 0) {
        emptyLibraryMs = ms;
        state.counters["goal_ms"] = 150;
    } else if (emptyLibraryMs > 0) {
        state.counters["vs_empty_library"] = ms / emptyLibraryMs;
        state.counters["goal"] = 1.3;
    }
}
// The empty library runs first and sets the measure.
BENCHMARK(BM_themeSwitchListShown)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Offscreen, and a home of its own, so the user's library and settings
    // are never touched.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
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
    QApplication app(appArgc, appArgv);
    setupApplication(app);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
