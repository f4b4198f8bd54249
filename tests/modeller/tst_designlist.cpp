/*
 * Drives DesignList through table rows of short scripts and checks what each script leaves behind:
 * the names, the current row, the modified flag and every notification. Each row loads its start
 * names with replaceAll and attaches a Recorder only afterwards, so the load itself is not heard.
 * It then feeds each space-separated operation to run, which maps it onto one DesignList call. The
 * expected heard strings fix both which signals fire and their order, such as modified before list
 * before current. Three further tests cover edits and changed() on rows outside the list, reorders
 * that must move whole designs, and recolouring or hiding a single row.
 */
#include "DesignList.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

BoxModel named(const QString& name)
{
    BoxModel m;
    m.name = name;
    return m;
}

// Splits on single spaces and skips empty parts, so "A B" gives designs A and B, doubled spaces
// add no unnamed design, and an empty string gives an empty list.
QList<BoxModel> designsNamed(const QString& names)
{
    QList<BoxModel> designs;
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        designs.append(named(name));
    return designs;
}

// Joins names with single spaces, the same form designsNamed reads, so a row's expected names
// compare as one string; an empty list gives an empty string.
QString namesOf(const DesignList& list)
{
    QStringList names;
    for (const BoxModel& m : list.designs())
        names << m.name;
    return names.join(QLatin1Char(' '));
}

// Every notification in the order it came, e.g. "list|current 2|modified true".
struct Recorder {
    QStringList heard;

    // The lambdas capture this with no context object, so the Recorder must stay where it is, not
    // be copied or moved, while the list can still emit to it.
    explicit Recorder(DesignList& list)
    {
        QObject::connect(&list, &DesignList::designChanged,
                         [this](int row) { heard << QStringLiteral("design %1").arg(row); });
        QObject::connect(&list, &DesignList::listChanged,
                         [this] { heard << QStringLiteral("list"); });
        QObject::connect(&list, &DesignList::currentChanged,
                         [this](int row) { heard << QStringLiteral("current %1").arg(row); });
        // The new state is written out, so a save shows up as modified false and an edit after it
        // as modified true.
        QObject::connect(&list, &DesignList::modifiedChanged, [this](bool modified) {
            heard << (modified ? QStringLiteral("modified true")
                               : QStringLiteral("modified false"));
        });
    }
    QString text() const { return heard.join(QLatin1Char('|')); }
};

// Reads a comma list for reorder, so "2,0,1" gives 2, 0, 1; a part that is not a number becomes 0
// through toInt.
QList<int> rowsOf(const QString& text)
{
    QList<int> rows;
    for (const QString& row : text.split(QLatin1Char(',')))
        rows << row.toInt();
    return rows;
}

// One operation of a script: "+D" appends D, "i2:D" inserts D at 2, "-1"
// removes row 1, "s1" selects 1, "e1" edits row 1 through edit(), "d1" edits
// it in place and calls changed(), "c1" recolours and "v1" hides it,
// "r2,0,1" reorders, "save" marks the list saved, "load:X,Y" replaces it.
void run(DesignList& list, const QString& op)
{
    // Drops the one-character code, so "i2:D" leaves "2:D", "-1" leaves "1" and "--1" leaves "-1",
    // a row below the list.
    const QString arg = op.mid(1);
    if (op.startsWith(QLatin1Char('+'))) {
        list.append(named(arg));
    } else if (op.startsWith(QLatin1Char('i'))) {
        const QStringList parts = arg.split(QLatin1Char(':'));
        // "2:B2" splits into row 2 and the name B2; a row past the end, as in i9:C, is expected to
        // append.
        list.insert(parts[0].toInt(), named(parts[1]));
    } else if (op.startsWith(QLatin1Char('-'))) {
        list.remove(arg.toInt());
    } else if (op.startsWith(QLatin1Char('s')) && op != QLatin1String("save")) {
        list.select(arg.toInt());
    } else if (op.startsWith(QLatin1Char('e'))) {
        // Each edit appends a prime, so two edits of A read A'' and the expected names show how
        // many edits reached a row.
        list.edit(arg.toInt(), [](BoxModel& m) { m.name += QLatin1Char('\''); });
    } else if (op.startsWith(QLatin1Char('d'))) {
        // Changes the design through the reference design() returns, then tells the list with
        // changed(), the path for a caller that edits in place.
        list.design(arg.toInt()).name += QLatin1Char('\'');
        list.changed(arg.toInt());
    } else if (op.startsWith(QLatin1Char('c'))) {
        list.setColor(arg.toInt(), Qt::red);
    } else if (op.startsWith(QLatin1Char('v'))) {
        list.setVisible(arg.toInt(), false);
    } else if (op.startsWith(QLatin1Char('r'))) {
        list.reorder(rowsOf(arg));
    } else if (op == QLatin1String("save")) {
        list.setModified(false);
    } else if (op.startsWith(QLatin1String("load:"))) {
        // "load:" with nothing after it yields an empty string and so an empty list; "load:X,Y"
        // becomes "X Y".
        list.replaceAll(designsNamed(op.mid(5).replace(QLatin1Char(','), QLatin1Char(' '))));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown operation ") + op));
    }
}

} // namespace

