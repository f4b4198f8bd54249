#include "ReportHtml.h"

#include "PortCalculator.h"
#include "ReportPlots.h"

#include "DriverConsistency.h"
#include "FigureTexts.h"
#include "PlotPainting.h"
#include "ResponseCurves.h"
#include "SubsonicFilter.h"
#include "SystemResults.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString dash = QStringLiteral("&mdash;");

// The rows of the box, or of a bandpass's rear chamber, and those of a
// bandpass's front chamber.
bool hasMainPort(const BoxModel& m)
{
    return boxType(m.encType).mainPortTunes != Chamber::None;
}

bool hasBoxVolume(const BoxModel& m)
{
    return boxType(m.encType).boxed;
}

// A port group as the page's port calculator sizes it, so the report cuts
// the same tube as the PORT tab shows.
struct ReportedPort {
    bool applies = false;
    PortGroup group;
    PortFigures figures;
};

ReportedPort reportedPort(const BoxModel& m, bool front)
{
    ReportedPort p;
    p.applies = front ? boxType(m.encType).frontPortTunes != Chamber::None : hasMainPort(m);
    if (!p.applies)
        return p;
    p.group = front ? m.frontPort : m.port;
    p.figures = front ? computePortFigures(m.volumeFront_L, m.fbFront, p.group)
                      : computePortFigures(m.volumeL, m.fb, p.group);
    return p;
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString fixedIf(bool applies, double value, int decimals)
{
    return applies ? fixed(value, decimals) : dash;
}

// Each design's figures, worked out once for the whole report: a bandpass's
// passband search is dear. The rows of one report see the designs of one
// list, so a design is known by its address.
class FigureMemo {
public:
    const SystemFigures& of(const BoxModel& m)
    {
        auto it = figures.find(&m);
        if (it == figures.end())
            it = figures.insert(&m, systemFigures(m));
        return *it;
    }

private:
    QHash<const BoxModel*, SystemFigures> figures;
};
using Figures = std::shared_ptr<FigureMemo>;

// A system figure as the page shows it, where the design's type has it and
// it is available; the table's own dash otherwise, so that a row no design
// has is left out.
ComparisonRow figureRow(const QString& label, Figure figure, const Figures& figures)
{
    return {label, [figure, figures](const BoxModel& m) {
                return figureShown(m.encType, figure, figures->of(m))
                           ? figureText(m.encType, figure, figures->of(m))
                           : dash;
            }};
}

QString displayName(const BoxModel& m)
{
    return m.name.isEmpty() ? QStringLiteral("(unnamed)") : m.name;
}

// Text as HTML that wraps within the page however long its words are: the
// report keeps words whole, so a run of more than breakEvery characters
// without a space gets a zero-width space after every breakEvery of them,
// where it may wrap as between words. Shorter words are left as they are.
QString breakableHtml(const QString& text)
{
    constexpr int breakEvery = 12;
    QString out;
    out.reserve(text.size() + text.size() / breakEvery);
    int run = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // never inside a surrogate pair or before a combining mark
        const bool mayBreak = !c.isLowSurrogate() && !c.isMark();
        if (c.isSpace()) {
            run = 0;
        } else if (run >= breakEvery && mayBreak) {
            out += QChar(0x200B);
            run = 0;
        }
        out += c;
        if (!c.isSpace() && mayBreak)
            ++run;
    }
    return out.toHtmlEscaped();
}

QString modelTag(int index)
{
    return QStringLiteral("M%1").arg(index + 1);
}

// The inputs that only some designs use, each with its rows when one of
// the designs does: two designs that differ in them must not read alike.
struct OptionalRows {
    bool addedMass = false;
    bool subsonic = false;
    bool wiring = false;     // several drivers
    bool voiceCoils = false; // a dual voice coil

    explicit OptionalRows(const QList<BoxModel>& models)
    {
        for (const BoxModel& m : models) {
            addedMass = addedMass || m.addedMass_g != 0;
            subsonic = subsonic || m.hasSubsonicFilter();
            wiring = wiring || m.numDrivers > 1;
            voiceCoils = voiceCoils || m.isDVC;
        }
    }
};

