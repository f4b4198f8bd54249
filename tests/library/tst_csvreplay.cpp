#include "CsvFuzzCheck.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// Replays the inputs the fuzz target saved (its seeds and anything it found)
// through the same checks, so a fixed fault stays fixed.
class TestCsvReplay : public QObject {
    Q_OBJECT

private slots:
    void savedInputs_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(CORPUS_DIR));
        const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }
    void savedInputs()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString broken = checkDriversCsv(file.readAll());
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

CORVANE_TEST_MAIN(TestCsvReplay)
#include "tst_csvreplay.moc"
