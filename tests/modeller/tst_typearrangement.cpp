#include "BoxModel.h"
#include "TestEnvironment.h"
#include "TypeArrangement.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// A row as the user meets it: hidden, or shown with its caption. An empty
// expected caption stands for a row the type hides.
void compareRow(bool shown, const QString& caption, const QString& expected, const char* row)
{
    const QString actual = shown ? QStringLiteral("\"%1\"").arg(caption) : QStringLiteral("hidden");
    const QString wanted =
        expected.isEmpty() ? QStringLiteral("hidden") : QStringLiteral("\"%1\"").arg(expected);
    QVERIFY2(
        actual == wanted,
        qPrintable(QStringLiteral("%1: %2, expected %3").arg(QLatin1String(row), actual, wanted)));
}

// The alignment buttons the arrangement shows, by their texts.
QStringList alignments(const TypeArrangement& a)
{
    QStringList out;
    if (a.besselShown)
        out << QStringLiteral("Bessel");
    if (a.butterworthShown)
        out << QStringLiteral("Butterworth");
    if (a.b4Shown)
        out << QStringLiteral("B4 vented");
    if (a.bp4FlatShown)
        out << QStringLiteral("BP4 flat");
    if (a.bp6FlatShown)
        out << QStringLiteral("BP6 flat");
    return out;
}

} // namespace

class TestTypeArrangement : public QObject {
    Q_OBJECT

private slots:
    // The CHAMBERS tab: a box volume unless the baffle is infinite; a front
    // chamber with its tuning for either bandpass, the rear tuning only for
    // the sixth order, whose rear chamber is ported too.
    void chambers_data()
    {
        QTest::addColumn<int>("encType");
        QTest::addColumn<QString>("boxVol");
        QTest::addColumn<bool>("infinity");
        QTest::addColumn<QString>("frontVol");
        QTest::addColumn<bool>("frontTuning");
        QTest::addColumn<bool>("rearTuning");
        QTest::addColumn<bool>("chamberTuning");
        const QString hidden;
        QTest::newRow("sealed") << int(EncType::Sealed) << "BOX VOL" << false << hidden << false
                                << false << false;
        QTest::newRow("vented") << int(EncType::Vented) << "BOX VOL" << false << hidden << false
                                << false << true;
        QTest::newRow("infinite baffle")
            << int(EncType::InfiniteBaffle) << hidden << true << hidden << false << false << false;
        QTest::newRow("fourth-order bandpass")
            << int(EncType::Bandpass4) << "REAR (sealed)" << false << "FRONT VOL (ported)" << true
            << false << false;
        QTest::newRow("sixth-order bandpass")
            << int(EncType::Bandpass6) << "REAR" << false << "FRONT VOL" << true << true << false;
    }
    void chambers()
    {
        QFETCH(int, encType);
        QFETCH(QString, boxVol);
        QFETCH(bool, infinity);
        QFETCH(QString, frontVol);
        QFETCH(bool, frontTuning);
        QFETCH(bool, rearTuning);
        QFETCH(bool, chamberTuning);
        const TypeArrangement a = arrangementFor(encType);
        compareRow(a.boxVolShown, a.boxVolCaption, boxVol, "box volume");
        QCOMPARE(a.infinityShown, infinity);
        compareRow(a.frontVolShown, a.frontVolCaption, frontVol, "front volume");
        QCOMPARE(a.frontTuningShown, frontTuning);
        QCOMPARE(a.rearTuningShown, rearTuning);
        QCOMPARE(a.chamberTuningShown, chamberTuning);
    }

    // The PORT tab and the PORT V plot apply to ported types only; the tab
    // tunes the vented box, the fourth order's front chamber and the sixth
    // order's rear one.
    void port_data()
    {
        QTest::addColumn<int>("encType");
        QTest::addColumn<bool>("portTabs");
        QTest::addColumn<QString>("fb");
        QTest::addColumn<QString>("ql");
        QTest::addColumn<QString>("heading");
        const QString hidden;
        QTest::newRow("sealed") << int(EncType::Sealed) << false << hidden << hidden << hidden;
        QTest::newRow("vented") << int(EncType::Vented) << true << "fb:"
                                << "QL:" << hidden;
        QTest::newRow("infinite baffle")
            << int(EncType::InfiniteBaffle) << false << hidden << hidden << hidden;
        QTest::newRow("fourth-order bandpass") << int(EncType::Bandpass4) << true << "Front fb:"
                                               << "Front QL:"
                                               << "FRONT PORT";
        QTest::newRow("sixth-order bandpass") << int(EncType::Bandpass6) << true << "Rear fb:"
                                              << "Rear QL:" << hidden;
    }
    void port()
    {
        QFETCH(int, encType);
        QFETCH(bool, portTabs);
        QFETCH(QString, fb);
        QFETCH(QString, ql);
        QFETCH(QString, heading);
        const TypeArrangement a = arrangementFor(encType);
        QCOMPARE(a.portTabsEnabled, portTabs);
        // The tuning's fb and QL rows are shown or hidden together.
        compareRow(a.portTuningShown, a.portFbCaption, fb, "port fb");
        compareRow(a.portTuningShown, a.portQlCaption, ql, "port QL");
        compareRow(a.portHeadingShown, a.portHeading, heading, "port heading");
    }