// The driver values as stored: one driver, without added mass. The mass
// the design adds, the wiring of its drivers and its voice coil have rows
// of their own when any design has them.
QList<ComparisonRow> driverRows(const OptionalRows& optional)
{
    QList<ComparisonRow> rows = {
        {QStringLiteral("fs (Hz)"), [](const BoxModel& m) { return fixed(m.fs, 1); }},
        {QStringLiteral("Vas (L)"), [](const BoxModel& m) { return fixed(m.Vas_L, 2); }},
        {QStringLiteral("Qts"), [](const BoxModel& m) { return fixed(m.Qts, 3); }},
        {QStringLiteral("Qes"), [](const BoxModel& m) { return fixed(m.Qes, 3); }},
        {QStringLiteral("Qms"), [](const BoxModel& m) { return fixed(m.Qms, 3); }},
        {QStringLiteral("Re (Ohm)"), [](const BoxModel& m) { return fixed(m.Re, 2); }},
        {QStringLiteral("mms (g)"), [](const BoxModel& m) { return fixed(m.mms_g, 2); }},
    };
    if (optional.addedMass) {
        rows += {QStringLiteral("Added mass (g)"),
                 [](const BoxModel& m) { return fixed(m.addedMass_g, 2); }};
    }
    rows += {
        {QStringLiteral("BL (Tm)"), [](const BoxModel& m) { return fixed(m.BL, 2); }},
        {QStringLiteral("Sd (cm2)"), [](const BoxModel& m) { return fixed(m.Sd_cm2, 1); }},
        {QStringLiteral("# drivers"),
         [](const BoxModel& m) { return QString::number(m.numDrivers); }},
    };
    // One driver is wired alike whichever way it is stored.
    if (optional.wiring) {
        rows += {QStringLiteral("Wiring"), [](const BoxModel& m) {
                     return m.numDrivers > 1 ? wiringName(m.wiringMode) : dash;
                 }};
    }
    if (optional.voiceCoils) {
        rows += {QStringLiteral("Voice coil"),
                 [](const BoxModel& m) { return voiceCoilName(m).toHtmlEscaped(); }};
    }
    return rows;
}

// The subsonic filter as the page names it.
QString subsonicText(const BoxModel& m)
{
    return QString::fromUtf8(subsonicSlopeName(m.hasSubsonicFilter() ? m.hpfOrder : 0));
}

QString portShapeText(const ReportedPort& p)
{
    if (!p.applies)
        return dash;
    return p.group.rectangular() ? QStringLiteral("Rectangular") : QStringLiteral("Round");
}

QString portSizeText(const ReportedPort& p)
{
    if (!p.applies)
        return dash;
    if (p.group.rectangular())
        return QStringLiteral("%1 x %2").arg(fixed(p.group.width_mm, 1),
                                             fixed(p.group.height_mm, 1));
    return QStringLiteral("D %1").arg(fixed(p.group.diameter_mm(), 1));
}

// The length to cut, rounded as the PORT tab shows it; a tube that cannot
// be built is said so, and why, rather than given a length.
QString portLengthText(const ReportedPort& p)
{
    if (!p.applies || !p.figures.computed)
        return dash;
    if (p.figures.tooSmall)
        return QStringLiteral("Too small");
    return p.figures.tooLarge ? QStringLiteral("Too large") : fixed(p.figures.length_mm, 0);
}

// One port group's rows, labelled "Port …" for the box or rear chamber and
// "Front port …" for a bandpass's front chamber.
QList<ComparisonRow> portRows(bool front)
{
    const QString prefix = front ? QStringLiteral("Front ") : QString();
    const QString port = front ? QStringLiteral("Front port") : QStringLiteral("Port");
    return {
        {port + QStringLiteral(" shape"),
         [front](const BoxModel& m) { return portShapeText(reportedPort(m, front)); }},
        {port + QStringLiteral(" size (mm)"),
         [front](const BoxModel& m) { return portSizeText(reportedPort(m, front)); }},
        {front ? QStringLiteral("Front shared walls") : QStringLiteral("Shared walls"),
         [front](const BoxModel& m) {
             const ReportedPort p = reportedPort(m, front);
             return p.applies && p.group.rectangular() ? QString::number(p.group.walls) : dash;
         }},
        {prefix + QStringLiteral("# ports"),
         [front](const BoxModel& m) {
             const ReportedPort p = reportedPort(m, front);
             return p.applies ? QString::number(p.group.count) : dash;
         }},
        {port + QStringLiteral(" length (mm)"),
         [front](const BoxModel& m) { return portLengthText(reportedPort(m, front)); }},
        {prefix + QStringLiteral("2nd harmonic (Hz)"),
         [front](const BoxModel& m) {
             const ReportedPort p = reportedPort(m, front);
             return fixedIf(p.applies && p.figures.harmonicHz > 0, p.figures.harmonicHz, 1);
         }},
    };
}

