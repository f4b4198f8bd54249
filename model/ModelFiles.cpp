#include "ModelFiles.h"

#include "DatasheetLimits.h"
#include "DesignFields.h"
#include "JsonShape.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

QString shortNumber(double v)
{
    return QString::number(v, 'g', 6);
}

// One model object being read, the keys found holding another kind of value
// than the one they are read as (they take their defaults), and the values
// read but brought into their ranges, one "key old → new" each.
struct Fields {
    const QJsonObject& obj;
    QStringList unread = {};
    QStringList changed = {};

    QJsonValue value(const char* key) const { return obj.value(QLatin1String(key)); }
    void wrongKind(const char* key)
    {
        if (obj.contains(QLatin1String(key)))
            unread << QLatin1String(key);
    }
    void change(const char* key, const QString& from, const QString& to)
    {
        changed << QStringLiteral("%1 %2 → %3").arg(QLatin1String(key), from, to);
    }
    int within(const char* key, int v, int lo, int hi)
    {
        const int kept = std::clamp(v, lo, hi);
        if (kept != v)
            change(key, QString::number(v), QString::number(kept));
        return kept;
    }
};

double readNumber(Fields& f, const char* key, double fallback)
{
    const QJsonValue v = f.value(key);
    // An object built in code can carry NaN or infinity, which no formula
    // downstream should ever see.
    if (!v.isDouble() || !std::isfinite(v.toDouble())) {
        f.wrongKind(key);
        return fallback;
    }
    return v.toDouble();
}

// Only an integral number that fits an int counts; 2.5 or 1e10 take the
// fallback rather than being truncated.
bool integral(const QJsonValue& v, int* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < double(INT_MIN) || d > double(INT_MAX))
        return false;
    *out = int(d);
    return true;
}

int readInt(Fields& f, const char* key, int fallback)
{
    int n = fallback;
    if (!integral(f.value(key), &n)) {
        f.wrongKind(key);
        return fallback;
    }
    return n;
}

int readClamped(Fields& f, const char* key, int fallback, int lo, int hi)
{
    return f.within(key, readInt(f, key, fallback), lo, hi);
}

int readCount(Fields& f, const char* key)
{
    return f.within(key, readInt(f, key, 1), 1, INT_MAX);
}

// A large-signal value of the driver: 0 (not known) up to the largest the
// driver library holds, so a report or a plot never works with one no
// driver has.
double readDriverLimit(Fields& f, const char* key, const FieldLimit& limit)
{
    const double v = readNumber(f, key, 0);
    const double kept = std::clamp(v, 0.0, limit.maximum);
    if (kept != v)
        f.change(key, shortNumber(v), shortNumber(kept));
    return kept;
}

bool readBool(Fields& f, const char* key, bool fallback)
{
    const QJsonValue v = f.value(key);
    if (!v.isBool()) {
        f.wrongKind(key);
        return fallback;
    }
    return v.toBool();
}

QString readString(Fields& f, const char* key)
{
    const QJsonValue v = f.value(key);
    if (!v.isString())
        f.wrongKind(key);
    return v.toString();
}

QString readName(Fields& f)
{
    const QString name = readString(f, "name");
    const QString kept = fittedModelName(name);
    if (kept.size() != name.size())
        f.changed << QStringLiteral("name cut from %1 to %2 characters")
                         .arg(QString::number(name.size()), QString::number(kept.size()));
    return kept;
}

EncType readEncType(Fields& f)
{
    if (f.obj.contains(QLatin1String("encType"))) {
        // An unknown word is sealed, as every unknown type is.
        const QString word = readString(f, "encType");
        if (const BoxTypeInfo* t = boxTypeForFileWord(word))
            return t->type;
        if (f.value("encType").isString())
            f.change("encType", QStringLiteral("\"%1\"").arg(word.left(40)),
                     QLatin1String(boxType(EncType::Sealed).fileWord));
        return EncType::Sealed;
    }
    // Files of the first format knew only these two flags.
    if (readBool(f, "isInfiniteBaffle", false))
        return EncType::InfiniteBaffle;
    return readBool(f, "isVented", false) ? EncType::Vented : EncType::Sealed;
}

