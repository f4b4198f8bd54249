#pragma once

#include <QList>

// The report's five plot images in document order: the key of the image
// resource ("plot://key"), the heading above the image, and why the report
// leaves the plot out when it has nothing to draw for the chosen designs.
struct ReportPlot {
    const char* key;
    const char* heading;
    const char* leftOutBecause;
};

inline constexpr ReportPlot reportPlots[] = {
    {"spl", "SPL Response", "none of these designs can be simulated"},
    {"gd", "Group Delay", "none of these designs can be simulated"},
    {"volt", "Voltage Demand", "none of these designs can be simulated"},
    {"exc", "Cone Excursion", "none of these designs can be simulated"},
    {"pv", "Port Velocity", "none of these designs has a port"},
};
inline constexpr int reportPlotCount = int(sizeof(reportPlots) / sizeof(reportPlots[0]));

// The report's document prints its text at the point sizes it names and
// lays images out in pixels of 1/96 inch. A4 less 20 mm margins leaves
// 170 mm, 642 of those pixels: an image this wide fills the printable width.
inline constexpr int reportImageWidth_px = 642;

// Every plot's index into reportPlots, in report order.
inline QList<int> allReportPlots()
{
    QList<int> all;
    for (int i = 0; i < reportPlotCount; ++i)
        all.append(i);
    return all;
}