// Unprefixed rows describe the box, or a bandpass's rear chamber; "Front"
// rows a bandpass's front chamber. A figure a type does not have is a dash.
QList<ComparisonRow> enclosureRows(const Figures& figures, bool withSubsonic)
{
    QList<ComparisonRow> rows = {
        {QStringLiteral("Type"),
         [](const BoxModel& m) {
             return QString::fromUtf8(boxType(m.encType).name).toHtmlEscaped();
         },
         true},
        {QStringLiteral("Volume (L)"),
         [](const BoxModel& m) { return fixedIf(hasBoxVolume(m), m.volumeL, 2); }},
        {QStringLiteral("fb (Hz)"),
         [](const BoxModel& m) { return fixedIf(hasMainPort(m), m.fb, 1); }},
        {QStringLiteral("QL"), [](const BoxModel& m) { return fixedIf(hasMainPort(m), m.QL, 2); }},
    };
    rows += portRows(false);
    rows += {
        {QStringLiteral("Front vol (L)"),
         [](const BoxModel& m) { return fixedIf(m.isBandpass(), m.volumeFront_L, 2); }},
        {QStringLiteral("Front fb (Hz)"),
         [](const BoxModel& m) { return fixedIf(m.isBandpass(), m.fbFront, 1); }},
        {QStringLiteral("Front QL"),
         [](const BoxModel& m) { return fixedIf(m.isBandpass(), m.QLFront, 2); }},
    };
    rows += portRows(true);
    if (withSubsonic) {
        rows += {
            {QStringLiteral("Subsonic filter"), [](const BoxModel& m) { return subsonicText(m); }},
            {QStringLiteral("Subsonic corner (Hz)"),
             [](const BoxModel& m) { return fixedIf(m.hasSubsonicFilter(), m.hpfFreq, 1); }},
        };
    }
    rows += {
        figureRow(QStringLiteral("alpha"), Figure::Alpha, figures),
        figureRow(QStringLiteral("Fc (Hz)"), Figure::Fc, figures),
        figureRow(QStringLiteral("Qtc"), Figure::Qtc, figures),
    };
    return rows;
}

QString powerText(double P, bool perDriver)
{
    return QStringLiteral("%1 W %2").arg(
        QString::number(P), perDriver ? QStringLiteral("per driver") : QStringLiteral("total"));
}

// P is the applied power as set; the passband row is the design's own peak
// at that power, per driver or in total as the report's plot takes it,
// searched over the whole range as its other figures are.
QList<ComparisonRow> resultRows(double P, bool perDriver, const Figures& figures)
{
    return {
        figureRow(QStringLiteral("f3 (Hz)"), Figure::F3, figures),
        figureRow(QStringLiteral("Passband -3 dB (Hz)"), Figure::Band, figures),
        figureRow(QStringLiteral("Ripple (dB)"), Figure::Ripple, figures),
        figureRow(QStringLiteral("eta0 (%)"), Figure::Eta0, figures),
        figureRow(QStringLiteral("Ref SPL 1W/1m (dB)"), Figure::ReferenceLevel, figures),
        figureRow(QStringLiteral("Passband SPL 1W/1m (dB)"), Figure::PassbandLevel, figures),
        {QStringLiteral("Applied power (W)"), [P](const BoxModel&) { return fixed(P, 2); }},
        {QStringLiteral("Passband SPL at %1 (dB)").arg(powerText(P, perDriver).toHtmlEscaped()),
         [P, perDriver, figures](const BoxModel& m) {
             if (m.isBandpass() && figures->of(m).bpPortsCancel)
                 return portsCancelText();
             PlotDrive drive;
             drive.power = std::max(1e-6, P);
             drive.powerPerDriver = perDriver;
             const double L = ResponseCurves::peakLevel(m, drive.totalPower(m));
             return std::isfinite(L) ? fixed(L, 1) : dash;
         }},
        {QStringLiteral("Xmax (mm)"),
         [](const BoxModel& m) { return fixedIf(m.xmax_mm > 0, m.xmax_mm, 2); }},
        {QStringLiteral("Xlim (mm)"),
         [](const BoxModel& m) { return fixedIf(m.xlim_mm > 0, m.xlim_mm, 2); }},
    };
}

