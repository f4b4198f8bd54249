#pragma once

#include "DriverRecord.h"
#include "FilterBounds.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>

#include <vector>

class DriverDatabase;
class DriverSummaries;
class DriverTableModel;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
struct SeenDriver;

// The nine column headers of the driver table. A plain string list, so it can
// be built before the application object exists.
extern const QStringList driverTableHeaders;

// The "Driver Database" page: the stored drivers in a table, narrowed by a
// search text and range filters, with the actions on the selected drivers.
// It never switches pages; it reports what the user asked for by driver id.
class DriverListWidget : public QWidget {
    Q_OBJECT

public:
    // When the table is first filled. A page that starts hidden need not
    // read a big library before the window shows: WhenShown fills it the
    // first time it is shown or refresh() is called.
    enum class FirstFill { Now, WhenShown };

    // db may be closed; it is not owned. summaries, when given, are the
    // library's rows kept for every page (not owned, over the same db);
    // without, the list keeps its own.
    explicit DriverListWidget(DriverDatabase* db, QWidget* parent = nullptr,
                              FirstFill firstFill = FirstFill::Now,
                              DriverSummaries* summaries = nullptr);
    ~DriverListWidget() override;

    // Reads the whole library again, now.
    void refresh();
    // Looks at the library's file, tells of a change of it, and reads the
    // library again only when another program changed it since it was read.
    void catchUp();

signals:
    void driverSelected(int id);
    void editRequested(int id);
    void useRequested(int id);
    // After the page deleted a driver; -1 after an import changed the library.
    void deleteRequested(int id);

private slots:
    void onSearch(const QString& text);
    void onRowDoubleClicked(int row, int col);
    void onSelectionChanged();
    void onEditClicked();
    void onDeleteClicked();
    void onUseClicked();
    void onCompareClicked();
    void onExportCsv();
    void onImportCsv();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    void updateCount();
    void tellFileChange();
    void noteRowsRead(int first, int n);
    void sizeColumns();
    // Tells the library changed, then refills unless a receiver already did.
    void reportLibraryChange(int id);
    void applyStyles();
    void applyCountStyle();
    int selectedDriverId() const;
    // Reads the driver of id into *record (when given), but only while it is
    // still the driver the list shows, with the values it shows; *seen (when
    // given) receives the row as shown. Otherwise says it is gone or changed
    // (or that the library cannot be read), refreshes the list and returns
    // false.
    bool readShownDriver(int id, DriverRecord* record = nullptr, SeenDriver* seen = nullptr);
    QList<int> selectedDriverIds() const;

    FilterBounds currentFilter() const;
    void updateFilterButton();
    void addFilterRow(const QString& name, QDoubleSpinBox*& minSpin, QDoubleSpinBox*& maxSpin,
                      double maximum, int decimals, const QString& suffix);
    void clearFilters();

    DriverDatabase* db = nullptr;
    DriverSummaries* summaries = nullptr;
    DriverTableModel* model = nullptr;
    QTimer* searchPause = nullptr;
    // The last fill could not read the library.
    bool unreadable = false;
    bool replacedByImport = false;
    // For each column, the few cells estimated widest (width, driver id).
    static constexpr size_t measuredCells = 4;
    std::array<std::vector<std::pair<qreal, int>>, 9> widest;
    // What was last told of a change of the library file that still waits
    // for another program: each refresh finds it again, and it is told once.
    QString fileChangeTold;
    QTableView* table = nullptr;
    QLineEdit* searchEdit = nullptr;
    QLabel* countLabel = nullptr;
    QLabel* legendLabel = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* useButton = nullptr;
    QPushButton* compareButton = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* filterButton = nullptr;
    QWidget* filterPanel = nullptr;
    QDoubleSpinBox* fsMinSpin = nullptr;
    QDoubleSpinBox* fsMaxSpin = nullptr;
    QDoubleSpinBox* qtsMinSpin = nullptr;
    QDoubleSpinBox* qtsMaxSpin = nullptr;
    QDoubleSpinBox* vasMinSpin = nullptr;
    QDoubleSpinBox* vasMaxSpin = nullptr;
    QDoubleSpinBox* reMinSpin = nullptr;
    QDoubleSpinBox* reMaxSpin = nullptr;
};
