#pragma once

#include <QWidget>

// A schematic impedance curve for the free-air page, marking what the user is
// about to read: Zmax at fs, Z₁ = Z₂ with f₁ and f₂, Zmin and its +3 dB point
// at f₃. Its own fixed colours in the light theme; on a dark page its
// surfaces, axes and labels take the theme's readable colours.
class ImpedanceDiagram : public QWidget {
    Q_OBJECT

public:
    explicit ImpedanceDiagram(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
