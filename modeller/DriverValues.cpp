#include "DriverValues.h"

#include "DriverDatabase.h"
#include "ModelNaming.h"

#include <cmath>

namespace {

struct TakenValue {
    const char* label;
    const char* unit; // with its leading space; empty for a ratio
    double BoxModel::*design;
    double DriverRecord::*library;
    double scale; // design units per library unit
};

constexpr TakenValue takenValues[] = {
    {"fs", " Hz", &BoxModel::fs, &DriverRecord::fs, 1},
    {"Vas", " L", &BoxModel::Vas_L, &DriverRecord::Vas, 1000},
    {"Qts", "", &BoxModel::Qts, &DriverRecord::Qts, 1},
    {"Qes", "", &BoxModel::Qes, &DriverRecord::Qes, 1},
    {"Qms", "", &BoxModel::Qms, &DriverRecord::Qms, 1},
    {"Re", " Ω", &BoxModel::Re, &DriverRecord::Re, 1},
    {"Mms", " g", &BoxModel::mms_g, &DriverRecord::mms, 1000},
    {"BL", " T·m", &BoxModel::BL, &DriverRecord::BL, 1},
    {"Sd", " cm²", &BoxModel::Sd_cm2, &DriverRecord::Sd, 10000},
    {"Xmax", " mm", &BoxModel::xmax_mm, &DriverRecord::Xmax, 1},
    {"Xlim", " mm", &BoxModel::xlim_mm, &DriverRecord::Xlim, 1},
    {"Pe", " W", &BoxModel::pe_W, &DriverRecord::Pe, 1},
};

// A file written by another tool may keep fewer digits than a double holds.
bool same(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::fabs(b);
}

// As few digits as tell the two apart, from six on.
QString distinctTexts(double a, double b, QString* bText)
{
    QString aText;
    for (int digits = 6; digits <= 17; ++digits) {
        aText = QString::number(a, 'g', digits);
        *bText = QString::number(b, 'g', digits);
        if (aText != *bText)
            break;
    }
    return aText;
}

QString wiringText(int wiring)
{
    return wiring == 0 ? QStringLiteral("series") : QStringLiteral("parallel");
}

QString difference(const QString& label, const QString& inDesign, const QString& inLibrary)
{
    return QStringLiteral("%1 %2 in the design, %3 in the library").arg(label, inDesign, inLibrary);
}

// Ids of another library, or of this one after its drivers were replaced,
// name other drivers. A design holding other values than the id's driver
// keeps it, as the driver may have been edited since the design took it,
// unless its automatic name says it took another driver.
bool namesAnotherDriver(const BoxModel& m, const DriverRecord& r)
{
    const QString part =
        driverNamePart(driverItemText({r.id, r.make, r.model, r.fs, r.Qts, r.Vas}));
    return m.autoName && !m.name.startsWith(autoNameDriverPart(part, m) + QStringLiteral(" / "));
}

} // namespace

void takeDriverValues(BoxModel& m, const DriverRecord& r)
{
    for (const TakenValue& v : takenValues)
        m.*v.design = r.*v.library * v.scale;
    m.isDVC = r.is_dvc;
    m.dvcWiring = r.dvc_wiring;
}

bool takenValuesChanged(const DriverRecord& before, const DriverRecord& now)
{
    static const DriverColumnSet taken = [] {
        DriverColumnSet set;
        for (const TakenValue& v : takenValues)
            set.set(driverColumnOf(v.library));
        set.set(driverColumnOf(&DriverRecord::is_dvc));
        set.set(driverColumnOf(&DriverRecord::dvc_wiring));
        return set;
    }();
    return (changedColumns(before, now) & taken).any();
}

QStringList driverValueDifferences(const BoxModel& m, const DriverRecord& r)
{
    QStringList out;
    for (const TakenValue& v : takenValues) {
        const double inLibrary = r.*v.library * v.scale;
        if (same(m.*v.design, inLibrary))
            continue;
        const QString unit = QString::fromUtf8(v.unit);
        QString libraryText;
        const QString designText = distinctTexts(m.*v.design, inLibrary, &libraryText);
        out << difference(QString::fromUtf8(v.label), designText + unit, libraryText + unit);
    }
    const auto coil = [](bool dvc) { return dvc ? QStringLiteral("DVC") : QStringLiteral("SVC"); };
    if (m.isDVC != r.is_dvc)
        out << difference(QStringLiteral("voice coil"), coil(m.isDVC), coil(r.is_dvc));
    else if (m.isDVC && (m.dvcWiring == 0) != (r.dvc_wiring == 0))
        out << difference(QStringLiteral("DVC wiring"), wiringText(m.dvcWiring),
                          wiringText(r.dvc_wiring));
    return out;
}

QString differingDesignLine(int row, const BoxModel& m, const DriverRecord& r)
{
    const QStringList differences = driverValueDifferences(m, r);
    if (differences.isEmpty())
        return QString();
    return QStringLiteral("design %1 \"%2\" (%3 %4): %5")
        .arg(QString::number(row + 1), m.name, r.make, r.model,
             differences.join(QStringLiteral("; ")));
}

DriverBinding driverBinding(const BoxModel& m, const DriverRecord& now, const DriverRecord* taken)
{
    if (!now.isValid())
        return DriverBinding::Gone;
    // The one check of every action on a driver, on its name: a driver
    // edited since is still the design's, one renamed elsewhere is another,
    // as the user knows it by its name.
    if (taken) {
        switch (lookUpSeen(now, SeenDriver{*taken, DriverColumnSet()}).found) {
        case DriverLookup::Found::Same:
        case DriverLookup::Found::Changed:
            return DriverBinding::Kept;
        case DriverLookup::Found::Gone:
            return DriverBinding::Gone;
        case DriverLookup::Found::Replaced:
        case DriverLookup::Found::Failed:
            break;
        }
        return DriverBinding::Another;
    }
    return !driverValueDifferences(m, now).isEmpty() && namesAnotherDriver(m, now)
               ? DriverBinding::Another
               : DriverBinding::Kept;
}