// The columns of models [first, last) of one titled table; a row is left
// out when it applies to none of all the models, so every part of a table
// split over its designs has the same rows.
QString comparisonTable(const QString& title, const QList<ComparisonRow>& rows,
                        const QList<BoxModel>& models, int first, int last,
                        const QList<int>& rowsOnNewPage = {})
{
    // The title is HTML text already.
    QString html =
        rowsOnNewPage.contains(1) ? QStringLiteral("<div class='pagebreak'></div>") : QString();
    html += QStringLiteral("<h3>") + title + QStringLiteral("</h3>");
    // Many designs share the whole width, so that each column has room for
    // its longest word; a few keep their columns close to their labels.
    const QString opening =
        QStringLiteral("<table border='1' cellpadding='2' cellspacing='0'%1 "
                       "style='font-size:8pt;'>")
            .arg(last - first > 4 ? QStringLiteral(" width='100%'") : QString());
    // A header row, so a table that runs on to the next page names its
    // columns there again.
    QString header = QStringLiteral("<thead><tr><td style='background:#eee; white-space:nowrap;'>"
                                    "<b>Parameter</b></td>");
    for (int i = first; i < last; ++i)
        header += QStringLiteral("<td style='background:#eee;'><b>%1</b></td>").arg(modelTag(i));
    header += QStringLiteral("</tr></thead>");
    html += opening + header;

    int shown = 0;
    for (const ComparisonRow& row : rows) {
        QStringList values;
        for (const BoxModel& m : models)
            values << row.value(m);
        // A row that applies to none of the models would only fill the page.
        if (std::all_of(values.cbegin(), values.cend(), [](const QString& v) { return v == dash; }))
            continue;
        // A row that would be cut over two pages starts the next one, in a
        // table of its own under the header again.
        if (++shown > 1 && rowsOnNewPage.contains(shown))
            html += QStringLiteral("</table><div class='pagebreak'></div>") + opening + header;
        // A value keeps to one line, a range or a size as much as a number;
        // only a name of several words wraps, between them. A label wraps
        // between its words where the designs leave it no room.
        html += QStringLiteral("<tr><td>") + row.label + QStringLiteral("</td>");
        for (int i = first; i < last; ++i)
            html += (row.wraps ? QStringLiteral("<td align='right'>")
                               : QStringLiteral("<td align='right' style='white-space:nowrap;'>")) +
                    values.at(i) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return html;
}

} // namespace

QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen)
{
    return buildReportHtml(options, chosen, 2);
}

QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen,
                        int plotsOnFirstPage)
{
    ReportLayout layout;
    layout.plotsOnFirstPage = plotsOnFirstPage;
    return buildReportHtml(options, chosen, layout);
}

QString buildReportHtml(const ReportOptions& options, const QList<BoxModel>& chosen,
                        const ReportLayout& layout)
{
    QString html = QStringLiteral("<html><head><style>"
                                  "body { font-family: sans-serif; color: #111; }"
                                  "h1 { font-size: 22pt; margin-bottom: 4pt; }"
                                  "h2 { font-size: 16pt; margin-top: 6pt; margin-bottom: 4pt; }"
                                  "h3 { font-size: 12pt; margin-top: 12pt; margin-bottom: 3pt; }"
                                  ".meta { color: #555; font-size: 10pt; margin-bottom: 14pt; }"
                                  ".plot { margin-bottom: 10pt; }"
                                  ".pagebreak { page-break-before: always; }"
                                  "</style></head><body>");

    const QString title =
        options.baseName.isEmpty() ? QStringLiteral("Corvane Report") : options.baseName;
    html += QStringLiteral("<h1>") + breakableHtml(title) + QStringLiteral("</h1>");

    QStringList names;
    for (const BoxModel& m : chosen)
        names << displayName(m);
    html +=
        QStringLiteral("<div class='meta'>Exported %1 &middot; %2 model(s): %3</div>")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                 QString::number(chosen.size()), breakableHtml(names.join(QStringLiteral(", "))));

    html += buildLegendTable(chosen);
    // A plot left out is said so, not printed empty with the page's own hint.
    for (int i = 0; i < reportPlotCount; ++i) {
        if (!layout.plots.contains(i))
            html += QStringLiteral("<div class='meta'>%1 is left out: %2.</div>")
                        .arg(QLatin1String(reportPlots[i].heading),
                             QLatin1String(reportPlots[i].leftOutBecause));
    }

    // The title, the legend and the first plots share the first page; then
    // two plots to a page.
    const int first = std::clamp(layout.plotsOnFirstPage, 1, 2);
    const int shown = int(layout.plots.size());
    for (int n = 0; n < shown; ++n) {
        const ReportPlot& plot = reportPlots[layout.plots.at(n)];
        if (n >= first && (n - first) % 2 == 0)
            html += QStringLiteral("<div class='pagebreak'></div>");
        html += QStringLiteral("<h2>%1</h2>").arg(QLatin1String(plot.heading));
        // A block of its own: Qt 6.4 would otherwise set the image on the
        // heading's line, where it takes twice its height and so pushes the
        // second plot of a page onto a page of its own.
        html += QStringLiteral("<div><img class='plot' src='plot://%1' width='%2'></div>")
                    .arg(QLatin1String(plot.key))
                    .arg(reportImageWidth_px);
    }

    // A last plot that has a page to itself shares it with the comparison.
    if (shown > 0 && (shown - first) % 2 == 0)
        html += QStringLiteral("<div class='pagebreak'></div>");
    html += QStringLiteral("<h2>Model Comparison</h2>");
    html += buildComparativeTables(chosen, options.appliedPowerW, options.perDriver, layout);
    html += QStringLiteral("</body></html>");
    return html;
}