int readHpfOrder(Fields& f)
{
    const int order = readInt(f, "hpfOrder", 0);
    const int kept = order > 3 ? 4 : order < 2 ? 0 : 2;
    if (kept != order)
        f.change("hpfOrder", QString::number(order), QString::number(kept));
    return kept;
}

QColor readColor(Fields& f)
{
    const QString text = readString(f, "color");
    // The empty text is "no colour", as the writer writes it; other text that
    // names no colour is told as unread, as a value of the wrong kind is.
    if (text.isEmpty())
        return QColor();
    if (!QColor::isValidColor(text)) {
        f.unread << QStringLiteral("color \"%1\"")
                        .arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text);
        return QColor();
    }
    return QColor(text);
}

PortGroup readPortGroup(Fields& f, const PortGroupKeys& k)
{
    PortGroup g;
    g.shape = k.shapeClamped ? readClamped(f, k.shape, 0, 0, 1) : readInt(f, k.shape, 0);
    g.width_mm = readNumber(f, k.width, 75);
    g.height_mm = readNumber(f, k.height, 50);
    if (k.sharedWall && !f.obj.contains(QLatin1String(k.walls)))
        g.walls = readBool(f, k.sharedWall, false) ? 1 : 0;
    else
        g.walls = readClamped(f, k.walls, 0, 0, 3);
    g.count = readCount(f, k.count);
    g.wallThick_mm = readNumber(f, k.wallThick, 3);
    g.insertDepth_mm = readNumber(f, k.insertDepth, 0);
    g.extraSurfArea_cm2 = readNumber(f, k.extraSurfArea, 0);
    g.flare = readClamped(f, k.flare, 0, 0, 2);
    return g;
}

// How a file holds a member of each kind.
QJsonValue fileValue(double v)
{
    return v;
}
QJsonValue fileValue(int v)
{
    return v;
}
QJsonValue fileValue(bool v)
{
    return v;
}
QJsonValue fileValue(const QString& v)
{
    return v;
}
QJsonValue fileValue(EncType t)
{
    return QLatin1String(boxType(t).fileWord);
}
QJsonValue fileValue(const QColor& c)
{
    // QColor::name of an invalid colour is "#000000", which would come back
    // as black; the empty text reads back as "no colour".
    return c.isValid() ? c.name() : QString();
}

FileLoadResult failed(const QString& error)
{
    FileLoadResult result;
    result.error = error;
    return result;
}

// A JSON value as a message names it.
QString described(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QStringLiteral("the number %1").arg(v.toDouble(), 0, 'g', 6);
    case QJsonValue::String: {
        const QString text = v.toString();
        return QStringLiteral("the text \"%1\"")
            .arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text);
    }
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("nothing");
    }
}

QString wrongKindOfFile(const char* expectedType, const QJsonValue& type)
{
    const bool wantProject = qstrcmp(expectedType, "corvp") == 0;
    if (type.isString() && type.toString() == QLatin1String(wantProject ? "corvm" : "corvp"))
        return wantProject ? QStringLiteral("It is a model file (.corvm), not a project: open it "
                                            "with Load Model.")
                           : QStringLiteral("It is a project file (.corvp), not a model: open it "
                                            "with Load Project.");
    return wantProject ? QStringLiteral("It is not a Corvane project file (.corvp).")
                       : QStringLiteral("It is not a Corvane model file (.corvm).");
}

// The format version: absent means 1. Any number above the current version,
// written as a number or as text, is a newer format; a version that is not a
// number at all cannot be read.
bool readVersion(const QJsonObject& root, FileLoadResult& result)
{
    const QJsonValue v = root.value(QLatin1String("version"));
    if (v.isUndefined()) {
        result.version = 1;
        return true;
    }
    bool number = v.isDouble();
    double d = v.toDouble();
    if (v.isString())
        d = v.toString().trimmed().toDouble(&number);
    if (!number || !std::isfinite(d)) {
        result.error = QStringLiteral("Its format version is %1, not a number.").arg(described(v));
        return false;
    }
    int whole = 1;
    const bool exact = integral(QJsonValue(d), &whole);
    if (d > currentFileVersion) {
        result.version = exact ? whole : currentFileVersion + 1;
        result.versionText = QString::number(d, 'g', 6);
    } else {
        result.version = exact ? whole : 1;
    }
    return true;
}

