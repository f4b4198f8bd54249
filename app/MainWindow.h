#pragma once

#include <QMainWindow>

class DriverDatabase;
class EnclosureWidget;
class QLabel;
class QSplitter;
class QStackedWidget;

// The one top-level window: a sidebar beside a stack of pages. It owns the
// run's driver database and hands the pages a plain pointer to it; pages
// report back through signals and never call one another.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupPages();
    void setupSidebar();
    void updateDatabaseStatus();
    void restoreUiState();
    void updateSidebarState();
    void applySidebarTheme();

    DriverDatabase* db = nullptr;
    QStackedWidget* stack = nullptr;
    EnclosureWidget* enclosurePage = nullptr;
    QLabel* dbStatusLabel = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* sidebar = nullptr;
    bool sidebarExpanded = true;
};
