#pragma once

#include <QWidget>

// A schematic impedance curve for the free-air page, marking what the user is
// about to read: Zmax at fs, Z₁ = Z₂ with f₁ and f₂, Zmin and its +3 dB point
// at f₃. Fixed colours, so it looks the same in both themes.
class ImpedanceDiagram : public QWidget {
    Q_OBJECT

public:
    explicit ImpedanceDiagram(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
