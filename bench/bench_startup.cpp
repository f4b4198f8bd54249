#include "BenchLibrary.h"
#include "DriverDatabase.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Start-up as the user feels it: a whole process, from its launch to the
// first moment the event loop is idle after the window has painted. An
// empty QMainWindow started the same way, in the same run (each program
// start is paired with one), is the floor;
// the program with an empty library should stay within twice it (the
// counters "vs_minimal_window" and "goal"). A big library may slow the start
// only a little: with 10,000 drivers within 1.5 times the empty-library
// start, with 100,000 within 3 times ("vs_empty_library").
//
// Each figure is taken offscreen and, when a display is there (run under
// xvfb-run), on it too.

namespace {

// What a child process is started to do.
constexpr char minimalArg[] = "--minimal-window";
constexpr char programArg[] = "--program-window";
constexpr char prepareArg[] = "--prepare-library=";
constexpr char idleLine[] = "idle";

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

// Shows w, tells the parent when the loop first idles after a paint, and
// leaves.
int runUntilIdle(QApplication& app, QWidget& w)
{
    PaintWatcher watcher;
    w.installEventFilter(&watcher);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &app, [&] {
                         if (!watcher.painted)
                             return;
                         std::printf("%s\n", idleLine);
                         std::fflush(stdout);
                         watcher.painted = false;
                         QApplication::quit();
                     });
    w.show();
    return QApplication::exec();
}

int childMain(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    int appArgc = 1;
    QApplication app(appArgc, argv);
    const char* what = argv[1];
    if (std::strcmp(what, minimalArg) == 0) {
        QMainWindow w;
        w.resize(1440, 900);
        return runUntilIdle(app, w);
    }
    setupApplication(app);
    if (std::strcmp(what, programArg) == 0) {
        MainWindow w;
        return runUntilIdle(app, w);
    }
    if (std::strncmp(what, prepareArg, std::strlen(prepareArg)) == 0) {
        DriverDatabase db;
        if (!db.open())
            return 1;
        const bool saved = db.saveDriversAtomically(
            generatedLibrary(std::atoi(what + std::strlen(prepareArg))), true);
        db.close();
        return saved ? 0 : 1;
    }
    Q_UNUSED(argc);
    return 2;
}

// A home of its own for each library size, shared by the children started
// for it, so the user's library and settings are never touched.
QTemporaryDir* homes = nullptr;

QProcessEnvironment childEnvironment(const QString& platform, int drivers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const QString home = homes->filePath(QString::number(drivers));
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = home + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(path);
        env.insert(QLatin1String(variable), path);
    }
    QFile::setPermissions(home + QStringLiteral("/XDG_RUNTIME_DIR"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
}

// Milliseconds from starting the child to its idle line; negative when it
// never got there.
double startToIdleMs(const QString& platform, const char* what, int drivers)
{
    QProcess child;
    child.setProcessEnvironment(childEnvironment(platform, drivers));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(what)});
    double ms = -1;
    while (child.waitForReadyRead(20000)) {
        if (child.readAll().contains(idleLine)) {
            ms = timer.nsecsElapsed() * 1e-6;
            break;
        }
    }
    if (!child.waitForFinished(20000))
        child.kill();
    return ms;
}

bool prepareLibrary(int drivers)
{
    static QSet<int> prepared;
    if (prepared.contains(drivers))
        return true;
    QProcess child;
    child.setProcessEnvironment(childEnvironment(QStringLiteral("offscreen"), drivers));
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(prepareArg) + QString::number(drivers)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return false;
    prepared.insert(drivers);
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times starts of what, each paired with a start of the figure it is
// measured against, so a machine whose load drifts during the run moves
// both alike; the ratio is that of the medians.
void timeStarts(benchmark::State& state, const QString& platform, const char* what, int drivers,
                const char* against, int againstDrivers, const char* ratioName, double goal)
{
    if (!prepareLibrary(drivers) || !prepareLibrary(againstDrivers)) {
        state.SkipWithError("the library could not be written");
        return;
    }
    // Once untimed: the first start after a change pulls files into the cache.
    if (startToIdleMs(platform, what, drivers) < 0 ||
        (against && startToIdleMs(platform, against, againstDrivers) < 0)) {
        state.SkipWithError("the window never got to idle");
        return;
    }
    std::vector<double> times, floors;
    for (auto _ : state) {
        const double ms = startToIdleMs(platform, what, drivers);
        const double floorMs = against ? startToIdleMs(platform, against, againstDrivers) : 1;
        if (ms < 0 || floorMs < 0) {
            state.SkipWithError("the window never got to idle");
            return;
        }
        state.SetIterationTime(ms * 1e-3);
        times.push_back(ms);
        floors.push_back(floorMs);
    }
    state.counters["median_ms"] = median(times);
    if (against) {
        state.counters[ratioName] = median(times) / median(floors);
        state.counters["goal"] = goal;
    }
}

void registerStarts(const QString& platform)
{
    const std::string prefix = "startToIdle/" + platform.toStdString();
    benchmark::RegisterBenchmark((prefix + "/minimalWindow").c_str(),
                                 [platform](benchmark::State& s) {
                                     timeStarts(s, platform, minimalArg, 0, nullptr, 0, "", 0);
                                 })
        ->Iterations(8)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "/program/0").c_str(),
                                 [platform](benchmark::State& s) {
                                     timeStarts(s, platform, programArg, 0, minimalArg, 0,
                                                "vs_minimal_window", 2);
                                 })
        ->Iterations(8)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const int drivers : {10000, 100000}) {
        benchmark::RegisterBenchmark((prefix + "/program/" + std::to_string(drivers)).c_str(),
                                     [platform, drivers](benchmark::State& s) {
                                         timeStarts(s, platform, programArg, drivers, programArg, 0,
                                                    "vs_empty_library",
                                                    drivers >= 100000 ? 3 : 1.5);
                                     })
            ->Iterations(drivers >= 100000 ? 3 : 5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strncmp(argv[1], "--", 2) == 0 &&
        (std::strcmp(argv[1], minimalArg) == 0 || std::strcmp(argv[1], programArg) == 0 ||
         std::strncmp(argv[1], prepareArg, std::strlen(prepareArg)) == 0))
        return childMain(argc, argv);

    QTemporaryDir homeRoot;
    if (!homeRoot.isValid())
        return 1;
    homes = &homeRoot;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerStarts(QStringLiteral("offscreen"));
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        registerStarts(QStringLiteral("xcb"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
