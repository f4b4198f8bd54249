/*
 * Qt Test suite for the design file writer (boxModelToJson, modelFileToJson, projectFileToJson)
 * and readers (readModelFile, readProjectFile, boxModelFromJson), fed good, damaged, first-format
 * and oversized bytes. A table of Member entries pairs each file key with a getter into BoxModel.
 * getterFor can then reach any member by key, and sameValue and VERIFY_SAME compare results
 * exactly, type included. everyMemberSet builds a design whose saved members all differ from a new
 * record's; most round-trip, completeness and comparison tests start from it. Each data function
 * fills rows that its slot reads with QFETCH, and a Reader column sends a row through readWith to
 * one reader or the other.
 */
#include "DesignFields.h"
#include "ModelFiles.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <functional>
#include <limits>
#include <type_traits>

namespace {

using Getter = std::function<QVariant(const BoxModel&)>;
using Setter = std::function<void(BoxModel&)>;

// One file key and a getter that wraps the member's current value in a QVariant, so tests can loop
// over every member without naming each one.
struct Member {
    const char* name;
    Getter get;
};

// Stringises the member expression into the key, so the key always equals the member's own name;
// QVariant::fromValue keeps the member's C++ type, which sameValue then compares.
#define MEMBER(m)                                                                                  \
    Member                                                                                         \
    {                                                                                              \
#m, [](const BoxModel& b) { return QVariant::fromValue(b.m); }                             \
    }

// A member stored under a key of another name.
#define KEYED(key, m)                                                                              \
    Member                                                                                         \
    {                                                                                              \
#key, [](const BoxModel& b) { return QVariant::fromValue(b.m); }                           \
    }

// Every member a file holds, each under a key of its own name.
const QList<Member>& savedMembers()
{
    // Built once on first call. Its order sets the row order of roundTrip and
    // eachMissingKeyIsNamedAlone, and the member order in which absentKeysGiveDefaults reports its
    // first mismatch. encType is wrapped as a plain int, so readValue rows can give the expected
    // type as an int literal and pass sameValue's type check.
    static const QList<Member> list = {
        MEMBER(name),
        MEMBER(autoName),
        MEMBER(driverId),
        MEMBER(fs),
        MEMBER(Vas_L),
        MEMBER(Qts),
        MEMBER(Qes),
        MEMBER(Qms),
        MEMBER(Re),
        MEMBER(mms_g),
        MEMBER(BL),
        MEMBER(Sd_cm2),
        Member{"encType", [](const BoxModel& b) { return QVariant(int(b.encType)); }},
        MEMBER(volumeL),
        MEMBER(fb),
        MEMBER(QL),
        MEMBER(volumeFront_L),
        MEMBER(fbFront),
        MEMBER(QLFront),
        KEYED(portFrontShape, frontPort.shape),
        KEYED(portFrontWidth_mm, frontPort.width_mm),
        KEYED(portFrontHeight_mm, frontPort.height_mm),
        KEYED(portFrontWalls, frontPort.walls),
        KEYED(numPortsFront, frontPort.count),
        KEYED(portFrontWallThick_mm, frontPort.wallThick_mm),
        KEYED(portFrontInsertDepth_mm, frontPort.insertDepth_mm),
        KEYED(portFrontExtraSurfArea_cm2, frontPort.extraSurfArea_cm2),
        KEYED(portFrontFlare, frontPort.flare),
        KEYED(portShape, port.shape),
        KEYED(portWidth_mm, port.width_mm),
        KEYED(portHeight_mm, port.height_mm),
        KEYED(portWalls, port.walls),
        KEYED(numPorts, port.count),
        KEYED(portWallThick_mm, port.wallThick_mm),
        KEYED(portInsertDepth_mm, port.insertDepth_mm),
        KEYED(portExtraSurfArea_cm2, port.extraSurfArea_cm2),
        KEYED(portFlare, port.flare),
        MEMBER(numDrivers),
        MEMBER(wiringMode),
        MEMBER(isDVC),
        MEMBER(dvcWiring),
        MEMBER(xmax_mm),
        MEMBER(xlim_mm),
        MEMBER(pe_W),
        MEMBER(addedMass_g),
        MEMBER(hpfOrder),
        MEMBER(hpfFreq),
        MEMBER(color),
        MEMBER(visible),
    };
    return list;
}

// Members a file never holds.
const QList<Member>& unsavedMembers()
{
    // Holds only portMassVelCoef. roundTrip expects it back at a new record's value, and
    // absentKeysGiveDefaults checks it against the same.
    static const QList<Member> list = {
        MEMBER(portMassVelCoef),
    };
    return list;
}

#undef MEMBER
#undef KEYED

// Searches saved members first, then unsaved ones, by exact key. An unknown name returns an empty
// std::function, and calling that throws std::bad_function_call, so readValue checks the result
// before calling it.
Getter getterFor(const QString& name)
{
    for (const Member& m : savedMembers())
        if (name == QLatin1String(m.name))
            return m.get;
    for (const Member& m : unsavedMembers())
        if (name == QLatin1String(m.name))
            return m.get;
    return {};
}

// Exact equality of one member's value, kind included; doubles are compared
// exactly because the shortest decimal form round-trips.
bool sameValue(const QVariant& a, const QVariant& e)
{
    // Type first, so an int 9 never matches a double 9.0; a reader that turns QLFront 9 into an
    // int would fail here.
    if (a.typeId() != e.typeId())
        return false;
    // Compared as QColor values, so two invalid colours count as equal, and an invalid colour
    // never matches black or any valid one.
    if (e.typeId() == QMetaType::QColor)
        return a.value<QColor>() == e.value<QColor>();
    // Plain == on doubles: NaN never equals NaN, so expected values fed to this must be finite, as
    // all rows here are.
    if (e.typeId() == QMetaType::Double)
        return a.toDouble() == e.toDouble();
    return a == e;
}

// Builds failure-message text. Colours show as #AARRGGBB, or as "invalid colour". Doubles show
// with 17 significant digits, so two values one bit apart print differently. Anything else shows
// as its text plus its type name, so a string "2" is told apart from an int 2.
QString describe(const QVariant& v)
{
    if (v.typeId() == QMetaType::QColor) {
        const QColor c = v.value<QColor>();
        return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("invalid colour");
    }
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return QStringLiteral("%1 (%2)").arg(v.toString(), QLatin1String(v.typeName()));
}

// Each argument is evaluated twice, once in sameValue and again in describe when the check fails,
// so callers pass getter calls with no side effects.
#define VERIFY_SAME(actual, expected)                                                              \
    QVERIFY2(sameValue((actual), (expected)),                                                      \
             qPrintable(                                                                           \
                 QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected))))

// A design in which every saved member differs from a new record's, with
// values the reader keeps as they are, and the unsaved port-mass coefficient set.
BoxModel everyMemberSet()
{
    BoxModel m;
    // The name mixes a slash and a non-ASCII character, so round trips also exercise the writer's
    // text encoding and the reader's decoding.
    m.name = QStringLiteral("Twin 12 / 62.5 L / 6th-order BP \u00e9");
    m.autoName = false;
    m.driverId = 42;
    m.fs = 27.5;
    m.Vas_L = 93.2;
    m.Qts = 0.38;
    m.Qes = 0.43;
    m.Qms = 3.9;
    m.Re = 3.3;
    m.mms_g = 142.5;
    m.BL = 17.8;
    m.Sd_cm2 = 522.1;
    m.encType = EncType::Bandpass6;
    m.volumeL = 62.5;
    m.fb = 31.5;
    m.QL = 10;
    m.volumeFront_L = 28.25;
    m.fbFront = 72.5;
    m.QLFront = 12;
    // Selectors are chosen inside what the reader keeps: readValue shows portFrontShape clamped to
    // 0..1, walls to 0..3 and flare to 0..2, while portShape is kept as is, so 1, 2, 3, 5, 1 and 2
    // all survive reading. Each also lies above its lower bound, so otherValue's one-lower value
    // survives too.
    m.frontPort.shape = 1;
    m.frontPort.width_mm = 110;
    m.frontPort.height_mm = 35;
    m.frontPort.walls = 2;
    m.frontPort.count = 3;
    m.frontPort.wallThick_mm = 6.5;
    m.frontPort.insertDepth_mm = 15;
    m.frontPort.extraSurfArea_cm2 = 42.5;
    m.frontPort.flare = 1;
    m.port.shape = 5;
    m.port.width_mm = 90;
    m.port.height_mm = 44;
    m.port.walls = 3;
    m.port.count = 2;
    m.port.wallThick_mm = 4.5;
    m.port.insertDepth_mm = 12;
    m.port.extraSurfArea_cm2 = 8.25;
    m.port.flare = 2;
    m.numDrivers = 2;
    m.wiringMode = Wiring::Separate;
    m.isDVC = true;
    m.dvcWiring = 1;
    m.xmax_mm = 12.5;
    m.xlim_mm = 19;
    m.pe_W = 500;
    m.addedMass_g = 25.5;
    m.hpfOrder = 4;
    m.hpfFreq = 18.5;
    // Opaque, because colourRoundTrip shows the file keeps only red, green and blue; an alpha here
    // would come back changed and fail roundTrip.
    m.color = QColor(0x12, 0xab, 0xef);
    m.visible = false;

    // Non-zero, so roundTrip can tell that reading returns this member to a new record's value
    // rather than keeping it.
    m.portMassVelCoef = 0.004;
    return m;
}

