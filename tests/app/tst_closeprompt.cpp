/*
 * Checks that closing the main window asks about unsaved designs only when designs changed since
 * the last save. Each table row scripts the answer to the "Unsaved designs" warning and, for Save,
 * the file name the save dialog returns. The test then checks whether the window closed, whether a
 * project file holding both designs was written, and that the driver library still holds its one
 * driver. ScriptedPrompter records every message shown, and its answers must be queued before
 * close() raises the prompt.
 */
#include "AppFixture.h"
#include "EnclosureWidget.h"
#include "ModelFiles.h"
#include "SqliteShell.h"

#include <QTemporaryDir>

using namespace AppFixture;

namespace {

// Each click on the first enclosure page's add button adds one design, so two calls give the two
// models the saved project is expected to hold.
void addDesign(MainWindow& w)
{
    auto* page = w.findChild<EnclosureWidget*>();
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("addModelButton")),
                      Qt::LeftButton);
}

} // namespace

// Closing the window throws the enclosure page's designs away: it asks first
// when they changed since the project was last saved.
class TestClosePrompt : public QObject {
    Q_OBJECT

private slots:
    // With no designs added there is nothing to lose, so close() succeeds and no message is
    // recorded.
    void nothingToLoseClosesQuietly()
    {
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.close());
        QVERIFY(prompter.shown.isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosen"); // "file", "library" or none
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QString() << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << QString() << true << false;
        QTest::newRow("save") << int(QMessageBox::Save) << "file" << true << true;
        QTest::newRow("save, file dialog cancelled")
            << int(QMessageBox::Save) << QString() << false << false;
        // Refused as every file dialog refuses it: the window stays open
        // with its designs, and the library keeps its drivers.
        QTest::newRow("save, the driver library chosen")
            << int(QMessageBox::Save) << "library" << false << false;
    }
    void answers()
    {
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        // Choosing "library" points the save at the driver library's own path; every other row
        // saves into the temporary folder, which is removed when the row ends.
        const QString path = chosen == QLatin1String("library")
                                 ? databasePath()
                                 : dir.filePath(QStringLiteral("kept.corvp"));
        // The library is emptied first, so storing exactly one driver leaves exactly one row to
        // check at the end.
        removeDatabase();
        const QList<int> stored =
            storeDrivers({driver(QStringLiteral("Acme"), QStringLiteral("W8"))});
        QCOMPARE(stored.size(), 1);
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        addDesign(w);
        addDesign(w);

        prompter.queueButton(QMessageBox::StandardButton(answer));
        // A file name is queued only for Save, since only then is a file dialog opened; an empty
        // name stands for the dialog being cancelled.
        if (answer == QMessageBox::Save)
            prompter.queueFileName(chosen.isEmpty() ? QString() : path);
        QCOMPARE(w.close(), closes);
        QCOMPARE(prompter.titles().first(), QStringLiteral("Unsaved designs"));
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Warning);
        if (chosen == QLatin1String("library")) {
            // Refusing the library raises a second message, "Save error", and both designs stay on
            // the page.
            QCOMPARE(prompter.titles(), QStringList({"Unsaved designs", "Save error"}));
            QCOMPARE(w.findChild<EnclosureWidget*>()->designs().size(), 2);
        } else {
            QCOMPARE(QFileInfo::exists(path), saved);
        }
        if (saved) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(readProjectFile(file.readAll()).models.size(), 2);
        }
        // A window that refused to close is answered with Discard, and this second close must then
        // succeed.
        if (!closes) {
            QVERIFY(w.isVisible());
            prompter.queueButton(QMessageBox::Discard);
            QVERIFY(w.close());
        }
        // The library still holds its driver, read by another program.
        QCOMPARE(
            SqliteShell::query(databasePath(), QStringLiteral("SELECT make, model FROM drivers;")),
            QStringLiteral("Acme|W8"));
    }

    void savedProjectClosesQuietly()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        addDesign(w);
        // Saving through saveProjectButton with a queued name marks the design as saved, so the
        // later close asks nothing.
        prompter.queueFileName(dir.filePath(QStringLiteral("p.corvp")));
        auto* page = w.findChild<EnclosureWidget*>();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("saveProjectButton")),
                          Qt::LeftButton);
        QVERIFY(w.close());
        QVERIFY(prompter.shown.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestClosePrompt)
#include "tst_closeprompt.moc"
