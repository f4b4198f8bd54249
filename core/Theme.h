#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class QApplication;

// The program's colours: the current mode (dark or light), colour getters for
// painters, placeholder expansion for per-widget style sheets, the design
// colours, and the application style sheet. One instance per process.
class Theme : public QObject {
    Q_OBJECT

public:
    enum Mode : qint32 { Dark = 0, Light = 1 };

    static Theme* instance();

    Mode mode() const { return m_mode; }
    // Switches the mode live: stores it, emits themeChanged and restyles
    // every open widget.
    void setMode(Mode mode);
    void save() const;

    // Palette slots, in slot order.
    QColor pageBg() const;
    QColor panelBg() const;
    QColor sunkenBg() const;
    QColor inputBgFocus() const;
    QColor inputBg() const;
    QColor statusbarBg() const;
    QColor borderStrong() const;
    QColor border() const;
    QColor grid() const;
    QColor textSecondary() const;
    QColor textPrimary() const;
    QColor textMuted() const;
    QColor textDisabled() const;
    QColor textUnit() const;
    QColor textOnAccent() const;
    QColor accentHover() const;
    QColor accentLight() const;
    QColor accentPressed() const;
    QColor accent() const;
    QColor error() const;
    QColor warn() const;

    // Colours without a style-sheet token.
    QColor plotBg() const;
    QColor sidebarBg() const;
    QColor plotText() const;
    QColor plotTickText() const;
    QColor plotHint() const;
    QColor plotLegendBg() const;
    // Text that reports success, and the colours of calculated and typed
    // values; each readable on every page, panel and input surface.
    QColor successText() const;
    QColor calculatedText() const;
    QColor typedText() const;

    // The 21 slot colours of the current mode, in slot order.
    QList<QColor> paletteColors() const;
    // The design colours of the current mode, and of a given mode: the
    // same index is the same family of hue in both.
    QList<QColor> seriesColors() const;
    static QList<QColor> seriesColors(Mode mode);

    // WCAG 2 contrast ratio, 1 to 21, of a colour as it lands on an opaque
    // background (a translucent colour blended over it).
    static double contrastRatio(const QColor& color, const QColor& background);
    // The colour to draw on background so that it reads at minRatio or
    // better: the colour itself when it does, else the same hue and
    // saturation at the nearest HSL lightness away from the background that
    // reads opaque, as translucent as it can be and still read.
    static QColor readableOn(const QColor& color, const QColor& background, double minRatio);

    // Replaces the lower-case colour tokens (%accent%, %text2%, …) with the
    // current colours.
    static QString expand(const QString& styleSheet);

    // The application style sheet for the current mode.
    QString styleSheet() const;
    void applyTo(QApplication* app) const;

signals:
    void themeChanged();

private:
    Theme();
    void load();

    Mode m_mode = Dark;
};
