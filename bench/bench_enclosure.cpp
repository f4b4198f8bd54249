// One keystroke on the enclosure page: the edit handler reruns every figure
// of the current design, refreshes the list and feeds all six plots, and the
// shown plot repaints. Goal: within one 16 ms frame for eight designs, and
// within twice the repaint alone.
#include "BenchMain.h"
#include "DriverDatabase.h"
#include "EnclosureWidget.h"
#include "PhysicalConstants.h"
#include "ResponsePlot.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

DriverRecord woofer()
{
    // fs 28 Hz, Qes 0.38, Qms 4.5, Re 5.8 Ω, mms 55 g, Sd 330 cm²; BL and Vas
    // follow from Qes = ωs·mms·Re/BL² and Vas = ρc²·Sd²·Cms.
    DriverRecord r;
    r.make = QStringLiteral("Bench");
    r.model = QStringLiteral("W12");
    r.fs = 28;
    r.Qes = 0.38;
    r.Qms = 4.5;
    r.Qts = r.Qes * r.Qms / (r.Qes + r.Qms);
    r.Re = 5.8;
    r.mms = 0.055;
    r.Sd = 0.033;
    const double ws = 2 * Physics::pi * r.fs;
    r.BL = std::sqrt(ws * r.mms * r.Re / r.Qes);
    constexpr double c = Physics::soundSpeed;
    r.Vas = Physics::airDensity * c * c * r.Sd * r.Sd / (ws * ws * r.mms);
    r.Xmax = 8;
    r.Pe = 150;
    r.date_measured = QDate(2024, 1, 1);
    return r;
}

struct Page {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;
    std::unique_ptr<EnclosureWidget> page;
    ResponsePlot* plot = nullptr;
    QDoubleSpinBox* volume = nullptr;
    QImage image{1000, 500, QImage::Format_ARGB32_Premultiplied};

    // Eight designs of one woofer of the given type combo index, the last
    // one current; the SPL plot shown at 1000 × 500.
    explicit Page(int typeIndex) : db(new DriverDatabase(dir.path() + QStringLiteral("/bench.db")))
    {
        db->open();
        DriverRecord r = woofer();
        db->saveDriver(r);
        page = std::make_unique<EnclosureWidget>(db.get());
        page->resize(1440, 900);
        page->show();
        auto* type = page->findChild<QComboBox*>(QStringLiteral("encTypeCombo"));
        volume = page->findChild<QDoubleSpinBox*>(QStringLiteral("boxVolSpin"));
        for (int i = 0; i < 8; ++i) {
            page->refreshDriverList();
            page->addModelForDriver(r.id);
            type->setCurrentIndex(typeIndex);
            volume->setValue(30 + 10 * i);
        }
        plot = page->findChild<ResponsePlot*>(QStringLiteral("responsePlot"));
        plot->setFixedSize(1000, 500);
        QCoreApplication::processEvents();
    }
};

void edit(benchmark::State& state, int typeIndex)
{
    Page p(typeIndex);
    int step = 0;
    for (auto _ : state) {
        p.volume->setValue(100 + (step++ % 2)); // a keystroke that changes the value
        p.plot->render(&p.image);
        benchmark::DoNotOptimize(p.image.bits());
    }
    state.counters["goal_ms"] = 16;
}

// The floor: the shown plot recomputes and repaints the same eight designs.
void repaintAlone(benchmark::State& state, int typeIndex)
{
    Page p(typeIndex);
    const QList<BoxModel> models = p.plot->plottedModels();
    const int highlight = p.plot->highlightedIndex();
    for (auto _ : state) {
        p.plot->setModels(models, highlight);
        p.plot->render(&p.image);
        benchmark::DoNotOptimize(p.image.bits());
    }
}

BENCHMARK_CAPTURE(edit, vented, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaintAlone, vented, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(edit, sixthOrderBandpass, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaintAlone, sixthOrderBandpass, 3)->Unit(benchmark::kMillisecond);

} // namespace

CORVANE_WIDGET_BENCH_MAIN()
