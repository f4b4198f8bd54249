#include "ModelFiles.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

double readNumber(const QJsonObject& obj, const char* key, double fallback)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    // An object built in code can carry NaN or infinity, which no formula
    // downstream should ever see.
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return fallback;
    return v.toDouble();
}

// Only an integral number that fits an int counts; 2.5 or 1e10 take the
// fallback rather than being truncated.
int readInt(const QJsonObject& obj, const char* key, int fallback)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < double(INT_MIN) || d > double(INT_MAX))
        return fallback;
    return int(d);
}

int readClamped(const QJsonObject& obj, const char* key, int fallback, int lo, int hi)
{
    return std::clamp(readInt(obj, key, fallback), lo, hi);
}

int readCount(const QJsonObject& obj, const char* key)
{
    return std::max(1, readInt(obj, key, 1));
}

bool readBool(const QJsonObject& obj, const char* key, bool fallback)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

QString readString(const QJsonObject& obj, const char* key)
{
    return obj.value(QLatin1String(key)).toString();
}

QString cappedName(const QString& name)
{
    if (name.size() <= maxModelNameLength)
        return name;
    qsizetype n = maxModelNameLength;
    // Never leave half of a surrogate pair at the cut.
    if (name.at(n - 1).isHighSurrogate())
        --n;
    return name.left(n);
}

QString encTypeWord(int encType)
{
    switch (encType) {
    case EncType::Vented:
        return QStringLiteral("vented");
    case EncType::InfiniteBaffle:
        return QStringLiteral("ib");
    case EncType::Bandpass4:
        return QStringLiteral("bandpass4");
    case EncType::Bandpass6:
        return QStringLiteral("bandpass6");
    default:
        return QStringLiteral("sealed");
    }
}

int readEncType(const QJsonObject& obj)
{
    if (obj.contains(QLatin1String("encType"))) {
        const QString word = readString(obj, "encType");
        if (word == QLatin1String("vented"))
            return EncType::Vented;
        if (word == QLatin1String("ib"))
            return EncType::InfiniteBaffle;
        if (word == QLatin1String("bandpass4"))
            return EncType::Bandpass4;
        if (word == QLatin1String("bandpass6"))
            return EncType::Bandpass6;
        return EncType::Sealed;
    }
    // Files of the first format knew only these two flags.
    if (readBool(obj, "isInfiniteBaffle", false))
        return EncType::InfiniteBaffle;
    return readBool(obj, "isVented", false) ? EncType::Vented : EncType::Sealed;
}

int readHpfOrder(const QJsonObject& obj)
{
    const int order = readInt(obj, "hpfOrder", 0);
    if (order > 3)
        return 4;
    if (order < 2)
        return 0;
    return 2;
}

QColor readColor(const QJsonObject& obj)
{
    const QString text = readString(obj, "color");
    // Checked first so that an unknown name gives an invalid colour quietly.
    if (text.isEmpty() || !QColor::isValidColor(text))
        return QColor();
    return QColor(text);
}

FileLoadResult failed(const QString& error)
{
    FileLoadResult result;
    result.error = error;
    return result;
}

QString notValidFile(const char* type)
{
    return QStringLiteral("Not a valid .%1 file.").arg(QLatin1String(type));
}

} // namespace

