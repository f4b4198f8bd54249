#include "ResultTexts.h"

#include "Theme.h"

#include <cmath>

namespace {

const QString dash = QStringLiteral("\u2013");

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString positiveOrDash(double value, int decimals)
{
    return value > 0 && std::isfinite(value) ? fixed(value, decimals) : dash;
}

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
    t.fc = positiveOrDash(s.fc, 2);
    if (m.isBandpass()) {
        t.alpha = dash;
        t.qtc = s.bpRipple_dB > 0 && std::isfinite(s.bpRipple_dB)
                    ? QStringLiteral("%1 dB").arg(fixed(s.bpRipple_dB, 2))
                    : dash;
        const bool band =
            s.bpFLow > 0 && s.bpFHigh > 0 && std::isfinite(s.bpFLow) && std::isfinite(s.bpFHigh);
        t.f3 = band ? QStringLiteral("%1 \u2013 %2").arg(fixed(s.bpFLow, 1), fixed(s.bpFHigh, 1))
                    : dash;
        t.eta0 = dash;
        t.spl = positiveOrDash(s.bpSpl_dB, 2);
        return t;
    }
    const bool ib = m.encType == EncType::InfiniteBaffle;
    const bool vented = m.encType == EncType::Vented;
    t.alpha = ib ? dash : positiveOrDash(s.alpha, 3);
    t.qtc = vented || !(s.Qtc > 0 && std::isfinite(s.Qtc)) ? dash
                                                           : fixed(s.Qtc, 3) + dampingNote(s.Qtc);
    t.f3 = positiveOrDash(s.f3, 2);
    t.eta0 = s.eta0 > 0 && std::isfinite(s.eta0) ? fixed(100 * s.eta0, 3) : dash;
    t.spl = positiveOrDash(s.refSpl_dB, 2);
    return t;
}
