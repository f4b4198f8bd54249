#pragma once

#include "DriverRecord.h"

#include <QList>
#include <QMainWindow>
#include <QString>

class DatasheetEntryWidget;
class DriverDatabase;
class DriverDetailWidget;
class DriverListWidget;
class DriverSummaries;
class EnclosureWidget;
class QLabel;
class QPushButton;
class QSettings;
class QSplitter;
class QStackedWidget;
class QuickEntryWidget;
struct SeenDriver;

// The one top-level window: a sidebar beside a stack of pages. It owns the
// run's driver database and hands the pages a plain pointer to it; pages
// report back through signals and never call one another.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The page in the stack's place index, built now if nothing has needed
    // it yet; null for an index outside the stack.
    QWidget* pageAt(int index);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void showDatabase();
    void showDetail(int id);
    void showQuickMeasurement();
    void showDatasheetEntry();
    void showEnclosureModel();
    void launchWizard();
    void onRecordReady(DriverRecord record);
    void onDriverSaved(int id);
    void onEditRequested(int id);
    void onDeleteRequested(int id);
    void showAbout();
    void onUseDriverRequested(int id);
    void showAdvancedSettings();

private:
    // One sidebar navigation entry.
    struct NavItem {
        QPushButton* button = nullptr;
        QString icon;
        QString label;
    };

    void setupPages();
    // The pages other than the enclosure page, each built on first use.
    DriverListWidget* driverList();
    DriverDetailWidget* driverDetail();
    QuickEntryWidget* quickEntry();
    DatasheetEntryWidget* datasheetEntry();
    void setupSidebar();
    void setupShortcuts();
    void updateDatabaseStatus();
    void restoreUiState();
    void limitToScreen();
    void applyStoredSettings();
    // Says once a run that the settings store cannot keep what is set.
    void checkSettingsKept(const QSettings& settings);
    void updateSidebarState();
    void applySidebarTheme();
    void toggleSidebar();
    void syncNavChecks();
    // The driver of id as stored, while the row still holds the driver the
    // detail view shows, with the values it shows; otherwise the user is
    // told, and after "Driver not found" or "Driver changed" the list shows
    // the library as it is.
    bool readDetailDriver(int id, DriverRecord* record = nullptr);
    // The driver the detail view shows, under id, as it shows it.
    SeenDriver detailSeen(int id);
    // The detail view's driver of id is gone or changed: the list shows the
    // library instead.
    void leaveDetail(int id);

    DriverDatabase* db = nullptr;
    DriverSummaries* summaries = nullptr;
    QStackedWidget* stack = nullptr;
    DriverListWidget* listPage = nullptr;
    DriverDetailWidget* detailPage = nullptr;
    QuickEntryWidget* quickPage = nullptr;
    DatasheetEntryWidget* datasheetPage = nullptr;
    EnclosureWidget* enclosurePage = nullptr;
    QLabel* dbStatusLabel = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* sidebar = nullptr;
    QPushButton* titleButton = nullptr;
    QLabel* subtitleLabel = nullptr;
    bool sidebarExpanded = true;
    bool settingsProblemTold = false;
    // What a look at the library's file last told, so a change still
    // waiting to be dealt with is told once rather than at every activation.
    QString libraryChangeTold;
    // Looks at the library's file, to tell what changed under it.
    void lookAtLibrary();
    QList<NavItem> navItems;
};
