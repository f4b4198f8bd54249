#include "BenchMain.h"
#include "BenchWoofer.h"
#include "BoxModel.h"
#include "ExcursionPlot.h"
#include "GroupDelayPlot.h"
#include "MaxSplPlot.h"
#include "PortVelocityPlot.h"
#include "ResponsePlot.h"
#include "VoltagePlot.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <memory>

namespace {

// Eight vented designs of one woofer in boxes from 30 to 100 L.
QList<BoxModel> eightVented()
{
    QList<BoxModel> models;
    for (int i = 0; i < 8; ++i) {
        BoxModel m = benchWoofer(EncType::Vented);
        m.name = QStringLiteral("Vented %1 L").arg(30 + 10 * i);
        m.volumeL = 30 + 10 * i;
        m.fb = 38 - 1.5 * i;
        m.QL = 7;
        m.xmax_mm = 8;
        m.pe_W = 150;
        m.color = QColor::fromHsv(45 * i, 200, 220);
        models.append(m);
    }
    return models;
}

// Eight sixth-order bandpass designs of the same woofer; each one's drive
// takes a passband sweep.
QList<BoxModel> eightBandpass()
{
    QList<BoxModel> models = eightVented();
    for (int i = 0; i < models.size(); ++i) {
        BoxModel& m = models[i];
        m.name = QStringLiteral("Bandpass %1").arg(i + 1);
        m.encType = EncType::Bandpass6;
        m.volumeL = 25 + 5 * i;
        m.fb = 40;
        m.volumeFront_L = 20 + 3 * i;
        m.fbFront = 70 - 2 * i;
    }
    return models;
}

template <typename Plot> std::unique_ptr<Plot> makePlot()
{
    auto plot = std::make_unique<Plot>();
    plot->resize(1000, 500);
    plot->setModels(eightVented(), 2);
    plot->setPower(100);
    return plot;
}

void hover(QWidget* w, double x)
{
    const QPointF pos(x, 200);
    QMouseEvent e(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Every paint recomputes the curves of all eight designs, as when each of
// them changed: each paint's designs differ from the last ones by a trace of
// volume, so the plot keeps none of them.
void repaintChanged(benchmark::State& state, PlotBase& plot, QList<BoxModel> models)
{
    QImage img(plot.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (BoxModel& m : models)
            m.volumeL = std::floor(m.volumeL) + 1e-9 * (step % 1000);
        plot.setModels(models, 2);
        plot.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

template <typename Plot> void fullRepaint(benchmark::State& state)
{
    repaintChanged(state, *makePlot<Plot>(), eightVented());
}

// The same with bandpass designs, whose drive each repaint finds anew.
template <typename Plot> void fullRepaintBandpass(benchmark::State& state)
{
    repaintChanged(state, *makePlot<Plot>(), eightBandpass());
}

// The curves are computed already: drawing alone, the floor of a repaint.
template <typename Plot> void drawingFloor(benchmark::State& state)
{
    auto plot = makePlot<Plot>();
    QImage img(plot->size(), QImage::Format_ARGB32_Premultiplied);
    plot->render(&img);
    for (auto _ : state) {
        plot->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

// The cursor moves: the curves stay, the read-out is computed afresh.
template <typename Plot> void hoverRepaint(benchmark::State& state)
{
    auto plot = makePlot<Plot>();
    QImage img(plot->size(), QImage::Format_ARGB32_Premultiplied);
    plot->render(&img);
    int step = 0;
    for (auto _ : state) {
        hover(plot.get(), 100 + (step++ % 700));
        plot->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

// count vented designs, each a little apart from the others.
QList<BoxModel> manyVented(int count)
{
    QList<BoxModel> models;
    const QList<BoxModel> eight = eightVented();
    for (int i = 0; i < count; ++i) {
        BoxModel m = eight[i % 8];
        m.volumeL += 0.01 * i;
        m.name = QStringLiteral("Design %1").arg(i + 1);
        models.append(m);
    }
    return models;
}

// One design of many edited, the shown plot repainted: the plot computes the
// edited design alone, and the rest of the repaint follows what is on screen.
void editAmong(benchmark::State& state)
{
    QList<BoxModel> models = manyVented(int(state.range(0)));
    ResponsePlot plot;
    plot.resize(1000, 500);
    const int edited = int(models.size()) - 1;
    plot.setModels(models, edited);
    QImage img(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&img);
    int step = 0;
    for (auto _ : state) {
        models[edited].volumeL = 40 + 0.01 * (++step % 500);
        plot.setModels(models, edited);
        plot.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(editAmong)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

// Another design of many selected: every other design's curve is painted
// again under the newly highlighted one.
void switchAmong(benchmark::State& state)
{
    QList<BoxModel> models = manyVented(int(state.range(0)));
    ResponsePlot plot;
    plot.resize(1000, 500);
    plot.setModels(models, 0);
    QImage img(plot.size(), QImage::Format_ARGB32_Premultiplied);
    plot.render(&img);
    int step = 0;
    for (auto _ : state) {
        plot.setModels(models, ++step % 2 == 0 ? 0 : int(models.size()) - 1);
        plot.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(switchAmong)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(fullRepaint, ResponsePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(drawingFloor, ResponsePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(hoverRepaint, ResponsePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaint, GroupDelayPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(drawingFloor, GroupDelayPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(hoverRepaint, GroupDelayPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaint, VoltagePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(drawingFloor, VoltagePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(hoverRepaint, VoltagePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaint, ExcursionPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(drawingFloor, ExcursionPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(hoverRepaint, ExcursionPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaint, PortVelocityPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(drawingFloor, PortVelocityPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(hoverRepaint, PortVelocityPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaint, MaxSplPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(drawingFloor, MaxSplPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(hoverRepaint, MaxSplPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaintBandpass, ResponsePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaintBandpass, VoltagePlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaintBandpass, ExcursionPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaintBandpass, PortVelocityPlot)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(fullRepaintBandpass, MaxSplPlot)->Unit(benchmark::kMillisecond);

} // namespace

CORVANE_WIDGET_BENCH_MAIN()