    // The alignments each type offers, and how the results grid names its
    // resonance and its Qtc row, which only the vented box and the infinite
    // baffle hide.
    void alignmentsAndResults_data()
    {
        QTest::addColumn<int>("encType");
        QTest::addColumn<QStringList>("alignments");
        QTest::addColumn<QString>("fcCaption");
        QTest::addColumn<QString>("qtcCaption");
        QTest::addColumn<bool>("qtcShown");
        QTest::newRow("sealed") << int(EncType::Sealed) << QStringList{"Bessel", "Butterworth"}
                                << "Fc:"
                                << "Qtc:" << true;
        QTest::newRow("vented") << int(EncType::Vented) << QStringList{"B4 vented"} << "fb:"
                                << "–:" << false;
        QTest::newRow("infinite baffle") << int(EncType::InfiniteBaffle) << QStringList{} << "Fc:"
                                         << "Qtc:" << false;
        QTest::newRow("fourth-order bandpass")
            << int(EncType::Bandpass4) << QStringList{"BP4 flat"} << "fb_f:"
            << "Ripple:" << true;
        QTest::newRow("sixth-order bandpass")
            << int(EncType::Bandpass6) << QStringList{"BP6 flat"} << "fb_f:"
            << "Ripple:" << true;
    }
    void alignmentsAndResults()
    {
        QFETCH(int, encType);
        QFETCH(QStringList, alignments);
        QFETCH(QString, fcCaption);
        QFETCH(QString, qtcCaption);
        QFETCH(bool, qtcShown);
        const TypeArrangement a = arrangementFor(encType);
        QCOMPARE(::alignments(a), alignments);
        QCOMPARE(a.fcCaption, fcCaption);
        QCOMPARE(a.qtcCaption, qtcCaption);
        QCOMPARE(a.qtcShown, qtcShown);
    }

    // The type choice lists its items in the user's order, which is not the
    // order of the stored numbers; each way translates back.
    void typeChoiceOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("encType");
        QTest::newRow("Sealed") << 0 << int(EncType::Sealed);
        QTest::newRow("Vented (Ported)") << 1 << int(EncType::Vented);
        QTest::newRow("Bandpass 4th-order") << 2 << int(EncType::Bandpass4);
        QTest::newRow("Bandpass 6th-order") << 3 << int(EncType::Bandpass6);
        QTest::newRow("Infinite Baffle") << 4 << int(EncType::InfiniteBaffle);
    }
    void typeChoiceOrder()
    {
        QFETCH(int, index);
        QFETCH(int, encType);
        QCOMPARE(encTypeForComboIndex(index), encType);
        QCOMPARE(comboIndexForEncType(encType), index);
    }

    // Out of range on either side is taken as the nearest end: an index as
    // the first or last item, a type as sealed or sixth-order.
    void typeChoiceOutOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("encTypeOfIndex");
        QTest::addColumn<int>("encType");
        QTest::addColumn<int>("indexOfEncType");
        QTest::newRow("below") << -1 << int(EncType::Sealed) << -1 << 0;
        QTest::newRow("above") << 5 << int(EncType::InfiniteBaffle) << 5 << 3;
        QTest::newRow("far above") << 1000 << int(EncType::InfiniteBaffle) << 1000 << 3;
    }
    void typeChoiceOutOfRange()
    {
        QFETCH(int, index);
        QFETCH(int, encTypeOfIndex);
        QFETCH(int, encType);
        QFETCH(int, indexOfEncType);
        QCOMPARE(encTypeForComboIndex(index), encTypeOfIndex);
        QCOMPARE(comboIndexForEncType(encType), indexOfEncType);
    }
};

CORVANE_CORE_TEST_MAIN(TestTypeArrangement)
#include "tst_typearrangement.moc"
