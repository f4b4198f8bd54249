#pragma once

#include <QWidget>

#include <functional>

class DiagramPainter;

// The PORT tab's sketch of the box and port. It knows no model: it paints
// whatever function it was given, which holds its own copy of the design.
class DiagramView : public QWidget {
    Q_OBJECT

public:
    using PaintFunction = std::function<void(DiagramPainter&)>;

    explicit DiagramView(QWidget* parent = nullptr);

    // Takes over fn (an empty one clears the sketch) and repaints.
    void setPaintFunction(PaintFunction fn);
    bool hasPaintFunction() const { return bool(paint); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaintFunction paint;
};
