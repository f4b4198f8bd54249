/*
 * Shows a dialog with three tabs, About, Method and Shortcuts, each a read-only text browser
 * filled with HTML from one of the three static builders. The builders only join fixed string
 * literals, so the same text comes back on every call, and they can be used without a dialog. The
 * constructor calls each builder once and puts the pages into a tab widget above a single Close
 * button.
 */
#include "AboutDialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QStringList>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

// The layout, tabs and browsers all end up parented to the dialog through the layout and addTab,
// so deleting the dialog deletes them.
AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Corvane – About"));
    resize(580, 540);

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("aboutTabs"));
    // Tabs appear in this list's order; each entry pairs a tab title with the HTML its browser
    // shows.
    const QList<QPair<QString, QString>> pages = {
        {QStringLiteral("About"), aboutHtml()},
        {QStringLiteral("Method"), methodHtml()},
        {QStringLiteral("Shortcuts"), shortcutsHtml()},
    };
    for (const auto& [title, html] : pages) {
        auto* browser = new QTextBrowser;
        // A clicked link is handed to the system's browser instead of replacing the page inside
        // the tab.
        browser->setOpenExternalLinks(true);
        browser->setFrameShape(QFrame::NoFrame);
        browser->setHtml(html);
        tabs->addTab(browser, title);
    }
    layout->addWidget(tabs);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close carries the reject role, so it ends the dialog with a Rejected result; nothing here
    // sets any other result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString AboutDialog::aboutHtml()
{
    // The bullet list opened in the first literal is closed by the `</ul>` in the enclosure item,
    // so a new item must go between those two pieces.
    return QStringLiteral("<h3>Corvane</h3><p>Loudspeaker Thiele/Small parameter management and "
                          "enclosure-modelling tool.</p><p><b>What it does:</b></p><ul>") +
           QStringLiteral("<li><b>Driver database</b> &mdash; capture raw impedance and added-mass "
                          "measurements, compute the full Thiele/Small parameter set (small- and "
                          "large-signal), and store drivers in a local SQLite database with CSV "
                          "import/export and side-by-side compare views.</li>") +
           QStringLiteral(
               "<li><b>Measurement entry</b> &mdash; full datasheet form, a minimal quick-entry "
               "form, and a step-by-step wizard that walks through impedance sweep, "
               "&minus;3&nbsp;dB bandwidth extraction, and the delta-mass procedure.</li>") +
           QStringLiteral(
               "<li><b>Enclosure modeller</b> &mdash; compare sealed, vented, infinite-baffle and "
               "bandpass designs simultaneously, with SPL, group delay, power, excursion, "
               "port-velocity, impedance and max-SPL plots, plus a port calculator for round and "
               "rectangular ports.</li></ul><hr>") +
           QStringLiteral(
               "<p>Found a problem, or have an idea that would make Corvane more useful? Please "
               "report problems and feedback to the project, ideally with the steps that led "
               "there and the values you entered.</p>");
}

QString AboutDialog::methodHtml()
{
    // Display text only: nothing here evaluates these formulae. Unicode subscripts and
    // superscripts keep each one a plain line inside the HTML paragraph.
    const QStringList formulae = {
        QStringLiteral("Z₁₂ = √(Rₑ·Zmax)"),
        QStringLiteral("R₀ = Zmax/Rₑ"),
        QStringLiteral("Qms = fₛ/(f₂−f₁)·√R₀"),
        QStringLiteral("Qes = Qms/(R₀−1)"),
        QStringLiteral("Qts = Qms·Qes/(Qms+Qes)"),
        QStringLiteral("mms = Δm/((fₛ/f₀)²−1)"),
        QStringLiteral("Rms = 2π·fₛ·mms/Qms"),
        QStringLiteral("BL  = √((Zmax−Rₑ)·Rms)"),
        QStringLiteral("Cms = 1/((2π·fₛ)²·mms)"),
        QStringLiteral("Sᵈ  = π·(Dᵈ/2)²"),
        QStringLiteral("Vas = Cms·ρ·c²·Sᵈ²  (ρ=1.2 kg/m³, c=344 m/s)"),
        QStringLiteral("Lₑ  = [(Rₑ·20000/(2π·f₃))+0.5]·10⁻³/20"),
    };
    // Four paragraphs in a row; the formula list is joined with line breaks into the second one,
    // between its heading and `</p>`.
    return QStringLiteral(
               "<p><b>Measurement method:</b><br>Delta-mass / constant-voltage impedance "
               "technique. Resonance and quality factors are extracted from the "
               "&minus;3&nbsp;dB bandwidth around f<sub>s</sub>; m<sub>ms</sub> is recovered "
               "from the resonance shift after adding a known mass to the cone; BL, "
               "C<sub>ms</sub>, V<sub>as</sub>, S<sub>d</sub> and L<sub>e</sub> then follow "
               "analytically.</p>") +
           QStringLiteral("<p><b>Formulae implemented:</b><br>") +
           formulae.join(QStringLiteral("<br>")) + QStringLiteral("</p>") +
           QStringLiteral(
               "<p><b>Vented-box acoustics:</b><br>Cone and port volume velocities are taken "
               "from the coupled mechanical/acoustical admittance circuit and summed coherently. "
               "f₃ is located by binary search on the resulting SPL curve; group delay is the "
               "numerical phase derivative of the total acoustic output.</p>") +
           QStringLiteral(
               "<p><b>Database:</b> SQLite, stored in the application data directory; schema is "
               "migrated forward via additive ALTER&nbsp;TABLE steps.</p>");
}

QString AboutDialog::shortcutsHtml()
{
    // Takes key and description as C strings and reads them as Latin-1, so any character outside
    // Latin-1 must be written as an HTML entity, as `&ndash;` is below. For example, {"Ctrl+1",
    // "Enclosure model"} becomes "Ctrl+1 &mdash; Enclosure model", and the entries are joined with
    // `<br>`.
    const auto lines = [](const QList<QPair<const char*, const char*>>& entries) {
        QStringList out;
        for (const auto& [key, what] : entries)
            out << QLatin1String(key) + QStringLiteral(" &mdash; ") + QLatin1String(what);
        return out.join(QStringLiteral("<br>"));
    };
    // Each literal closes the previous group's paragraph, then opens the next heading and its list
    // paragraph; the final literal closes the last group.
    return QStringLiteral("<p><b>Global:</b></p><p>") +
           lines({{"Ctrl+1", "Enclosure model"},
                  {"Ctrl+2", "Driver database"},
                  {"Ctrl+3", "Quick measurement"},
                  {"Ctrl+4", "Datasheet entry"},
                  {"Ctrl+5", "Guided wizard"},
                  {"Ctrl+,", "Advanced settings"},
                  {"F1", "About"}}) +
           QStringLiteral("</p><p><b>Enclosure page:</b></p><p>") +
           lines({{"Ctrl+S", "save project"}, {"Ctrl+O", "load project"}}) +
           QStringLiteral("</p><p><b>Database page:</b></p><p>") +
           lines({{"Ctrl+F", "focus search"},
                  {"Ctrl+click", "select multiple drivers (2&ndash;4) to compare"}}) +
           QStringLiteral("</p>");
}