QString unreadLine(int place, const BoxModel& m, const QStringList& keys)
{
    return QStringLiteral("design %1 \"%2\": %3")
        .arg(QString::number(place), m.name, keys.join(QStringLiteral(", ")));
}

// Keys that hold one value: the current key, then those of the first format.
const QList<QLatin1String> sameValueKeys[] = {
    {QLatin1String("encType"), QLatin1String("isVented"), QLatin1String("isInfiniteBaffle")},
    {QLatin1String("portWalls"), QLatin1String("portSharedWall")},
};

// Whether obj holds the value of key, under it or under a key of another
// format for the same value.
bool holdsValue(const QJsonObject& obj, QLatin1String key)
{
    if (obj.contains(key))
        return true;
    for (const QList<QLatin1String>& same : sameValueKeys) {
        if (same.contains(key))
            return std::any_of(same.begin(), same.end(),
                               [&](QLatin1String k) { return obj.contains(k); });
    }
    return false;
}

// The keys of every value a design of the current format holds, as the
// writer writes them.
QList<QLatin1String> currentKeys()
{
    QList<QLatin1String> keys;
    BoxModel none;
    forEachDesignField(
        [&keys](const char* key, FieldRole role, const auto&) {
            if (role != FieldRole::Unsaved)
                keys << QLatin1String(key);
        },
        none);
    return keys;
}

// What a design of the first format (a file without a version) holds: the
// type as two flags, of which a vented or sealed box needs only the first,
// the shared wall as a flag, and none of the keys added since.
const QList<QLatin1String>& firstFormatKeys()
{
    static const QList<QLatin1String> keys = [] {
        QList<QLatin1String> k;
        for (const char* key : {"name",
                                "driverId",
                                "fs",
                                "Vas_L",
                                "Qts",
                                "Qes",
                                "Qms",
                                "Re",
                                "mms_g",
                                "BL",
                                "Sd_cm2",
                                "volumeL",
                                "isVented",
                                "fb",
                                "QL",
                                "portShape",
                                "portWidth_mm",
                                "portHeight_mm",
                                "portSharedWall",
                                "numPorts",
                                "numDrivers",
                                "autoName",
                                "color",
                                "xmax_mm",
                                "pe_W"})
            k << QLatin1String(key);
        return k;
    }();
    return keys;
}

// Whether obj holds any value of a design, under a key of any format: an
// object without one is no design, whatever else it holds.
bool holdsADesign(const QJsonObject& obj)
{
    static const QList<QLatin1String> keys = [] {
        QList<QLatin1String> k = currentKeys();
        for (const QList<QLatin1String>& same : sameValueKeys)
            k += same;
        return k;
    }();
    return std::any_of(keys.begin(), keys.end(),
                       [&](QLatin1String key) { return obj.contains(key); });
}

// The keys a design of a file of version holds and obj lacks, in the order
// the writer writes them.
QStringList missingKeys(const QJsonObject& obj, int version)
{
    static const QList<QLatin1String> current = currentKeys();
    QStringList missing;
    for (QLatin1String key : version < 2 ? firstFormatKeys() : current) {
        if (!holdsValue(obj, key))
            missing << key;
    }
    return missing;
}

// A value where a design should stand, as a refusal names it.
QString describedAsDesign(const QJsonValue& v)
{
    return v.isObject() ? QStringLiteral("an object without any of a design's keys") : described(v);
}

