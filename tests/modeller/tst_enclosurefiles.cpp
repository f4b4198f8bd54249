#include "EnclosureFixture.h"

#include "FileFolders.h"
#include "PlotBase.h"
#include "Theme.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace EnclosureFixture;

namespace {

QList<BoxModel> designs(const QWidget& page)
{
    // Hidden designs are not plotted; the file round trip shows them all.
    return child<PlotBase>(page, "responsePlot")->plottedModels();
}

void click(const QWidget& page, const char* button)
{
    QTest::mouseClick(child<QPushButton>(page, button), Qt::LeftButton);
}

BoxModel named(const QString& name, int encType, double volume)
{
    BoxModel m;
    m.name = name;
    m.autoName = false;
    m.encType = encType;
    m.volumeL = volume;
    m.fs = 30;
    m.Vas_L = 60;
    m.Qts = 0.38;
    m.Qes = 0.41;
    m.Qms = 5;
    return m;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString statusLine(const QWidget& page)
{
    return child<QLabel>(page, "fileStatusLabel")->text();
}

} // namespace

class TestEnclosureFiles : public QObject {
    Q_OBJECT

private slots:
    void init() { Theme::instance()->setMode(Theme::Dark); }

    void projectRoundTrip()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("A"), EncType::Sealed, 20)));
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("B"), EncType::Vented, 45)));
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("C"), EncType::Bandpass6, 30)));
        prompter.queueColor(QColor(QStringLiteral("#102030")));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QListWidget* list = modelList(page);
        emit list->customContextMenuRequested(list->visualItemRect(list->item(2)).center());
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(first.left() + 4, first.center().y()));
        QVERIFY(page.hasUnsavedDesigns());

        const QString path = dir.filePath(QStringLiteral("three.corvp"));
        prompter.queueFileName(path);
        click(page, "saveProjectButton");
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Save Project"));
        QCOMPARE(prompter.fileRequests.last().filter, QStringLiteral("Corvane Project (*.corvp)"));
        QCOMPARE(prompter.fileRequests.last().dir,
                 QDir::homePath() + QStringLiteral("/enclosure.corvp"));
        QCOMPARE(statusLine(page), QStringLiteral("Project saved: three.corvp"));
        QVERIFY(!page.hasUnsavedDesigns());

        EnclosureWidget other(nullptr);
        prompter.queueFileName(path);
        click(other, "loadProjectButton");
        QCOMPARE(statusLine(other), QStringLiteral("Project loaded: three.corvp"));
        QCOMPARE(modelList(other)->count(), 3);
        QCOMPARE(modelList(other)->currentRow(), 0);
        QVERIFY(modelList(other)->item(0)->font().italic()); // A stayed hidden
        const QList<BoxModel> shown = designs(other);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].name, QStringLiteral("B"));
        QCOMPARE(shown[0].encType, int(EncType::Vented));
        QCOMPARE(shown[0].volumeL, 45.0);
        QCOMPARE(shown[1].name, QStringLiteral("C"));
        QCOMPARE(shown[1].color, QColor(QStringLiteral("#102030")));
        QCOMPARE(shown[0].color, Theme::instance()->seriesColors()[1]);
        QCOMPARE(shown[0].fc, shown[0].fb); // figures are computed on load
        QVERIFY(!other.hasUnsavedDesigns());
    }

    void modelFileLoadedTwiceTakesTheNextColours()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        BoxModel m = named(QStringLiteral("Twice"), EncType::Sealed, 30);
        m.color = QColor(QStringLiteral("#abcdef"));
        const QString path =
            writeFile(dir, QStringLiteral("m.corvm"), QJsonDocument(modelFileToJson(m)).toJson());
        for (int i = 0; i < 2; ++i) {
            prompter.queueFileName(path);
            click(page, "loadModelButton");
        }
        const QList<BoxModel> loaded = designs(page);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[0].color, Theme::instance()->seriesColors()[0]);
        QCOMPARE(loaded[1].color, Theme::instance()->seriesColors()[1]);
        QCOMPARE(statusLine(page), QStringLiteral("Loaded: Twice"));
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Load Model"));
    }

    // Files that cannot be taken change nothing on the page.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("a model file given to the project loader")
            << QJsonDocument(modelFileToJson(named(QStringLiteral("x"), 0, 20))).toJson()
            << QString();
        QTest::newRow("not JSON") << QByteArray("garbage{") << QString();
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Kept"), 0, 20)));
        const QString status = statusLine(page);
        prompter.queueFileName(writeFile(dir, QStringLiteral("bad.corvp"), bytes));
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        QVERIFY(!prompter.shown.first().text.isEmpty());
        QCOMPARE(designs(page).size(), 1);
        QCOMPARE(designs(page).first().name, QStringLiteral("Kept"));
        QCOMPARE(statusLine(page), status);
    }

    void oversizedFileRefusedUnread()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        const QString path = dir.filePath(QStringLiteral("huge.corvp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(maxFileBytes + 1)); // sparse: nothing to read in
        file.close();
        prompter.queueFileName(path);
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Load error"});
        QVERIFY(designs(page).isEmpty());
    }

    void newerFormatWarnsThenLoads()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QJsonObject root = projectFileToJson({named(QStringLiteral("Future"), 0, 20)});
        root.insert(QStringLiteral("version"), 3);
        prompter.queueFileName(
            writeFile(dir, QStringLiteral("v3.corvp"), QJsonDocument(root).toJson()));
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Newer file format"});
        QVERIFY(
            prompter.shown.first().text.contains(QStringLiteral("format v3; this build reads v2")));
        QCOMPARE(designs(page).size(), 1);
    }

    void emptyProjectClearsThePage()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Gone"), 1, 20)));
        prompter.queueFileName(writeFile(dir, QStringLiteral("empty.corvp"),
                                         QJsonDocument(projectFileToJson({})).toJson()));
        prompter.queueButton(QMessageBox::Discard); // the design on the page was never saved
        click(page, "loadProjectButton");
        QCOMPARE(modelList(page)->count(), 0);
        QVERIFY(designs(page).isEmpty());
        QVERIFY(!child<QTabWidget>(page, "encParamTabs")->isEnabled());
        QCOMPARE(combo(page, "encTypeCombo")->currentText(), QStringLiteral("Sealed"));
    }

    // Loading a project over designs never saved asks first; Cancel keeps them.
    void loadingOverUnsavedDesignsAsks()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Mine"), 1, 20)));
        const QString path = writeFile(
            dir, QStringLiteral("p.corvp"),
            QJsonDocument(projectFileToJson({named(QStringLiteral("Theirs"), 0, 20)})).toJson());
        prompter.queueFileName(path);
        prompter.queueButton(QMessageBox::Cancel);
        click(page, "loadProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Unsaved designs"});
        QCOMPARE(designs(page).first().name, QStringLiteral("Mine"));
    }

    void saveModelProposesACleanName()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        click(page, "saveModelButton");
        QCOMPARE(prompter.titles(), QStringList{"No model selected"});
        QVERIFY(
            loadModel(page, prompter, named(QStringLiteral("Woofer A / 20.0 L / Vented"), 1, 20)));
        const QString path = dir.filePath(QStringLiteral("w.corvm"));
        prompter.queueFileName(path);
        // Proposed where the last model file came from, and the next one
        // where this one went.
        const QString loadedFrom = FileFolders::folder(FileKind::Model);
        QVERIFY(loadedFrom != QDir::homePath());
        click(page, "saveModelButton");
        QCOMPARE(prompter.fileRequests.last().dir,
                 QDir(loadedFrom).filePath(QStringLiteral("Woofer_A_20.0_L_Vented.corvm")));
        QCOMPARE(FileFolders::folder(FileKind::Model), dir.path());
        QCOMPARE(statusLine(page), QStringLiteral("Saved: w.corvm"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const FileLoadResult back = readModelFile(file.readAll());
        QVERIFY(back.ok);
        QCOMPARE(back.models.first().name, QStringLiteral("Woofer A / 20.0 L / Vented"));
    }

    // A save that fails says so, and the old file and the status line stay.
    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("S"), 0, 20)));
        const QString status = statusLine(page);
        // A folder where the file should go cannot be replaced by a file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.corvp")));
        prompter.queueFileName(dir.filePath(QStringLiteral("taken.corvp")));
        click(page, "saveProjectButton");
        QCOMPARE(prompter.titles(), QStringList{"Save error"});
        QCOMPARE(statusLine(page), status);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.corvp"))).isDir());
        QVERIFY(page.hasUnsavedDesigns());
    }

    // The status line is plain text: a name with markup shows as typed.
    void statusLineShowsNamesAsTyped()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("<b>Bold</b>"), 0, 20)));
        QLabel* status = child<QLabel>(page, "fileStatusLabel");
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(status->text(), QStringLiteral("Loaded: <b>Bold</b>"));
    }

    void nothingToSaveOrExport()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        click(page, "saveProjectButton");
        click(page, "exportPdfButton");
        QCOMPARE(prompter.titles(), (QStringList{"No models", "No models"}));
        QCOMPARE(prompter.shown[1].text,
                 QStringLiteral("Add at least one model before exporting a PDF report."));
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // The page hands its designs and the SPL bar's power to the report.
    void exportThroughThePage()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("One"), EncType::Sealed, 20)));
        QVERIFY(loadModel(page, prompter, named(QStringLiteral("Two"), EncType::Vented, 45)));
        QStringList listed;
        prompter.queueDialog([&](QDialog* dialog) {
            for (QListWidget* list : dialog->findChildren<QListWidget*>())
                for (int i = 0; i < list->count(); ++i)
                    listed << list->item(i)->text();
            return int(QDialog::Accepted);
        });
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        prompter.queueFileName(path);
        click(page, "exportPdfButton");
        QCOMPARE(listed, (QStringList{"One", "Two"}));
        QCOMPARE(prompter.fileRequests.last().dir,
                 QDir::homePath() + QStringLiteral("/enclosure.pdf"));
        QCOMPARE(prompter.titles().last(), QStringLiteral("PDF Export"));
        QCOMPARE(prompter.shown.last().text, QStringLiteral("Report exported to report.pdf"));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void elevenDesignsAreTooManyForOneReport()
    {
        ScriptedPrompter prompter;
        EnclosureWidget page(nullptr);
        for (int i = 0; i < 11; ++i)
            QTest::mouseClick(child<QPushButton>(page, "addModelButton"), Qt::LeftButton);
        prompter.queueDialog([](QDialog*) { return int(QDialog::Accepted); });
        click(page, "exportPdfButton");
        QCOMPARE(prompter.titles(), QStringList{"PDF Export"});
        QCOMPARE(prompter.shown.first().text,
                 QStringLiteral("This report compares up to 10 models. You selected 11 — please "
                                "choose 10 or fewer."));
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // Ctrl+S and Ctrl+O act only while the focus is inside the page.
    void shortcutsActInsideThePage()
    {
        ScriptedPrompter prompter;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* outside = new QLineEdit;
        layout->addWidget(outside);
        auto* page = new EnclosureWidget(nullptr);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QVERIFY(loadModel(*page, prompter, named(QStringLiteral("K"), 0, 20)));
        const int asked = prompter.fileRequests.size();

        outside->setFocus();
        QTRY_VERIFY(outside->hasFocus());
        QTest::keySequence(&window, QKeySequence::Save);
        QCOMPARE(prompter.fileRequests.size(), asked);

        spin(*page, "boxVolSpin")->setFocus();
        QTRY_VERIFY(spin(*page, "boxVolSpin")->hasFocus());
        prompter.queueFileName(QString());
        QTest::keySequence(&window, QKeySequence::Save);
        QCOMPARE(prompter.fileRequests.size(), asked + 1);
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Save Project"));
        prompter.queueFileName(QString());
        QTest::keySequence(&window, QKeySequence::Open);
        QCOMPARE(prompter.fileRequests.last().caption, QStringLiteral("Load Project"));
    }
};

CORVANE_TEST_MAIN(TestEnclosureFiles)
#include "tst_enclosurefiles.moc"
