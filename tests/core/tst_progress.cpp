#include "Prompter.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

QProgressDialog* shownDialog(const QWidget& parent)
{
    for (QProgressDialog* d : parent.findChildren<QProgressDialog*>()) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

} // namespace

// The real progress dialog behind the prompter: silent for a short task,
// shown with Cancel for a long one, and the window kept alive meanwhile.
class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void shortTaskShowsNothingButKeepsTheWindowAlive()
    {
        QWidget window;
        window.show();
        DialogPrompter real;
        const std::unique_ptr<Progress> progress =
            real.progress(&window, QStringLiteral("Import CSV"), QStringLiteral("Reading…"), 100);
        bool timerRan = false;
        QTimer::singleShot(0, &window, [&] { timerRan = true; });
        QElapsedTimer clock;
        clock.start();
        // A task of 300 ms, advancing evenly.
        while (clock.elapsed() < 300)
            QVERIFY(progress->advance(clock.elapsed() / 3));
        QVERIFY(timerRan);
        QVERIFY(!shownDialog(window));
    }

    // The real text question's field takes no more than it was asked for,
    // typed or given.
    void textQuestionKeepsItsLength()
    {
        QWidget window;
        window.show();
        DialogPrompter real;
        int maxLength = -1;
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            auto* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
            if (edit) {
                maxLength = edit->maxLength();
                edit->end(false);
                QTest::keyClicks(edit, QString(20, QLatin1Char('x')));
            }
            if (dialog)
                dialog->accept();
        });
        bool ok = false;
        const QString answer = real.text(&window, QStringLiteral("Rename Model"),
                                         QStringLiteral("Name:"), QStringLiteral("abc"), 10, &ok);
        QCOMPARE(maxLength, 10);
        QVERIFY(ok);
        QCOMPARE(answer, QStringLiteral("abcxxxxxxx"));
    }

    void longTaskShowsAProgressThatCancels()
    {
        QWidget window;
        window.show();
        DialogPrompter real;
        const std::unique_ptr<Progress> progress = real.progress(
            &window, QStringLiteral("Import CSV"), QStringLiteral("Reading the file…"), 1000);
        QElapsedTimer clock;
        clock.start();
        QProgressDialog* dialog = nullptr;
        // A task that would take 100 s shows its dialog once it has run for
        // half a second; a loaded machine may take longer to get there.
        while (!dialog && clock.elapsed() < 20000) {
            QVERIFY(progress->advance(clock.elapsed() / 100));
            dialog = shownDialog(window);
        }
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Import CSV"));
        QCOMPARE(dialog->labelText(), QStringLiteral("Reading the file…"));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(dialog->value() > 0);

        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        cancel->click();
        QTest::qWait(60);
        QVERIFY(!progress->advance(clock.elapsed() / 100));
        QVERIFY(!shownDialog(window));
    }
};

CORVANE_TEST_MAIN(TestProgress)
#include "tst_progress.moc"
