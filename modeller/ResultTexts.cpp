#include "ResultTexts.h"

#include "FigureTexts.h"
#include "Theme.h"

#include <cmath>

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
    const EncType type = m.encType;
    // Each row shows the first of its figures the type has.
    const auto row = [&](Figure first, Figure second) {
        return figureText(type, hasFigure(type, first) ? first : second, s);
    };
    ResultTexts t;
    t.alpha = figureText(type, Figure::Alpha, s);
    t.fc = row(Figure::Fc, Figure::Tuning);
    if (hasFigure(type, Figure::Ripple)) {
        // The row has no unit of its own.
        t.qtc = rippleText(s.bpRipple_dB);
    } else {
        t.qtc = figureText(type, Figure::Qtc, s);
        if (figureShown(type, Figure::Qtc, s))
            t.qtc += dampingNote(s.Qtc);
    }
    t.f3 = row(Figure::F3, Figure::Band);
    t.eta0 = figureText(type, Figure::Eta0, s);
    t.spl = row(Figure::ReferenceLevel, Figure::PassbandLevel);
    t.splUnit = QStringLiteral("dB");
    if (hasFigure(type, Figure::PassbandLevel) && s.bpPortsCancel) {
        // A note in the level's place, in the size of the grid's other
        // notes, without the level's unit.
        t.spl = QStringLiteral("<span style='font-size:9pt;'>%1</span>").arg(t.spl);
        t.splUnit.clear();
    }
    return t;
}

QString voiceCoilText(const BoxModel* m)
{
    if (!m)
        return QStringLiteral("Voice coil: –");
    if (!m->isDVC)
        return QStringLiteral("Voice coil: SVC");
    return m->dvcWiring == 0 ? QStringLiteral("Voice coil: DVC – Series")
                             : QStringLiteral("Voice coil: DVC – Parallel");
}