// The keys the object at path gives more than once, each with how often and
// the value the parser kept, which is the last.
QStringList repeatedKeys(const QList<JsonShape::Repeat>& repeats, const QString& path,
                         const QJsonObject& obj)
{
    QStringList keys;
    for (const JsonShape::Repeat& r : repeats) {
        if (r.path == path)
            keys << QStringLiteral("%1 %2 times, the last kept: %3")
                        .arg(r.key, QString::number(r.count), described(obj.value(r.key)));
    }
    return keys;
}

// Reads one design of a file and notes what it lacked, held wrongly or gave
// more than once.
void readDesign(const QJsonObject& obj, int place, const QStringList& repeated,
                FileLoadResult& result)
{
    QStringList unread;
    QStringList changed;
    result.models.append(boxModelFromJson(obj, &unread, &changed));
    result.changedOnReading.append(changed);
    const BoxModel& m = result.models.last();
    if (!unread.isEmpty())
        result.unreadFields << unreadLine(place, m, unread);
    if (const QStringList missing = missingKeys(obj, result.version); !missing.isEmpty())
        result.missingFields << unreadLine(place, m, missing);
    if (!repeated.isEmpty())
        result.repeatedFields << unreadLine(place, m, repeated);
}

// A design's name as a message names it, short enough for a message box.
QString shortName(const QString& name)
{
    return name.size() > 40 ? fittedModelName(name.left(40)) + QStringLiteral("…") : name;
}

} // namespace

QString fittedModelName(const QString& name, const QString& suffix)
{
    const qsizetype room = std::max<qsizetype>(0, maxModelNameLength - suffix.size());
    if (name.size() <= room)
        return name + suffix;
    qsizetype n = room;
    // Never leave half of a surrogate pair at the cut.
    if (n > 0 && name.at(n - 1).isHighSurrogate())
        --n;
    return name.left(n) + suffix;
}

QJsonObject boxModelToJson(const BoxModel& m)
{
    QJsonObject o;
    forEachDesignField(
        [&o](const char* key, FieldRole role, const auto& value) {
            if (role != FieldRole::Unsaved)
                o.insert(QLatin1String(key), fileValue(value));
        },
        m);
    // Kept for readers of the first format, which know only these flags.
    o.insert(QLatin1String("isVented"), boxType(m.encType).ported);
    o.insert(QLatin1String("isInfiniteBaffle"), m.encType == EncType::InfiniteBaffle);
    return o;
}

BoxModel boxModelFromJson(const QJsonObject& obj)
{
    return boxModelFromJson(obj, nullptr, nullptr);
}

BoxModel boxModelFromJson(const QJsonObject& obj, QStringList* unread, QStringList* changed)
{
    Fields f{obj};
    BoxModel m;
    m.name = readName(f);
    m.driverId = readInt(f, "driverId", -1);
    m.fs = readNumber(f, "fs", 0);
    m.Vas_L = readNumber(f, "Vas_L", 0);
    m.Qts = readNumber(f, "Qts", 0);
    m.Qes = readNumber(f, "Qes", 0);
    m.Qms = readNumber(f, "Qms", 0);
    m.Re = readNumber(f, "Re", 0);
    m.mms_g = readNumber(f, "mms_g", 0);
    m.BL = readNumber(f, "BL", 0);
    m.Sd_cm2 = readNumber(f, "Sd_cm2", 0);
    m.volumeL = readNumber(f, "volumeL", 40);
    m.encType = readEncType(f);
    m.fb = readNumber(f, "fb", 35);
    m.QL = readNumber(f, "QL", 7);
    m.volumeFront_L = readNumber(f, "volumeFront_L", 40);
    m.fbFront = readNumber(f, "fbFront", 60);
    m.QLFront = readNumber(f, "QLFront", 7);

    m.frontPort = readPortGroup(f, frontPortKeys);
    m.port = readPortGroup(f, mainPortKeys);
    m.numDrivers = readCount(f, "numDrivers");
    m.wiringMode = readClamped(f, "wiringMode", Wiring::Series, Wiring::Series, Wiring::Separate);

    // A record from a file that does not say otherwise keeps its name.
    m.autoName = readBool(f, "autoName", false);
    m.color = readColor(f);
    m.isDVC = readBool(f, "isDVC", false);
    m.dvcWiring = readInt(f, "dvcWiring", 0);
    m.xmax_mm = readDriverLimit(f, "xmax_mm", DatasheetLimits::Xmax);
    m.xlim_mm = readDriverLimit(f, "xlim_mm", DatasheetLimits::Xlim);
    m.pe_W = readDriverLimit(f, "pe_W", DatasheetLimits::Pe);
    m.addedMass_g = readNumber(f, "addedMass_g", 0);
    m.hpfOrder = readHpfOrder(f);
    m.hpfFreq = readNumber(f, "hpfFreq", 20);
    m.visible = readBool(f, "visible", true);
    if (unread)
        *unread = f.unread;
    if (changed)
        *changed = f.changed;
    return m;
}

