#include "MainWindow.h"

#include "AboutDialog.h"
#include "AdvancedSettingsDialog.h"
#include "DatasheetEntryWidget.h"
#include "DriverDatabase.h"
#include "DriverDetailWidget.h"
#include "DriverListWidget.h"
#include "DriverSummaries.h"
#include "EnclosureUse.h"
#include "EnclosureWidget.h"
#include "NavIcon.h"
#include "NoteWithdrawnEvent.h"
#include "Prompter.h"
#include "QuickEntryWidget.h"
#include "SafeFiles.h"
#include "ShownDriver.h"
#include "StoredLayouts.h"
#include "StoredSettings.h"
#include "TSWizard.h"
#include "Theme.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int expandedSidebarWidth = 210;
constexpr int collapsedSidebarWidth = 48;
constexpr int sidebarAnimationMs = 180;
constexpr QSize preferredMinimumSize(1280, 800);
constexpr QSize initialSize(1440, 900);

enum PageIndex { EnclosurePage, ListPage, DetailPage, QuickPage, DatasheetPage, PageCount };

QString colorName(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// Full size beside "vane"; smaller when collapsed, where "Cor" alone must
// fit the 48 px bar.
QString titleSheet(bool expanded)
{
    return QStringLiteral("background:transparent; font-size:%1pt; font-weight:bold; "
                          "letter-spacing:-1px;")
        .arg(expanded ? 20 : 13);
}

QFrame* separator()
{
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("sidebarSep"));
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    // The platform appends the application's display name to every window
    // title that does not end with it, so the main window's title is that
    // name and the program's name shows once.
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setMinimumSize(preferredMinimumSize);
    resize(initialSize);
    limitToScreen();

    db = new DriverDatabase();
    // Named before opening: a library that failed to open is still the
    // user's, and no file dialog may hand it out as a file to write over.
    setLibraryFile(db->path());
    setLibraryFilesInUse(
        [this] { return db ? db->filesInUse() : QList<QPair<quint64, quint64>>(); });
    if (!db->open()) {
        // The program carries on: the pages cope with a closed database.
        Prompter::current()->critical(nullptr, QStringLiteral("Database error"),
                                      QStringLiteral("Cannot open driver database:\n") +
                                          db->lastError());
    }

    // Other programs' commits are copied into the file while the window
    // idles, before anything can be put over it: a look of a stat and one
    // PRAGMA.
    auto* idleLook = new QTimer(this);
    idleLook->setInterval(1000);
    connect(idleLook, &QTimer::timeout, this, [this] {
        if (db)
            db->takeInOutsideCommits();
    });
    idleLook->start();

    // One set of the library's rows for every page that lists drivers.
    summaries = new DriverSummaries(db, this);

    // Pages first: the sidebar's splitter takes the finished stack, and the
    // status line and stored state need both.
    setupPages();
    setupSidebar();
    setupShortcuts();
    updateDatabaseStatus();
    restoreUiState();
    applyStoredSettings();
    QSettings settings;
    checkSettingsKept(settings);
}

MainWindow::~MainWindow()
{
    // The pages only hold the pointer and do not use it while being deleted.
    db->close();
    delete db;
    db = nullptr;
    setLibraryFile(QString());
}

void MainWindow::setupPages()
{
    // The frame first, in its final place in the window: a widget joining a
    // styled window has its whole tree polished again, so each page is built
    // straight into the stack rather than moved there when finished.
    splitter = new QSplitter(Qt::Horizontal);
    setCentralWidget(splitter);
    stack = new QStackedWidget;
    splitter->addWidget(stack);
    // The enclosure page opens the program. The others are built the first
    // time anything needs them, in the place an empty stand-in kept for
    // them, so a start does not pay for pages the user may never open.
    for (int index = 0; index < PageCount; ++index)
        stack->addWidget(new QWidget(stack));
    pageAt(EnclosurePage);
    stack->setCurrentIndex(EnclosurePage);
    // Whatever switches the stack to a page not built yet builds it.
    connect(stack, &QStackedWidget::currentChanged, this, [this](int index) { pageAt(index); });
}

