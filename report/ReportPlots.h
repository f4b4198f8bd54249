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