QJsonObject modelFileToJson(const BoxModel& m)
{
    QJsonObject root;
    root.insert(QLatin1String("type"), QStringLiteral("corvm"));
    root.insert(QLatin1String("version"), currentFileVersion);
    root.insert(QLatin1String("model"), boxModelToJson(m));
    return root;
}

QJsonObject projectFileToJson(const QList<BoxModel>& models)
{
    QJsonArray list;
    for (const BoxModel& m : models)
        list.append(boxModelToJson(m));
    QJsonObject root;
    root.insert(QLatin1String("type"), QStringLiteral("corvp"));
    root.insert(QLatin1String("version"), currentFileVersion);
    root.insert(QLatin1String("models"), list);
    return root;
}

bool parseFileRoot(const QByteArray& bytes, const char* expectedType, const char* payloadKey,
                   FileLoadResult& result, QJsonObject& root, QList<JsonShape::Repeat>* repeats)
{
    // The parsed document takes several times the file's size; refuse before
    // parsing rather than after.
    if (bytes.size() > maxFileBytes) {
        result.error = QStringLiteral("The file is larger than %1 MiB and cannot be read.")
                           .arg(maxFileBytes / (1024 * 1024));
        return false;
    }
    if (bytes.trimmed().isEmpty()) {
        result.error = QStringLiteral("The file is empty.");
        return false;
    }
    // The parser builds every value it meets, at many times the file's size
    // and time; what holds far more than designs need is refused before.
    const JsonShape shape = scanJsonShape(bytes, maxFileDepth, maxFileValues, maxObjectKeys, 3);
    if (shape.tooDeep) {
        result.error = QStringLiteral("Its values are nested more than %1 deep, where a file of "
                                      "designs needs 3: it is damaged or not a Corvane file, and "
                                      "was not read.")
                           .arg(maxFileDepth);
        return false;
    }
    if (shape.tooMany) {
        result.error = QStringLiteral("It holds more than %L1 values, where %L2 designs hold "
                                      "about %L3: it is damaged or not a Corvane file, and was "
                                      "not read.")
                           .arg(maxFileValues)
                           .arg(maxProjectModels)
                           .arg(qint64(maxProjectModels) * (boxModelToJson(BoxModel()).size() + 1));
        return false;
    }
    if (shape.tooManyKeys) {
        result.error = QStringLiteral("One of its objects holds more than %L1 keys, where a design "
                                      "holds %L2: it is damaged or not a Corvane file, and was not "
                                      "read.")
                           .arg(maxObjectKeys)
                           .arg(boxModelToJson(BoxModel()).size());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("The file is damaged or cut short: its text stops being "
                                      "valid JSON at character %1 (%2).")
                           .arg(QString::number(parseError.offset), parseError.errorString());
        return false;
    }
    root = doc.object();
    const QJsonValue type = root.value(QLatin1String("type"));
    if (!type.isString() || type.toString() != QLatin1String(expectedType) ||
        !root.contains(QLatin1String(payloadKey))) {
        result.error = wrongKindOfFile(expectedType, type);
        return false;
    }
    // The parser keeps the last of a key given twice: which of the two the
    // file means is not known.
    for (const JsonShape::Repeat& r : shape.repeats) {
        if (r.path.isEmpty() &&
            (r.key == QLatin1String("type") || r.key == QLatin1String("version") ||
             r.key == QLatin1String(payloadKey))) {
            result.error = QStringLiteral("It gives \"%1\" %2 times, so which to read is not "
                                          "known; nothing was loaded from the file.")
                               .arg(r.key, QString::number(r.count));
            return false;
        }
    }
    if (!readVersion(root, result)) {
        result.version = 1;
        result.versionText.clear();
        return false;
    }
    if (repeats)
        *repeats = shape.repeats;
    return true;
}

