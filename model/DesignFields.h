#pragma once

#include "BoxModel.h"

// What a member of a design is to the program.
enum class FieldRole {
    Identity, // saved; names, shows or ties the design to the library, and no formula reads it
    Input,    // saved; the figures and curves read it
    Unsaved,  // the solvers read it, and files never hold it
};

// The file keys of one port group. The main group's keys are the older ones:
// its wall count was once a flag, sharedWall, and its shape was never clamped
// (every value but 0 already means rectangular), so files keep what they hold.
struct PortGroupKeys {
    bool shapeClamped;
    const char* shape;
    const char* width;
    const char* height;
    const char* walls;
    const char* sharedWall; // nullptr: never stored
    const char* count;
    const char* wallThick;
    const char* insertDepth;
    const char* extraSurfArea;
    const char* flare;
};
inline constexpr PortGroupKeys mainPortKeys{false,
                                            "portShape",
                                            "portWidth_mm",
                                            "portHeight_mm",
                                            "portWalls",
                                            "portSharedWall",
                                            "numPorts",
                                            "portWallThick_mm",
                                            "portInsertDepth_mm",
                                            "portExtraSurfArea_cm2",
                                            "portFlare"};
inline constexpr PortGroupKeys frontPortKeys{true,
                                             "portFrontShape",
                                             "portFrontWidth_mm",
                                             "portFrontHeight_mm",
                                             "portFrontWalls",
                                             nullptr,
                                             "numPortsFront",
                                             "portFrontWallThick_mm",
                                             "portFrontInsertDepth_mm",
                                             "portFrontExtraSurfArea_cm2",
                                             "portFrontFlare"};

// visit(key, role, the member of each group) for every member of a port group.
template <typename Visit, typename... Group>
void forEachPortField(const PortGroupKeys& k, Visit&& visit, Group&... g)
{
    visit(k.shape, FieldRole::Input, g.shape...);
    visit(k.width, FieldRole::Input, g.width_mm...);
    visit(k.height, FieldRole::Input, g.height_mm...);
    visit(k.walls, FieldRole::Input, g.walls...);
    visit(k.count, FieldRole::Input, g.count...);
    visit(k.wallThick, FieldRole::Input, g.wallThick_mm...);
    visit(k.insertDepth, FieldRole::Input, g.insertDepth_mm...);
    visit(k.extraSurfArea, FieldRole::Input, g.extraSurfArea_cm2...);
    visit(k.flare, FieldRole::Input, g.flare...);
}

// visit(key, role, the member of each model) for every member of a design
// but the figures computed from it, once, under its file key, in the order
// the file writer inserts them. The writer and sameAcoustics both walk this
// list, so a member added here is saved and compared alike.
template <typename Visit, typename... Model> void forEachDesignField(Visit&& visit, Model&... m)
{
    visit("name", FieldRole::Identity, m.name...);
    visit("driverId", FieldRole::Identity, m.driverId...);
    visit("fs", FieldRole::Input, m.fs...);
    visit("Vas_L", FieldRole::Input, m.Vas_L...);
    visit("Qts", FieldRole::Input, m.Qts...);
    visit("Qes", FieldRole::Input, m.Qes...);
    visit("Qms", FieldRole::Input, m.Qms...);
    visit("Re", FieldRole::Input, m.Re...);
    visit("mms_g", FieldRole::Input, m.mms_g...);
    visit("BL", FieldRole::Input, m.BL...);
    visit("Sd_cm2", FieldRole::Input, m.Sd_cm2...);
    visit("volumeL", FieldRole::Input, m.volumeL...);
    visit("encType", FieldRole::Input, m.encType...);
    visit("fb", FieldRole::Input, m.fb...);
    visit("QL", FieldRole::Input, m.QL...);
    visit("volumeFront_L", FieldRole::Input, m.volumeFront_L...);
    visit("fbFront", FieldRole::Input, m.fbFront...);
    visit("QLFront", FieldRole::Input, m.QLFront...);
    forEachPortField(frontPortKeys, visit, m.frontPort...);
    forEachPortField(mainPortKeys, visit, m.port...);
    visit("portMassVelCoef", FieldRole::Unsaved, m.portMassVelCoef...);
    visit("numDrivers", FieldRole::Input, m.numDrivers...);
    visit("wiringMode", FieldRole::Input, m.wiringMode...);
    visit("autoName", FieldRole::Identity, m.autoName...);
    visit("color", FieldRole::Identity, m.color...);
    visit("isDVC", FieldRole::Input, m.isDVC...);
    visit("dvcWiring", FieldRole::Input, m.dvcWiring...);
    visit("xmax_mm", FieldRole::Input, m.xmax_mm...);
    visit("xlim_mm", FieldRole::Input, m.xlim_mm...);
    visit("pe_W", FieldRole::Input, m.pe_W...);
    visit("addedMass_g", FieldRole::Input, m.addedMass_g...);
    visit("hpfOrder", FieldRole::Input, m.hpfOrder...);
    visit("hpfFreq", FieldRole::Input, m.hpfFreq...);
    visit("visible", FieldRole::Identity, m.visible...);
}
