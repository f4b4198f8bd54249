#include "ImpedanceDiagram.h"

#include "Theme.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double top = 8;
// Room for the level labels left of the axis, and right of the plot.
constexpr double labelColumn = 44;
constexpr double right = 10;

struct Marker {
    const char* label;
    double fx;
    double fy;
    const char* color;
};

struct Dot {
    double fx;
    double fy;
    const char* color;
};

QPen pen(const char* color, double width, Qt::PenStyle style)
{
    return QPen(QBrush(QColor(color)), width, style);
}

QFont labelFont(int pointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    return font;
}

// The sketch's own colours on a light page; on a dark one its surfaces and
// axes take the theme's plot colours, so it no longer glares white. A label
// is set in its line's colour where that reads at 4.5:1 on the sketch, else
// in the theme's colour of the same hue.
struct SketchColors {
    QColor background, plot, axes, titles, curve;
    QColor peakText, sideText, minimumText, f3Text;

    static SketchColors current()
    {
        const Theme* theme = Theme::instance();
        SketchColors c;
        if (theme->mode() == Theme::Light) {
            c.background = QColor("#fafafa");
            c.plot = Qt::white;
            c.axes = QColor("#333");
            c.titles = QColor("#555");
            c.curve = QColor("#8b3a50");
            c.peakText = QColor("#c0392b");
            c.sideText = theme->warn();
            c.minimumText = theme->successText();
            c.f3Text = Theme::readableOn(theme->seriesColors().at(1), c.background, 4.5);
        } else {
            c.background = theme->panelBg();
            c.plot = theme->plotBg();
            c.axes = theme->plotText();
            c.titles = theme->plotTickText();
            // The light burgundy would all but vanish on the dark plot.
            c.curve = QColor("#d4708e");
            c.peakText = theme->error();
            c.sideText = QColor("#e67e22");
            c.minimumText = QColor("#27ae60");
            c.f3Text = QColor("#16a085");
        }
        return c;
    }
};

} // namespace

ImpedanceDiagram::ImpedanceDiagram(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(250, 155);
    setMaximumHeight(180);
}

QSize ImpedanceDiagram::sizeHint() const
{
    return QSize(460, 210);
}

void ImpedanceDiagram::paintEvent(QPaintEvent*)
{
    // The rotated axis title has a column of its own, as wide as its font is
    // high, so no level label ("Z₁=Z₂" is the widest) runs into it.
    const QFont titleFont = labelFont(8);
    const QFontMetricsF titleMetrics(titleFont);
    const double titleColumn = std::ceil(titleMetrics.height()) + 2;
    const double left = titleColumn + labelColumn;
    const double W = width() - left - right;
    const double H = height() - 36.0;
    const auto at = [&](double fx, double fy) { return QPointF(left + fx * W, top + fy * H); };
    // Straight lines land on whole pixels; the curve and text stay unrounded.
    const auto line = [](QPainter& p, QPointF a, QPointF b) {
        p.drawLine(a.toPoint(), b.toPoint());
    };

    const SketchColors colors = SketchColors::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    p.fillRect(rect(), colors.background);
    p.fillRect(QRectF(left, top, W, H).toRect(), colors.plot);

    p.setPen(QPen(QBrush(colors.axes), 1.8, Qt::SolidLine));
    line(p, at(0, 1), at(0, 0));
    line(p, at(0, 1), at(1, 1));

    p.setFont(titleFont);
    p.setPen(colors.titles);
    const QString impedanceTitle = QStringLiteral("Impedance (Ω)");
    p.save();
    // Read upwards, centred on the plot's height.
    p.translate(1 + titleMetrics.ascent(),
                top + H / 2 + titleMetrics.horizontalAdvance(impedanceTitle) / 2);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), impedanceTitle);
    p.restore();
    p.drawText(QRectF(left, top + H + 12, W, 14), Qt::AlignHCenter,
               QStringLiteral("Frequency (Hz)"));

    static const double segments[7][6] = {
        {0.08, 0.82, 0.14, 0.84, 0.20, 0.83}, {0.26, 0.82, 0.28, 0.60, 0.30, 0.40},
        {0.32, 0.18, 0.34, 0.04, 0.36, 0.02}, {0.38, 0.04, 0.40, 0.20, 0.43, 0.40},
        {0.46, 0.62, 0.50, 0.90, 0.55, 0.93}, {0.60, 0.95, 0.68, 0.95, 0.72, 0.93},
        {0.78, 0.90, 0.85, 0.82, 1.00, 0.62},
    };
    QPainterPath curve(at(0, 0.80));
    for (const auto& s : segments)
        curve.cubicTo(at(s[0], s[1]), at(s[2], s[3]), at(s[4], s[5]));
    p.setPen(QPen(QBrush(colors.curve), 2.5, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    static const Marker levels[] = {
        {"Zmax", 0, 0.02, "#c0392b"},
        {"Z₁=Z₂", 0, 0.40, "#e67e22"},
        {"Zmin", 0, 0.93, "#27ae60"},
    };
    const QColor levelText[] = {colors.peakText, colors.sideText, colors.minimumText};
    for (const Marker& m : levels) {
        p.setPen(pen(m.color, 1.2, Qt::DashLine));
        line(p, at(0, m.fy), at(1, m.fy));
        p.setPen(levelText[&m - levels]);
        p.setFont(labelFont(8));
        const double y = top + m.fy * H;
        p.drawText(QRectF(titleColumn + 2, y - 8, labelColumn - 4, 16),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(m.label));
    }

    p.setPen(pen("#16a085", 1.0, Qt::DotLine));
    line(p, at(0.80, 0.88), at(1.00, 0.88));
    p.setPen(colors.f3Text);
    p.setFont(labelFont(7));
    p.drawText(QRectF(left + 0.81 * W, top + 0.88 * H - 10, 50, 14), Qt::AlignLeft,
               QStringLiteral("+3 dB"));

    static const Marker markers[] = {
        {"f₁", 0.295, 0.40, "#e67e22"},
        {"fₛ", 0.36, 0.02, "#c0392b"},
        {"f₂", 0.425, 0.40, "#e67e22"},
        {"f₃", 0.80, 0.88, "#16a085"},
    };
    const QColor markerText[] = {colors.sideText, colors.peakText, colors.sideText, colors.f3Text};
    for (const Marker& m : markers) {
        p.setPen(pen(m.color, 1.0, Qt::DashLine));
        line(p, at(m.fx, m.fy), at(m.fx, 1));
        p.setPen(markerText[&m - markers]);
        p.setFont(labelFont(8));
        const double x = left + m.fx * W;
        p.drawText(QRectF(x - 10, top + H + 2, 22, 14), Qt::AlignHCenter,
                   QString::fromUtf8(m.label));
    }

    static const Dot dots[] = {
        {0.36, 0.02, "#c0392b"},
        {0.295, 0.40, "#e67e22"},
        {0.425, 0.40, "#e67e22"},
        {0.80, 0.88, "#16a085"},
    };
    p.setPen(Qt::NoPen);
    for (const Dot& m : dots) {
        const QPointF c = at(m.fx, m.fy);
        p.setBrush(QColor(m.color));
        p.drawEllipse(QRectF(c.x() - 4, c.y() - 4, 8, 8));
        p.setBrush(Qt::NoBrush);
    }
}