FileLoadResult readModelFile(const QByteArray& bytes)
{
    FileLoadResult result;
    QJsonObject root;
    QList<JsonShape::Repeat> repeats;
    if (!parseFileRoot(bytes, "corvm", "model", result, root, &repeats))
        return result;
    const QJsonValue payload = root.value(QLatin1String("model"));
    // Read as a design of defaults, an empty or foreign object would load as
    // a box nobody drew, and be saved over the file as one.
    if (!payload.isObject() || !holdsADesign(payload.toObject()))
        return failed(
            QStringLiteral("Its model is %1, not a design; nothing was loaded from the file.")
                .arg(describedAsDesign(payload)));
    const QJsonObject design = payload.toObject();
    readDesign(design, 1, repeatedKeys(repeats, QStringLiteral("/model"), design), result);
    result.ok = true;
    return result;
}

FileLoadResult readProjectFile(const QByteArray& bytes)
{
    FileLoadResult result;
    QJsonObject root;
    QList<JsonShape::Repeat> repeats;
    if (!parseFileRoot(bytes, "corvp", "models", result, root, &repeats))
        return result;
    const QJsonValue payload = root.value(QLatin1String("models"));
    // Read as an empty project, a damaged list would make the page drop every
    // model it holds and report success.
    if (!payload.isArray())
        return failed(QStringLiteral("Its list of models is %1, not a list; nothing was loaded "
                                     "from the file.")
                          .arg(described(payload)));
    const QJsonArray list = payload.toArray();
    // Loaded, a project of no design would empty the page; none is written.
    if (list.isEmpty())
        return failed(QStringLiteral("Its list of models is empty: the project holds no design, "
                                     "and nothing was loaded from the file."));
    if (list.size() > maxProjectModels)
        return failed(QStringLiteral("The project holds more than %1 models and cannot be read.")
                          .arg(maxProjectModels));
    result.models.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue element = list.at(i);
        // A stray value, or an object holding nothing of a design, is
        // damage, not a blank design to be saved over the file.
        if (!element.isObject() || !holdsADesign(element.toObject()))
            return failed(QStringLiteral("Entry %1 of its list of models is %2, not a design; "
                                         "nothing was loaded from the file.")
                              .arg(QString::number(i + 1), describedAsDesign(element)));
        const QJsonObject design = element.toObject();
        readDesign(design, int(i + 1),
                   repeatedKeys(repeats, QStringLiteral("/models/%1").arg(i), design), result);
    }
    result.ok = true;
    return result;
}

QString readBackProblem(const QByteArray& bytes, FileLoadResult (*reader)(const QByteArray&))
{
    const FileLoadResult back = reader(bytes);
    if (!back.ok)
        return QStringLiteral("It would not load: ") + back.error;
    QStringList lines;
    for (qsizetype i = 0; i < back.models.size(); ++i) {
        const QStringList changed = back.changedOnReading.value(i);
        if (!changed.isEmpty())
            lines << QStringLiteral("design %1 \"%2\": %3")
                         .arg(QString::number(i + 1), shortName(back.models.at(i).name),
                              changed.join(QStringLiteral(", ")));
    }
    // Values no file can hold, as NaN, would come back as their defaults.
    for (const QString& line : back.unreadFields)
        lines << line + QStringLiteral(" (no value a file can hold)");
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("It would not load as it is on the page:") + QStringLiteral("\n• ") +
           lines.join(QStringLiteral("\n• "));
}