QWidget* MainWindow::pageAt(int index)
{
    if (!stack || index < 0 || index >= stack->count())
        return nullptr;
    QWidget* page = nullptr;
    switch (index) {
    case EnclosurePage:
        if (enclosurePage)
            return enclosurePage;
        enclosurePage = new EnclosureWidget(db, stack, summaries);
        connect(enclosurePage, &EnclosureWidget::editDriverRequested, this,
                &MainWindow::onEditRequested);
        page = enclosurePage;
        break;
    case ListPage:
        if (listPage)
            return listPage;
        // Showing the list reads the library only when it was never read or
        // another program changed it since.
        listPage =
            new DriverListWidget(db, stack, DriverListWidget::FirstFill::WhenShown, summaries);
        connect(listPage, &DriverListWidget::driverSelected, this, &MainWindow::showDetail);
        connect(listPage, &DriverListWidget::editRequested, this, &MainWindow::onEditRequested);
        // Sent after the list deleted a driver itself or imported a file, and
        // changed its rows: what another program changed meanwhile, and the
        // status, catch up.
        connect(listPage, &DriverListWidget::deleteRequested, this, [this](int) {
            listPage->catchUp();
            updateDatabaseStatus();
        });
        connect(listPage, &DriverListWidget::useRequested, this, &MainWindow::onUseDriverRequested);
        page = listPage;
        break;
    case DetailPage:
        if (detailPage)
            return detailPage;
        detailPage = new DriverDetailWidget(stack);
        // The view shows the driver as it was read; another window or program
        // may have changed the row since.
        connect(detailPage, &DriverDetailWidget::editRequested, this, [this](int id) {
            if (readDetailDriver(id))
                onEditRequested(id);
        });
        connect(detailPage, &DriverDetailWidget::deleteRequested, this,
                &MainWindow::onDeleteRequested);
        connect(detailPage, &DriverDetailWidget::useRequested, this, [this](int id) {
            DriverRecord record;
            if (readDetailDriver(id, &record) && checkUsableForEnclosure(this, record))
                onUseDriverRequested(id);
        });
        page = detailPage;
        break;
    case QuickPage:
        if (quickPage)
            return quickPage;
        quickPage = new QuickEntryWidget(db, stack);
        connect(quickPage, &QuickEntryWidget::recordCalculated, this, &MainWindow::onRecordReady);
        page = quickPage;
        break;
    case DatasheetPage:
        if (datasheetPage)
            return datasheetPage;
        datasheetPage = new DatasheetEntryWidget(db, stack);
        connect(datasheetPage, &DatasheetEntryWidget::driverSaved, this,
                &MainWindow::onDriverSaved);
        // A driver renamed here stays the one its designs took.
        connect(datasheetPage, &DatasheetEntryWidget::driverEdited, this,
                [this](const DriverRecord& asRead, const DriverRecord& stored) {
                    enclosurePage->noteDriverEdited(asRead, stored);
                });
        page = datasheetPage;
        break;
    default:
        return stack->widget(index);
    }

    // The page takes its stand-in's place; the stack shows the same index
    // as before, so nobody hears of a page change.
    QWidget* standIn = stack->widget(index);
    const bool current = stack->currentIndex() == index;
    const QSignalBlocker quiet(stack);
    stack->insertWidget(index, page);
    stack->removeWidget(standIn);
    if (current)
        stack->setCurrentIndex(index);
    delete standIn;
    return page;
}

DriverListWidget* MainWindow::driverList()
{
    pageAt(ListPage);
    return listPage;
}

DriverDetailWidget* MainWindow::driverDetail()
{
    pageAt(DetailPage);
    return detailPage;
}

QuickEntryWidget* MainWindow::quickEntry()
{
    pageAt(QuickPage);
    return quickPage;
}

DatasheetEntryWidget* MainWindow::datasheetEntry()
{
    pageAt(DatasheetPage);
    return datasheetPage;
}

