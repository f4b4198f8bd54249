#pragma once

#include "CompareParam.h"
#include "DriverRecord.h"

#include <QDialog>
#include <QList>

class QTableWidget;

// Shows two or more drivers side by side, one column each, with the best
// value of each row marked where "best" has one direction.
class CompareDialog : public QDialog {
    Q_OBJECT

public:
    CompareDialog(const QList<DriverRecord>& drivers, QWidget* parent = nullptr);

    // Puts the comparison on the clipboard as comma-separated lines.
    void copyComparisonAsCsv();

private:
    QList<CompareParam> params;
    QList<DriverRecord> drivers;
    QTableWidget* table = nullptr;
};
