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
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("boxVol");
        QTest::addColumn<bool>("infinity");
        QTest::addColumn<QString>("frontVol");
        QTest::addColumn<bool>("frontTuning");
        QTest::addColumn<bool>("rearTuning");
        QTest::addColumn<bool>("chamberTuning");
        const QString hidden;
        QTest::newRow("sealed") << EncType::Sealed << "BOX VOL" << false << hidden << false << false
                                << false;
        QTest::newRow("vented") << EncType::Vented << "BOX VOL" << false << hidden << false << false
                                << true;
        QTest::newRow("infinite baffle")
            << EncType::InfiniteBaffle << hidden << true << hidden << false << false << false;
        QTest::newRow("fourth-order bandpass") << EncType::Bandpass4 << "REAR (sealed)" << false
                                               << "FRONT VOL (ported)" << true << false << false;
        QTest::newRow("sixth-order bandpass")
            << EncType::Bandpass6 << "REAR" << false << "FRONT VOL" << true << true << false;
    }
    void chambers()
    {
        QFETCH(EncType, encType);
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
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<bool>("portTabs");
        QTest::addColumn<QString>("fb");
        QTest::addColumn<QString>("ql");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("twoSections"); // rear and front port side by side
        const QString hidden;
        QTest::newRow("sealed") << EncType::Sealed << false << hidden << hidden << hidden << false;
        QTest::newRow("vented") << EncType::Vented << true << "fb:"
                                << "QL:" << hidden << false;
        QTest::newRow("infinite baffle")
            << EncType::InfiniteBaffle << false << hidden << hidden << hidden << false;
        QTest::newRow("fourth-order bandpass") << EncType::Bandpass4 << true << "Front fb:"
                                               << "Front QL:"
                                               << "FRONT PORT" << false;
        QTest::newRow("sixth-order bandpass") << EncType::Bandpass6 << true << "Rear fb:"
                                              << "Rear QL:" << hidden << true;
    }
    void port()
    {
        QFETCH(EncType, encType);
        QFETCH(bool, portTabs);
        QFETCH(QString, fb);
        QFETCH(QString, ql);
        QFETCH(QString, heading);
        QFETCH(bool, twoSections);
        const TypeArrangement a = arrangementFor(encType);
        QCOMPARE(a.dualPortLayout, twoSections);
        QCOMPARE(a.portTabsEnabled, portTabs);
        // The tuning's fb and QL rows are shown or hidden together.
        compareRow(a.portTuningShown, a.portFbCaption, fb, "port fb");
        compareRow(a.portTuningShown, a.portQlCaption, ql, "port QL");
        compareRow(a.portHeadingShown, a.portHeading, heading, "port heading");
    }

    // The alignments each type offers, and how the results grid names its
    // resonance and its Qtc row, which every type shows: a vented box, having
    // no single Q, reads it as a dash under its own caption.
    void alignmentsAndResults_data()
    {
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QStringList>("alignments");
        QTest::addColumn<QString>("fcCaption");
        QTest::addColumn<QString>("qtcCaption");
        QTest::addColumn<bool>("qtcShown");
        QTest::addColumn<QString>("splCaption");
        QTest::newRow("sealed") << EncType::Sealed << QStringList{"Bessel", "Butterworth"} << "Fc:"
                                << "Qtc:" << true << "SPL:";
        QTest::newRow("vented") << EncType::Vented << QStringList{"B4 vented"} << "fb:"
                                << "Qtc:" << true << "SPL:";
        // The driver's own Q is the baffle's Qtc.
        QTest::newRow("infinite baffle") << EncType::InfiniteBaffle << QStringList{} << "Fc:"
                                         << "Qtc:" << true << "SPL:";
        QTest::newRow("fourth-order bandpass")
            << EncType::Bandpass4 << QStringList{"BP4 flat"} << "fb_f:"
            << "Ripple:" << true << "Passband SPL:";
        QTest::newRow("sixth-order bandpass")
            << EncType::Bandpass6 << QStringList{"BP6 flat"} << "fb_f:"
            << "Ripple:" << true << "Passband SPL:";
    }
    void alignmentsAndResults()
    {
        QFETCH(EncType, encType);
        QFETCH(QStringList, alignments);
        QFETCH(QString, fcCaption);
        QFETCH(QString, qtcCaption);
        QFETCH(bool, qtcShown);
        QFETCH(QString, splCaption);
        const TypeArrangement a = arrangementFor(encType);
        QCOMPARE(::alignments(a), alignments);
        QCOMPARE(a.fcCaption, fcCaption);
        QCOMPARE(a.qtcCaption, qtcCaption);
        QCOMPARE(a.qtcShown, qtcShown);
        QCOMPARE(a.splCaption, splCaption);
    }

    // The type choice lists its items in the user's order, which is not the
    // order of the enumeration; each way translates back.
    void typeChoiceOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<EncType>("encType");
        QTest::newRow("Sealed") << 0 << EncType::Sealed;
        QTest::newRow("Vented (Ported)") << 1 << EncType::Vented;
        QTest::newRow("Bandpass 4th-order") << 2 << EncType::Bandpass4;
        QTest::newRow("Bandpass 6th-order") << 3 << EncType::Bandpass6;
        QTest::newRow("Infinite Baffle") << 4 << EncType::InfiniteBaffle;
    }
    void typeChoiceOrder()
    {
        QFETCH(int, index);
        QFETCH(EncType, encType);
        QCOMPARE(boxTypeAtChoicePlace(index), encType);
        QCOMPARE(boxType(encType).choicePlace, index);
        QCOMPARE(typeChoiceTexts().value(index), QString::fromUtf8(QTest::currentDataTag()));
    }

    // An index out of range is the nearest end of the choice; a type out of
    // range is sealed, as it behaves everywhere.
    void typeChoiceOutOfRange_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<EncType>("encTypeOfIndex");
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<int>("indexOfEncType");
        QTest::newRow("below") << -1 << EncType::Sealed << EncType(-1) << 0;
        QTest::newRow("above") << 5 << EncType::InfiniteBaffle << EncType(5) << 0;
        QTest::newRow("far above") << 1000 << EncType::InfiniteBaffle << EncType(1000) << 0;
    }
    void typeChoiceOutOfRange()
    {
        QFETCH(int, index);
        QFETCH(EncType, encTypeOfIndex);
        QFETCH(EncType, encType);
        QFETCH(int, indexOfEncType);
        QCOMPARE(boxTypeAtChoicePlace(index), encTypeOfIndex);
        QCOMPARE(boxType(encType).choicePlace, indexOfEncType);
    }

    // An unknown type is arranged as sealed.
    void unknownTypeIsArrangedAsSealed()
    {
        const TypeArrangement sealed = arrangementFor(EncType::Sealed);
        for (EncType t : {EncType(-1), EncType(5), EncType(99)}) {
            const TypeArrangement a = arrangementFor(t);
            QCOMPARE(a.boxVolCaption, sealed.boxVolCaption);
            QCOMPARE(a.besselShown, sealed.besselShown);
            QCOMPARE(a.butterworthShown, sealed.butterworthShown);
            QCOMPARE(a.portTabsEnabled, sealed.portTabsEnabled);
            QCOMPARE(a.frontVolShown, sealed.frontVolShown);
        }
    }
};

CORVANE_CORE_TEST_MAIN(TestTypeArrangement)
#include "tst_typearrangement.moc"