void MainWindow::setupSidebar()
{
    sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setFixedWidth(expandedSidebarWidth);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    titleButton = new QPushButton;
    titleButton->setObjectName(QStringLiteral("appTitle"));
    titleButton->setFlat(true);
    titleButton->setCursor(Qt::PointingHandCursor);
    titleButton->setToolTip(QStringLiteral("Collapse or expand the sidebar"));
    auto* title = new QLabel(titleButton);
    title->setObjectName(QStringLiteral("appTitleInner"));
    title->setTextFormat(Qt::RichText);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* titleLayout = new QHBoxLayout(titleButton);
    titleLayout->setContentsMargins(14, 20, 4, 6);
    titleLayout->addWidget(title);
    connect(titleButton, &QPushButton::clicked, this, &MainWindow::toggleSidebar);
    layout->addWidget(titleButton);

    subtitleLabel = new QLabel(QStringLiteral("  T/S Parameter Tool"));
    subtitleLabel->setObjectName(QStringLiteral("appSub"));
    layout->addWidget(subtitleLabel);
    layout->addWidget(separator());

    const auto makeNavButton = [this, layout](const QString& icon, const QString& label) {
        auto* button = new QPushButton(label);
        button->setObjectName(QStringLiteral("sidebarNav"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        layout->addWidget(button);
        navItems.append({button, icon, label});
        return button;
    };

    QPushButton* enclosureButton =
        makeNavButton(QStringLiteral("box"), QStringLiteral("Enclosure Model"));
    enclosureButton->setToolTip(QStringLiteral("Enclosure Model  (Ctrl+1)"));
    QPushButton* databaseButton =
        makeNavButton(QStringLiteral("db"), QStringLiteral("Driver Database"));
    databaseButton->setToolTip(QStringLiteral("Driver Database  (Ctrl+2)"));

    auto* newEntryButton = new QPushButton(QStringLiteral("New Entry  ▾"));
    newEntryButton->setObjectName(QStringLiteral("sidebarNav"));
    newEntryButton->setFlat(true);
    newEntryButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(newEntryButton);
    navItems.append({newEntryButton, QStringLiteral("pencil"), QStringLiteral("New Entry")});

    // Checked only by syncNavChecks, which follows the current page.
    for (QPushButton* button : {enclosureButton, databaseButton, newEntryButton}) {
        button->setCheckable(true);
        button->setAutoExclusive(false);
    }

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("sidebarMenu"));
    QAction* quick = menu->addAction(QStringLiteral("⚡  Quick Measurement\tCtrl+3"));
    QAction* wizard = menu->addAction(QStringLiteral("🔬  Guided Wizard\tCtrl+5"));
    menu->addSeparator();
    QAction* datasheet = menu->addAction(QStringLiteral("📋  Manual / Datasheet\tCtrl+4"));
    connect(newEntryButton, &QPushButton::clicked, this, [this, menu, newEntryButton] {
        Prompter::current()->menu(menu,
                                  newEntryButton->mapToGlobal(QPoint(0, newEntryButton->height())));
        syncNavChecks();
    });
    connect(quick, &QAction::triggered, this, &MainWindow::showQuickMeasurement);
    connect(wizard, &QAction::triggered, this, &MainWindow::launchWizard);
    connect(datasheet, &QAction::triggered, this, &MainWindow::showDatasheetEntry);

    layout->addWidget(separator());

    QPushButton* settingsButton =
        makeNavButton(QStringLiteral("gear"), QStringLiteral("Advanced Settings"));
    settingsButton->setToolTip(QStringLiteral("Advanced Settings  (Ctrl+,)"));
    QPushButton* aboutButton =
        makeNavButton(QStringLiteral("info"), QStringLiteral("About / Method"));
    aboutButton->setToolTip(QStringLiteral("About / Method  (F1)"));

    layout->addStretch(1);
    dbStatusLabel = new QLabel;
    dbStatusLabel->setObjectName(QStringLiteral("appSub"));
    dbStatusLabel->setWordWrap(true);
    layout->addWidget(dbStatusLabel);

    connect(enclosureButton, &QPushButton::clicked, this, &MainWindow::showEnclosureModel);
    connect(databaseButton, &QPushButton::clicked, this, &MainWindow::showDatabase);
    connect(settingsButton, &QPushButton::clicked, this, &MainWindow::showAdvancedSettings);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    // A click on the button of the page already shown unchecks it; undo that.
    connect(enclosureButton, &QPushButton::clicked, this, &MainWindow::syncNavChecks);
    connect(databaseButton, &QPushButton::clicked, this, &MainWindow::syncNavChecks);

    applySidebarTheme();

    splitter->setHandleWidth(1);
    splitter->insertWidget(0, sidebar);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(0, false);
    splitter->setCollapsible(1, false);

    connect(stack, &QStackedWidget::currentChanged, this, [this](int) { syncNavChecks(); });
    syncNavChecks();

    connect(Theme::instance(), &Theme::themeChanged, this, &MainWindow::applySidebarTheme);
}

void MainWindow::setupShortcuts()
{
    const auto add = [this](const QKeySequence& keys, void (MainWindow::*slot)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    const auto native = [](const char* text) {
        return QKeySequence(QLatin1String(text), QKeySequence::NativeText);
    };
    add(native("Ctrl+1"), &MainWindow::showEnclosureModel);
    add(native("Ctrl+2"), &MainWindow::showDatabase);
    add(native("Ctrl+3"), &MainWindow::showQuickMeasurement);
    add(native("Ctrl+4"), &MainWindow::showDatasheetEntry);
    add(native("Ctrl+5"), &MainWindow::launchWizard);
    add(native("Ctrl+,"), &MainWindow::showAdvancedSettings);
    add(QKeySequence(QKeySequence::HelpContents), &MainWindow::showAbout);
}

void MainWindow::updateDatabaseStatus()
{
    const bool open = db && db->isOpen();
    bool counted = false;
    const int count = open ? db->driverCount(&counted) : 0;
    const QString path = db ? db->path() : QString();
    const QString plural = count == 1 ? QString() : QStringLiteral("s");

    // A count that could not be read is not an empty library. One
    // substitution per text, so a path holding "%1" or "%2" is shown as it is.
    if (dbStatusLabel) {
        const QString state =
            !open      ? QStringLiteral("not open")
            : !counted ? QStringLiteral("cannot be read")
                       : QStringLiteral("%1 driver%2").arg(QString::number(count), plural);
        dbStatusLabel->setText(
            QStringLiteral("Database: %1\n%2").arg(state, path.section(QLatin1Char('/'), -1)));
    }
    if (!open)
        statusBar()->showMessage(QStringLiteral("Database not open"));
    else if (!counted)
        statusBar()->showMessage(
            QStringLiteral("Database open: %1  (its drivers cannot be read: %2)")
                .arg(path, db->lastError()));
    else
        statusBar()->showMessage(QStringLiteral("Database open: %1  (%2 driver%3)")
                                     .arg(path, QString::number(count), plural));
}

void MainWindow::restoreUiState()
{
    QSettings settings;
    // A stored geometry is outside input: one that no window could have
    // keeps the initial size.
    const QByteArray geometry = settings.value(QStringLiteral("ui/mainGeometry")).toByteArray();
    if (StoredLayouts::geometryFits(geometry))
        restoreGeometry(geometry);
    // The geometry may come from a larger screen than the one it lands on.
    limitToScreen();
    enclosurePage->restoreSplitterState(
        settings.value(QStringLiteral("ui/enclosureSplitter")).toByteArray());
    if (!settings.value(QStringLiteral("ui/sidebarExpanded"), true).toBool()) {
        sidebarExpanded = false;
        if (sidebar)
            sidebar->setFixedWidth(collapsedSidebarWidth);
        updateSidebarState();
    }
}

void MainWindow::limitToScreen()
{
    const QScreen* target = screen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    // The frame is known only once the window is shown; until then it is 0.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = (area.size() - frame).expandedTo(QSize(1, 1));
    setMinimumSize(preferredMinimumSize.boundedTo(room));

    // A maximised or full-screen window already fills its screen; moving it
    // would only take it out of that state.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QRect bounds = geometry();
    if (bounds.width() <= room.width() && bounds.height() <= room.height() &&
        area.contains(frameGeometry()))
        return;
    bounds.setSize(bounds.size().boundedTo(room));
    // Back inside the area, title bar first.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    QPoint topLeft = bounds.topLeft() - frameOffset;
    topLeft.setX(
        qBound(area.left(), topLeft.x(), area.right() - bounds.width() - frame.width() + 1));
    topLeft.setY(
        qBound(area.top(), topLeft.y(), area.bottom() - bounds.height() - frame.height() + 1));
    bounds.moveTopLeft(topLeft + frameOffset);
    setGeometry(bounds);
}

bool MainWindow::event(QEvent* event)
{
    // A field taking back its note clears the status bar only while the
    // bar still shows that note, not a message that came after it.
    if (event->type() == QEvent::StatusTip) {
        const QString withdrawn = NoteWithdrawnEvent::noteOf(event);
        if (!withdrawn.isEmpty() && statusBar()->currentMessage() != withdrawn)
            return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The library is read once the window is drawn, in pieces between
    // events: a big one fills the driver choice and the list without
    // holding the window up.
    QTimer::singleShot(1, summaries, [this] {
        if (!summaries->hasRead() && !summaries->isReading())
            summaries->startReading();
    });
    // Now the frame is known: the title bar must fit on the screen too.
    if (!event->spontaneous())
        limitToScreen();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from another program, which may have changed the library.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lookAtLibrary();
}

void MainWindow::lookAtLibrary()
{
    if (!db)
        return;
    if (db->checkFile()) {
        libraryChangeTold.clear();
    } else {
        updateDatabaseStatus();
        if (db->lastError() != libraryChangeTold) {
            libraryChangeTold = db->lastError();
            Prompter::current()->warning(this, QStringLiteral("Driver library changed"),
                                         libraryChangeTold);
        }
    }
    // The kept rows are read again only when another program changed them.
    if (summaries)
        summaries->catchUp();
}

void MainWindow::applyStoredSettings()
{
    const QSettings settings;
    // Bounded to the dialog's ranges, so a stored pressure of 0 or a text
    // that is no number cannot give an infinite or NaN speed of sound.
    const double c = StoredSettings::readAirConditions(settings).speedOfSound();
    if (std::isfinite(c) && c > 0)
        enclosurePage->setSpeedOfSound(c);
    enclosurePage->setPlotRanges(StoredSettings::readPlotRanges(settings));
}

void MainWindow::updateSidebarState()
{
    const Theme* theme = Theme::instance();
    const QString accent = colorName(theme->accent());
    const QString secondary = colorName(theme->textSecondary());
    const QString hover =
        colorName(theme->mode() == Theme::Light ? theme->sunkenBg() : theme->panelBg());
    const QString primary = colorName(theme->textPrimary());
    const QString onAccent = colorName(theme->textOnAccent());

    if (titleButton) {
        if (auto* title = titleButton->findChild<QLabel*>(QStringLiteral("appTitleInner"))) {
            title->setText(
                sidebarExpanded
                    ? QStringLiteral("<span style='color:%1;'>Cor</span><span "
                                     "style='color:%2;'>vane</span>")
                          .arg(accent, secondary)
                    : QStringLiteral("<center><span style='color:%1;'>Cor</span></center>")
                          .arg(accent));
            // The button takes its height from its own style, not from the
            // label inside, so it is told how much room the label needs.
            title->setStyleSheet(titleSheet(sidebarExpanded));
            const QMargins margins =
                sidebarExpanded ? QMargins(14, 20, 4, 6) : QMargins(0, 14, 0, 6);
            if (QLayout* inner = titleButton->layout())
                inner->setContentsMargins(margins);
            title->ensurePolished();
            titleButton->setMinimumHeight(title->sizeHint().height() + margins.top() +
                                          margins.bottom());
        }
        titleButton->setStyleSheet(
            (sidebarExpanded
                 ? QStringLiteral("QPushButton { background:transparent; border:none; "
                                  "text-align:left;  font-size:20pt; font-weight:bold;  "
                                  "padding:20px 4px 6px 14px; letter-spacing:-1px; "
                                  "}QPushButton:hover { background:%1; }")
                 : QStringLiteral("QPushButton { background:transparent; border:none;  "
                                  "padding:14px 0 6px 0; }QPushButton:hover { background:%1; }"))
                .arg(hover));
    }

    if (subtitleLabel)
        subtitleLabel->setVisible(sidebarExpanded);
    if (dbStatusLabel)
        dbStatusLabel->setVisible(sidebarExpanded);

    const QString navSheet =
        (sidebarExpanded
             ? QStringLiteral(
                   "QPushButton { background:transparent; color:%1; border:none;  "
                   "border-left:3px solid transparent;  text-align:left; padding:13px 17px; "
                   "font-size:10pt; }QPushButton:hover { background:%2; color:%3; "
                   "}QPushButton:pressed { background:%4; color:%5; }QPushButton:checked { "
                   "background:%2; color:%3;  border-left:3px solid %3; font-weight:bold; }")
             : QStringLiteral(
                   "QPushButton { background:transparent; color:%1; border:none;  "
                   "border-left:3px solid transparent;  text-align:center; padding:12px 1px; "
                   "font-size:14pt; }QPushButton:hover { background:%2; color:%3; "
                   "}QPushButton:pressed { background:%4; color:%5; }QPushButton:checked { "
                   "background:%2;  border-left:3px solid %3; }"))
            .arg(primary, hover, accent, accent, onAccent);

    for (const NavItem& item : navItems) {
        item.button->setStyleSheet(navSheet);
        QIcon icon;
        icon.addPixmap(makeNavIcon(item.icon, theme->textPrimary()), QIcon::Normal, QIcon::Off);
        icon.addPixmap(makeNavIcon(item.icon, theme->accent()), QIcon::Normal, QIcon::On);
        item.button->setIcon(icon);
        item.button->setIconSize(QSize(18, 18));
        if (!sidebarExpanded)
            item.button->setText(QString());
        else if (item.label == QLatin1String("New Entry"))
            item.button->setText(item.label + QStringLiteral("  ▾"));
        else
            item.button->setText(item.label);
    }
}

void MainWindow::applySidebarTheme()
{
    if (!sidebar)
        return;
    const Theme* theme = Theme::instance();
    const QString muted = colorName(theme->textMuted());
    sidebar->setStyleSheet(
        QStringLiteral("#sidebar { background-color: %1; }").arg(colorName(theme->sidebarBg())));
    if (titleButton) {
        if (auto* title = titleButton->findChild<QLabel*>(QStringLiteral("appTitleInner")))
            title->setStyleSheet(titleSheet(sidebarExpanded));
    }
    if (subtitleLabel)
        subtitleLabel->setStyleSheet(
            QStringLiteral("color:%1; font-size:8pt; padding:0 14px 18px 14px;").arg(muted));
    if (dbStatusLabel)
        dbStatusLabel->setStyleSheet(
            QStringLiteral("color:%1; font-size:8pt; padding:10px 14px;").arg(muted));
    const QList<QFrame*> separators = sidebar->findChildren<QFrame*>(QStringLiteral("sidebarSep"));
    for (QFrame* line : separators)
        line->setStyleSheet(QStringLiteral("color:%1; background:%1; max-height:1px;")
                                .arg(colorName(theme->border())));
    updateSidebarState();
}

void MainWindow::toggleSidebar()
{
    const bool wasExpanded = sidebarExpanded;
    sidebarExpanded = !sidebarExpanded;
    int target = expandedSidebarWidth;
    if (wasExpanded) {
        // Collapsed looks at once; the expanded ones only once there is room.
        updateSidebarState();
        target = collapsedSidebarWidth;
    }

    const int start = sidebar->width();
    sidebar->setFixedWidth(target);

    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(start);
    animation->setEndValue(target);
    animation->setDuration(sidebarAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int w = value.toInt();
        splitter->setSizes({w, splitter->width() - splitter->handleWidth() - w});
    });
    const bool expanding = !wasExpanded;
    connect(animation, &QVariantAnimation::finished, this, [this, expanding] {
        if (expanding)
            updateSidebarState();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWindow::syncNavChecks()
{
    if (navItems.size() < 3 || !stack)
        return;
    const int i = stack->currentIndex();
    navItems[0].button->setChecked(i == EnclosurePage);
    navItems[1].button->setChecked(i == ListPage || i == DetailPage);
    navItems[2].button->setChecked(i == QuickPage || i == DatasheetPage);
}

void MainWindow::showDatabase()
{
    // Shown anew, the list looks for changes made elsewhere itself.
    if (driverList()->isVisible())
        listPage->catchUp();
    stack->setCurrentIndex(ListPage);
    listPage->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showDetail(int id)
{
    if (!db->isOpen())
        return;
    // A stored driver that is not valid (an older file may hold one) is still
    // shown, so it can be edited; only an id that is not stored is ignored.
    const DriverRecord record = db->getDriver(id);
    if (record.id < 0)
        return;
    driverDetail()->setDriver(record);
    stack->setCurrentIndex(DetailPage);
}

void MainWindow::showQuickMeasurement()
{
    quickEntry()->clearForm();
    stack->setCurrentIndex(QuickPage);
}

void MainWindow::showDatasheetEntry()
{
    datasheetEntry()->clearForm();
    stack->setCurrentIndex(DatasheetPage);
}

void MainWindow::showEnclosureModel()
{
    enclosurePage->refreshDriverList();
    stack->setCurrentIndex(EnclosurePage);
    enclosurePage->setFocus(Qt::OtherFocusReason);
}

void MainWindow::launchWizard()
{
    auto* wizard = new TSWizard(this);
    // An accepted wizard hands its record over while it still runs.
    connect(wizard, &TSWizard::recordReady, this, &MainWindow::onRecordReady);
    Prompter::current()->exec(wizard);
    wizard->deleteLater();
}

void MainWindow::onRecordReady(DriverRecord record)
{
    // A measured record is always a new entry, even when it carried an id.
    record.id = -1;
    datasheetEntry()->loadRecord(record);
    stack->setCurrentIndex(DatasheetPage);
}

void MainWindow::onDriverSaved(int id)
{
    summaries->noteSaved(id);
    updateDatabaseStatus();
    enclosurePage->refreshDriverList();
    if (id >= 0)
        showDetail(id);
}

void MainWindow::onEditRequested(int id)
{
    // Editing is how a stored driver that is not valid gets mended.
    const DriverRecord record = db->getDriver(id);
    if (record.id < 0)
        return;
    datasheetEntry()->loadRecord(record);
    stack->setCurrentIndex(DatasheetPage);
}

void MainWindow::onDeleteRequested(int id)
{
    DriverRecord record;
    const SeenDriver seen = detailSeen(id);
    if (!readDetailDriver(id, &record))
        return;
    const QString name = QStringLiteral("%1 %2").arg(record.make, record.model);
    // One substitution, so a make holding "%2" is shown as typed.
    const QString question =
        QStringLiteral("Permanently delete  %1?")
            .arg(name.trimmed().isEmpty()
                     ? QStringLiteral("the driver without make or model (id=%1)").arg(id)
                     : name);
    // Enter or a hasty click must not delete anything.
    if (Prompter::current()->question(this, QStringLiteral("Delete driver"), question,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes)
        return;
    // The row may have changed while the question was open: only the
    // driver the view showed is deleted.
    const DriverLookup deleted = db->deleteDriverIfSame(seen);
    if (deleted.found == DriverLookup::Found::Failed) {
        // The driver is still stored, so its view stays as it is.
        Prompter::current()->critical(this, QStringLiteral("Database error"),
                                      QStringLiteral("Could not delete the driver:\n") +
                                          deleted.error);
        return;
    }
    if (tellShownDriverLookup(this, deleted, record.make, record.model, DriverShownIn::Detail,
                              [this, id] { leaveDetail(id); }))
        leaveDetail(id);
}

SeenDriver MainWindow::detailSeen(int id)
{
    SeenDriver seen = seenIn(DriverShownIn::Detail, driverDetail()->shownDriver());
    seen.record.id = id;
    return seen;
}

bool MainWindow::readDetailDriver(int id, DriverRecord* record)
{
    const DriverLookup found = readShownDriver(this, *db, detailSeen(id), DriverShownIn::Detail,
                                               [this, id] { leaveDetail(id); });
    if (found.found != DriverLookup::Found::Same)
        return false;
    if (record)
        *record = found.record;
    return true;
}

void MainWindow::leaveDetail(int id)
{
    if (detailPage)
        detailPage->clear();
    // The row of the driver is what changed, as far as this program knows;
    // showing the list finds any other change from elsewhere.
    summaries->noteSaved(id);
    if (driverList()->isVisible())
        listPage->catchUp();
    stack->setCurrentIndex(ListPage);
    updateDatabaseStatus();
}

void MainWindow::showAbout()
{
    auto* dialog = new AboutDialog(this);
    Prompter::current()->exec(dialog);
    dialog->deleteLater();
}

void MainWindow::onUseDriverRequested(int id)
{
    // Read before the driver choice is refreshed, which may tell of the
    // designs' drivers and wait on the user: the driver used is the one the
    // list or the view has just found as it showed it.
    bool read = false;
    const DriverRecord record = db->getDriver(id, &read);
    enclosurePage->refreshDriverList();
    if (read)
        enclosurePage->addModelForDriver(record);
    else
        enclosurePage->addModelForDriver(id);
    stack->setCurrentIndex(EnclosurePage);
}

void MainWindow::showAdvancedSettings()
{
    QSettings settings;
    Theme* theme = Theme::instance();
    auto* dialog = new AdvancedSettingsDialog(StoredSettings::readAirConditions(settings),
                                              enclosurePage->plotRanges(), this);
    const Theme::Mode modeBefore = theme->mode();

    if (Prompter::current()->exec(dialog) == QDialog::Accepted) {
        theme->save();
        const AirConditions air = dialog->airConditions();
        StoredSettings::writeAirConditions(settings, air);
        const double c = air.speedOfSound();
        enclosurePage->setSpeedOfSound(c);
        statusBar()->showMessage(
            QStringLiteral("Speed of sound updated to %1 m/s  (T=%2°C, RH=%3%, P=%4 hPa)")
                .arg(QString::number(c, 'f', 2), QString::number(air.temperatureC, 'f', 1),
                     QString::number(air.humidityPct, 'f', 0),
                     QString::number(air.pressureHPa, 'f', 1)),
            8000);
        const PlotRanges ranges = dialog->plotRanges();
        StoredSettings::writePlotRanges(settings, ranges);
        enclosurePage->setPlotRanges(ranges);
        settings.sync();
        checkSettingsKept(settings);
    } else if (theme->mode() != modeBefore) {
        theme->setMode(modeBefore);
    }
    dialog->deleteLater();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (enclosurePage->hasUnsavedDesigns()) {
        // Closing drops the enclosure page's designs: offer to keep them.
        const auto answer = Prompter::current()->message(
            this, QMessageBox::Warning, QStringLiteral("Unsaved designs"),
            QStringLiteral("The enclosure page holds designs that have changed since the "
                           "project was last saved.\nSave them as a project before closing?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        const bool close = answer == QMessageBox::Discard ||
                           (answer == QMessageBox::Save && enclosurePage->saveProjectBeforeClose());
        if (!close) {
            event->ignore();
            return;
        }
    }
    QSettings settings;
    settings.setValue(QStringLiteral("ui/mainGeometry"), saveGeometry());
    settings.setValue(QStringLiteral("ui/sidebarExpanded"), sidebarExpanded);
    settings.setValue(QStringLiteral("ui/enclosureSplitter"), enclosurePage->splitterState());
    settings.sync();
    checkSettingsKept(settings);
    QMainWindow::closeEvent(event);
}

void MainWindow::checkSettingsKept(const QSettings& settings)
{
    if (settingsProblemTold)
        return;
    QString problem = StoredSettings::settingsProblem(settings);
    if (problem.isEmpty() && settings.status() != QSettings::NoError)
        problem = QStringLiteral("the last write failed");
    if (problem.isEmpty())
        return;
    settingsProblemTold = true;
    Prompter::current()->warning(
        this, QStringLiteral("Settings cannot be kept"),
        QStringLiteral("Corvane cannot keep its settings in\n%1\n(%2).\n\n"
                       "The stored theme and values may not have been read, and the theme, "
                       "air conditions, plot ranges and window layout chosen now apply only "
                       "until the program closes.")
            .arg(QDir::toNativeSeparators(settings.fileName()), problem));
}