QJsonObject boxModelToJson(const BoxModel& m)
{
    QJsonObject o;
    o.insert(QLatin1String("name"), m.name);
    o.insert(QLatin1String("driverId"), m.driverId);
    o.insert(QLatin1String("fs"), m.fs);
    o.insert(QLatin1String("Vas_L"), m.Vas_L);
    o.insert(QLatin1String("Qts"), m.Qts);
    o.insert(QLatin1String("Qes"), m.Qes);
    o.insert(QLatin1String("Qms"), m.Qms);
    o.insert(QLatin1String("Re"), m.Re);
    o.insert(QLatin1String("mms_g"), m.mms_g);
    o.insert(QLatin1String("BL"), m.BL);
    o.insert(QLatin1String("Sd_cm2"), m.Sd_cm2);
    o.insert(QLatin1String("volumeL"), m.volumeL);
    o.insert(QLatin1String("encType"), encTypeWord(m.encType));
    // Kept for readers of the first format, which know only these flags.
    o.insert(QLatin1String("isVented"), m.encType == EncType::Vented ||
                                            m.encType == EncType::Bandpass4 ||
                                            m.encType == EncType::Bandpass6);
    o.insert(QLatin1String("isInfiniteBaffle"), m.encType == EncType::InfiniteBaffle);
    o.insert(QLatin1String("fb"), m.fb);
    o.insert(QLatin1String("QL"), m.QL);
    o.insert(QLatin1String("volumeFront_L"), m.volumeFront_L);
    o.insert(QLatin1String("fbFront"), m.fbFront);
    o.insert(QLatin1String("QLFront"), m.QLFront);
    o.insert(QLatin1String("portFrontShape"), m.portFrontShape);
    o.insert(QLatin1String("portFrontWidth_mm"), m.portFrontWidth_mm);
    o.insert(QLatin1String("portFrontHeight_mm"), m.portFrontHeight_mm);
    o.insert(QLatin1String("portFrontWalls"), m.portFrontWalls);
    o.insert(QLatin1String("numPortsFront"), m.numPortsFront);
    o.insert(QLatin1String("portFrontWallThick_mm"), m.portFrontWallThick_mm);
    o.insert(QLatin1String("portFrontInsertDepth_mm"), m.portFrontInsertDepth_mm);
    o.insert(QLatin1String("portFrontExtraSurfArea_cm2"), m.portFrontExtraSurfArea_cm2);
    o.insert(QLatin1String("portFrontFlare"), m.portFrontFlare);
    o.insert(QLatin1String("portShape"), m.portShape);
    o.insert(QLatin1String("portWidth_mm"), m.portWidth_mm);
    o.insert(QLatin1String("portHeight_mm"), m.portHeight_mm);
    o.insert(QLatin1String("portWalls"), m.portWalls);
    o.insert(QLatin1String("numPorts"), m.numPorts);
    o.insert(QLatin1String("numDrivers"), m.numDrivers);
    o.insert(QLatin1String("wiringMode"), m.wiringMode);
    o.insert(QLatin1String("portWallThick_mm"), m.portWallThick_mm);
    o.insert(QLatin1String("portInsertDepth_mm"), m.portInsertDepth_mm);
    o.insert(QLatin1String("portExtraSurfArea_cm2"), m.portExtraSurfArea_cm2);
    o.insert(QLatin1String("portFlare"), m.portFlare);
    o.insert(QLatin1String("autoName"), m.autoName);
    // QColor::name of an invalid colour is "#000000", which would come back as
    // black; the empty text reads back as "no colour".
    o.insert(QLatin1String("color"), m.color.isValid() ? m.color.name() : QString());
    o.insert(QLatin1String("isDVC"), m.isDVC);
    o.insert(QLatin1String("dvcWiring"), m.dvcWiring);
    o.insert(QLatin1String("xmax_mm"), m.xmax_mm);
    o.insert(QLatin1String("xlim_mm"), m.xlim_mm);
    o.insert(QLatin1String("pe_W"), m.pe_W);
    o.insert(QLatin1String("addedMass_g"), m.addedMass_g);
    o.insert(QLatin1String("hpfOrder"), m.hpfOrder);
    o.insert(QLatin1String("hpfFreq"), m.hpfFreq);
    o.insert(QLatin1String("visible"), m.visible);
    return o;
}

