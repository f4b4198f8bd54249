#include "DriverSummaries.h"
#include "DriverTableModel.h"
#include "LibraryFixture.h"
#include "SqliteShell.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using TestSupport::named;
using Col = DriverTableModel::Column;

namespace {

QStringList columnOf(const DriverTableModel& model, int column)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, column).data().toString();
    return out;
}

// The library of the tests: makes in mixed case, ties in make and fs, a
// driver without a date, and one tested by Osborne.
QList<DriverRecord> library()
{
    QList<DriverRecord> r = {named("beta", "B2", 30),  named("Alpha", "a1", 50),
                             named("Beta", "B1", 30),  named("alpha", "A3", 20),
                             named("Gamma", "G1", 40), named("Delta_x", "D%1", 10)};
    const QDate dates[] = {QDate(2024, 1, 1), QDate(2023, 5, 1), QDate(2024, 6, 1),
                           QDate(2022, 1, 1), QDate(),           QDate(2021, 1, 1)};
    for (int i = 0; i < r.size(); ++i)
        r[i].date_measured = dates[i];
    r[4].measured_by = QStringLiteral("Osborne");
    r[1].Re = 8;
    r[3].Re = 4;
    return r;
}

} // namespace

class TestDriverTableModel : public QObject {
    Q_OBJECT

private slots:
    // Texts without regard to case, numbers by value; ties in the library's
    // order (newest first, undated last), either way.
    void sorts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("make, A to Z") << int(Col::MakeCol) << int(Qt::AscendingOrder)
                                      << QStringList{"a1", "A3", "B1", "B2", "D%1", "G1"};
        QTest::newRow("make, Z to A: ties still newest first")
            << int(Col::MakeCol) << int(Qt::DescendingOrder)
            << QStringList{"G1", "D%1", "B1", "B2", "a1", "A3"};
        QTest::newRow("model, no case") << int(Col::ModelCol) << int(Qt::AscendingOrder)
                                        << QStringList{"a1", "A3", "B1", "B2", "D%1", "G1"};
        QTest::newRow("fs by value, ties newest first")
            << int(Col::FsCol) << int(Qt::AscendingOrder)
            << QStringList{"D%1", "A3", "B1", "B2", "G1", "a1"};
        QTest::newRow("fs descending, ties newest first")
            << int(Col::FsCol) << int(Qt::DescendingOrder)
            << QStringList{"a1", "G1", "B1", "B2", "A3", "D%1"};
        QTest::newRow("Re: not entered first") << int(Col::ReCol) << int(Qt::AscendingOrder)
                                               << QStringList{"B1", "B2", "D%1", "G1", "A3", "a1"};
        QTest::newRow("date: undated first") << int(Col::DateCol) << int(Qt::AscendingOrder)
                                             << QStringList{"G1", "D%1", "A3", "a1", "B2", "B1"};
    }
    void sorts()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, models);
        LibraryFixture f;
        QList<DriverRecord> records = library();
        QVERIFY(f.store(records));
        DriverSummaries kept(&f.db);
        kept.read();
        DriverTableModel model(&kept);
        QAbstractItemModelTester tester(&model);
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(columnOf(model, Col::ModelCol), models);
    }

    // Texts that agree in their first characters, or hold letters beyond
    // Latin-1, still sort by the whole text without regard to case.
    void textsSortWhole()
    {
        LibraryFixture f;
        QList<DriverRecord> records;
        for (const char* model :
             {"woofer-12c", "\u03C9mega2", "WOOFER-12A", "Alpha", "Woofer-12b", "\u03A9mega"})
            records << named("Make", QString::fromUtf8(model));
        QVERIFY(f.store(records));
        DriverSummaries kept(&f.db);
        kept.read();
        DriverTableModel model(&kept);
        model.sort(Col::ModelCol, Qt::AscendingOrder);
        QCOMPARE(columnOf(model, Col::ModelCol),
                 QStringList({"Alpha", "WOOFER-12A", "Woofer-12b", "woofer-12c",
                              QString::fromUtf8("\u03A9mega"), QString::fromUtf8("\u03C9mega2")}));
        model.sort(Col::ModelCol, Qt::DescendingOrder);
        QCOMPARE(columnOf(model, Col::ModelCol).first(), QString::fromUtf8("\u03C9mega2"));
    }

    // A search matches make, model or measured-by without regard to case,
    // '%' and '_' as the library's own search reads them; bounds narrow it.
    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fsMin");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("everything")
            << "" << 0.0 << QStringList{"a1", "A3", "B1", "B2", "D%1", "G1"};
        QTest::newRow("make, any case") << "ALPHA" << 0.0 << QStringList{"a1", "A3"};
        QTest::newRow("measured by") << "osb" << 0.0 << QStringList{"G1"};
        QTest::newRow("trimmed") << "  gamma " << 0.0 << QStringList{"G1"};
        QTest::newRow("'_' is any one character")
            << "b_" << 0.0 << QStringList{"B1", "B2", "G1"}; // Osborne
        QTest::newRow("'%' is any text") << "a%3" << 0.0 << QStringList{"A3"};
        QTest::newRow("with a bound") << "a" << 25.0 << QStringList{"a1", "B1", "B2", "G1"};
        QTest::newRow("nothing") << "zzz" << 0.0 << QStringList{};
    }
    void filters()
    {
        QFETCH(QString, text);
        QFETCH(double, fsMin);
        QFETCH(QStringList, models);
        LibraryFixture f;
        QList<DriverRecord> records = library();
        QVERIFY(f.store(records));
        DriverSummaries kept(&f.db);
        kept.read();
        DriverTableModel model(&kept);
        QAbstractItemModelTester tester(&model);
        FilterBounds bounds;
        if (fsMin > 0)
            bounds.fsMin = fsMin;
        model.setFilter(text, bounds);
        QCOMPARE(columnOf(model, Col::ModelCol), models);
        // Typed on, then taken back: the rows of a narrower search, then all
        // those of the first again.
        model.setFilter(text + QStringLiteral("q"), bounds);
        QCOMPARE(model.rowCount(), 0);
        model.setFilter(text, bounds);
        QCOMPARE(columnOf(model, Col::ModelCol), models);
        QCOMPARE(kept.readings(), quint64(1));
    }

    // The program's own save and delete change the rows they touched, in
    // their sorted places, and nothing is read again.
    void saveAndDeleteTouchOnlyTheirRows()
    {
        LibraryFixture f;
        QList<DriverRecord> records = library();
        QVERIFY(f.store(records));
        DriverSummaries kept(&f.db);
        kept.read();
        DriverTableModel model(&kept);
        QAbstractItemModelTester tester(&model);
        model.sort(Col::FsCol, Qt::AscendingOrder);
        model.setFilter(QString(), FilterBounds());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        DriverRecord added = named("Epsilon", "E1", 35);
        QVERIFY(f.db.saveDriver(added));
        kept.noteSaved(added.id);
        QCOMPARE(columnOf(model, Col::ModelCol),
                 QStringList({"D%1", "A3", "B1", "B2", "E1", "G1", "a1"}));

        DriverRecord changed = f.db.getDriver(records[4].id); // G1, fs 40
        changed.fs = 5;
        QVERIFY(f.db.saveDriver(changed));
        kept.noteSaved(changed.id);
        QCOMPARE(columnOf(model, Col::ModelCol),
                 QStringList({"G1", "D%1", "A3", "B1", "B2", "E1", "a1"}));
        QCOMPARE(model.index(0, Col::FsCol).data().toString(), QStringLiteral("5.0"));

        QVERIFY(f.db.deleteDriver(records[0].id)); // B2
        kept.noteDeleted(records[0].id);
        QCOMPARE(columnOf(model, Col::ModelCol),
                 QStringList({"G1", "D%1", "A3", "B1", "E1", "a1"}));
        QCOMPARE(model.rowOf(records[0].id), -1);

        // A save of a driver the filter leaves out is kept, not shown.
        model.setFilter(QStringLiteral("alpha"), FilterBounds());
        DriverRecord other = named("Zeta", "Z1", 60);
        QVERIFY(f.db.saveDriver(other));
        kept.noteSaved(other.id);
        QCOMPARE(columnOf(model, Col::ModelCol), QStringList({"A3", "a1"}));
        model.setFilter(QString(), FilterBounds());
        QCOMPARE(model.rowCount(), 7);

        QCOMPARE(kept.readings(), quint64(1));
        QCOMPARE(resets.count(), 2); // the two filter changes only
        // Nothing changed elsewhere: a look finds nothing to read.
        QVERIFY(!kept.catchUp());
        QCOMPARE(kept.readings(), quint64(1));
    }

    // Another program's change is read once: the next look reads the
    // library again, the one after reads nothing.
    void anotherProgramsChangeIsReadOnce()
    {
        LibraryFixture f;
        QList<DriverRecord> records = library();
        QVERIFY(f.store(records));
        DriverSummaries kept(&f.db);
        kept.read();
        DriverTableModel model(&kept);
        QVERIFY(!kept.catchUp());
        QCOMPARE(SqliteShell::run(f.db.path(),
                                  QStringLiteral("INSERT INTO drivers (make, model, fs) VALUES "
                                                 "('Other', 'O1', 33); UPDATE drivers SET "
                                                 "model = 'G2' WHERE model = 'G1';")),
                 QString());
        QVERIFY(kept.catchUp());
        QTRY_VERIFY(!kept.isReading());
        QCOMPARE(kept.readings(), quint64(2));
        QCOMPARE(model.rowCount(), 7);
        QVERIFY(columnOf(model, Col::ModelCol).contains(QStringLiteral("G2")));
        QVERIFY(columnOf(model, Col::ModelCol).contains(QStringLiteral("O1")));
        QVERIFY(!kept.catchUp());
        QVERIFY(!kept.catchUp());
        QCOMPARE(kept.readings(), quint64(2));
    }

    // A library too big for one piece comes in between events, sorted as
    // it grows, and ends as read whole.
    void bigLibraryFillsInPieces()
    {
        LibraryFixture f;
        QList<DriverRecord> records;
        for (int i = 0; i < 30000; ++i)
            records << named(QStringLiteral("Make %1").arg(i % 97), QStringLiteral("M%1").arg(i),
                             20 + i % 300);
        QVERIFY(f.db.saveDriversAtomically(records, true));
        DriverSummaries kept(&f.db);
        DriverTableModel model(&kept);
        QAbstractItemModelTester tester(&model);
        QSignalSpy pieces(&kept, &DriverSummaries::rowsRead);
        kept.startReading();
        QVERIFY(kept.isReading());
        QVERIFY(model.rowCount() < 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!kept.isReading(), 60000);
        QVERIFY(pieces.count() > 1);
        QCOMPARE(model.rowCount(), 30000);
        QVERIFY(!kept.failed());
        const QStringList makes = columnOf(model, Col::MakeCol);
        QStringList sorted = makes;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(makes, sorted);
    }

    // A library that cannot be read keeps nothing, rather than part of it.
    void unreadableLibraryKeepsNothing()
    {
        LibraryFixture f;
        QList<DriverRecord> records = library();
        QVERIFY(f.store(records));
        DriverSummaries kept(&f.db);
        kept.read();
        QCOMPARE(kept.count(), 6);
        QCOMPARE(f.execElsewhere(QStringLiteral("ALTER TABLE drivers RENAME TO kept")), QString());
        kept.read();
        QVERIFY(kept.failed());
        QCOMPARE(kept.count(), 0);
        QVERIFY2(kept.error().contains(QLatin1String("no such table")), qPrintable(kept.error()));
    }
};

CORVANE_TEST_MAIN(TestDriverTableModel)
#include "tst_drivertablemodel.moc"
