#pragma once

#include "DriverRecord.h"

#include <QWidget>

#include <array>

class QLabel;
class QVBoxLayout;

// The read-only, sectioned view of one driver. It reads no database: all it
// shows comes from the record it is given.
class DriverDetailWidget : public QWidget {
    Q_OBJECT

public:
    explicit DriverDetailWidget(QWidget* parent = nullptr);

    void setDriver(const DriverRecord& record);
    // Forgets the shown driver; the buttons go inert.
    void clear();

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
    void buildFigures(QVBoxLayout* layout);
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

    int currentId = -1;
    // The driver shown, kept to be shown again in a new theme's colours.
    DriverRecord current;
    bool showing = false;
};
