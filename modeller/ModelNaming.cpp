#include "ModelNaming.h"

#include "DriverChoiceModel.h"

#include "DriverDatabase.h"
#include "FigureTexts.h"
#include "ModelFiles.h"
#include "NumberText.h"
#include "PlotPainting.h"

QString modelSummary(const BoxModel& m, const SystemFigures& s)
{
    const EncType type = m.encType;
    if (hasFigure(type, Figure::Band))
        return QStringLiteral("[%1 %2 Hz]")
            .arg(QLatin1String(boxType(type).nameTag), figureText(type, Figure::Band, s));
    if (hasFigure(type, Figure::Tuning))
        // The tuning is the design's own value, not a figure.
        return QStringLiteral("[fb=%1, F3=%2]")
            .arg(m.fb > 0 ? QString::number(m.fb, 'f', 1) : figureDash(),
                 figureText(type, Figure::F3, s));
    // Types that name no band or tuning report their closed-box figures.
    return QStringLiteral("[Fc=%1, Qtc=%2]")
        .arg(figureText(type, Figure::Fc, s), figureText(type, Figure::Qtc, s));
}

QColor modelSwatchColor(const BoxModel& m, int index)
{
    const QColor drawn = PlotColours::designColour(m.color, index);
    if (m.visible)
        return drawn;
    int h = 0, s = 0, l = 0, a = 0;
    drawn.getHsl(&h, &s, &l, &a);
    return QColor::fromHsl(h, s / 4, l / 2 + 30, 255);
}

QString driverItemText(const DriverSummary& r)
{
    return DriverChoiceModel::itemText(r.make, r.model, r.fs, r.Qts);
}

QString driverNamePart(const QString& itemText)
{
    QString part = itemText;
    const int paren = part.indexOf(QLatin1Char('('));
    if (paren > 0)
        part = part.left(paren);
    part = part.trimmed();
    return part.isEmpty() ? QStringLiteral("Driver") : part;
}

namespace {

// " / 40 L / sealed": what follows the driver part of an automatic name.
QString autoNameTail(const BoxModel& m)
{
    const BoxTypeInfo& t = boxType(m.encType);
    const QString tag = QLatin1String(t.nameTag);
    // No box to give a volume of: the tag says it all.
    if (!t.boxed)
        return QStringLiteral(" / ") + tag;
    const auto litres = [](double v) { return QString::number(v, 'f', 0); };
    const QString volumePart =
        t.bandpass ? QStringLiteral("%1+%2 L").arg(litres(m.volumeL), litres(m.volumeFront_L))
                   : QStringLiteral("%1 L").arg(litres(m.volumeL));
    // One substitution, so a tag holding "%1" stays as it is.
    return QStringLiteral(" / %1 / %2").arg(volumePart, tag);
}

} // namespace

QString autoNameDriverPart(const QString& driverPart, const BoxModel& m)
{
    // The volume and the type say most about the design: a long driver name
    // gives way to them.
    const QString tail = autoNameTail(m);
    if (driverPart.size() + tail.size() <= maxModelNameLength)
        return driverPart;
    const QString ellipsis = QStringLiteral("…");
    const QString cut = fittedModelName(driverPart, ellipsis + tail);
    return cut.left(cut.size() - tail.size());
}

QString autoModelName(const QString& driverPart, const BoxModel& m)
{
    return autoNameDriverPart(driverPart, m) + autoNameTail(m);
}