class TestDesignList : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void editOutsideTheListCallsNothing();
    void reorderCarriesEveryValue();
    void recolourAndHideChangeOnlyTheirRow();
};

void TestDesignList::operations_data()
{
    QTest::addColumn<QString>("start");  // loaded, first current, saved
    QTest::addColumn<QString>("script"); // operations, space-separated
    QTest::addColumn<QString>("names");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("modified");
    // Every notice after the start is loaded, in order, as Recorder::text joins them; empty when
    // the script must leave no trace.
    QTest::addColumn<QString>("heard");

    // Adding
    QTest::newRow("append to none") << ""
                                    << "+A"
                                    << "A" << 0 << true << "modified true|list|current 0";
    QTest::newRow("append selects the new one")
        << "A B C"
        << "+D"
        << "A B C D" << 3 << true << "modified true|list|current 3";
    // Selecting B is heard as current 1, then inserting its copy at 2 as modified true, list and
    // current 2, so the copy ends up current.
    QTest::newRow("duplicate goes in after and is current")
        << "A B C"
        << "s1 i2:B2"
        << "A B B2 C" << 2 << true << "current 1|modified true|list|current 2";
    QTest::newRow("insert beyond the end appends")
        << "A B"
        << "i9:C"
        << "A B C" << 2 << true << "modified true|list|current 2";

    // Removing
    QTest::newRow("remove the current first: the next is current")
        << "A B C"
        << "-0"
        << "B C" << 0 << true << "modified true|list|current 0";
    QTest::newRow("remove the current last: the new last is current")
        << "A B C"
        << "s2 -2"
        << "A B" << 1 << true << "current 2|modified true|list|current 1";
    // Removing A shifts C from row 2 to row 1, yet no current notice is expected, since the same
    // design stays current; only current() shows the new row.
    QTest::newRow("remove before the current: it stays current")
        << "A B C"
        << "s2 -0"
        << "B C" << 1 << true << "current 2|modified true|list";
    QTest::newRow("remove after the current") << "A B C"
                                              << "-2"
                                              << "A B" << 0 << true << "modified true|list";
    QTest::newRow("remove the only one: none is current")
        << "A"
        << "-0"
        << "" << -1 << true << "modified true|list|current -1";
    // "--1" reaches the list as remove(-1); neither it nor remove(2) on two rows may change, mark
    // or announce anything.
    QTest::newRow("remove outside the list") << "A B"
                                             << "-2 --1"
                                             << "A B" << 0 << false << "";

    // Selecting
    QTest::newRow("select another") << "A B C"
                                    << "s2"
                                    << "A B C" << 2 << false << "current 2";
    // Selecting the row already current is silent, unlike a load that keeps row 0 current, which
    // still announces current 0 for the new design.
    QTest::newRow("select the current again") << "A B"
                                              << "s0"
                                              << "A B" << 0 << false << "";
    QTest::newRow("select outside the list: none") << "A B"
                                                   << "s5"
                                                   << "A B" << -1 << false << "current -1";
    QTest::newRow("select in an empty list") << ""
                                             << "s0 s-1"
                                             << "" << -1 << false << "";

    // Editing and saving
    QTest::newRow("edit through a function") << "A B"
                                             << "e1"
                                             << "A B'" << 0 << true << "modified true|design 1";
    QTest::newRow("edit in place, then changed") << "A B"
                                                 << "d0"
                                                 << "A' B" << 0 << true << "modified true|design 0";
    // Only the first edit after a save flips modified, so the second edit is heard as a design
    // notice alone.
    QTest::newRow("edits after the first only tell the design")
        << "A B"
        << "e0 d0"
        << "A'' B" << 0 << true << "modified true|design 0|design 0";
    QTest::newRow("saved after an edit")
        << "A B"
        << "e0 save"
        << "A' B" << 0 << false << "modified true|design 0|modified false";
    QTest::newRow("edit after saving is unsaved again")
        << "A"
        << "e0 save e0"
        << "A''" << 0 << true << "modified true|design 0|modified false|modified true|design 0";

    // Loading
    QTest::newRow("load replaces edited designs and is saved")
        << "A B C"
        << "s2 e2 load:X,Y"
        << "X Y" << 0 << false << "current 2|modified true|design 2|modified false|list|current 0";
    QTest::newRow("load over the same current row tells the new design")
        << "A B"
        << "load:X"
        << "X" << 0 << false << "list|current 0";
    QTest::newRow("load nothing: none is current") << "A B"
                                                   << "load:"
                                                   << "" << -1 << false << "list|current -1";

    // Reordering
    QTest::newRow("drag the current first to the end")
        << "A B C"
        << "r1,2,0"
        << "B C A" << 2 << true << "modified true|list";
    // A reorder lists old rows in their new order: 2,0,1 gives C, A, B, moving the current B from
    // row 1 to row 2 with no current notice.
    QTest::newRow("drag the last before the current")
        << "A B C"
        << "s1 r2,0,1"
        << "C A B" << 2 << true << "current 1|modified true|list";
    // A row named twice, too few rows or a row outside the list is not a permutation, so each such
    // reorder leaves names, flag and notices as they were.
    QTest::newRow("reorder naming a row twice changes nothing") << "A B C"
                                                                << "r0,0,1"
                                                                << "A B C" << 0 << false << "";
    QTest::newRow("reorder of too few rows changes nothing") << "A B C"
                                                             << "r1,0"
                                                             << "A B C" << 0 << false << "";
    QTest::newRow("reorder outside the list changes nothing") << "A B"
                                                              << "r0,2"
                                                              << "A B" << 0 << false << "";

    // How a design is drawn
    QTest::newRow("recolour") << "A B"
                              << "c1"
                              << "A B" << 0 << true << "modified true|list";
    // Recolouring and hiding are heard as list changes, not design changes, and they mark the list
    // modified just as an edit does.
    QTest::newRow("hide") << "A B"
                          << "v0"
                          << "A B" << 0 << true << "modified true|list";
    QTest::newRow("recolour outside the list") << "A"
                                               << "c1 v-1"
                                               << "A" << 0 << false << "";
}