BoxModel boxModelFromJson(const QJsonObject& obj)
{
    BoxModel m;
    m.name = cappedName(readString(obj, "name"));
    m.driverId = readInt(obj, "driverId", -1);
    m.fs = readNumber(obj, "fs", 0);
    m.Vas_L = readNumber(obj, "Vas_L", 0);
    m.Qts = readNumber(obj, "Qts", 0);
    m.Qes = readNumber(obj, "Qes", 0);
    m.Qms = readNumber(obj, "Qms", 0);
    m.Re = readNumber(obj, "Re", 0);
    m.mms_g = readNumber(obj, "mms_g", 0);
    m.BL = readNumber(obj, "BL", 0);
    m.Sd_cm2 = readNumber(obj, "Sd_cm2", 0);
    m.volumeL = readNumber(obj, "volumeL", 40);
    m.encType = readEncType(obj);
    m.fb = readNumber(obj, "fb", 35);
    m.QL = readNumber(obj, "QL", 7);
    m.volumeFront_L = readNumber(obj, "volumeFront_L", 40);
    m.fbFront = readNumber(obj, "fbFront", 60);
    m.QLFront = readNumber(obj, "QLFront", 7);

    m.portFrontShape = readClamped(obj, "portFrontShape", 0, 0, 1);
    m.portFrontWidth_mm = readNumber(obj, "portFrontWidth_mm", 75);
    m.portFrontHeight_mm = readNumber(obj, "portFrontHeight_mm", 50);
    m.portFrontWalls = readClamped(obj, "portFrontWalls", 0, 0, 3);
    m.numPortsFront = readCount(obj, "numPortsFront");
    m.portFrontWallThick_mm = readNumber(obj, "portFrontWallThick_mm", 3);
    m.portFrontInsertDepth_mm = readNumber(obj, "portFrontInsertDepth_mm", 0);
    m.portFrontExtraSurfArea_cm2 = readNumber(obj, "portFrontExtraSurfArea_cm2", 0);
    m.portFrontFlare = readClamped(obj, "portFrontFlare", 0, 0, 2);

    // Left unclamped: every value but 0 already means rectangular.
    m.portShape = readInt(obj, "portShape", 0);
    m.portWidth_mm = readNumber(obj, "portWidth_mm", 75);
    m.portHeight_mm = readNumber(obj, "portHeight_mm", 50);
    if (obj.contains(QLatin1String("portWalls")))
        m.portWalls = readClamped(obj, "portWalls", 0, 0, 3);
    else
        m.portWalls = readBool(obj, "portSharedWall", false) ? 1 : 0;
    m.numPorts = readCount(obj, "numPorts");
    m.numDrivers = readCount(obj, "numDrivers");
    m.wiringMode = readClamped(obj, "wiringMode", Wiring::Series, Wiring::Series, Wiring::Separate);
    m.portWallThick_mm = readNumber(obj, "portWallThick_mm", 3);
    m.portInsertDepth_mm = readNumber(obj, "portInsertDepth_mm", 0);
    m.portExtraSurfArea_cm2 = readNumber(obj, "portExtraSurfArea_cm2", 0);
    m.portFlare = readClamped(obj, "portFlare", 0, 0, 2);

    // A record from a file that does not say otherwise keeps its name.
    m.autoName = readBool(obj, "autoName", false);
    m.color = readColor(obj);
    m.isDVC = readBool(obj, "isDVC", false);
    m.dvcWiring = readInt(obj, "dvcWiring", 0);
    m.xmax_mm = readNumber(obj, "xmax_mm", 0);
    m.xlim_mm = readNumber(obj, "xlim_mm", 0);
    m.pe_W = readNumber(obj, "pe_W", 0);
    m.addedMass_g = readNumber(obj, "addedMass_g", 0);
    m.hpfOrder = readHpfOrder(obj);
    m.hpfFreq = readNumber(obj, "hpfFreq", 20);
    m.visible = readBool(obj, "visible", true);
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
                   FileLoadResult& result, QJsonObject& root)
{
    // The parsed document takes several times the file's size; refuse before
    // parsing rather than after.
    if (bytes.size() > maxFileBytes) {
        result.error = QStringLiteral("The file is larger than %1 MiB and cannot be read.")
                           .arg(maxFileBytes / (1024 * 1024));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("Not valid JSON: ") + parseError.errorString();
        return false;
    }
    root = doc.object();
    const QJsonValue type = root.value(QLatin1String("type"));
    if (type.isString() && type.toString() == QLatin1String(expectedType) &&
        root.contains(QLatin1String(payloadKey))) {
        result.version = readInt(root, "version", 1);
        return true;
    }
    result.error = notValidFile(expectedType);
    return false;
}

FileLoadResult readModelFile(const QByteArray& bytes)
{
    FileLoadResult result;
    QJsonObject root;
    if (!parseFileRoot(bytes, "corvm", "model", result, root))
        return result;
    result.models.append(boxModelFromJson(root.value(QLatin1String("model")).toObject()));
    result.ok = true;
    return result;
}

FileLoadResult readProjectFile(const QByteArray& bytes)
{
    FileLoadResult result;
    QJsonObject root;
    if (!parseFileRoot(bytes, "corvp", "models", result, root))
        return result;
    const QJsonValue payload = root.value(QLatin1String("models"));
    // Read as an empty project, a damaged list would make the page drop every
    // model it holds and report success.
    if (!payload.isArray())
        return failed(notValidFile("corvp"));
    const QJsonArray list = payload.toArray();
    if (list.size() > maxProjectModels)
        return failed(QStringLiteral("The project holds more than %1 models and cannot be read.")
                          .arg(maxProjectModels));
    result.models.reserve(list.size());
    for (const QJsonValue& element : list)
        result.models.append(boxModelFromJson(element.toObject()));
    result.ok = true;
    return result;
}