QString buildComparativeTables(const QList<BoxModel>& chosen, double appliedPowerW, bool perDriver)
{
    return buildComparativeTables(chosen, appliedPowerW, perDriver, ReportLayout());
}

QString buildComparativeTables(const QList<BoxModel>& chosen, double appliedPowerW, bool perDriver,
                               const ReportLayout& layout)
{
    const Figures figures = std::make_shared<FigureMemo>();
    const OptionalRows optional(chosen);
    const int perTable = std::max(1, layout.designsPerTable);
    // Each table in parts of at most perTable designs, each part with the
    // same rows, so that a column never gets too narrow for its values.
    int part = 0;
    const auto table = [&](const QString& title, const QList<ComparisonRow>& rows) {
        QString html;
        for (int first = 0; first < chosen.size() || first == 0; first += perTable) {
            QList<int> rowsOnNewPage;
            for (const auto& [p, row] : layout.rowsOnNewPage) {
                if (p == part)
                    rowsOnNewPage.append(row);
            }
            html += comparisonTable(title, rows, chosen, first,
                                    std::min<int>(chosen.size(), first + perTable), rowsOnNewPage);
            ++part;
        }
        return html;
    };
    // One after the other: the parts are counted as they are written.
    QString html = buildLegendTable(chosen);
    html += table(QStringLiteral("Driver T/S"), driverRows(optional));
    html +=
        table(QStringLiteral("Enclosure &amp; Port"), enclosureRows(figures, optional.subsonic));
    if (layout.resultsOnNewPage)
        html += QStringLiteral("<div class='pagebreak'></div>");
    html +=
        table(QStringLiteral("Results & Output"), resultRows(appliedPowerW, perDriver, figures));
    return html + buildResultNotes(chosen);
}

QString buildResultNotes(const QList<BoxModel>& models)
{
    QString html = QStringLiteral(
        "<p style='font-size:8pt; color:#555;'>f3, eta0 and Ref SPL are small-signal figures "
        "(1 W, without port compression); the passband row is the peak of the SPL plot at the "
        "applied power, port compression included.</p>");
    for (int i = 0; i < models.size(); ++i) {
        const QString note = driverConsistencyNote(checkDriverConsistency(models.at(i)));
        if (!note.isEmpty())
            html += QStringLiteral("<p style='font-size:8pt; color:#a15c00;'><b>%1</b>: %2</p>")
                        .arg(modelTag(i), note.toHtmlEscaped());
    }
    return html;
}

QString buildLegendTable(const QList<BoxModel>& models)
{
    QString html = QStringLiteral(
        "<table cellpadding='2' cellspacing='0' style='font-size:8pt; margin-bottom:8pt;'>");
    for (int i = 0; i < models.size(); ++i) {
        const BoxModel& m = models.at(i);
        // The square shows the design's curve as the report's plots draw it.
        const QString colour = PlotColours::curveAsDrawn(m.color, i, false).name(QColor::HexRgb);
        // Qt's rich text ignores the box's size and paints no background for
        // an empty span: the spaces give the colour something to fill.
        html += QStringLiteral("<tr><td><span style='display:inline-block; width:10pt; "
                               "height:10pt; background:%1;'>&nbsp;&nbsp;&nbsp;&nbsp;</span></td>"
                               "<td><b>%2</b></td><td>%3</td></tr>")
                    .arg(colour, modelTag(i), breakableHtml(displayName(m)));
    }
    html += QStringLiteral("</table>");
    return html;
}

QString buildComparisonTable(const QString& title, const QList<ComparisonRow>& rows,
                             const QList<BoxModel>& models)
{
    return comparisonTable(title, rows, models, 0, int(models.size()));
}

QString portSizeText(const BoxModel& model)
{
    return portSizeText(reportedPort(model, false));
}
