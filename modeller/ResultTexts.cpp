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

ResultTexts resultTexts(const BoxModel& m)
{
    ResultTexts t;
    t.fc = positiveOrDash(m.fc, 2);
    if (m.isBandpass()) {
        t.alpha = dash;
        t.qtc = m.bpRipple_dB > 0 && std::isfinite(m.bpRipple_dB)
                    ? QStringLiteral("%1 dB").arg(fixed(m.bpRipple_dB, 2))
                    : dash;
        const bool band =
            m.bpFLow > 0 && m.bpFHigh > 0 && std::isfinite(m.bpFLow) && std::isfinite(m.bpFHigh);
        t.f3 = band ? QStringLiteral("%1 \u2013 %2").arg(fixed(m.bpFLow, 1), fixed(m.bpFHigh, 1))
                    : dash;
        t.eta0 = dash;
        t.spl = positiveOrDash(m.bpSpl_dB, 2);
        return t;
    }
    const bool ib = m.encType == EncType::InfiniteBaffle;
    const bool vented = m.encType == EncType::Vented;
    t.alpha = ib ? dash : positiveOrDash(m.alpha, 3);
    t.qtc = vented || !(m.Qtc > 0 && std::isfinite(m.Qtc)) ? dash
                                                           : fixed(m.Qtc, 3) + dampingNote(m.Qtc);
    t.f3 = positiveOrDash(m.f3, 2);
    t.eta0 = m.eta0 > 0 && std::isfinite(m.eta0) ? fixed(100 * m.eta0, 3) : dash;
    t.spl = positiveOrDash(m.refSpl_dB, 2);
    return t;
}
