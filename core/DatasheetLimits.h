#pragma once

// The largest value a number field of the datasheet page takes, in the unit
// the page shows (its suffix), and how that unit relates to the one the
// record stores. The page's boxes and the CSV reader take their bounds from
// here, so no file brings in a value the page would clip on its next save.
struct FieldLimit {
    double maximum;        // in the page's unit
    double shownPerStored; // the page's value = the record's value × this

    // The same bound in the record's unit; a division, so a bound such as
    // 0.1 H is the double that "0.1" reads as.
    constexpr double storedMaximum() const { return maximum / shownPerStored; }
};

namespace DatasheetLimits {
inline constexpr FieldLimit Re{200, 1};    // Ω
inline constexpr FieldLimit Le{100, 1000}; // mH
inline constexpr FieldLimit fs{2000, 1};   // Hz
inline constexpr FieldLimit Qms{100, 1};
inline constexpr FieldLimit Qes{100, 1};
inline constexpr FieldLimit Qts{100, 1};
inline constexpr FieldLimit mms{2000, 1000};  // g
inline constexpr FieldLimit Cms{10000, 1000}; // mm/N
inline constexpr FieldLimit Rms{100, 1};      // kg/s
inline constexpr FieldLimit BL{500, 1};       // T·m
inline constexpr FieldLimit Dd{800, 1000};    // mm
inline constexpr FieldLimit Sd{5000, 1e4};    // cm²
inline constexpr FieldLimit Vas{99999, 1000}; // L
inline constexpr FieldLimit spl{200, 1};      // dB
inline constexpr FieldLimit Znom{1000, 1};    // Ω
inline constexpr FieldLimit fLe{100000, 1};   // Hz
inline constexpr FieldLimit KLe{100, 1};      // H·s^(1-n)
inline constexpr FieldLimit Xmax{200, 1};     // mm
inline constexpr FieldLimit Xlim{200, 1};     // mm
inline constexpr FieldLimit Pe{10000, 1};     // W
inline constexpr FieldLimit Hg{50, 1};        // mm
} // namespace DatasheetLimits
