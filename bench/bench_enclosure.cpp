// One keystroke on the enclosure page: the edit handler reruns every figure
// of the current design, refreshes the list and feeds all six plots, and the
// shown plot repaints. Goals: within one 16 ms frame for eight designs, and
// within twice the repaint alone; with sixteen sixth-order bandpass designs,
// within one frame and within three times the same edit with one design.
// With a thousand designs an edit, a switch of the selected design and a
// remove each within ten times the same with ten designs.
#include "BenchMain.h"
#include "BenchPrompter.h"
#include "DriverDatabase.h"
#include "EnclosureWidget.h"
#include "PhysicalConstants.h"
#include "ResponsePlot.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <functional>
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

    // Designs of one woofer of the given type combo index, the last one
    // current; the SPL plot shown at 1000 × 500.
    explicit Page(int typeIndex, int designs = 8)
        : db(new DriverDatabase(dir.path() + QStringLiteral("/bench.db")))
    {
        db->open();
        DriverRecord r = woofer();
        db->saveDriver(r);
        page = std::make_unique<EnclosureWidget>(db.get());
        page->resize(1440, 900);
        page->show();
        auto* type = page->findChild<QComboBox*>(QStringLiteral("encTypeCombo"));
        volume = page->findChild<QDoubleSpinBox*>(QStringLiteral("boxVolSpin"));
        for (int i = 0; i < designs; ++i) {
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

// Keystrokes that change the volume, each to a value not typed for many
// steps, so no plot has the edited design's curves kept.
void typeVolumes(benchmark::State& state, Page& p)
{
    int step = 0;
    for (auto _ : state) {
        p.volume->setValue(100 + 0.01 * (step++ % 500));
        p.plot->render(&p.image);
        benchmark::DoNotOptimize(p.image.bits());
    }
}

void edit(benchmark::State& state, int typeIndex)
{
    Page p(typeIndex);
    typeVolumes(state, p);
    state.counters["goal_ms"] = 16;
}

// The floor: the shown plot recomputes and repaints the same eight designs.
// Each repaint's designs differ from the last ones by a trace of volume, so
// the plot keeps none of them.
void repaintAlone(benchmark::State& state, int typeIndex)
{
    Page p(typeIndex);
    QList<BoxModel> models = p.plot->plottedModels();
    const int highlight = p.plot->highlightedIndex();
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (BoxModel& m : models)
            m.volumeL = std::floor(m.volumeL) + 1e-9 * (step % 1000);
        p.plot->setModels(models, highlight);
        p.plot->render(&p.image);
        benchmark::DoNotOptimize(p.image.bits());
    }
}

constexpr int sixthOrderBandpass = 3;

// One edit among sixteen sixth-order bandpass designs: the plots compute the
// edited design alone. Goal: within 3 × editOfOne and one 16 ms frame.
void editOfSixteen(benchmark::State& state)
{
    Page p(sixthOrderBandpass, 16);
    typeVolumes(state, p);
    state.counters["goal_ms"] = 16;
    state.counters["goal_x_floor"] = 3;
}

// The floor: the same edit with one design.
void editOfOne(benchmark::State& state)
{
    Page p(sixthOrderBandpass, 1);
    typeVolumes(state, p);
}

// Page actions among many vented designs, each timed against the same action
// among ten (x_floor); goal: within ten times.
struct Crowd {
    Page page;
    QListWidget* list = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* duplicate = nullptr;
    int step = 0;

    explicit Crowd(int designs) : page(1, designs)
    {
        list = page.page->findChild<QListWidget*>(QStringLiteral("modelList"));
        remove = page.page->findChild<QPushButton*>(QStringLiteral("removeModelButton"));
        duplicate = page.page->findChild<QPushButton*>(QStringLiteral("duplicateModelButton"));
        render();
    }
    void render()
    {
        page.plot->render(&page.image);
        benchmark::DoNotOptimize(page.image.bits());
    }
    // Each action, then the shown plot repainted; prepare runs untimed.
    void edit() { page.volume->setValue(100 + 0.01 * (step++ % 500)); }
    void select() { list->setCurrentRow(step++ % 2 == 0 ? 0 : list->count() - 1); }
    void prepareRemove()
    {
        duplicate->click();
        render();
    }
    void removeOne() { remove->click(); }
};

double secondsPerAction(Crowd& c, const std::function<void()>& prepare,
                        const std::function<void()>& act, int rounds)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration total{};
    for (int i = 0; i < rounds; ++i) {
        if (prepare)
            prepare();
        const Clock::time_point start = Clock::now();
        act();
        c.render();
        total += Clock::now() - start;
    }
    return std::chrono::duration<double>(total).count() / rounds;
}

enum class Action { Edit, Switch, Remove };

void amongMany(benchmark::State& state, Action action)
{
    BenchPrompter prompter;
    Prompter::setCurrent(&prompter);
    const auto steps = [&](Crowd& c) {
        std::function<void()> prepare, act;
        switch (action) {
        case Action::Edit:
            act = [&c] { c.edit(); };
            break;
        case Action::Switch:
            act = [&c] { c.select(); };
            break;
        case Action::Remove:
            prepare = [&c] { c.prepareRemove(); };
            act = [&c] { c.removeOne(); };
            break;
        }
        return std::make_pair(prepare, act);
    };
    double floor = 0;
    {
        Crowd ten(10);
        const auto [prepare, act] = steps(ten);
        floor = secondsPerAction(ten, prepare, act, 40);
    }
    Crowd many(int(state.range(0)));
    const auto [prepare, act] = steps(many);
    double seconds = 0, paint = 0;
    int rounds = 0;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        act();
        const Clock::time_point acted = Clock::now();
        many.render();
        const Clock::time_point end = Clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        paint += std::chrono::duration<double>(end - acted).count();
        ++rounds;
    }
    Prompter::setCurrent(nullptr);
    state.counters["floor_ms"] = 1000 * floor;
    state.counters["x_floor"] = seconds / rounds / floor;
    // Of each action, the part the shown plot's repaint takes.
    state.counters["paint_ms"] = 1000 * paint / rounds;
    state.counters["goal_x_floor"] = 10;
}

BENCHMARK_CAPTURE(amongMany, edit, Action::Edit)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(amongMany, switch, Action::Switch)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(amongMany, remove, Action::Remove)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(edit, vented, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaintAlone, vented, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(edit, sixthOrderBandpass, sixthOrderBandpass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(repaintAlone, sixthOrderBandpass, sixthOrderBandpass)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(editOfSixteen)->Unit(benchmark::kMillisecond);
BENCHMARK(editOfOne)->Unit(benchmark::kMillisecond);

} // namespace

CORVANE_WIDGET_BENCH_MAIN()
