#include "PdfReport.h"
#include "ReportFixtures.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace ReportFixtures;

namespace {

// What a test does with the choice dialog: pick "Selected models" or not,
// uncheck some items, and accept.
struct Choice {
    bool selected = false;
    QList<int> uncheck;
};

std::function<int(QDialog*)> answer(const Choice& choice)
{
    return [choice](QDialog* dialog) {
        auto* selectedRadio = dialog->findChild<QRadioButton*>("selectedModelsRadio");
        auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
        if (!selectedRadio || !list)
            return int(QDialog::Rejected);
        if (choice.selected)
            selectedRadio->click();
        for (int i : choice.uncheck)
            list->item(i)->setCheckState(Qt::Unchecked);
        return int(QDialog::Accepted);
    };
}

ReportOptions allChecked(int count, const QString& baseName = QStringLiteral("report"))
{
    ReportOptions options;
    options.baseName = baseName;
    for (int i = 0; i < count; ++i)
        options.modelIndices << i;
    return options;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Page objects of a PDF, its page tree ("/Type /Pages") not counted.
int pageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

// Limits the size of any file this process writes, as a full disk would;
// writes past the limit fail with EFBIG instead of raising SIGXFSZ. Restores
// both when it leaves.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

} // namespace

class TestPdfExport : public QObject {
    Q_OBJECT

private slots:
    void noModelsIsToldAndAsksNothing()
    {
        ScriptedPrompter prompter;
        QVERIFY(!exportPdfReport(nullptr, {}, ReportOptions(), nullptr));
        QCOMPARE(prompter.dialogsRun, 0);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        QCOMPARE(prompter.shown.at(0).text,
                 QStringLiteral("Add at least one model before exporting."));
    }

    void choiceDialogListsModelsAndEnablesListForSelected()
    {
        QList<BoxModel> models = threeDesigns();
        models[1].name.clear();
        ReportOptions options;
        options.modelIndices = {0, 2, 7}; // an index past the list checks nothing

        QString title;
        QString question;
        QStringList radios;
        QStringList items;
        QList<Qt::CheckState> states;
        bool checkable = true;
        bool allCheckedFirst = false;
        bool enabledFirst = true;
        bool enabledWhenSelected = false;
        bool enabledWhenAllAgain = true;
        ScriptedPrompter prompter;
        prompter.queueDialog([&](QDialog* dialog) {
            title = dialog->windowTitle();
            if (auto* label = dialog->findChild<QLabel*>())
                question = label->text();
            auto* all = dialog->findChild<QRadioButton*>("allModelsRadio");
            auto* selected = dialog->findChild<QRadioButton*>("selectedModelsRadio");
            auto* list = dialog->findChild<QListWidget*>("modelChoiceList");
            if (!all || !selected || !list)
                return int(QDialog::Accepted);
            radios << all->text() << selected->text();
            for (int i = 0; i < list->count(); ++i) {
                items << list->item(i)->text();
                states << list->item(i)->checkState();
                checkable = checkable && (list->item(i)->flags() & Qt::ItemIsUserCheckable);
            }
            allCheckedFirst = all->isChecked();
            enabledFirst = list->isEnabled();
            selected->click();
            enabledWhenSelected = list->isEnabled();
            all->click();
            enabledWhenAllAgain = list->isEnabled();
            return int(QDialog::Rejected);
        });

        QVERIFY(!exportPdfReport(nullptr, models, options, nullptr));
        QCOMPARE(title, QStringLiteral("Export PDF Report"));
        QCOMPARE(question, QStringLiteral("Which models should be included in the report?"));
        QCOMPARE(radios, QStringList({"All models", "Selected models"}));
        QCOMPARE(items, QStringList({"Sealed 40 L", "Model 2", "Bandpass 4th"}));
        QCOMPARE(states, QList<Qt::CheckState>({Qt::Checked, Qt::Unchecked, Qt::Checked}));
        QVERIFY(checkable);
        QVERIFY(allCheckedFirst);
        QVERIFY(!enabledFirst);
        QVERIFY(enabledWhenSelected);
        QVERIFY(!enabledWhenAllAgain);
        // cancelled: nothing said, no file asked for
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(prompter.fileRequests.isEmpty());
    }

    // Which models go on depends on the radio and the checks; the limit is
    // checked before the file dialog, which the tests answer "cancelled".
    void choiceDecidesWhatGoesOn_data()
    {
        QTest::addColumn<int>("modelCount");
        QTest::addColumn<QList<int>>("preChecked");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QList<int>>("uncheck");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fileAsked");

        const QString limit11 = QStringLiteral(
            "This report compares up to 10 models. You selected 11 — please choose 10 or fewer.");
        const QList<int> all11 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("eleven, all models")
            << 11 << all11 << false << QList<int>() << limit11 << false;
        QTest::newRow("eleven, all models whatever is checked")
            << 11 << QList<int>{0} << false << QList<int>() << limit11 << false;
        QTest::newRow("eleven selected") << 11 << all11 << true << QList<int>() << limit11 << false;
        QTest::newRow("ten of eleven selected")
            << 11 << all11 << true << QList<int>{4} << QString() << true;
        QTest::newRow("ten, all models")
            << 10 << QList<int>() << false << QList<int>() << QString() << true;
        QTest::newRow("selected, none checked")
            << 3 << QList<int>{0, 1, 2} << true << QList<int>{0, 1, 2} << QString() << false;
        QTest::newRow("selected, none checked at first")
            << 3 << QList<int>() << true << QList<int>() << QString() << false;
    }

