#include "AppFixture.h"
#include "EnclosureWidget.h"
#include "ModelFiles.h"

#include <QTemporaryDir>

using namespace AppFixture;

namespace {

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
        QTest::addColumn<bool>("fileChosen");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("discard") << int(QMessageBox::Discard) << false << true << false;
        QTest::newRow("save") << int(QMessageBox::Save) << true << true << true;
        QTest::newRow("save, file dialog cancelled")
            << int(QMessageBox::Save) << false << false << false;
    }
    void answers()
    {
        QFETCH(int, answer);
        QFETCH(bool, fileChosen);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.corvp"));
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        addDesign(w);
        addDesign(w);

        prompter.queueButton(QMessageBox::StandardButton(answer));
        if (answer == QMessageBox::Save)
            prompter.queueFileName(fileChosen ? path : QString());
        QCOMPARE(w.close(), closes);
        QCOMPARE(prompter.titles().first(), QStringLiteral("Unsaved designs"));
        QCOMPARE(prompter.shown.first().icon, QMessageBox::Warning);
        QCOMPARE(QFileInfo::exists(path), saved);
        if (saved) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(readProjectFile(file.readAll()).models.size(), 2);
        }
        if (!closes) {
            QVERIFY(w.isVisible());
            prompter.queueButton(QMessageBox::Discard);
            QVERIFY(w.close());
        }
    }

    void savedProjectClosesQuietly()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        addDesign(w);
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
