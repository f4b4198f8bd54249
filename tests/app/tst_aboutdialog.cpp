/*
 * Tests the About dialog: opening it from the main window, its three tabs against the static HTML
 * builders, the literal characters of the method formulae and shortcut lines as a reader sees
 * them, the wording of the about text, and the three ways of closing it. A scripted prompter
 * stands in for running the dialog from the window, so its size, tab titles and current tab can be
 * recorded before it returns. Each test starts with cleared settings and no database files, and
 * the database is removed again afterwards.
 */
#include "AboutDialog.h"
#include "AppFixture.h"
#include "MainWindow.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTabWidget>
#include <QTextBrowser>

using namespace AppFixture;

namespace {

// Returns null when the dialog has no tab widget or the page at index is not a text browser; index
// 1 is the Method tab and 2 the Shortcuts tab, in the order that builtFromTheMainWindow checks.
QTextBrowser* tab(QDialog* d, int index)
{
    auto* tabs = d->findChild<QTabWidget*>();
    return tabs ? qobject_cast<QTextBrowser*>(tabs->widget(index)) : nullptr;
}

// What a reader sees: rendered text with runs of blanks shown as one.
QString rendered(QTextBrowser* browser)
{
    // The HTML view already collapses runs of blanks; this only turns line separators into
    // newlines so callers can split the text into lines.
    return browser->toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// A single pass is not enough: three blanks become two after one replace, so the loop repeats
// until no pair remains, matching the view's collapsing.
QString oneBlank(QString text)
{
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

} // namespace

class TestAboutDialog : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so no settings or database files are left over; closing later relies
    // on this when it expects no settings keys at all.
    void init()
    {
        TestSupport::clearSettings();
        removeDatabase();
    }
    void cleanup() { removeDatabase(); }

    void builtFromTheMainWindow()
    {
        // The queued callback receives the dialog the window would run and returns its result,
        // here Rejected, and dialogsRun counts the calls.
        ScriptedPrompter prompter;
        MainWindow w;
        // A QPointer becomes null once the dialog is deleted; QTRY_VERIFY below waits for that, so
        // the window must delete the dialog after it closes.
        QPointer<QDialog> dialog;
        QStringList titles;
        int current = -1;
        QSize size;
        prompter.queueDialog([&](QDialog* d) {
            dialog = d;
            size = d->size();
            auto* tabs = d->findChild<QTabWidget*>();
            for (int i = 0; tabs && i < tabs->count(); ++i)
                titles << tabs->tabText(i);
            current = tabs ? tabs->currentIndex() : -1;
            return int(QDialog::Rejected);
        });
        // Calling by name reaches showAbout without a public method; the direct connection runs it
        // at once, so the prompter has finished before the checks.
        QMetaObject::invokeMethod(&w, "showAbout", Qt::DirectConnection);
        QCOMPARE(prompter.dialogsRun, 1);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Corvane – About"));
        QCOMPARE(dialog->parent(), &w);
        QCOMPARE(size, QSize(580, 540));
        QCOMPARE(titles, (QStringList{QStringLiteral("About"), QStringLiteral("Method"),
                                      QStringLiteral("Shortcuts")}));
        QCOMPARE(current, 0);
        QTRY_VERIFY(dialog.isNull());
    }

    void tabsShowTheirTexts()
    {
        AboutDialog d;
        const QString texts[] = {AboutDialog::aboutHtml(), AboutDialog::methodHtml(),
                                 AboutDialog::shortcutsHtml()};
        // Each builder's HTML is rendered in a fresh browser so the tab is compared as plain text,
        // not as the HTML the widget may rewrite.
        QTextBrowser reference;
        for (int i = 0; i < 3; ++i) {
            QTextBrowser* browser = tab(&d, i);
            QVERIFY(browser);
            QVERIFY(browser->openExternalLinks());
            QCOMPARE(browser->frameShape(), QFrame::NoFrame);
            reference.setHtml(texts[i]);
            QCOMPARE(browser->toPlainText(), reference.toPlainText());
        }
        auto* box = d.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Close);
    }

    // The formulae keep their literal characters (subscripts, U+2212, U+00B7,
    // the modifier letter d), in the text and on screen.
    void methodFormulae_data()
    {
        QTest::addColumn<QString>("line");
        const char* const lines[] = {
            "Z₁₂ = √(Rₑ·Zmax)",
            "R₀ = Zmax/Rₑ",
            "Qms = fₛ/(f₂−f₁)·√R₀",
            "Qes = Qms/(R₀−1)",
            "Qts = Qms·Qes/(Qms+Qes)",
            "mms = Δm/((fₛ/f₀)²−1)",
            "Rms = 2π·fₛ·mms/Qms",
            "BL  = √((Zmax−Rₑ)·Rms)",
            "Cms = 1/((2π·fₛ)²·mms)",
            "Sᵈ  = π·(Dᵈ/2)²",
            "Vas = Cms·ρ·c²·Sᵈ²  (ρ=1.2 kg/m³, c=344 m/s)",
            "Lₑ  = [(Rₑ·20000/(2π·f₃))+0.5]·10⁻³/20",
        };
        for (const char* line : lines)
            QTest::newRow(line) << QString::fromUtf8(line);
    }
    void methodFormulae()
    {
        // The line must appear as-is in the HTML, and as a whole rendered line once its blanks are
        // collapsed: "Sᵈ  = π·(Dᵈ/2)²" is expected on screen as "Sᵈ = π·(Dᵈ/2)²".
        QFETCH(QString, line);
        const QString html = AboutDialog::methodHtml();
        QVERIFY2(html.contains(line), qPrintable(line));
        AboutDialog d;
        QVERIFY(rendered(tab(&d, 1)).split(QLatin1Char('\n')).contains(oneBlank(line)));
    }

