#pragma once

#include "BoxModel.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cmath>

// Designs of one 10-inch woofer with the figures the enclosure page would
// cache for them, worked out here from the textbook relations; the report
// only reads them.
namespace ReportFixtures {

constexpr double pi = 3.141592653589793;

inline BoxModel woofer(EncType encType, const QString& name)
{
    BoxModel m;
    m.name = name;
    m.autoName = false;
    m.encType = encType;
    m.fs = 28;
    m.Vas_L = 90;
    m.Qes = 0.38;
    m.Qms = 4.5;
    m.Qts = m.Qes * m.Qms / (m.Qes + m.Qms);
    m.Re = 5.8;
    m.mms_g = 55;
    m.BL = 11.5;
    m.Sd_cm2 = 330;
    m.xmax_mm = 8;
    m.xlim_mm = 14;
    m.pe_W = 150;
    return m;
}

// Closed box: α = Vas/Vb, fc = fs·√(1 + α), Qtc = Qts·√(1 + α), and the
// second-order high-pass −3 dB point f3 = fc·√((a + √(a² + 4)) / 2) with
// a = 1/Qtc² − 2.
inline BoxModel sealed(double volumeL, const QString& name = QStringLiteral("Sealed 40 L"))
{
    BoxModel m = woofer(EncType::Sealed, name);
    m.volumeL = volumeL;
    m.color = QColor(0xB4, 0x53, 0x09);
    return m;
}

// No box: the driver's own resonance and Q make the closed-box high-pass.
inline BoxModel infiniteBaffle(const QString& name = QStringLiteral("IB"))
{
    BoxModel m = woofer(EncType::InfiniteBaffle, name);
    m.color = QColor(0x1D, 0x4E, 0xD8);
    return m;
}

// A vented box near the B4 alignment of this driver: f3 ≈ fb.
inline BoxModel vented(double volumeL, double fb, const QString& name = QStringLiteral("Vented"))
{
    BoxModel m = woofer(EncType::Vented, name);
    m.volumeL = volumeL;
    m.fb = fb;
    m.port.width_mm = 100;
    m.color = QColor(0x0F, 0x76, 0x6E);
    return m;
}

// A fourth-order bandpass: the band lies about the front chamber's tuning,
// its level a few dB above the driver's reference level.
inline BoxModel bandpass4(const QString& name = QStringLiteral("Bandpass 4th"))
{
    BoxModel m = woofer(EncType::Bandpass4, name);
    m.volumeL = 30;
    m.volumeFront_L = 25;
    m.fbFront = 55;
    m.frontPort.width_mm = 90;
    m.color = QColor(0xBE, 0x18, 0x5D);
    return m;
}

// A sixth-order bandpass: a vented rear chamber and a vented front one,
// each with a port of its own.
inline BoxModel bandpass6(const QString& name = QStringLiteral("Bandpass 6th"))
{
    BoxModel m = woofer(EncType::Bandpass6, name);
    m.volumeL = 40;
    m.fb = 34;
    m.port.width_mm = 80;
    m.volumeFront_L = 20;
    m.fbFront = 70;
    m.frontPort.width_mm = 70;
    m.color = QColor(0x6D, 0x28, 0xD9);
    return m;
}

inline QList<BoxModel> threeDesigns()
{
    return {sealed(40), vented(60, 32, QStringLiteral("Vented 60 L")), bandpass4()};
}

// n vented boxes of 30 L and more, tuned lower as they grow.
inline QList<BoxModel> ventedSeries(int n)
{
    QList<BoxModel> models;
    for (int i = 0; i < n; ++i) {
        BoxModel m = vented(30 + 5 * i, 38 - i, QStringLiteral("Vented %1 L").arg(30 + 5 * i));
        m.color = QColor::fromHsv((37 * i) % 360, 200, 200);
        models.append(m);
    }
    return models;
}

// n vented boxes of 60 L, each with a slot port of its own width, 1000 mm
// and narrower, 120.5 mm high; their driver's values disagree, so each has
// a note under the results.
inline QList<BoxModel> slotPortSeries(int n)
{
    QList<BoxModel> models;
    for (int i = 0; i < n; ++i) {
        BoxModel m = vented(60, 32, QStringLiteral("Vented 60 L with a slot port"));
        m.port.shape = 1;
        m.port.width_mm = 1000 - 10 * i;
        m.port.height_mm = 120.5;
        models.append(m);
    }
    return models;
}

} // namespace ReportFixtures
