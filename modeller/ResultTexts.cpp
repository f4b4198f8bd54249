#include "ResultTexts.h"

#include "FigureTexts.h"
#include "Theme.h"

#include <cmath>

namespace {

const QString dash = figureDash();

} // namespace

QString dampingNote(double qtc)
{
    if (!(qtc > 0) || !std::isfinite(qtc) || (0.5 <= qtc && qtc <= 1.1))
        return QString();
    return QStringLiteral("  <span style='font-size:8pt;color:%1;'>%2</span>")
        .arg(Theme::instance()->textMuted().name(),
             qtc < 0.5 ? QStringLiteral("overdamped") : QStringLiteral("underdamped"));
}

ResultTexts resultTexts(const BoxModel& m, const SystemFigures& s)
{
    ResultTexts t;
    t.fc = frequencyText(s.fc);
    if (m.isBandpass()) {
        t.alpha = dash;
        t.qtc = rippleText(s.bpRipple_dB);
        t.f3 = bandText(s.bpFLow, s.bpFHigh);
        t.eta0 = dash;
        t.spl = levelText(s.bpSpl_dB);
        return t;
    }
    const bool ib = m.encType == EncType::InfiniteBaffle;
    const bool vented = m.encType == EncType::Vented;
    t.alpha = ib ? dash : alphaText(s.alpha);
    t.qtc = vented ? dash : qtcText(s.Qtc) + dampingNote(s.Qtc);
    t.f3 = frequencyText(s.f3);
    t.eta0 = efficiencyText(s.eta0);
    t.spl = levelText(s.refSpl_dB);
    return t;
}