    void methodCharacters()
    {
        const QString html = AboutDialog::methodHtml();
        QVERIFY(html.contains(QChar(0x1D48)));
        QVERIFY(html.contains(QChar(0x2212)));
        QVERIFY(html.contains(QChar(0x00B7)));
        // No numeric character reference is allowed, so the characters above must be written
        // literally rather than as "&#" entities.
        QVERIFY(!html.contains(QLatin1String("&#")));
        QVERIFY(html.startsWith(QLatin1String("<p><b>Measurement method:</b><br>")));
        QVERIFY(html.contains(QStringLiteral("Lₑ  = [(Rₑ·20000/(2π·f₃))+0.5]·10⁻³/20</p>")));
        QVERIFY(html.endsWith(QLatin1String(
            "<p><b>Database:</b> SQLite, stored in the application data directory; schema is "
            "migrated forward via additive ALTER&nbsp;TABLE steps.</p>")));
    }

    void shortcutLines_data()
    {
        QTest::addColumn<QString>("line");
        const char* const lines[] = {
            "Ctrl+1 — Enclosure model",
            "Ctrl+2 — Driver database",
            "Ctrl+3 — Quick measurement",
            "Ctrl+4 — Datasheet entry",
            "Ctrl+5 — Guided wizard",
            "Ctrl+, — Advanced settings",
            "F1 — About",
            "Ctrl+S — save project",
            "Ctrl+O — load project",
            "Ctrl+F — focus search",
            "Ctrl+click — select multiple drivers (2–4) to compare",
        };
        for (const char* line : lines)
            QTest::newRow(line) << QString::fromUtf8(line);
    }
    void shortcutLines()
    {
        QFETCH(QString, line);
        AboutDialog d;
        // The HTML writes "&mdash;" and "&ndash;", but the rendered tab shows the characters
        // themselves, so each expected line carries the literal dash.
        QVERIFY(rendered(tab(&d, 2)).split(QLatin1Char('\n')).contains(line));
    }

    void shortcutsText()
    {
        QCOMPARE(AboutDialog::shortcutsHtml(),
                 QStringLiteral(
                     "<p><b>Global:</b></p><p>Ctrl+1 &mdash; Enclosure model<br>Ctrl+2 &mdash; "
                     "Driver database<br>Ctrl+3 &mdash; Quick measurement<br>Ctrl+4 &mdash; "
                     "Datasheet entry<br>Ctrl+5 &mdash; Guided wizard<br>Ctrl+, &mdash; Advanced "
                     "settings<br>F1 &mdash; About</p><p><b>Enclosure page:</b></p><p>Ctrl+S "
                     "&mdash; save project<br>Ctrl+O &mdash; load project</p><p><b>Database "
                     "page:</b></p><p>Ctrl+F &mdash; focus search<br>Ctrl+click &mdash; select "
                     "multiple drivers (2&ndash;4) to compare</p>"));
    }

    // The support paragraph asks for reports without a link or an address.
    void aboutText()
    {
        const QString html = AboutDialog::aboutHtml();
        QVERIFY(html.startsWith(QLatin1String(
            "<h3>Corvane</h3><p>Loudspeaker Thiele/Small parameter management and "
            "enclosure-modelling tool.</p><p><b>What it does:</b></p><ul><li><b>Driver "
            "database</b> &mdash; capture raw impedance")));
        // The support text starts at the end of the feature list and its horizontal rule; a
        // missing marker gives -1 and fails the check.
        const int rule = html.indexOf(QLatin1String("rectangular ports.</li></ul><hr>"));
        QVERIFY(rule > 0);
        const QString support = html.mid(rule);
        QVERIFY(support.contains(QLatin1String("<p>")));
        QVERIFY(support.contains(QLatin1String("report"), Qt::CaseInsensitive));
        // The banned words are searched in the whole HTML, not only in the support part.
        for (const char* banned : {"href", "http", "www.", "@", "mailto", "donat"})
            QVERIFY2(!html.contains(QLatin1String(banned), Qt::CaseInsensitive), banned);
    }

    // Close, Escape and the window's close button all end the dialog.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Close button") << QStringLiteral("button");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("window close") << QStringLiteral("close");
    }
    void closing()
    {
        QFETCH(QString, how);
        AboutDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Clicking the Close button, pressing Escape and closing the window are the three paths
        // that the data rows select.
        if (how == QLatin1String("button"))
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close),
                              Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
        // Every path ends the dialog as Rejected, and showing and closing it writes no settings
        // keys.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(QSettings().allKeys(), QStringList());
    }
};

CORVANE_TEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
