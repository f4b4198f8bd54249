// Exporting the PDF report of ten designs, from the answered choice dialog to
// the committed file: five plots drawn off screen at 2000 × 1150, the
// document laid out and printed to A4. Goal: under 3 s. The plot images
// alone are measured beside it, to show how the time divides.

#include "BenchMain.h"
#include "BenchPrompter.h"
#include "BenchWoofer.h"
#include "BoxModel.h"
#include "ExcursionPlot.h"
#include "GroupDelayPlot.h"
#include "PdfReport.h"
#include "PortVelocityPlot.h"
#include "Prompter.h"
#include "ReferenceLevel.h"
#include "ResponsePlot.h"
#include "VoltagePlot.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Ten designs of one woofer, two of each type, with the figures the page
// would cache for them.
QList<BoxModel> tenDesigns()
{
    const EncType types[] = {EncType::Sealed, EncType::Vented, EncType::InfiniteBaffle,
                             EncType::Bandpass4, EncType::Bandpass6};
    QList<BoxModel> models;
    for (int i = 0; i < 10; ++i) {
        BoxModel m = benchWoofer(types[i % 5]);
        m.name = QStringLiteral("Design %1").arg(i + 1);
        m.xmax_mm = 8;
        m.xlim_mm = 14;
        m.volumeL = 30 + 10 * (i / 5);
        m.fb = 34;
        m.volumeFront_L = 25;
        m.fbFront = 55;
        m.color = QColor::fromHsv(36 * i, 200, 200);
        models.append(m);
    }
    return models;
}

void BM_exportTenDesigns(benchmark::State& state)
{
    QTemporaryDir dir;
    BenchPrompter prompter;
    prompter.path = dir.filePath(QStringLiteral("report.pdf"));
    Prompter::setCurrent(&prompter);
    const QList<BoxModel> models = tenDesigns();
    ReportOptions options;
    options.baseName = QStringLiteral("10x_Bench");
    options.appliedPowerW = 10;
    for (int i = 0; i < models.size(); ++i)
        options.modelIndices << i;

    for (auto _ : state) {
        if (!exportPdfReport(nullptr, models, options) || prompter.errors > 0) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    Prompter::setCurrent(nullptr);
    state.counters["goal_ms"] = 3000;
}

// The five plot images as the report draws them, without the document.
template <typename Plot> void drawPlotImage(const QList<BoxModel>& models)
{
    Plot plot;
    plot.setAttribute(Qt::WA_DontShowOnScreen);
    plot.resize(1000, 575);
    plot.setModels(models, -1);
    plot.ensurePolished();
    QPixmap pixmap(2000, 1150);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::white);
    plot.render(&pixmap, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    benchmark::DoNotOptimize(pixmap.cacheKey());
}

void BM_plotImagesOfTenDesigns(benchmark::State& state)
{
    const QList<BoxModel> models = tenDesigns();
    for (auto _ : state) {
        drawPlotImage<ResponsePlot>(models);
        drawPlotImage<GroupDelayPlot>(models);
        drawPlotImage<VoltagePlot>(models);
        drawPlotImage<ExcursionPlot>(models);
        drawPlotImage<PortVelocityPlot>(models);
    }
}

BENCHMARK(BM_exportTenDesigns)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_plotImagesOfTenDesigns)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

CORVANE_WIDGET_BENCH_MAIN()
