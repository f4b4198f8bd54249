// Reading model and project files: the largest file a person can save, and
// files of hostile shape that fill the size limit. Every file the program
// accepts is to be read within 2 s; "vs_2s" is the time against that.
#include "ModelFiles.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>

namespace {

// A thousand designs, each with a name of the longest length in characters
// the writer escapes.
QByteArray largestProject()
{
    BoxModel m;
    m.fs = 27.5;
    m.Vas_L = 93.2;
    m.Qts = 0.38;
    m.Re = 3.3;
    m.Sd_cm2 = 522.1;
    QList<BoxModel> designs;
    for (int i = 0; i < maxProjectModels; ++i) {
        m.name = QString(maxModelNameLength - 4, QChar(0x01)) +
                 QString::number(i).rightJustified(4, QLatin1Char('0'));
        designs.append(m);
    }
    return QJsonDocument(projectFileToJson(designs)).toJson(QJsonDocument::Indented);
}

// The envelope of a project, then unit up to the size limit.
QByteArray filledProject(const QByteArray& unit)
{
    QByteArray bytes = R"({"type":"corvp","version":2,"models":)";
    bytes += unit.repeated((maxFileBytes - bytes.size()) / unit.size());
    return bytes;
}

void read(benchmark::State& state, const QByteArray& bytes)
{
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        const FileLoadResult r = readProjectFile(bytes);
        benchmark::DoNotOptimize(r.ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    // One read against the 2 s any accepted file is to be read in.
    state.counters["vs_2s"] = double(clock.nsecsElapsed()) * 1e-9 /
                              double(std::max<benchmark::IterationCount>(state.iterations(), 1)) /
                              2.0;
}

} // namespace

static void BM_readLargestProject(benchmark::State& state)
{
    read(state, largestProject());
}
BENCHMARK(BM_readLargestProject)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_refuseNestedToTheLimit(benchmark::State& state)
{
    read(state, filledProject("["));
}
BENCHMARK(BM_refuseNestedToTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_refuseMillionsOfValues(benchmark::State& state)
{
    read(state, filledProject("[0,"));
}
BENCHMARK(BM_refuseMillionsOfValues)->Unit(benchmark::kMillisecond)->UseRealTime();

// The most a file within every limit can hold: the value limit reached in
// numbers, padded with white space to the size limit.
static void BM_readMostValuesAllowed(benchmark::State& state)
{
    QByteArray bytes = R"({"type":"corvp","version":2,"models":[{"fs":30,"x":[)";
    bytes += QByteArray("0,").repeated(maxFileValues - 8) + "0]}]}";
    bytes += QByteArray(std::max<qsizetype>(0, maxFileBytes - bytes.size()), ' ');
    read(state, bytes);
}
BENCHMARK(BM_readMostValuesAllowed)->Unit(benchmark::kMillisecond)->UseRealTime();

// As many keys as the limits let designs hold, each its own: designs of the
// most keys an object may have, as many as the value limit takes.
static void BM_readMostKeysAllowed(benchmark::State& state)
{
    const qint64 designs = (maxFileValues - 4) / (maxObjectKeys + 1);
    QByteArray design = "{\"fs\":30";
    for (int i = 1; i < maxObjectKeys; ++i)
        design += ",\"k" + QByteArray::number(i) + "\":0";
    design += "}";
    QByteArray bytes = R"({"type":"corvp","version":2,"models":[)";
    for (qint64 i = 0; i < designs; ++i)
        bytes += (i ? "," : "") + design;
    bytes += "]}";
    read(state, bytes);
}
BENCHMARK(BM_readMostKeysAllowed)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
