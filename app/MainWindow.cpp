#include "MainWindow.h"

#include "DriverDatabase.h"
#include "EnclosureWidget.h"
#include "Prompter.h"
#include "Theme.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int expandedSidebarWidth = 210;
constexpr int collapsedSidebarWidth = 48;

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Corvane – Thiele/Small Parameter Manager"));
    setMinimumSize(1280, 800);
    resize(1440, 900);

    db = new DriverDatabase();
    if (!db->open()) {
        // The program carries on: the pages cope with a closed database.
        Prompter::current()->critical(nullptr, QStringLiteral("Database error"),
                                      QStringLiteral("Cannot open driver database:\n") +
                                          db->lastError());
    }

    // Pages first: the sidebar's splitter takes the finished stack, and the
    // status line and stored state need both.
    setupPages();
    setupSidebar();
    updateDatabaseStatus();
    restoreUiState();
}

MainWindow::~MainWindow()
{
    // The pages only hold the pointer and do not use it while being deleted.
    db->close();
    delete db;
    db = nullptr;
}

void MainWindow::setupPages()
{
    stack = new QStackedWidget;

    enclosurePage = new EnclosureWidget(db);
    stack->addWidget(enclosurePage);

    stack->setCurrentIndex(0);
}

void MainWindow::setupSidebar()
{
    sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(expandedSidebarWidth);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addStretch(1);
    dbStatusLabel = new QLabel;
    dbStatusLabel->setObjectName(QStringLiteral("appSub"));
    dbStatusLabel->setWordWrap(true);
    layout->addWidget(dbStatusLabel);

    applySidebarTheme();

    splitter = new QSplitter(Qt::Horizontal);
    splitter->setHandleWidth(1);
    splitter->addWidget(sidebar);
    splitter->addWidget(stack);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);
    setCentralWidget(splitter);

    connect(Theme::instance(), &Theme::themeChanged, this, &MainWindow::applySidebarTheme);
}

void MainWindow::updateDatabaseStatus()
{
    const bool open = db && db->isOpen();
    const int count = open ? db->driverCount() : 0;
    const QString path = db ? db->path() : QString();

    // One substitution per text, so a path holding "%1" or "%2" is shown as it is.
    if (dbStatusLabel) {
        dbStatusLabel->setText(QStringLiteral("Database: %1 driver%2\n%3")
                                   .arg(QString::number(count),
                                        count == 1 ? QString() : QStringLiteral("s"),
                                        path.section(QLatin1Char('/'), -1)));
    }
    statusBar()->showMessage(
        open ? QStringLiteral("Database open: %1  (%2 drivers)").arg(path, QString::number(count))
             : QStringLiteral("Database not open"));
}

void MainWindow::restoreUiState()
{
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("ui/mainGeometry")).toByteArray());
    if (!settings.value(QStringLiteral("ui/sidebarExpanded"), true).toBool()) {
        sidebarExpanded = false;
        if (sidebar)
            sidebar->setFixedWidth(collapsedSidebarWidth);
        updateSidebarState();
    }
}

void MainWindow::updateSidebarState()
{
    if (dbStatusLabel)
        dbStatusLabel->setVisible(sidebarExpanded);
}

void MainWindow::applySidebarTheme()
{
    if (!sidebar)
        return;
    const Theme* theme = Theme::instance();
    sidebar->setStyleSheet(QStringLiteral("#sidebar { background-color: %1; }")
                               .arg(theme->sidebarBg().name(QColor::HexRgb)));
    if (dbStatusLabel) {
        dbStatusLabel->setStyleSheet(QStringLiteral("color:%1; font-size:8pt; padding:10px 14px;")
                                         .arg(theme->textMuted().name(QColor::HexRgb)));
    }
    updateSidebarState();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QSettings settings;
    settings.setValue(QStringLiteral("ui/mainGeometry"), saveGeometry());
    settings.setValue(QStringLiteral("ui/sidebarExpanded"), sidebarExpanded);
    QMainWindow::closeEvent(event);
}
