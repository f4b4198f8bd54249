// Feeds arbitrary bytes to the file readers. Beyond crashes and sanitizer
// reports it aborts when a reader breaks its promises: a refusal that carries
// models, a model that escapes its clamps or holds a non-finite number, or an
// accepted project that does not read back the same after being written.

#include "ModelFiles.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting makes libFuzzer record the input as a crash, and the message names the promise that was
// broken.
void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Both bounds are inclusive.
bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

void checkModel(const BoxModel& m)
{
    check(m.name.size() <= maxModelNameLength, "name longer than the cap");
    // Every listed double must be finite after reading, whatever the bytes held.
    for (double v : {m.fs,
                     m.Vas_L,
                     m.Qts,
                     m.Qes,
                     m.Qms,
                     m.Re,
                     m.mms_g,
                     m.BL,
                     m.Sd_cm2,
                     m.volumeL,
                     m.fb,
                     m.QL,
                     m.volumeFront_L,
                     m.fbFront,
                     m.QLFront,
                     m.frontPort.width_mm,
                     m.frontPort.height_mm,
                     m.frontPort.wallThick_mm,
                     m.frontPort.insertDepth_mm,
                     m.frontPort.extraSurfArea_cm2,
                     m.port.width_mm,
                     m.port.height_mm,
                     m.port.wallThick_mm,
                     m.port.insertDepth_mm,
                     m.port.extraSurfArea_cm2,
                     m.xmax_mm,
                     m.xlim_mm,
                     m.pe_W,
                     m.addedMass_g,
                     m.hpfFreq})
        check(std::isfinite(v), "non-finite number");
    check(inRange(int(m.encType), 0, 4), "encType");
    check(inRange(m.frontPort.shape, 0, 1), "portFrontShape");
    check(inRange(m.frontPort.walls, 0, 3), "portFrontWalls");
    check(inRange(m.port.walls, 0, 3), "portWalls");
    check(inRange(m.frontPort.flare, 0, 2), "portFrontFlare");
    check(inRange(m.port.flare, 0, 2), "portFlare");
    check(inRange(m.wiringMode, 0, 2), "wiringMode");
    check(m.hpfOrder == 0 || m.hpfOrder == 2 || m.hpfOrder == 4, "hpfOrder");
    // Counts are at least one, so no reader yields a model without ports or drivers.
    check(m.port.count >= 1 && m.frontPort.count >= 1 && m.numDrivers >= 1, "counts");
    // The message names this member as one that is not saved, so reading must leave it at 0.
    check(m.portMassVelCoef == 0, "unsaved member set");
}

void checkResult(const FileLoadResult& r)
{
    if (!r.ok) {
        // A refusal keeps every other field at its default: version 1, no models, no findings.
        check(!r.error.isEmpty(), "refusal without a message");
        check(r.version == 1, "refusal with a version");
        check(r.models.isEmpty(), "refusal with models");
        check(r.unreadFields.isEmpty() && r.repeatedFields.isEmpty() && r.versionText.isEmpty(),
              "refusal with findings");
        return;
    }
    check(r.error.isEmpty(), "acceptance with a message");
    check(r.models.size() <= maxProjectModels, "too many models");
    check(r.unreadFields.size() <= r.models.size(), "more unread lines than models");
    // versionText is filled exactly when the file's version is newer than currentFileVersion.
    check(r.versionText.isEmpty() == (r.version <= currentFileVersion), "newer without its text");
    for (const BoxModel& m : r.models)
        checkModel(m);
}

// What was read, written and read again, must be what was read.
void checkReadsBackTheSame(const FileLoadResult& first)
{
    // The project is written the way projectFileToJson and indented JSON write it, then fed back
    // to the same reader.
    const QByteArray written =
        QJsonDocument(projectFileToJson(first.models)).toJson(QJsonDocument::Indented);
    const FileLoadResult second = readProjectFile(written);
    check(second.ok, "own project refused");
    check(second.version == currentFileVersion, "own project version");
    check(second.unreadFields.isEmpty(), "own project with values of the wrong kind");
    check(second.models.size() == first.models.size(), "own project model count");
    // Models are compared by their JSON form, so only the members boxModelToJson writes must
    // survive the trip.
    for (qsizetype i = 0; i < first.models.size(); ++i)
        check(boxModelToJson(second.models.at(i)) == boxModelToJson(first.models.at(i)),
              "model changed by a round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const FileLoadResult project = readProjectFile(bytes);
    checkResult(project);
    // The round trip is tried only for bytes the project reader accepted.
    if (project.ok)
        checkReadsBackTheSame(project);

    // The model reader shares the envelope check; the same bytes cost little.
    const FileLoadResult model = readModelFile(bytes);
    checkResult(model);
    // An accepted model file must hold exactly one model.
    if (model.ok)
        check(model.models.size() == 1, "model file with other than one model");
    return 0;
}
