#pragma once

// The report's five plot images in document order: the key of the image
// resource ("plot://key") and the heading above the image.
struct ReportPlot {
    const char* key;
    const char* heading;
};

inline constexpr ReportPlot reportPlots[] = {
    {"spl", "SPL Response"},   {"gd", "Group Delay"},   {"volt", "Voltage Demand"},
    {"exc", "Cone Excursion"}, {"pv", "Port Velocity"},
};
inline constexpr int reportPlotCount = int(sizeof(reportPlots) / sizeof(reportPlots[0]));

// The report's document prints its text at the point sizes it names and
// lays images out in pixels of 1/96 inch. A4 less 20 mm margins leaves
// 170 mm, 642 of those pixels: an image this wide fills the printable width.
inline constexpr int reportImageWidth_px = 642;