void TestDesignList::operations()
{
    QFETCH(QString, start);
    QFETCH(QString, script);
    QFETCH(QString, names);
    QFETCH(int, current);
    QFETCH(bool, modified);
    QFETCH(QString, heard);

    DesignList list;
    // The start must load as saved, so each row's expected modified value reflects only what its
    // script did.
    list.replaceAll(designsNamed(start));
    QVERIFY(!list.isModified());
    const Recorder recorder(list);
    for (const QString& op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        run(list, op);

    QCOMPARE(namesOf(list), names);
    QCOMPARE(list.current(), current);
    QCOMPARE(list.isModified(), modified);
    QCOMPARE(recorder.text(), heard);
    // The size and emptiness counters must agree with the stored designs and with the expected
    // names.
    QCOMPARE(list.size(), int(list.designs().size()));
    QCOMPARE(list.isEmpty(), names.isEmpty());
}

void TestDesignList::editOutsideTheListCallsNothing()
{
    DesignList list;
    list.replaceAll(designsNamed(QStringLiteral("A")));
    const Recorder recorder(list);
    bool called = false;
    // Rows -1 and 1 both lie outside a one-row list: edit must not call the function for either,
    // and changed(1) must stay silent.
    for (int row : {-1, 1})
        list.edit(row, [&called](BoxModel&) { called = true; });
    list.changed(1);
    QVERIFY(!called);
    QVERIFY(recorder.heard.isEmpty());
    QVERIFY(!list.isModified());
}

void TestDesignList::reorderCarriesEveryValue()
{
    // A drag moves whole designs: nothing of one may stay behind in its old row.
    QList<BoxModel> designs = designsNamed(QStringLiteral("A B"));
    designs[0].volumeL = 20;
    designs[0].encType = EncType::Vented;
    designs[0].color = Qt::blue;
    designs[1].volumeL = 45;
    designs[1].visible = false;
    DesignList list;
    list.replaceAll(designs);
    // {1, 0} swaps the two rows; the reorder is expected to succeed, and every field must travel
    // with its name.
    QVERIFY(list.reorder({1, 0}));
    QCOMPARE(list.at(0).name, QStringLiteral("B"));
    QCOMPARE(list.at(0).volumeL, 45.0);
    QVERIFY(!list.at(0).visible);
    QCOMPARE(list.at(1).volumeL, 20.0);
    QCOMPARE(list.at(1).encType, EncType::Vented);
    QCOMPARE(list.at(1).color, QColor(Qt::blue));
    // The current design A started at row 0 and is followed to row 1.
    QCOMPARE(list.current(), 1);
}

void TestDesignList::recolourAndHideChangeOnlyTheirRow()
{
    DesignList list;
    list.replaceAll(designsNamed(QStringLiteral("A B")));
    list.setColor(1, Qt::green);
    list.setVisible(1, false);
    QCOMPARE(list.at(1).color, QColor(Qt::green));
    QVERIFY(!list.at(1).visible);
    QVERIFY(list.at(0).visible);
    // Row 0 keeps its own colour and visibility, so each setter touches only the row it names.
    QVERIFY(list.at(0).color != QColor(Qt::green));
    // Hiding can be undone: setting visible again brings the row back.
    list.setVisible(1, true);
    QVERIFY(list.at(1).visible);
}

CORVANE_CORE_TEST_MAIN(TestDesignList)
#include "tst_designlist.moc"
