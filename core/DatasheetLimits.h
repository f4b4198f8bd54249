#pragma once

// What a number field for a driver value takes: the largest value and the
// decimals it shows, in the unit the field shows (its suffix), and how that
// unit relates to the one the record stores. The datasheet page's boxes, the
// CSV reader and the enclosure page's driver fields all take their bounds
// from here, so no file brings in a value a page would clip, and every value
// the library can hold shows on the enclosure page as it is.
struct FieldLimit {
    double maximum;        // in the page's unit
    double shownPerStored; // the page's value = the record's value × this
    int decimals;          // shown by the page's field

    // The same bound in the record's unit; a division, so a bound such as
    // 0.1 H is the double that "0.1" reads as.
    constexpr double storedMaximum() const { return maximum / shownPerStored; }
    // The smallest value above 0 the field shows: one unit of its last
    // decimal. A division too, so 3 decimals give the double "0.001" reads as.
    constexpr double least() const
    {
        double tens = 1;
        for (int i = 0; i < decimals; ++i)
            tens *= 10;
        return 1 / tens;
    }
};

namespace DatasheetLimits {
inline constexpr FieldLimit Re{200, 1, 3};    // Ω
inline constexpr FieldLimit Le{100, 1000, 3}; // mH
inline constexpr FieldLimit fs{2000, 1, 2};   // Hz
inline constexpr FieldLimit Qms{500, 1, 3};   // as high as designs saved by the modeller go
inline constexpr FieldLimit Qes{100, 1, 3};
inline constexpr FieldLimit Qts{100, 1, 3};
inline constexpr FieldLimit mms{2000, 1000, 3};  // g
inline constexpr FieldLimit Cms{10000, 1000, 3}; // mm/N
inline constexpr FieldLimit Rms{100, 1, 4};      // kg/s
inline constexpr FieldLimit BL{500, 1, 3};       // T·m
inline constexpr FieldLimit Dd{800, 1000, 1};    // mm
inline constexpr FieldLimit Sd{5000, 1e4, 2};    // cm², a little above the largest Dd's
inline constexpr FieldLimit Vas{99999, 1000, 3}; // L
inline constexpr FieldLimit spl{200, 1, 1};      // dB
inline constexpr FieldLimit Znom{1000, 1, 1};    // Ω
inline constexpr FieldLimit fLe{100000, 1, 1};   // Hz
inline constexpr FieldLimit KLe{100, 1, 5};      // H·s^(1-n)
inline constexpr FieldLimit Xmax{200, 1, 2};     // mm
inline constexpr FieldLimit Xlim{200, 1, 2};     // mm
inline constexpr FieldLimit Pe{10000, 1, 1};     // W
inline constexpr FieldLimit Hg{50, 1, 2};        // mm
} // namespace DatasheetLimits