// The indented JSON text that the round-trip tests pass to the readers.
QByteArray indented(const QJsonObject& root)
{
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Splices the model text unparsed into a version-2 model envelope, so rows can hand in non-objects
// ("42", "null", "[]"), repeated keys or text the parser refuses.
QByteArray modelFileWith(const QByteArray& modelObject)
{
    return "{\"type\":\"corvm\",\"version\":2,\"model\":" + modelObject + "}";
}

// Minimal project of count identical entries with a comma before every entry but the first:
// projectOf(2) gives a list of {"name":"A"},{"name":"A"}. Each entry is 13 bytes with its comma,
// so even 1001 entries stay far below the size limit.
QByteArray projectOf(int count)
{
    QByteArray models;
    for (int i = 0; i < count; ++i)
        models += i ? R"(,{"name":"A"})" : R"({"name":"A"})";
    return "{\"type\":\"corvp\",\"version\":2,\"models\":[" + models + "]}";
}

// A valid file of exactly size bytes, padded with trailing white space.
QByteArray paddedTo(QByteArray file, qint64 size)
{
    // Assumes size is at least file.size(). Trailing white space is valid JSON, so the padded file
    // reads like the unpadded one and only its byte count changes, for example to exactly 8388608
    // bytes.
    file.append(QByteArray(size - file.size(), ' '));
    return file;
}

QByteArray sampleFile(const char* name)
{
    // The data directory comes from a compile-time macro joined to "/" as adjacent string
    // literals.
    QFile f(QStringLiteral(CORVANE_TEST_DATA_DIR "/") + QLatin1String(name));
    // An empty array stands for an unreadable file; callers check isEmpty and fail with their own
    // message.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

enum class Reader { Model, Project };

// Lets one data table drive both readers with the same rows.
FileLoadResult readWith(Reader reader, const QByteArray& bytes)
{
    return reader == Reader::Model ? readModelFile(bytes) : readProjectFile(bytes);
}

bool isIntegral(const QJsonValue& v)
{
    // True for a JSON number with no fractional part: 7.0 and 1e300 qualify, 2.5 does not; text
    // and booleans never do.
    return v.isDouble() && v.toDouble() == std::trunc(v.toDouble());
}

// Used only in objects built in code, because JSON text has no spelling for NaN or infinity.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Another value of the same kind that the reader keeps as another value: a
// whole number one lower (every count and selector of everyMemberSet lies
// above its lower bound), another number a fifth lower, another type word,
// another colour, another text.
QJsonValue otherValue(const QJsonValue& v)
{
    // The order matters: bools first, then whole numbers before other numbers, because isIntegral
    // is also true of values the double branch would catch.
    if (v.isBool())
        return !v.toBool();
    // For example port.count 2 becomes 1 and QL 10 becomes 9.
    if (isIntegral(v))
        return v.toDouble() - 1;
    // For example fs 27.5 becomes 22 and volumeL 62.5 becomes 50.
    if (v.isDouble())
        return v.toDouble() * 0.8;
    const QString text = v.toString();
    // A known type word is swapped for the first other word in boxTypes order, so "bandpass6"
    // becomes whichever listed word comes first and differs from it.
    if (boxTypeForFileWord(text)) {
        for (const BoxTypeInfo& t : boxTypes())
            if (text != QLatin1String(t.fileWord))
                return QLatin1String(t.fileWord);
    }
    // Any text QColor accepts is swapped for red, or for green when it is already red: "#12abef"
    // becomes "#ff0000".
    if (QColor::isValidColor(text))
        return QColor(text) == QColor(Qt::red) ? QStringLiteral("#00ff00")
                                               : QStringLiteral("#ff0000");
    // Any other text, such as the name, gets " 2" appended, which keeps it within the name cap.
    return text + QStringLiteral(" 2");
}

} // namespace

// Registers both types with Qt's meta-type system, which QTest::addColumn and QFETCH need for
// column values.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Setter)

class TestModelFiles : public QObject {
    Q_OBJECT

private slots:
    // The written model object names exactly the keys the format lists, each
    // with the value kind the format gives it.
    void writtenKeys_data()
    {
        // Rows are grouped by the kind each key must be written as. isVented and isInfiniteBaffle
        // are not members, yet the writer must still emit them as booleans beside encType.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        const char* integers[] = {
            "driverId",  "portFrontShape", "portFrontWalls", "numPortsFront", "portFrontFlare",
            "portShape", "portWalls",      "numPorts",       "numDrivers",    "wiringMode",
            "portFlare", "dvcWiring",      "hpfOrder"};
        const char* bools[] = {"isVented", "isInfiniteBaffle", "autoName", "isDVC", "visible"};
        const char* strings[] = {"name", "encType", "color"};
        const char* numbers[] = {"fs",
                                 "Vas_L",
                                 "Qts",
                                 "Qes",
                                 "Qms",
                                 "Re",
                                 "mms_g",
                                 "BL",
                                 "Sd_cm2",
                                 "volumeL",
                                 "fb",
                                 "QL",
                                 "volumeFront_L",
                                 "fbFront",
                                 "QLFront",
                                 "portFrontWidth_mm",
                                 "portFrontHeight_mm",
                                 "portFrontWallThick_mm",
                                 "portFrontInsertDepth_mm",
                                 "portFrontExtraSurfArea_cm2",
                                 "portWidth_mm",
                                 "portHeight_mm",
                                 "portWallThick_mm",
                                 "portInsertDepth_mm",
                                 "portExtraSurfArea_cm2",
                                 "xmax_mm",
                                 "xlim_mm",
                                 "pe_W",
                                 "addedMass_g",
                                 "hpfFreq"};
        // One row per key, named after the key; the kind text is matched by string in writtenKeys.
        for (const char* k : integers)
            QTest::newRow(k) << QString::fromLatin1(k) << "integer";
        for (const char* k : bools)
            QTest::newRow(k) << QString::fromLatin1(k) << "bool";
        for (const char* k : strings)
            QTest::newRow(k) << QString::fromLatin1(k) << "string";
        for (const char* k : numbers)
            QTest::newRow(k) << QString::fromLatin1(k) << "number";
    }
    void writtenKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        // JSON has only one number type, so an "integer" key passes whenever its number has no
        // fraction, and the "number" kind also accepts whole values such as QL 10.
        const QJsonObject o = boxModelToJson(everyMemberSet());
        QVERIFY2(o.contains(key), "key not written");
        const QJsonValue v = o.value(key);
        if (kind == QLatin1String("integer"))
            QVERIFY(isIntegral(v));
        else if (kind == QLatin1String("bool"))
            QVERIFY(v.isBool());
        else if (kind == QLatin1String("string"))
            QVERIFY(v.isString());
        else
            QVERIFY(v.isDouble());
    }

    void writesNoOtherKeys()
    {
        // Comparing sets catches keys added as well as dropped and ignores the writer's key order.
        // The expected set is every saved member's key plus the two type flags.
        const QJsonObject o = boxModelToJson(everyMemberSet());
        QSet<QString> expected;
        for (const Member& m : savedMembers())
            expected.insert(QLatin1String(m.name));
        expected.insert(QStringLiteral("isVented"));
        expected.insert(QStringLiteral("isInfiniteBaffle"));
        const QStringList written = o.keys();
        QCOMPARE(QSet<QString>(written.begin(), written.end()), expected);
    }

    // The writer and sameAcoustics know a design's members only through its
    // field table. A member the table does not name would be neither saved
    // nor compared, and a size check misses one that fits into padding.
    void fieldTableNamesEveryMember()
    {
        BoxModel m;
        // These bindings stop compiling when BoxModel or PortGroup gains or
        // loses a member: give it a line in DesignFields.h and a name here.
        auto& [name, autoName, driverId, fs, Vas_L, Qts, Qes, Qms, Re, mms_g, BL, Sd_cm2, encType,
               volumeL, fb, QL, volumeFront_L, fbFront, QLFront, frontPort, port, portMassVelCoef,
               numDrivers, wiringMode, isDVC, dvcWiring, xmax_mm, xlim_mm, pe_W, addedMass_g,
               hpfOrder, hpfFreq, color, visible] = m;
        // Member identity is taken as "offset+size" from the record's start. The field table's
        // references can then be matched to these bindings by address, whatever names either side
        // uses.
        const char* const base = reinterpret_cast<const char*>(&m);
        // Where each member lies in the record, as "offset+size".
        const auto places = [base](const auto&... member) {
            return QStringList{QStringLiteral("%1+%2")
                                   .arg(reinterpret_cast<const char*>(&member) - base)
                                   .arg(sizeof member)...};
        };
        // PortGroup's nine members are bound the same way; frontPort and port sit at different
        // offsets, so their inner entries never collide.
        const auto groupPlaces = [&places](PortGroup& g) {
            auto& [shape, width, height, walls, count, wallThick, insertDepth, extraSurfArea,
                   flare] = g;
            return places(shape, width, height, walls, count, wallThick, insertDepth, extraSurfArea,
                          flare);
        };
        // The two port groups are left out of the first call and replaced by their inner members,
        // because the field table must list each port member, not the group, for the lists to
        // match. portMassVelCoef is included, so the table has to name unsaved members too.
        QStringList members =
            places(name, autoName, driverId, fs, Vas_L, Qts, Qes, Qms, Re, mms_g, BL, Sd_cm2,
                   encType, volumeL, fb, QL, volumeFront_L, fbFront, QLFront, portMassVelCoef,
                   numDrivers, wiringMode, isDVC, dvcWiring, xmax_mm, xlim_mm, pe_W, addedMass_g,
                   hpfOrder, hpfFreq, color, visible) +
            groupPlaces(frontPort) + groupPlaces(port);

        QStringList listed;
        // The visitor receives each table entry's key, role and member reference; only the
        // reference is used, turned into its place.
        forEachDesignField(
            [&](const char*, FieldRole, const auto& member) { listed << places(member); }, m);
        // Sorting drops the table's order from the comparison. A member listed twice or left out
        // still shows as a difference.
        members.sort();
        listed.sort();
        QCOMPARE(listed, members);
    }

    // The plots keep a design's curves while sameAcoustics finds it unchanged.
    // Every key of the design's field table, changed alone in a file, gives a
    // design the comparison tells apart, but for the keys that only name,
    // colour, show or tie a design to the library.
    void everyFileInputIsCompared_data()
    {
        // Rows come straight from the field table, skipping Unsaved roles, so a key added to the
        // table is tested here without any edit to this file.
        QTest::addColumn<QString>("key");
        const BoxModel m;
        forEachDesignField(
            [](const char* key, FieldRole role, const auto&) {
                if (role != FieldRole::Unsaved)
                    QTest::newRow(key) << QString::fromLatin1(key);
            },
            m);
    }
    void everyFileInputIsCompared()
    {
        QFETCH(QString, key);
        // Keys that name, colour, show or link a design; changing only one of these must leave
        // sameAcoustics true, and changing any other key must make it false.
        const QSet<QString> naming = {"name", "autoName", "driverId", "color", "visible"};
        const QJsonObject base = boxModelToJson(everyMemberSet());
        QVERIFY2(base.contains(key), "not written");
        QJsonObject changed = base;
        // insert replaces the written value with otherValue's, which the reader keeps as it is.
        changed.insert(key, otherValue(base.value(key)));
        const BoxModel a = boxModelFromJson(base);
        const BoxModel b = boxModelFromJson(changed);
        // Guard: if the reader clamped or ignored the changed value, a false result from
        // sameAcoustics would prove nothing.
        QVERIFY2(boxModelToJson(b).value(key) != base.value(key), "the change was not read");
        // Checked in both argument orders, so sameAcoustics must give the same answer either way
        // for every key.
        QCOMPARE(sameAcoustics(a, b), naming.contains(key));
        QCOMPARE(sameAcoustics(b, a), naming.contains(key));
    }

    void encTypeWritten_data()
    {
        // readBack differs from encType only for values outside the five known types.
        QTest::addColumn<EncType>("encType");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("isVented");
        QTest::addColumn<bool>("isInfiniteBaffle");
        QTest::addColumn<EncType>("readBack");
        const EncType sealed = EncType::Sealed;
        // Vented and both bandpass types set isVented, only the infinite baffle sets
        // isInfiniteBaffle, and sealed sets neither.
        QTest::newRow("sealed") << sealed << "sealed" << false << false << sealed;
        QTest::newRow("vented") << EncType::Vented << "vented" << true << false << EncType::Vented;
        QTest::newRow("infinite baffle")
            << EncType::InfiniteBaffle << "ib" << false << true << EncType::InfiniteBaffle;
        QTest::newRow("fourth-order bandpass")
            << EncType::Bandpass4 << "bandpass4" << true << false << EncType::Bandpass4;
        QTest::newRow("sixth-order bandpass")
            << EncType::Bandpass6 << "bandpass6" << true << false << EncType::Bandpass6;
        // Values outside the known types, such as 7 or -1, are written as "sealed" with both flags
        // false, and read back as Sealed.
        QTest::newRow("unknown 7 as sealed") << EncType(7) << "sealed" << false << false << sealed;
        QTest::newRow("negative as sealed") << EncType(-1) << "sealed" << false << false << sealed;
    }
    void encTypeWritten()
    {
        QFETCH(EncType, encType);
        QFETCH(QString, word);
        QFETCH(bool, isVented);
        QFETCH(bool, isInfiniteBaffle);
        QFETCH(EncType, readBack);
        // A new record with only encType changed, so the rest of the written object plays no part.
        BoxModel m;
        m.encType = encType;
        const QJsonObject o = boxModelToJson(m);
        QCOMPARE(o.value(QLatin1String("encType")).toString(), word);
        QCOMPARE(o.value(QLatin1String("isVented")).toBool(), isVented);
        QCOMPARE(o.value(QLatin1String("isInfiniteBaffle")).toBool(), isInfiniteBaffle);
        QCOMPARE(boxModelFromJson(o).encType, readBack);
    }

    // Held values are written as they stand; only reading clamps them.
    void writerDoesNotClamp_data()
    {
        // set is applied to a new record. written is the raw value the file must hold, and read is
        // what the reader makes of it: hpfOrder 3 is written as 3 and read as 2.
        QTest::addColumn<Setter>("set");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::newRow("hpfOrder 3")
            << Setter([](BoxModel& m) { m.hpfOrder = 3; }) << "hpfOrder" << 3 << 2;
        QTest::newRow("numDrivers 0")
            << Setter([](BoxModel& m) { m.numDrivers = 0; }) << "numDrivers" << 0 << 1;
        QTest::newRow("wiringMode 9")
            << Setter([](BoxModel& m) { m.wiringMode = 9; }) << "wiringMode" << 9 << 2;
        QTest::newRow("portFrontShape 5")
            << Setter([](BoxModel& m) { m.frontPort.shape = 5; }) << "portFrontShape" << 5 << 1;
        QTest::newRow("portFlare -1")
            << Setter([](BoxModel& m) { m.port.flare = -1; }) << "portFlare" << -1 << 0;
    }
    void writerDoesNotClamp()
    {
        QFETCH(Setter, set);
        QFETCH(QString, key);
        QFETCH(int, written);
        QFETCH(int, read);
        BoxModel m;
        set(m);
        const QJsonObject o = boxModelToJson(m);
        // The fallback of -12345 makes an absent or non-numeric key fail; a fallback of 0 would
        // hide an absent numDrivers, whose written value is 0.
        QCOMPARE(o.value(key).toInt(-12345), written);
        // Goes through the full path: model envelope, indented text, then readModelFile.
        const FileLoadResult r = readModelFile(indented(modelFileToJson(m)));
        QVERIFY(r.ok);
        QCOMPARE(getterFor(key)(r.models.at(0)).toInt(), read);
    }

    // A model written to a file and read back: every saved member as it was,
    // the port-mass coefficient back at 0.
    void roundTrip_data()
    {
        // Every member gets a row; saved chooses between expecting the original value and a new
        // record's value.
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("saved");
        for (const Member& m : savedMembers())
            QTest::newRow(m.name) << QString::fromLatin1(m.name) << true;
        for (const Member& m : unsavedMembers())
            QTest::newRow(m.name) << QString::fromLatin1(m.name) << false;
    }
    void roundTrip()
    {
        QFETCH(QString, member);
        QFETCH(bool, saved);
        const Getter get = getterFor(member);
        const BoxModel original = everyMemberSet();
        // Guard: a member the fixture leaves at its default would round-trip even if the writer
        // skipped it.
        QVERIFY2(!sameValue(get(original), get(BoxModel())),
                 "fixture leaves this member at its default");

        const FileLoadResult r = readModelFile(indented(modelFileToJson(original)));
        QVERIFY(r.ok);
        QCOMPARE(r.models.size(), 1);
        // Unsaved members must come back at a new record's value, so portMassVelCoef's 0.004 is
        // expected to be lost.
        const QVariant expected = saved ? get(original) : get(BoxModel());
        VERIFY_SAME(get(r.models.at(0)), expected);
    }

    // The file keeps red, green and blue only; a model without a colour must
    // come back without one, not black.
    void colourRoundTrip_data()
    {
        // Alpha 128 is dropped on writing, so "#ff0000" reads back opaque red; an invalid colour
        // is written as an empty string and read back as invalid.
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QColor>("readBack");
        QTest::newRow("opaque") << QColor(0x12, 0xab, 0xef) << "#12abef"
                                << QColor(0x12, 0xab, 0xef);
        QTest::newRow("black") << QColor(0, 0, 0) << "#000000" << QColor(0, 0, 0);
        QTest::newRow("alpha dropped") << QColor(255, 0, 0, 128) << "#ff0000" << QColor(255, 0, 0);
        QTest::newRow("no colour") << QColor() << "" << QColor();
    }
    void colourRoundTrip()
    {
        QFETCH(QColor, color);
        QFETCH(QString, written);
        QFETCH(QColor, readBack);
        BoxModel m;
        m.color = color;
        QCOMPARE(boxModelToJson(m).value(QLatin1String("color")).toString(), written);
        const FileLoadResult r = readModelFile(indented(modelFileToJson(m)));
        QVERIFY(r.ok);
        // Validity is compared first, so a design read back black instead of with no colour fails
        // with a clear message.
        QCOMPARE(r.models.at(0).color.isValid(), readBack.isValid());
        QCOMPARE(r.models.at(0).color, readBack);
    }

    void projectRoundTripKeepsOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one model") << 1;
        QTest::newRow("three models") << 3;
    }
    void projectRoundTripKeepsOrder()
    {
        QFETCH(int, count);
        QList<BoxModel> models;
        // Names are distinct, encType runs 0,1,2… through i % 5, and visibility alternates false,
        // true, false, so any reordering of the list shows in at least one member.
        for (int i = 0; i < count; ++i) {
            BoxModel m = everyMemberSet();
            m.name = QStringLiteral("Model %1").arg(i);
            m.encType = EncType(i % 5);
            m.visible = i % 2;
            models.append(m);
        }
        const FileLoadResult r = readProjectFile(indented(projectFileToJson(models)));
        QVERIFY(r.ok);
        // The written version is the writer's, 2.
        QCOMPARE(r.version, 2);
        QCOMPARE(r.models.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(r.models.at(i).name, models.at(i).name);
            QCOMPARE(r.models.at(i).encType, models.at(i).encType);
            QCOMPARE(r.models.at(i).visible, models.at(i).visible);
        }
    }

    void envelopes()
    {
        const BoxModel m = everyMemberSet();
        const QJsonObject model = modelFileToJson(m);
        // The model envelope holds exactly three keys: type, version, and a payload equal to
        // boxModelToJson's output.
        QCOMPARE(model.size(), 3);
        QCOMPARE(model.value(QLatin1String("type")).toString(), QStringLiteral("corvm"));
        QVERIFY(isIntegral(model.value(QLatin1String("version"))));
        QCOMPARE(model.value(QLatin1String("version")).toInt(), 2);
        QCOMPARE(model.value(QLatin1String("model")).toObject(), boxModelToJson(m));

        // A default design second checks that list order is kept and that new records are written
        // like any other.
        const QJsonObject project = projectFileToJson({m, BoxModel()});
        QCOMPARE(project.size(), 3);
        QCOMPARE(project.value(QLatin1String("type")).toString(), QStringLiteral("corvp"));
        QCOMPARE(project.value(QLatin1String("version")).toInt(), 2);
        const QJsonArray list = project.value(QLatin1String("models")).toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).toObject(), boxModelToJson(m));
        QCOMPARE(list.at(1).toObject(), boxModelToJson(BoxModel()));
    }

    // The envelope checks of both readers: what is refused, with which
    // message, and which version an accepted file reports.
    void readEnvelope_data()
    {
        // A refused file must still report version 1 and load no models, so no half-read state
        // reaches the page.
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error"); // a prefix when it ends in ": "
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("count");

        // Messages are compared in full, except the parser message, which ends in ": " and is only
        // matched as a prefix.
        const QString corvm = QStringLiteral("It is not a Corvane model file (.corvm).");
        const QString corvp = QStringLiteral("It is not a Corvane project file (.corvp).");
        const QString json = QStringLiteral("The file is damaged or cut short: ");
        const QString toModelLoader =
            QStringLiteral("It is a model file (.corvm), not a project: open it with Load Model.");
        const QString toProjectLoader = QStringLiteral(
            "It is a project file (.corvp), not a model: open it with Load Project.");
        const QString noList = QStringLiteral(
            "Its list of models is %1, not a list; nothing was loaded from the file.");
        const QString noModel =
            QStringLiteral("Its model is %1, not a design; nothing was loaded from the file.");
        const Reader M = Reader::Model;
        const Reader P = Reader::Project;

        // Text the JSON parser refuses (garbage, trailing text after the object, a cut-off file)
        // all gets the same prefix followed by the parser's own detail.
        QTest::newRow("model: not JSON") << M << QByteArray("abc") << false << json << 1 << 0;
        QTest::newRow("project: not JSON") << P << QByteArray("abc") << false << json << 1 << 0;
        QTest::newRow("model: empty file")
            << M << QByteArray() << false << QStringLiteral("The file is empty.") << 1 << 0;
        QTest::newRow("project: only white space")
            << P << QByteArray(" \n\t") << false << QStringLiteral("The file is empty.") << 1 << 0;
        QTest::newRow("model: trailing garbage")
            << M << QByteArray(R"({"type":"corvm","version":2,"model":{}} x)") << false << json << 1
            << 0;
        QTest::newRow("model: truncated")
            << M << QByteArray(R"({"type":"corvm","version":2,"model":{"fs":)") << false << json
            << 1 << 0;

        // type is matched case-sensitively and must be a string. A missing type or a missing
        // payload gets the same message as a wrong type.
        QTest::newRow("model: type in other case")
            << M << QByteArray(R"({"type":"CORVM","version":2,"model":{}})") << false << corvm << 1
            << 0;
        QTest::newRow("model: type not a string")
            << M << QByteArray(R"({"type":1,"version":2,"model":{}})") << false << corvm << 1 << 0;
        QTest::newRow("model: type missing")
            << M << QByteArray(R"({"version":2,"model":{}})") << false << corvm << 1 << 0;
        QTest::newRow("model: payload missing")
            << M << QByteArray(R"({"type":"corvm","version":2})") << false << corvm << 1 << 0;
        // A top-level array is refused even when it wraps a valid envelope.
        QTest::newRow("model: top-level array")
            << M << QByteArray(R"([{"type":"corvm","version":2,"model":{}}])") << false << corvm
            << 1 << 0;
        QTest::newRow("project: top-level array")
            << P << QByteArray(R"([{"type":"corvp","version":2,"models":[]}])") << false << corvp
            << 1 << 0;
        QTest::newRow("project: payload missing")
            << P << QByteArray(R"({"type":"corvp","version":2})") << false << corvp << 1 << 0;

        // A file of the other kind is recognised by its type word alone and pointed to the other
        // loader, even when its payload key is wrong, as in the next two rows.
        QTest::newRow("project file to model reader")
            << M << QByteArray(R"({"type":"corvp","version":2,"models":[{}]})") << false
            << toProjectLoader << 1 << 0;
        QTest::newRow("model file to project reader")
            << P << QByteArray(R"({"type":"corvm","version":2,"model":{}})") << false
            << toModelLoader << 1 << 0;
        QTest::newRow("model file with models key to project reader")
            << P << QByteArray(R"({"type":"corvm","version":2,"models":[]})") << false
            << toModelLoader << 1 << 0;

        // A list that is not a list must not empty the page.
        QTest::newRow("project: models an object")
            << P << QByteArray(R"({"type":"corvp","version":2,"models":{}})") << false
            << noList.arg("an object") << 1 << 0;
        QTest::newRow("project: models null")
            << P << QByteArray(R"({"type":"corvp","version":2,"models":null})") << false
            << noList.arg("null") << 1 << 0;
        QTest::newRow("project: models a string")
            << P << QByteArray(R"({"type":"corvp","version":3,"models":"[]"})") << false
            << noList.arg("the text \"[]\"") << 1 << 0;
        // Loaded, it would empty the page; Save never writes one.
        QTest::newRow("project: empty list")
            << P << QByteArray(R"({"type":"corvp","version":2,"models":[]})") << false
            << QStringLiteral("Its list of models is empty: the project holds no design, and "
                              "nothing was loaded from the file.")
            << 1 << 0;
        // Stray values are damage: loaded as blank designs they would be saved
        // over the file.
        QTest::newRow("project: non-object elements refused")
            << P << QByteArray(R"({"type":"corvp","version":2,"models":[1,{},null,"x"]})") << false
            << QStringLiteral("Entry 1 of its list of models is the number 1, not a design; "
                              "nothing was loaded from the file.")
            << 1 << 0;
        // Entries are numbered from 1 and the first bad one is named; good entries before it are
        // not loaded either, so the count stays 0.
        QTest::newRow("project: a later element refused")
            << P
            << QByteArray(
                   R"({"type":"corvp","version":2,"models":[{"name":"A"},{"name":"B"},true]})")
            << false
            << QStringLiteral("Entry 3 of its list of models is true, not a design; nothing was "
                              "loaded from the file.")
            << 1 << 0;

        // An object holding nothing of a design is no design either, whatever
        // else it holds.
        QTest::newRow("model: empty model object refused")
            << M << modelFileWith("{}") << false
            << noModel.arg("an object without any of a design's keys") << 1 << 0;
        // Unknown keys alone don't make a design, so an object of them is refused like an empty
        // one.
        QTest::newRow("model: only keys of no design refused")
            << M << modelFileWith(R"({"zzz":1})") << false
            << noModel.arg("an object without any of a design's keys") << 1 << 0;
        QTest::newRow("project: an empty entry refused")
            << P << QByteArray(R"({"type":"corvp","version":2,"models":[{"name":"A"},{}]})")
            << false
            << QStringLiteral("Entry 2 of its list of models is an object without any of a "
                              "design's keys, not a design; nothing was loaded from the file.")
            << 1 << 0;
        QTest::newRow("project: an entry of no design's keys refused")
            << P
            << QByteArray(
                   R"({"type":"corvp","version":2,"models":[{"zzz":1},{"name":"A","fs":30}]})")
            << false
            << QStringLiteral("Entry 1 of its list of models is an object without any of a "
                              "design's keys, not a design; nothing was loaded from the file.")
            << 1 << 0;
        // A single first-format key such as portSharedWall is enough to make a design, and with no
        // version the file reports 1.
        QTest::newRow("model: one key of the first format is a design")
            << M << QByteArray(R"({"type":"corvm","model":{"portSharedWall":false}})") << true
            << QString() << 1 << 1;
        QTest::newRow("model: model a number")
            << M << modelFileWith("42") << false << noModel.arg("the number 42") << 1 << 0;
        QTest::newRow("model: model null")
            << M << modelFileWith("null") << false << noModel.arg("null") << 1 << 0;
        QTest::newRow("model: model a list")
            << M << modelFileWith("[]") << false << noModel.arg("a list") << 1 << 0;
        // Unknown keys in the envelope and in the design are ignored, and the file loads.
        QTest::newRow("unknown keys ignored")
            << M
            << QByteArray(R"({"extra":[1,2],"type":"corvm","model":{"name":"A","future":true}})")
            << true << QString() << 1 << 1;

        // With no version key, the file reports 1.
        QTest::newRow("version absent")
            << M << QByteArray(R"({"type":"corvm","model":{"name":"A"}})") << true << QString() << 1
            << 1;
        // Above this build's version in any form is newer; below it, a
        // fraction is the first format.
        QTest::newRow("version 2.5")
            << M << QByteArray(R"({"type":"corvm","version":2.5,"model":{"name":"A"}})") << true
            << QString() << 3 << 1;
        // Reported versions: 2.5 and 1e300 report 3, 1.5 reports 1, the text "2" reports 2 and "3"
        // reports 3. readEnvelope also requires versionText exactly when the reported version is
        // above currentFileVersion.
        QTest::newRow("version 1.5")
            << M << QByteArray(R"({"type":"corvm","version":1.5,"model":{"name":"A"}})") << true
            << QString() << 1 << 1;
        QTest::newRow("version 1e300")
            << M << QByteArray(R"({"type":"corvm","version":1e300,"model":{"name":"A"}})") << true
            << QString() << 3 << 1;
        QTest::newRow("version as text")
            << M << QByteArray(R"({"type":"corvm","version":"2","model":{"name":"A"}})") << true
            << QString() << 2 << 1;
        QTest::newRow("version 3 as text")
            << P << QByteArray(R"({"type":"corvp","version":"3","models":[{"fs":30}]})") << true
            << QString() << 3 << 1;
        const QString badVersion = QStringLiteral("Its format version is %1, not a number.");
        // A version of the wrong kind is refused, described in the same words as other wrong
        // values.
        QTest::newRow("version not a number")
            << M << QByteArray(R"({"type":"corvm","version":"abc","model":{}})") << false
            << badVersion.arg("the text \"abc\"") << 1 << 0;
        QTest::newRow("version null")
            << P << QByteArray(R"({"type":"corvp","version":null,"models":[]})") << false
            << badVersion.arg("null") << 1 << 0;
        QTest::newRow("version a list")
            << P << QByteArray(R"({"type":"corvp","version":[3],"models":[]})") << false
            << badVersion.arg("a list") << 1 << 0;
        // 2.0 is the same as 2.
        QTest::newRow("version 2.0")
            << M << QByteArray(R"({"type":"corvm","version":2.0,"model":{"name":"A"}})") << true
            << QString() << 2 << 1;
        QTest::newRow("model: version 3")
            << M << QByteArray(R"({"type":"corvm","version":3,"model":{"name":"A"}})") << true
            << QString() << 3 << 1;
        QTest::newRow("project: version 3")
            << P << QByteArray(R"({"type":"corvp","version":3,"models":[{"name":"A"}]})") << true
            << QString() << 3 << 1;
    }
    void readEnvelope()
    {
        QFETCH(Reader, reader);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(int, version);
        QFETCH(int, count);
        const FileLoadResult r = readWith(reader, bytes);
        QCOMPARE(r.ok, ok);
        // The parser prefix must be followed by more text, so a bare prefix with no detail fails.
        // Otherwise the error must match exactly, and an accepted file must carry an empty error.
        if (error.endsWith(QLatin1String(": "))) {
            QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
            QVERIFY(r.error.size() > error.size());
        } else {
            QCOMPARE(r.error, error);
        }
        QCOMPARE(r.version, version);
        // versionText must be filled exactly for files newer than currentFileVersion and empty for
        // the rest.
        QCOMPARE(r.versionText.isEmpty(), version <= currentFileVersion);
        QCOMPARE(r.models.size(), count);
    }

    // Keys a design of its file's format holds, absent from it, take their
    // defaults and are named like wrong kinds; a key standing in under an
    // older name is not absent, and keys added after the file's format are
    // not absent from it. What the writer writes lacks nothing.
    void missingKeysAreNamed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("missing");
        // Takes everyMemberSet's object, removes the given keys and puts the result into a fresh
        // model envelope. Version 1 removes the version key, giving a first-format file; any other
        // version is written as given.
        const auto without = [](QStringList keys, int version = 2) {
            QJsonObject design = boxModelToJson(everyMemberSet());
            for (const QString& key : keys)
                design.remove(key);
            QJsonObject root = modelFileToJson(BoxModel());
            root.insert(QStringLiteral("model"), design);
            if (version == 1)
                root.remove(QStringLiteral("version"));
            else
                root.insert(QStringLiteral("version"), version);
            return indented(root);
        };
        // The expected messages quote the design's name, so the fixture's name is read once here.
        const QString name = everyMemberSet().name;

        QTest::newRow("as written")
            << indented(projectFileToJson({everyMemberSet(), BoxModel()})) << QStringList{};
        // Designs are numbered from 1 and an empty name shows as "". Only the second, incomplete
        // design is named; the full first one adds nothing.
        QTest::newRow("project, the second design lacking two")
            << QByteArray(R"({"type":"corvp","version":2,"models":[)") +
                   QJsonDocument(boxModelToJson(everyMemberSet())).toJson() + "," +
                   QJsonDocument([] {
                       QJsonObject o = boxModelToJson(BoxModel());
                       o.remove(QStringLiteral("name"));
                       o.remove(QStringLiteral("volumeL"));
                       return o;
                   }())
                       .toJson() +
                   "]}"
            << QStringList{"design 2 \"\": name, volumeL"};
        // Removing the version turns this into a first-format file. fs is present with the wrong
        // kind, so it is not listed; the keys listed are the first-format keys absent here. The
        // order is the reader's own, not alphabetical and not the file's.
        QTest::newRow("a value of the wrong kind is not missing")
            << modelFileWith(R"({"name":"A","fs":"30"})").replace("\"version\":2,", "")
            << QStringList{"design 1 \"A\": driverId, Vas_L, Qts, Qes, Qms, Re, mms_g, BL, Sd_cm2, "
                           "volumeL, isVented, fb, QL, portShape, portWidth_mm, portHeight_mm, "
                           "portSharedWall, numPorts, numDrivers, autoName, color, xmax_mm, pe_W"};
        // The legacy isVented flag still present supplies the type, so neither encType nor
        // isInfiniteBaffle counts as absent.
        QTest::newRow("the type under the first format's flag")
            << without({"encType", "isInfiniteBaffle"}) << QStringList{};
        // portSharedWall stands in for portWalls, so portWalls is not named.
        QTest::newRow("the shared wall as the first format's flag") << indented([] {
            QJsonObject root = modelFileToJson(everyMemberSet());
            QJsonObject design = root.value(QStringLiteral("model")).toObject();
            design.remove(QStringLiteral("portWalls"));
            design.insert(QStringLiteral("portSharedWall"), true);
            root.insert(QStringLiteral("model"), design);
            return root;
        }()) << QStringList{};
        // With no type key of any name, only encType is named, never the legacy flags.
        QTest::newRow("no type under any key")
            << without({"encType", "isVented", "isInfiniteBaffle"})
            << QStringList{QStringLiteral("design 1 \"%1\": encType").arg(name)};
        // A version-3 file is held to every key, so newer keys such as hpfFreq and portFrontFlare
        // are named when absent.
        QTest::newRow("a newer format lacking a key")
            << without({"hpfFreq", "portFrontFlare"}, 3)
            << QStringList{QStringLiteral("design 1 \"%1\": portFrontFlare, hpfFreq").arg(name)};
        QTest::newRow("first format: keys added since are not missing")
            << without({"encType", "volumeFront_L", "hpfOrder", "hpfFreq", "visible", "wiringMode",
                        "isDVC", "addedMass_g", "xlim_mm"},
                       1)
            << QStringList{};
        // Of the removed keys, only those the first format holds are named. isInfiniteBaffle and
        // encType are not, and the order differs from the removal order.
        QTest::newRow("first format: its own keys are")
            << without({"encType", "volumeL", "Qes", "isVented", "isInfiniteBaffle", "color"}, 1)
            << QStringList{
                   QStringLiteral("design 1 \"%1\": Qes, volumeL, isVented, color").arg(name)};
        QTest::newRow("first-format model sample")
            << sampleFile("legacy_v1.corvm") << QStringList{};
        QTest::newRow("first-format project sample")
            << sampleFile("legacy_v1.corvp")
            << QStringList{
                   "design 1 \"Open baffle test\": Qes, Qms, mms_g, BL, Sd_cm2, volumeL, fb, QL, "
                   "portShape, portWidth_mm, portHeight_mm, portSharedWall, numPorts, numDrivers, "
                   "autoName, xmax_mm, pe_W",
                   "design 2 \"Closed 20 L\": Qes, Qms, Re, mms_g, BL, Sd_cm2, fb, QL, portShape, "
                   "portWidth_mm, portHeight_mm, portSharedWall, numPorts, numDrivers, color, "
                   "xmax_mm, pe_W",
                   "design 3 \"Ported 30 L\": driverId, Vas_L, Qts, Qes, Qms, Re, mms_g, BL, "
                   "Sd_cm2, QL, portShape, portHeight_mm, portSharedWall, autoName, color, "
                   "xmax_mm, pe_W"};
    }
    void missingKeysAreNamed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, missing);
        QVERIFY2(!bytes.isEmpty(), "sample file missing");
        // Picks the reader by whether the text contains "corvp"; none of the model files here
        // contain that text.
        const FileLoadResult r =
            bytes.contains("corvp") ? readProjectFile(bytes) : readModelFile(bytes);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.missingFields, missing);
    }

    // A project whose second design lacks one key, each key in turn: that
    // key alone is named for that design, which takes the key's default and
    // keeps every other value, and the good design beside it loads whole.
    void eachMissingKeyIsNamedAlone_data()
    {
        // One row per saved member key.
        QTest::addColumn<QString>("key");
        for (const Member& m : savedMembers())
            QTest::newRow(m.name) << QString::fromLatin1(m.name);
    }
    void eachMissingKeyIsNamedAlone()
    {
        QFETCH(QString, key);
        const BoxModel good = everyMemberSet();
        QJsonObject lacking = boxModelToJson(good);
        QVERIFY2(lacking.contains(key), "not written");
        lacking.remove(key);
        // The first format's flags stand for the type; without them the type
        // is named only by the key the design lacks.
        if (key == QLatin1String("encType")) {
            lacking.remove(QStringLiteral("isVented"));
            lacking.remove(QStringLiteral("isInfiniteBaffle"));
        }
        // The good design goes first, as the writer writes it, and the lacking one is appended
        // second.
        QJsonObject root = projectFileToJson({good});
        QJsonArray models = root.value(QStringLiteral("models")).toArray();
        models.append(lacking);
        root.insert(QStringLiteral("models"), models);
        const FileLoadResult r = readProjectFile(indented(root));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.models.size(), 2);
        // When name itself is the absent key, the message shows the second design's name as "".
        const QString shownName = key == QLatin1String("name") ? QString() : good.name;
        QCOMPARE(r.missingFields,
                 QStringList{QStringLiteral("design 2 \"%1\": %2").arg(shownName, key)});
        QCOMPARE(r.unreadFields, QStringList());
        // The expected default comes from the reader itself: an object holding only this key, set
        // to null, is accepted as a design and takes the key's default. That keeps this test free
        // of hard-coded defaults.
        const BoxModel defaults = boxModelFromJson(QJsonObject{{key, QJsonValue()}});
        for (const Member& m : savedMembers()) {
            // The first design must match the original exactly, and the second must differ only in
            // the removed key.
            QVERIFY2(sameValue(m.get(r.models[0]), m.get(good)), m.name);
            const BoxModel& expected = key == QLatin1String(m.name) ? defaults : good;
            QVERIFY2(sameValue(m.get(r.models[1]), m.get(expected)), m.name);
        }
    }

    // Values of the wrong kind take their defaults, and the reader names
    // them: which keys of which design. Values of the right kind, and keys
    // the reader does not consult, are not named.
    void wrongKindsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("unread");
        // Wrong kinds are listed per design in the file's key order (fs, Qts, numPorts, visible);
        // the right-kind first design adds nothing.
        QTest::newRow("project, two designs")
            << QByteArray(R"({"type":"corvp","version":2,"models":[{"name":"A","fs":30},)"
                          R"({"name":"B","fs":"30","Qts":null,"numPorts":2.5,"visible":1}]})")
            << QStringList{"design 2 \"B\": fs, Qts, numPorts, visible"};
        // An unread name makes the design show as "", and its other wrong kinds are still named.
        QTest::newRow("model file") << modelFileWith(R"({"name":7,"encType":3,"color":16711680})")
                                    << QStringList{"design 1 \"\": name, encType, color"};
        // A text that names no colour is read as none, and said.
        QTest::newRow("colour not a colour")
            << QByteArray(R"({"type":"corvp","version":2,"models":[{"name":"A","color":"banana"},)"
                          R"({"name":"B","color":"NaN"},{"name":"C","color":""}]})")
            << QStringList{"design 1 \"A\": color \"banana\"", "design 2 \"B\": color \"NaN\""};
        // With encType and portWalls present, the legacy keys are never consulted, so their wrong
        // kinds go unnamed.
        QTest::newRow("legacy keys read only without encType")
            << modelFileWith(
                   R"({"encType":"vented","isVented":"yes","portWalls":1,"portSharedWall":1})")
            << QStringList{};
        // Out-of-range numbers, unknown type words and unknown keys are not wrong kinds; clamps
        // are reported through changedOnReading instead.
        QTest::newRow("clamped and unknown values are not wrong kinds")
            << modelFileWith(R"({"hpfOrder":7,"wiringMode":9,"encType":"horn","future":[1]})")
            << QStringList{};
    }
    void wrongKindsAreNamed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, unread);
        const FileLoadResult r =
            bytes.contains("corvp") ? readProjectFile(bytes) : readModelFile(bytes);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.unreadFields, unread);
    }

    // What the reader brings into range it names, one "key old → new" each
    // per design; values in range, wrong kinds and the first format's keys
    // change nothing to name.
    void changesOnReadingAreNamed_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QStringList>("changed");
        // Each row gives the model text, the member to check, its expected value and the list of
        // change notes for that design.
        auto row = [](const char* name, const char* object, const char* member, QVariant value,
                      QStringList changed) {
            QTest::newRow(name) << QByteArray(object) << QString::fromLatin1(member) << value
                                << changed;
        };
        // The large-signal values: 0 (not known) up to the driver library's
        // largest, 200 mm and 10 kW.
        row("xmax_mm 1e308", R"({"xmax_mm":1e308})", "xmax_mm", 200.0, {"xmax_mm 1e+308 → 200"});
        row("xmax_mm negative", R"({"xmax_mm":-4.5})", "xmax_mm", 0.0, {"xmax_mm -4.5 → 0"});
        row("xmax_mm in range", R"({"xmax_mm":12.5})", "xmax_mm", 12.5, {});
        row("xlim_mm negative", R"({"xlim_mm":-1})", "xlim_mm", 0.0, {"xlim_mm -1 → 0"});
        row("xlim_mm 201", R"({"xlim_mm":201})", "xlim_mm", 200.0, {"xlim_mm 201 → 200"});
        row("pe_W 1e308", R"({"pe_W":1e308})", "pe_W", 10000.0, {"pe_W 1e+308 → 10000"});
        row("pe_W negative", R"({"pe_W":-100})", "pe_W", 0.0, {"pe_W -100 → 0"});
        row("pe_W at the top", R"({"pe_W":10000})", "pe_W", 10000.0, {});
        // Counts, selectors, the type and the name.
        row("numPorts -3", R"({"numPorts":-3})", "numPorts", 1, {"numPorts -3 → 1"});
        row("numPortsFront 0", R"({"numPortsFront":0})", "numPortsFront", 1,
            {"numPortsFront 0 → 1"});
        row("numDrivers -2", R"({"numDrivers":-2})", "numDrivers", 1, {"numDrivers -2 → 1"});
        // A wrong kind takes the default without a change note, because it lands in unreadFields
        // instead.
        row("numDrivers wrong kind", R"({"numDrivers":"2"})", "numDrivers", 1, {});
        row("wiringMode 9", R"({"wiringMode":9})", "wiringMode", 2, {"wiringMode 9 → 2"});
        row("portWalls 9", R"({"portWalls":9})", "portWalls", 3, {"portWalls 9 → 3"});
        // Mapping the legacy flag to portWalls 1 is not a change note, and neither is portShape 5,
        // which is kept.
        row("legacy shared wall", R"({"portSharedWall":true})", "portWalls", 1, {});
        row("portShape 5 kept", R"({"portShape":5})", "portShape", 5, {});
        row("hpfOrder 3", R"({"hpfOrder":3})", "hpfOrder", 2, {"hpfOrder 3 → 2"});
        row("hpfOrder 4", R"({"hpfOrder":4})", "hpfOrder", 4, {});
        // An unknown or wrongly cased type word is named with its quoted text, followed by the
        // type it became.
        row("encType unknown word", R"({"encType":"horn"})", "encType", 0,
            {"encType \"horn\" → sealed"});
        row("encType in other case", R"({"encType":"Vented"})", "encType", 0,
            {"encType \"Vented\" → sealed"});
        row("encType wrong kind", R"({"encType":3})", "encType", 0, {});
        row("encType legacy vented", R"({"isVented":true})", "encType", 1, {});
        // A 300-character name is cut to 256, and the note gives both lengths in characters.
        const QByteArray longName = "{\"name\":\"" + QByteArray(300, 'a') + "\"}";
        QTest::newRow("name too long")
            << longName << QStringLiteral("name") << QVariant(QString(256, QLatin1Char('a')))
            << QStringList{"name cut from 300 to 256 characters"};
    }
    void changesOnReadingAreNamed()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);
        QFETCH(QStringList, changed);
        // The model reader yields one list of change notes for its one design.
        const FileLoadResult model = readModelFile(modelFileWith(object));
        QVERIFY2(model.ok, qPrintable(model.error));
        VERIFY_SAME(getterFor(member)(model.models.at(0)), expected);
        QCOMPARE(model.changedOnReading, QList<QStringList>{changed});
        // In a project each design has its own list, in file order.
        const FileLoadResult project = readProjectFile(
            R"({"type":"corvp","version":2,"models":[{"name":"A"},)" + object + "]}");
        QVERIFY2(project.ok, qPrintable(project.error));
        QCOMPARE(project.changedOnReading, (QList<QStringList>{{}, changed}));
    }

    // A design that holds nothing but its empty name takes every other value
    // from a new record, but for the automatic name.
    void absentKeysGiveDefaults_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QByteArray>("bytes");
        // An empty name is still a design key, so the object is accepted as a design.
        QTest::newRow("model") << Reader::Model << modelFileWith(R"({"name":""})");
        // No version key here, so this is a first-format project.
        QTest::newRow("project element")
            << Reader::Project << QByteArray(R"({"type":"corvp","models":[{"name":""}]})");
    }
    void absentKeysGiveDefaults()
    {
        QFETCH(Reader, reader);
        QFETCH(QByteArray, bytes);
        const FileLoadResult r = readWith(reader, bytes);
        QVERIFY(r.ok);
        QCOMPARE(r.models.size(), 1);
        const BoxModel& read = r.models.at(0);
        BoxModel expected;
        expected.autoName = false;
        // Stops at the first member in savedMembers order that differs, naming its key and both
        // values; unsaved members must then match a new record's.
        for (const Member& m : savedMembers()) {
            if (!sameValue(m.get(read), m.get(expected)))
                QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                     .arg(QLatin1String(m.name), describe(m.get(read)),
                                          describe(m.get(expected)))));
        }
        for (const Member& m : unsavedMembers())
            VERIFY_SAME(m.get(read), m.get(BoxModel()));
    }

    // What one model object's keys read as: wrong kinds, clamps, mappings and
    // the keys of the first format.
    void readValue_data()
    {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");

        auto row = [](const char* name, const char* object, const char* member, QVariant value) {
            QTest::newRow(name) << QByteArray(object) << QString::fromLatin1(member) << value;
        };

        // The type words map, in order, to 0 sealed, 1 vented, 2 ib, 3 bandpass4 and 4 bandpass6.
        row("encType vented", R"({"encType":"vented"})", "encType", 1);
        row("encType ib", R"({"encType":"ib"})", "encType", 2);
        row("encType bandpass4", R"({"encType":"bandpass4"})", "encType", 3);
        row("encType bandpass6", R"({"encType":"bandpass6"})", "encType", 4);
        row("encType sealed", R"({"encType":"sealed"})", "encType", 0);
        row("encType case-sensitive", R"({"encType":"Vented"})", "encType", 0);
        row("encType unknown word", R"({"encType":"horn"})", "encType", 0);
        row("encType number", R"({"encType":3})", "encType", 0);
        // Any encType key present, even null or the wrong kind, makes the reader skip the legacy
        // flags, so these rows read as 0.
        row("encType null", R"({"encType":null,"isVented":true})", "encType", 0);
        row("encType wins over legacy", R"({"encType":"sealed","isInfiniteBaffle":true})",
            "encType", 0);
        // Legacy flags apply only as booleans: isInfiniteBaffle wins over isVented, and flags
        // given as text give sealed.
        row("legacy infinite baffle", R"({"isInfiniteBaffle":true})", "encType", 2);
        row("legacy infinite baffle beats vented", R"({"isInfiniteBaffle":true,"isVented":true})",
            "encType", 2);
        row("legacy vented", R"({"isVented":true})", "encType", 1);
        row("legacy vented, baffle false", R"({"isInfiniteBaffle":false,"isVented":true})",
            "encType", 1);
        row("legacy flags as text", R"({"isInfiniteBaffle":"true","isVented":"true"})", "encType",
            0);
        row("no type keys", R"({"fs":30})", "encType", 0);

        // portSharedWall true gives 1 wall and false gives 0. Any portWalls key present, even with
        // the wrong kind, wins over it.
        row("legacy shared wall", R"({"portSharedWall":true})", "portWalls", 1);
        row("legacy no shared wall", R"({"portSharedWall":false})", "portWalls", 0);
        row("portWalls beats legacy", R"({"portWalls":2,"portSharedWall":true})", "portWalls", 2);
        row("portWalls wrong kind beats legacy", R"({"portWalls":"2","portSharedWall":true})",
            "portWalls", 0);
        // Walls clamp to 0..3, and portFrontWalls never reads the legacy flag.
        row("portWalls 9", R"({"portWalls":9})", "portWalls", 3);
        row("portWalls -4", R"({"portWalls":-4})", "portWalls", 0);
        row("portFrontWalls 7", R"({"portFrontWalls":7})", "portFrontWalls", 3);
        row("portFrontWalls ignores legacy", R"({"portSharedWall":true})", "portFrontWalls", 0);

        // As the rows show: 1 reads as 0, 3 as 2, 7 as 4, negatives as 0; 2.5 is no whole number,
        // so it takes the default 0.
        row("hpfOrder 1", R"({"hpfOrder":1})", "hpfOrder", 0);
        row("hpfOrder 2", R"({"hpfOrder":2})", "hpfOrder", 2);
        row("hpfOrder 3", R"({"hpfOrder":3})", "hpfOrder", 2);
        row("hpfOrder 4", R"({"hpfOrder":4})", "hpfOrder", 4);
        row("hpfOrder 7", R"({"hpfOrder":7})", "hpfOrder", 4);
        row("hpfOrder -3", R"({"hpfOrder":-3})", "hpfOrder", 0);
        row("hpfOrder 2.5", R"({"hpfOrder":2.5})", "hpfOrder", 0);

        // Counts are at least 1, wiringMode clamps to 0..2, portFrontShape to 0..1 and flare to
        // 0..2, while portShape and dvcWiring are kept as given, even negative.
        row("numDrivers 0", R"({"numDrivers":0})", "numDrivers", 1);
        row("numDrivers -5", R"({"numDrivers":-5})", "numDrivers", 1);
        row("numDrivers 4", R"({"numDrivers":4})", "numDrivers", 4);
        row("numPorts 0", R"({"numPorts":0})", "numPorts", 1);
        row("numPortsFront -1", R"({"numPortsFront":-1})", "numPortsFront", 1);
        row("wiringMode 9", R"({"wiringMode":9})", "wiringMode", 2);
        row("wiringMode -1", R"({"wiringMode":-1})", "wiringMode", 0);
        row("wiringMode 1", R"({"wiringMode":1})", "wiringMode", 1);
        row("portFrontShape 5", R"({"portFrontShape":5})", "portFrontShape", 1);
        row("portFrontShape -2", R"({"portFrontShape":-2})", "portFrontShape", 0);
        row("portShape 5 unclamped", R"({"portShape":5})", "portShape", 5);
        row("portShape -2 unclamped", R"({"portShape":-2})", "portShape", -2);
        row("portFrontFlare 5", R"({"portFrontFlare":5})", "portFrontFlare", 2);
        row("portFlare -1", R"({"portFlare":-1})", "portFlare", 0);
        row("portFlare 3", R"({"portFlare":3})", "portFlare", 2);
        row("dvcWiring 7 unclamped", R"({"dvcWiring":7})", "dvcWiring", 7);

        // Integer members accept whole doubles such as 7.0. Fractions, text, bools and values
        // outside int's range take the member's default: driverId -1, numDrivers and numPorts 1.
        row("integer 7.0", R"({"driverId":7.0})", "driverId", 7);
        row("integer 2.5", R"({"driverId":2.5})", "driverId", -1);
        row("integer as text", R"({"driverId":"5"})", "driverId", -1);
        row("integer beyond int", R"({"driverId":3e10})", "driverId", -1);
        row("integer below int", R"({"numDrivers":-3e10})", "numDrivers", 1);
        row("integer as bool", R"({"numPorts":true})", "numPorts", 1);

        // A number member of the wrong kind takes its own default (fs 0, volumeL 40, fb 35,
        // hpfFreq 20). A whole number is read as a double, and negatives are not clamped.
        row("number as text", R"({"fs":"30"})", "fs", 0.0);
        row("number null", R"({"volumeL":null})", "volumeL", 40.0);
        row("number as bool", R"({"fb":true})", "fb", 35.0);
        row("number as array", R"({"hpfFreq":[18]})", "hpfFreq", 20.0);
        row("number integral", R"({"QLFront":9})", "QLFront", 9.0);
        row("number negative kept", R"({"fs":-12.5})", "fs", -12.5);

        // Only JSON booleans count: 0 leaves visible at its default true, "true" leaves isDVC
        // false, and an absent or numeric autoName reads false.
        row("bool as number", R"({"visible":0})", "visible", true);
        row("bool as text", R"({"isDVC":"true"})", "isDVC", false);
        row("autoName absent", R"({"name":"A"})", "autoName", false);
        row("autoName true", R"({"autoName":true})", "autoName", true);
        row("autoName as number", R"({"autoName":1})", "autoName", false);

        row("name as number", R"({"name":5})", "name", QString());
        row("name kept", "{\"name\":\"Box #1 (test)\"}", "name", QStringLiteral("Box #1 (test)"));

        // On reading, a colour may be a hex text, a colour name, or #AARRGGBB with alpha; empty,
        // unparsable, five-digit hex or numeric values give an invalid colour.
        row("colour hex", "{\"color\":\"#12abef\"}", "color", QColor(0x12, 0xab, 0xef));
        row("colour named", R"({"color":"red"})", "color", QColor(255, 0, 0));
        row("colour with alpha", "{\"color\":\"#80ff0000\"}", "color", QColor(255, 0, 0, 128));
        row("colour empty", R"({"color":""})", "color", QColor());
        row("colour unparsable", R"({"color":"nonsense"})", "color", QColor());
        row("colour bad hex", "{\"color\":\"#12345\"}", "color", QColor());
        row("colour as number", R"({"color":16711680})", "color", QColor());
    }
    void readValue()
    {
        QFETCH(QByteArray, object);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);
        const FileLoadResult r = readModelFile(modelFileWith(object));
        QVERIFY2(r.ok, qPrintable(r.error));
        const Getter get = getterFor(member);
        // Guard, so a mistyped member name fails here instead of throwing when the empty getter is
        // called.
        QVERIFY2(get, "unknown member");
        VERIFY_SAME(get(r.models.at(0)), expected);
    }

    // An object built in code can hold values no JSON text can; none of them
    // may reach the model.
    void nonFiniteReadsAsDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<QVariant>("expected");
        // Per-member defaults, as elsewhere: fs 0, volumeL 40, hpfFreq 20, QL 7, driverId -1,
        // numDrivers 1, hpfOrder 0.
        QTest::newRow("fs NaN") << "fs" << NaN << QVariant(0.0);
        QTest::newRow("volumeL +inf") << "volumeL" << Inf << QVariant(40.0);
        QTest::newRow("hpfFreq -inf") << "hpfFreq" << -Inf << QVariant(20.0);
        QTest::newRow("QL NaN") << "QL" << NaN << QVariant(7.0);
        QTest::newRow("driverId NaN") << "driverId" << NaN << QVariant(-1);
        QTest::newRow("numDrivers +inf") << "numDrivers" << Inf << QVariant(1);
        QTest::newRow("hpfOrder -inf") << "hpfOrder" << -Inf << QVariant(0);
    }
    void nonFiniteReadsAsDefault()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(QVariant, expected);
        QJsonObject o;
        // QJsonObject stores the non-finite double as given; boxModelFromJson is called directly
        // because no JSON text can spell it.
        o.insert(key, value);
        VERIFY_SAME(getterFor(key)(boxModelFromJson(o)), expected);
    }

    // A model holding NaN is still saved, and loads with the default rather
    // than a value the formulas cannot use.
    void nonFiniteValueSavedReadsBackAsDefault()
    {
        BoxModel m;
        m.fs = NaN;
        m.volumeL = Inf;
        // The writer must still produce a file the reader accepts, and the reader must bring fs
        // and volumeL back as 0 and 40.
        const FileLoadResult r = readModelFile(indented(modelFileToJson(m)));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.models.at(0).fs, 0.0);
        QCOMPARE(r.models.at(0).volumeL, 40.0);
    }

    void nameCappedOnReading_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // a256 is exactly the cap. The second value is one character above U+FFFF, held as two
        // UTF-16 units.
        const QString a256(256, QLatin1Char('a'));
        const QString emoji = QStringLiteral("\U0001F50A");
        QTest::newRow("256 kept") << a256 << a256;
        QTest::newRow("257 cut") << a256 + QLatin1Char('b') << a256;
        QTest::newRow("10000 cut")
            << QString(10000, QLatin1Char('x')) << QString(256, QLatin1Char('x'));
        // 254 units plus the 2-unit pair make 256, so the pair fits and only the 'z' is cut.
        QTest::newRow("pair kept whole at the end")
            << QString(254, QLatin1Char('a')) + emoji + QLatin1Char('z')
            << QString(254, QLatin1Char('a')) + emoji;
        // 255 plus the pair make 257; cutting at 256 would split the pair, so the whole pair is
        // dropped, leaving 255 units.
        QTest::newRow("pair across the cut dropped")
            << QString(255, QLatin1Char('a')) + emoji << QString(255, QLatin1Char('a'));
    }
    void nameCappedOnReading()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        BoxModel m;
        m.name = name;
        const FileLoadResult model = readModelFile(indented(modelFileToJson(m)));
        QVERIFY(model.ok);
        QCOMPARE(model.models.at(0).name, expected);
        // Two copies in a project, checking the second, so the cap applies to each design and not
        // only the first.
        const FileLoadResult project = readProjectFile(indented(projectFileToJson({m, m})));
        QVERIFY(project.ok);
        QCOMPARE(project.models.at(1).name, expected);
        // The page cuts where the reader does, and a suffix it adds stays whole.
        QCOMPARE(fittedModelName(name), expected);
        // The 7-character suffix must survive whole: the result fits maxModelNameLength, and the
        // unit just before the suffix, at size - 8, is never a lone high surrogate.
        const QString copy = fittedModelName(name, QStringLiteral(" (copy)"));
        QVERIFY(copy.size() <= maxModelNameLength);
        QVERIFY(copy.endsWith(QStringLiteral(" (copy)")));
        QVERIFY(!copy.at(copy.size() - 8).isHighSurrogate());
        // A fitted name must come back unchanged when fitted again.
        QCOMPARE(fittedModelName(copy), copy);
    }

    void fileSizeBound_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("ok");
        // 8 MiB is 8388608 bytes. Exactly that size is accepted and one byte more is refused with
        // a message naming "8 MiB", no models and version 1.
        const qint64 limit = qint64(8) * 1024 * 1024;
        QTest::newRow("model at 8 MiB") << Reader::Model << limit << true;
        QTest::newRow("model one byte over") << Reader::Model << limit + 1 << false;
        QTest::newRow("project at 8 MiB") << Reader::Project << limit << true;
        QTest::newRow("project one byte over") << Reader::Project << limit + 1 << false;
    }
    void fileSizeBound()
    {
        QFETCH(Reader, reader);
        QFETCH(qint64, size);
        QFETCH(bool, ok);
        // The smallest valid file of each kind, padded with spaces to the exact size under test.
        const QByteArray file =
            reader == Reader::Model ? modelFileWith(R"({"name":"A"})") : projectOf(1);
        const FileLoadResult r = readWith(reader, paddedTo(file, size));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.models.size(), ok ? 1 : 0);
        QCOMPARE(r.version, ok ? 2 : 1);
        if (!ok)
            QVERIFY2(r.error.contains(QLatin1String("8 MiB")), qPrintable(r.error));
    }

    void projectModelCountBound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("ok");
        // Up to 1000 entries are accepted; 1001 is refused as a whole, with a message naming "1000
        // models".
        QTest::newRow("1000 models") << 1000 << true;
        QTest::newRow("1001 models") << 1001 << false;
    }
    void projectModelCountBound()
    {
        QFETCH(int, count);
        QFETCH(bool, ok);
        const FileLoadResult r = readProjectFile(projectOf(count));
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.models.size(), ok ? count : 0);
        QCOMPARE(r.version, ok ? 2 : 1);
        if (!ok)
            QVERIFY2(r.error.contains(QLatin1String("1000 models")), qPrintable(r.error));
    }

    // The longest design the writer can write: a name of characters it must
    // escape each, every number at its longest form. A thousand of them fit
    // the size limit with room to spare.
    void sizeLimitHoldsAThousandLongestDesigns()
    {
        BoxModel m = everyMemberSet();
        // The non-const record gives the visitor mutable references. Every double becomes the
        // negative smallest normal value, with the long text the inline note shows, and every int
        // becomes INT_MIN, 11 characters. Other member types keep the fixture's values, as if
        // constexpr skips them.
        forEachDesignField(
            [](const char*, FieldRole, auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, double>)
                    v = -std::numeric_limits<double>::min(); // "-2.2250738585072014e-308"
                else if constexpr (std::is_same_v<T, int>)
                    v = std::numeric_limits<int>::min();
            },
            m);
        // Each name character is a control character the writer must escape as six bytes.
        m.name = QString(maxModelNameLength, QChar(0x01)); // "\u0001" each
        // The single-design size appears only in the failure message.
        const qint64 one = indented(projectFileToJson({m})).size();
        const qint64 thousand = indented(projectFileToJson(QList<BoxModel>(1000, m))).size();
        // A thousand designs must take at most half of maxFileBytes.
        QVERIFY2(
            thousand * 2 <= maxFileBytes,
            qPrintable(QStringLiteral("%1 bytes for 1000 designs of %2").arg(thousand).arg(one)));
        // Nor does the value limit come near what designs hold.
        QVERIFY(qint64(maxProjectModels) * (boxModelToJson(m).size() + 1) * 4 <= maxFileValues);
        QVERIFY(boxModelToJson(m).size() * 16 <= maxObjectKeys);
    }

    // The largest file a person can save, a thousand designs with the longest
    // names, reads back whole.
    void largestProjectLoads()
    {
        QList<BoxModel> designs;
        for (int i = 0; i < maxProjectModels; ++i) {
            BoxModel m = everyMemberSet();
            // Each name is maxModelNameLength long: a run of either an escaped control character
            // (six bytes) or a non-ASCII character, then the index padded to four digits (7
            // becomes "0007"), so names are distinct and all sit at the cap.
            m.name = QString(maxModelNameLength - 4, i % 2 ? QChar(0x01) : QChar(u'\u00e9')) +
                     QString::number(i).rightJustified(4, QLatin1Char('0'));
            designs.append(m);
        }
        const QByteArray bytes = indented(projectFileToJson(designs));
        // Guard: the largest writable project must itself fit the size limit.
        QVERIFY(bytes.size() <= maxFileBytes);
        const FileLoadResult r = readProjectFile(bytes);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.models.size(), maxProjectModels);
        // The last name matching shows nothing was cut or reordered by the end of the list.
        QCOMPARE(r.models.last().name, designs.last().name);
        // readBackProblem returns an empty string when this text read back gives no problem.
        QCOMPARE(readBackProblem(bytes, readProjectFile), QString());
    }

    // Files far larger in shape than designs need are refused before they are
    // built: nested deep, or holding millions of values or keys.
    void hostileFilesRefused_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        // Envelope heads spliced before each hostile payload.
        const QByteArray project = R"({"type":"corvp","version":2,"models":)";
        const QByteArray model = R"({"type":"corvm","version":2,"model":)";
        // Filled up to just under the size limit, so only the shape is wrong.
        const auto filled = [](QByteArray head, const QByteArray& unit, const QByteArray& tail) {
            const qsizetype room = maxFileBytes - head.size() - tail.size();
            head.reserve(maxFileBytes);
            head += unit.repeated(room / unit.size());
            return head + tail;
        };
        const QString deep = QStringLiteral("Its values are nested more than %1 deep, where a "
                                            "file of designs needs 3: it is damaged or not a "
                                            "Corvane file, and was not read.")
                                 .arg(maxFileDepth);
        // %L1 formats the limit in the locale's digit grouping. These messages are matched as
        // prefixes, since the reader's full text goes on after them.
        const QString many = QStringLiteral("It holds more than %L1 values, ").arg(maxFileValues);
        const QString keys =
            QStringLiteral("One of its objects holds more than %L1 keys, ").arg(maxObjectKeys);

        QTest::newRow("project: arrays nested to the size limit")
            << Reader::Project << filled(project, "[", "") << deep;
        QTest::newRow("model: objects nested to the size limit")
            << Reader::Model << filled(model, R"({"a":)", "") << deep;
        // The envelope object is depth 1, the list 2 and the design 3; maxFileDepth - 2 more
        // arrays reach maxFileDepth + 1, one past the limit.
        QTest::newRow("project: one past the depth")
            << Reader::Project
            << project + "[{\"fs\":" + QByteArray(maxFileDepth - 2, '[') + "1" +
                   QByteArray(maxFileDepth - 2, ']') + "}]}"
            << deep;
        // The numbers sit under an unknown key the reader otherwise ignores, yet they still count
        // toward the value limit.
        QTest::newRow("project: millions of numbers in a list")
            << Reader::Project << filled(project + "[{\"fs\":30,\"x\":[", "0,", "0]}]}") << many;
        // Millions of empty entries are refused by the value limit, so that message comes before
        // any empty-entry or model-count message.
        QTest::newRow("project: millions of designs")
            << Reader::Project << filled(project + "[", "{},", "{}]}") << many;
        // One key repeated still counts toward the key limit, though the parser keeps only the
        // last value.
        QTest::newRow("model: a design of a million keys")
            << Reader::Model << filled(model + "{\"fs\":30", ",\"k\":1", "}}") << keys;
        // fs plus maxObjectKeys distinct keys gives maxObjectKeys + 1 keys, one past the limit.
        QByteArray distinct = model + "{\"fs\":30";
        for (int i = 0; i < maxObjectKeys; ++i)
            distinct += ",\"k" + QByteArray::number(i) + "\":1";
        QTest::newRow("model: a design of one key past the limit")
            << Reader::Model << distinct + "}}" << keys;
        // 31 million "0," units make about 62 MB, so the size check refuses the file first; the
        // message gives the limit in MiB, worked out from maxFileBytes.
        QTest::newRow("project: 31 million values, past the size limit")
            << Reader::Project << (project + "[" + QByteArray("0,").repeated(31'000'000) + "0]}")
            << QStringLiteral("The file is larger than %1 MiB and cannot be read.")
                   .arg(maxFileBytes / (1024 * 1024));
    }
    void hostileFilesRefused()
    {
        QFETCH(Reader, reader);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const FileLoadResult r = readWith(reader, bytes);
        QVERIFY(!r.ok);
        // A prefix match, since the value and key messages go on after the quoted start.
        QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
        QCOMPARE(r.models.size(), 0);
    }

    // The parser keeps the last of a key given twice in an object. In a design
    // it is said, naming the key and the value kept; in the envelope, where it
    // would decide which designs are read, the file is refused.
    void repeatedKeys_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("repeated");
        QTest::addColumn<QString>("error");

        const Reader M = Reader::Model;
        const Reader P = Reader::Project;
        // One note per repeated key: the count and a description of the last value, the one kept.
        QTest::newRow("model: fs first and last")
            << M << modelFileWith(R"({"fs":25,"name":"A","Qts":0.4,"fs":30})")
            << QStringList{"design 1 \"A\": fs 2 times, the last kept: the number 30"} << QString();
        QTest::newRow("project: volume of the second design")
            << P
            << QByteArray(R"({"type":"corvp","version":2,"models":[{"name":"A","volumeL":20},)"
                          R"({"volumeL":20,"name":"B","volumeL":40,"volumeL":60}]})")
            << QStringList{"design 2 \"B\": volumeL 3 times, the last kept: the number 60"}
            << QString();
        // Several repeats in one design join into one entry in key order, and the design shows
        // under the name that was kept.
        QTest::newRow("project: type and name in one design")
            << P
            << QByteArray(R"({"type":"corvp","version":2,"models":[{"name":"Old","encType":)"
                          R"("vented","fs":30,"encType":"sealed","name":"New"}]})")
            << QStringList{"design 1 \"New\": name 2 times, the last kept: the text \"New\", "
                           "encType 2 times, the last kept: the text \"sealed\""}
            << QString();
        // An escaped spelling decodes to the same key, so it counts as a repeat.
        QTest::newRow("model: the same key escaped")
            << M << modelFileWith(R"({"fs":25,"f\u0073":30})")
            << QStringList{"design 1 \"\": fs 2 times, the last kept: the number 30"} << QString();
        // Only the design object's own keys are checked; repeats nested in an unknown value go
        // unnoticed, as do the same key in two different designs.
        QTest::newRow("model: keys inside an unknown value are not the design's")
            << M << modelFileWith(R"({"fs":25,"future":{"a":1,"a":2}})") << QStringList{}
            << QString();
        QTest::newRow("project: the same key in two designs is no repeat")
            << P << QByteArray(R"({"type":"corvp","version":2,"models":[{"fs":25},{"fs":30}]})")
            << QStringList{} << QString();
        // A repeat of type, version or models is refused, since it would decide what gets read; a
        // repeated unknown envelope key is let be.
        QTest::newRow("project: models twice")
            << P
            << QByteArray(
                   R"({"type":"corvp","version":2,"models":[{"fs":25}],"models":[{"fs":30}]})")
            << QStringList{}
            << QStringLiteral("It gives \"models\" 2 times, so which to read is not known; "
                              "nothing was loaded from the file.");
        QTest::newRow("model: type twice")
            << M << QByteArray(R"({"type":"corvp","type":"corvm","version":2,"model":{"fs":25}})")
            << QStringList{}
            << QStringLiteral("It gives \"type\" 2 times, so which to read is not known; "
                              "nothing was loaded from the file.");
        QTest::newRow("model: version twice")
            << M << QByteArray(R"({"type":"corvm","version":1,"version":2,"model":{"fs":25}})")
            << QStringList{}
            << QStringLiteral("It gives \"version\" 2 times, so which to read is not known; "
                              "nothing was loaded from the file.");
        QTest::newRow("model: an unknown envelope key twice is let be")
            << M << QByteArray(R"({"type":"corvm","note":1,"note":2,"model":{"fs":25}})")
            << QStringList{} << QString();
    }
    void repeatedKeys()
    {
        QFETCH(Reader, reader);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, repeated);
        QFETCH(QString, error);
        const FileLoadResult r = readWith(reader, bytes);
        // The error must match exactly, the file is accepted exactly when the error is empty, and
        // repeats are listed even for accepted files.
        QCOMPARE(r.error, error);
        QCOMPARE(r.ok, error.isEmpty());
        QCOMPARE(r.repeatedFields, repeated);
    }

    // Hand-written files of the first format: no version, the two type flags,
    // the shared-wall flag, and none of the keys added since.
    void firstFormatFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");

        // index is the design's position in the sample file, counted from 0.
        auto row = [](const char* name, const char* file, int index, const char* member,
                      QVariant value) {
            QTest::newRow(name) << QString::fromLatin1(file) << index << QString::fromLatin1(member)
                                << value;
        };
        const char* m = "legacy_v1.corvm";
        const char* p = "legacy_v1.corvp";

        // Values expected from the model sample, including the defaults that keys added since the
        // first format take.
        row("model: name", m, 0, "name", QStringLiteral("Sub 10 / 45.0 L / Vented"));
        row("model: vented from flag", m, 0, "encType", 1);
        row("model: shared wall", m, 0, "portWalls", 1);
        row("model: fs", m, 0, "fs", 24.5);
        row("model: fb", m, 0, "fb", 28.0);
        row("model: rectangular port", m, 0, "portShape", 1);
        row("model: ports", m, 0, "numPorts", 2);
        row("model: auto-named", m, 0, "autoName", true);
        row("model: colour", m, 0, "color", QColor(0xd9, 0x77, 0x06));
        row("model: front chamber default", m, 0, "volumeFront_L", 40.0);
        row("model: front tuning default", m, 0, "fbFront", 60.0);
        row("model: front port default", m, 0, "portFrontWidth_mm", 75.0);
        row("model: filter off", m, 0, "hpfOrder", 0);
        row("model: filter corner default", m, 0, "hpfFreq", 20.0);
        row("model: flare default", m, 0, "portFlare", 0);
        row("model: visible default", m, 0, "visible", true);
        row("model: wiring default", m, 0, "wiringMode", 0);

        // Values expected from the three-design project sample.
        row("project: baffle beats vented", p, 0, "encType", 2);
        row("project: driver id", p, 0, "driverId", 7);
        row("project: not auto-named without key", p, 0, "autoName", false);
        row("project: sealed without flags", p, 1, "encType", 0);
        row("project: typed-in driver", p, 1, "driverId", -1);
        row("project: hidden", p, 1, "visible", false);
        row("project: no colour", p, 1, "color", QColor());
        row("project: no shared wall", p, 1, "portWalls", 0);
        row("project: vented", p, 2, "encType", 1);
        row("project: ports at least one", p, 2, "numPorts", 1);
        row("project: drivers", p, 2, "numDrivers", 2);
        row("project: parallel", p, 2, "wiringMode", 1);
        row("project: driver id default", p, 2, "driverId", -1);
        row("project: volume", p, 2, "volumeL", 30.0);
    }
    void firstFormatFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, index);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);
        const QByteArray bytes = sampleFile(qPrintable(file));
        QVERIFY2(!bytes.isEmpty(), "sample file missing");
        const FileLoadResult r =
            file.endsWith(QLatin1String(".corvm")) ? readModelFile(bytes) : readProjectFile(bytes);
        QVERIFY2(r.ok, qPrintable(r.error));
        // Neither sample has a version key, so both report 1; the model sample holds one design
        // and the project sample three.
        QCOMPARE(r.version, 1);
        QCOMPARE(r.models.size(), file.endsWith(QLatin1String(".corvm")) ? 1 : 3);
        VERIFY_SAME(getterFor(member)(r.models.at(index)), expected);
    }
};

CORVANE_CORE_TEST_MAIN(TestModelFiles)
#include "tst_modelfiles.moc"
