#pragma once

#include "DriverRecord.h"

#include <QWidget>

#include <array>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// The read-only, sectioned view of one driver. It reads no database: all it
// shows comes from the record it is given.
class DriverDetailWidget : public QWidget {
    Q_OBJECT

public:
    // The library's page shows every section in one column. A dialog shows
    // them in two, and only the figures the driver has, so that they fit a
    // laptop screen without scrolling; its only button is Edit.
    enum class Arrangement { Page, Dialog };

    explicit DriverDetailWidget(QWidget* parent = nullptr,
                                Arrangement arrangement = Arrangement::Page);

    // Shows record from its top, where its name and buttons are.
    void setDriver(const DriverRecord& record);
    // Forgets the shown driver; the buttons go inert.
    void clear();
    // The driver shown, as it was given; a default record when none is.
    const DriverRecord& shownDriver() const { return current; }

    // The whole view without scrolling; a scroll area's own hint is far
    // smaller, which would open a dialog around this view too small.
    QSize sizeHint() const override;

signals:
    void editRequested(int id);
    void deleteRequested(int id);
    void useRequested(int id);

private:
    // A labelled value of the identity and set-up forms.
    struct FormRow {
        const char* text;
        QLabel* DriverDetailWidget::*label;
        const char* objectName;
    };

    void setupUi();
    void buildHeader(QVBoxLayout* layout);
    void buildIdentity(QVBoxLayout* layout);
    void buildSetup(QVBoxLayout* layout);
    // The raw measurements go to first, the other figures to rest.
    void buildFigures(QVBoxLayout* first, QVBoxLayout* rest);
    // In a dialog: only the rows and sections that have a value.
    void showOnlyGivenFigures();
    void buildNotes(QVBoxLayout* layout);
    QLabel* addValueLabel(const FormRow& row);

    QLabel* makeLabel = nullptr;
    QLabel* modelLabel = nullptr;
    QLabel* dateLabel = nullptr;
    QLabel* measuredByLabel = nullptr;
    QLabel* notesLabel = nullptr;
    QLabel* vMeasLabel = nullptr;
    QLabel* rSeriesLabel = nullptr;
    QLabel* voltageModeLabel = nullptr;
    // The grids' values, in the order of the figure table.
    static constexpr int figureCount = 32;
    std::array<QLabel*, figureCount> figureLabels{};
    QLabel* fsVerifyLabel = nullptr;
    QScrollArea* scroll = nullptr;
    Arrangement arrangement = Arrangement::Page;

    int currentId = -1;
    // The driver shown, kept to be shown again in a new theme's colours.
    DriverRecord current;
    bool showing = false;
};