    void choiceDecidesWhatGoesOn()
    {
        QFETCH(int, modelCount);
        QFETCH(QList<int>, preChecked);
        QFETCH(bool, selected);
        QFETCH(QList<int>, uncheck);
        QFETCH(QString, message);
        QFETCH(bool, fileAsked);

        ReportOptions options;
        options.modelIndices = preChecked;
        ScriptedPrompter prompter;
        prompter.queueDialog(answer({selected, uncheck}));
        QVERIFY(!exportPdfReport(nullptr, ventedSeries(modelCount), options, nullptr));

        QCOMPARE(prompter.dialogsRun, 1);
        if (message.isEmpty()) {
            QVERIFY(prompter.shown.isEmpty());
        } else {
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Information);
            QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
            QCOMPARE(prompter.shown.at(0).text, message);
        }
        QCOMPARE(prompter.fileRequests.size(), fileAsked ? 1 : 0);
    }

    void fileDialogProposesTheBaseNameAtHome_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("project name") << "3x_Acme_Beta"
                                      << "3x_Acme_Beta.pdf";
        QTest::newRow("no name") << ""
                                 << "enclosure.pdf";
    }

    void fileDialogProposesTheBaseNameAtHome()
    {
        QFETCH(QString, baseName);
        QFETCH(QString, proposed);

        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        QVERIFY(!exportPdfReport(nullptr, threeDesigns(), allChecked(3, baseName), nullptr));

        QCOMPARE(prompter.fileRequests.size(), 1);
        const auto request = prompter.fileRequests.at(0);
        QVERIFY(request.save);
        QCOMPARE(request.caption, QStringLiteral("Export PDF"));
        QCOMPARE(request.dir, QDir::homePath() + "/" + proposed);
        QCOMPARE(request.filter, QStringLiteral("PDF Document (*.pdf)"));
        QVERIFY(prompter.shown.isEmpty()); // a cancelled file dialog says nothing
    }

    // One full export: an old file at the target is replaced by a report of
    // five pages (the title page, two plot pages of two, one of one, the
    // comparison), and only the success is told.
    void exportWritesPdfOverOldFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("report.pdf");
        QVERIFY(writeFile(path, "an older report"));

        QList<BoxModel> models = threeDesigns();
        models[1].visible = false; // hidden models are reported too
        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        QVERIFY(exportPdfReport(nullptr, models, allChecked(3), nullptr));

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Information);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        QCOMPARE(prompter.shown.at(0).text, QStringLiteral("Report exported to report.pdf"));

        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pageCount(pdf), 5);
        // nothing left beside it
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }

    // Even as root a file cannot be created below a regular file, so this
    // fails at the open, before anything is rendered.
    void unwritableTargetIsToldAsError()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath("notADirectory"), "x"));
        const QString path = dir.filePath("notADirectory/report.pdf");

        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        QVERIFY(!exportPdfReport(nullptr, threeDesigns(), allChecked(3), nullptr));

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        const QStringList lines = prompter.shown.at(0).text.split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("Cannot open file for writing."));
        QVERIFY(!lines.at(1).isEmpty()); // the reason
        QCOMPARE(readAll(dir.filePath("notADirectory")), QByteArray("x"));
    }

    // A write that fails half way, as on a full disk: permissions cannot
    // stand in for it when the tests run as root, so the process's file-size
    // limit makes the report's writes fail once 64 KiB are written. The
    // old file is smaller and was written before the limit; the report goes
    // to a temporary file beside it, so the old file is never opened, and
    // it must not be replaced by the short one.
    void failedWriteLeavesOldFileIntact()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("report.pdf");
        const QByteArray old = "%PDF-1.4 the report exported last week";
        QVERIFY(writeFile(path, old));

        ScriptedPrompter prompter;
        prompter.queueDialog(answer({}));
        prompter.queueFileName(path);
        bool exported = true;
        {
            FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.active);
            exported = exportPdfReport(nullptr, threeDesigns(), allChecked(3), nullptr);
        }
        QVERIFY(!exported);

        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown.at(0).icon, QMessageBox::Critical);
        QCOMPARE(prompter.shown.at(0).title, QStringLiteral("PDF Export"));
        QVERIFY2(prompter.shown.at(0).text.startsWith("Cannot write the file:\n"),
                 qPrintable(prompter.shown.at(0).text));
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.pdf"});
    }
};

CORVANE_TEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
