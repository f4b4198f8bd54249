/*
 * Builds seven cross-checks of a datasheet form and renders them as an HTML table with a summary
 * line. Each check compares an entered value with the same value recomputed from other entries.
 * checks reads SI values through the DatasheetInputs accessors and converts each pair back to the
 * unit the form shows. deviation compares a pair against the larger of the two magnitudes. report
 * counts passed, failed and skipped rows against tolerance, so it takes the list that checks
 * returns.
 */
#include "DatasheetIntegrity.h"

#include <QStringLiteral>

#include <algorithm>
#include <cmath>

using namespace DatasheetAir;

namespace DatasheetIntegrity {

QList<IntegrityCheck> checks(const DatasheetInputs& in)
{
    const double Re = in.Re;
    const double fs = in.fs;
    const double w = in.omega();
    const double Qms = in.Qms;
    const double Qes = in.Qes;
    const double Qts = in.Qts;
    const double M = in.M();
    const double C = in.C();
    const double Rms = in.Rms;
    const double BL = in.BL;
    const double D = in.D();
    const double S = in.S();
    const double V = in.V();
    const double A = in.A();

    QList<IntegrityCheck> rows;
    // A row without all of its inputs keeps entered and computed at 0; report never reads them,
    // since it skips every invalid row.
    auto add = [&rows](const char* label, bool valid, double entered, double computed,
                       const QString& unit, int decimals) {
        IntegrityCheck row;
        row.label = QString::fromUtf8(label);
        row.valid = valid;
        if (valid) {
            row.entered = entered;
            row.computed = computed;
        }
        row.unit = unit;
        row.decimals = decimals;
        rows.append(row);
    };

    // Qts is Qms and Qes combined in parallel: Qms 5 and Qes 0.5 give 2.5 / 5.5 ≈ 0.4545.
    const bool qts = Qms > 0 && Qes > 0 && Qts > 0;
    add("Qts  (from Qms+Qes)", qts, Qts, qts ? Qms * Qes / (Qms + Qes) : 0, QString(), 4);

    const bool cms = M > 0 && fs > 0 && C > 0;
    // Cms = 1/(ω²·Mms), and ×1000 shows m/N as mm/N: fs 50 Hz and mms 20 g give ω ≈ 314.16, ω²·M ≈
    // 1973.9 and Cms ≈ 0.5066 mm/N.
    add("Cms  (from mms+fₛ)", cms, C * 1000, cms ? 1 / (w * w * M) * 1000 : 0,
        QStringLiteral("mm/N"), 4);

    const bool rms = M > 0 && fs > 0 && Qms > 0 && Rms > 0;
    add("Rms  (from mms+fₛ+Qms)", rms, Rms, rms ? w * M / Qms : 0, QStringLiteral("kg/s"), 5);

    const bool bl = M > 0 && fs > 0 && Re > 0 && Qes > 0 && BL > 0;
    // Qes = ω·Mms·Rₑ/BL² solved for BL; the Qes check below needs exactly the same five inputs, so
    // the two are valid or skipped together.
    add("BL   (from Rₑ+fₛ+mms+Qes)", bl, BL, bl ? std::sqrt(w * M * Re / Qes) : 0,
        QStringLiteral("Tm"), 3);

    const bool sd = D > 0 && S > 0;
    // ×1e4 shows both areas in cm².
    add("Sᵈ   (from Dᵈ)", sd, S * 1e4, sd ? pi * (D / 2) * (D / 2) * 1e4 : 0, QStringLiteral("cm²"),
        2);

    // A is the typed area when present, else the diameter's, so this check can run with only Dd
    // typed; Vas = ρc²·Cms·A², ×1000 for litres.
    const bool vas = C > 0 && A > 0 && V > 0;
    add("Vas  (from Cms+Sᵈ)", vas, V * 1000, vas ? rho * C * c * c * A * A * 1000 : 0,
        QStringLiteral("L"), 3);

    const bool qes = BL > 0 && Re > 0 && fs > 0 && M > 0 && Qes > 0;
    add("Qes  (from Rₑ+fₛ+mms+BL)", qes, Qes, qes ? w * M * Re / (BL * BL) : 0, QString(), 4);

    return rows;
}

double deviation(double entered, double computed)
{
    // Measured against the larger magnitude: entered 0.5 and computed 0.4545 give 0.0455 × 100 /
    // 0.5 ≈ 9.1 %, above the tolerance. The guard keeps two near-zero values from dividing by
    // zero.
    const double w = std::max(std::fabs(entered), std::fabs(computed));
    if (w < 1e-12)
        return 0;
    return std::fabs(entered - computed) * 100 / w;
}

QString report(const QList<IntegrityCheck>& rows, const ReportColors& colors)
{
    QString html = QStringLiteral("<table cellspacing='4' style='width:100%;'>"
                                  "<tr style='background:%1;'>"
                                  "<th align='left'>Check</th>"
                                  "<th align='right'>Entered</th>"
                                  "<th align='right'>Computed</th>"
                                  "<th align='right'>Deviation</th>"
                                  "<th align='left'>  Status</th></tr>")
                       .arg(colors.header);
    int passed = 0;
    int failed = 0;
    int skipped = 0;
    for (const IntegrityCheck& row : rows) {
        if (!row.valid) {
            ++skipped;
            html += QStringLiteral("<tr><td>%1</td><td colspan='4' align='center' "
                                   "style='color:%2;'>– insufficient data –</td></tr>")
                        .arg(row.label, colors.missing);
            continue;
        }
        // Taken from the unrounded values, so it can differ from what the rounded figures in the
        // row suggest.
        const double dev = deviation(row.entered, row.computed);
        // The boundary passes: exactly 5 % counts as passed.
        const bool pass = dev <= tolerance;
        if (pass)
            ++passed;
        else
            ++failed;
        const QString colour = pass ? colors.pass : colors.fail;
        const QString status =
            pass ? QStringLiteral("&#10003; PASS") : QStringLiteral("&#10007; FAIL");
        // One substitution pass, so a label or unit can never be read as a
        // further placeholder.
        html += QStringLiteral("<tr><td>%1</td><td align='right'>%2 %3</td>"
                               "<td align='right'>%4 %3</td>"
                               "<td align='right' style='color:%5;'>%6 %</td>"
                               "<td style='color:%5;font-weight:bold;'>  %7</td></tr>")
                    .arg(row.label, QString::number(row.entered, 'f', row.decimals), row.unit,
                         QString::number(row.computed, 'f', row.decimals), colour,
                         QString::number(dev, 'f', 2), status);
    }
    html += QStringLiteral("</table>");
    html += QStringLiteral("<p style='margin-top:8px;color:%1;font-weight:bold;'>")
                .arg(failed > 0 ? colors.fail : colors.pass);
    // The summary takes the fail colour as soon as one row failed.
    if (failed > 0)
        html += QStringLiteral("%1 check(s) FAILED, %2 passed, %3 skipped.  Review the values "
                               "above — check for unit mismatches or transcription errors.")
                    .arg(failed)
                    .arg(passed)
                    .arg(skipped);
    else
        html += QStringLiteral("All %1 checks passed (tolerance ±%2 %). %3 check(s) skipped "
                               "(missing inputs).")
                    .arg(passed)
                    .arg(tolerance, 0, 'f', 0)
                    .arg(skipped);
    html += QStringLiteral("</p>");
    return html;
}

} // namespace DatasheetIntegrity
