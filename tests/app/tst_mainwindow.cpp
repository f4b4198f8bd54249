#include "AdvancedSettingsDialog.h"
#include "DamagedLibrary.h"
#include "DriverDatabase.h"
#include "EnclosureWidget.h"
#include "MainWindow.h"
#include "ProjectFiles.h"
#include "SpinBoxes.h"
#include "Startup.h"
#include "TSWizard.h"
#include "TestSupport.h"
#include "Theme.h"

#include <QApplication>
#include <QDataStream>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString databasePath()
{
    return appDataDir() + QStringLiteral("/corvane_drivers.db");
}

// Leaves no database file, companion file or blocking fixture behind.
void removeDatabase()
{
    const QString dir = appDataDir();
    const QFileInfo info(dir);
    if (info.exists() && !info.isDir())
        QFile::remove(dir);
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath() + QLatin1String(suffix));
}

// A window geometry in QWidget::saveGeometry's 3.0 layout, with one rectangle
// for the frame, the normal and the client geometry.
QByteArray geometryState(const QRect& rect)
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << rect << rect << qint32(0) << quint8(0)
        << quint8(0) << qint32(1920) << rect;
    return state;
}

// A splitter state in QSplitter::saveState's layout.
QByteArray splitterState(const QList<int>& sizes, int handleWidth, Qt::Orientation orientation)
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_0);
    out << qint32(0xff) << qint32(1) << sizes << false << qint32(handleWidth) << true
        << qint32(orientation) << false;
    return state;
}

DriverRecord sampleDriver(int n)
{
    DriverRecord r;
    r.make = QStringLiteral("Make");
    r.model = QStringLiteral("Model %1").arg(n);
    r.fs = 30 + n;
    r.Qts = 0.4;
    r.Vas = 0.05;
    return r;
}

void storeDrivers(int count)
{
    DriverDatabase db;
    QVERIFY2(db.open(), qPrintable(db.lastError()));
    for (int i = 0; i < count; ++i) {
        DriverRecord r = sampleDriver(i);
        QVERIFY2(db.saveDriver(r), qPrintable(db.lastError()));
    }
    db.close();
}

QLabel* sidebarStatusLabel(const MainWindow& w)
{
    const QList<QLabel*> labels = w.findChildren<QLabel*>(QStringLiteral("appSub"));
    for (QLabel* label : labels) {
        if (label->text().startsWith(QLatin1String("Database:")))
            return label;
    }
    return nullptr;
}

// Points HOME elsewhere for one scope, even when a check fails early.
class HomeOverride {
public:
    explicit HomeOverride(const QString& home) : old(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(home));
    }
    ~HomeOverride() { qputenv("HOME", old); }

private:
    QByteArray old;
};

QString statusBarText(MainWindow& w)
{
    return w.statusBar()->currentMessage();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestSupport::clearSettings();
        removeDatabase();
    }
    void cleanup() { removeDatabase(); }

    void applicationSetup()
    {
        setupApplication(*qApp);
        QCOMPARE(QApplication::applicationName(), QStringLiteral("Corvane"));
        QCOMPARE(QApplication::applicationDisplayName(),
                 QStringLiteral("Corvane – T/S Parameter Manager"));
        QCOMPARE(QApplication::organizationName(), QStringLiteral("Corvane"));
        QVERIFY(!QApplication::organizationDomain().isEmpty());
        QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.2.0"));
        QCOMPARE(qApp->styleSheet(), Theme::instance()->styleSheet());
        // A style sheet wraps the installed style; look beneath it.
        qApp->setStyleSheet(QString());
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        Theme::instance()->applyTo(qApp);
        const QFont font = QApplication::font();
        QCOMPARE(font.family(), QStringLiteral("IBM Plex Sans"));
        QCOMPARE(font.pointSize(), 10);
        QCOMPARE(font.styleHint(), QFont::SansSerif);
    }

    // Under a file-size limit a save fails and says why; the program lives on.
    void saveBeyondFileSizeLimitFails()
    {
        std::signal(SIGXFSZ, SIG_DFL);
        setupApplication(*qApp);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.corvp"));
        QList<BoxModel> many(40);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only the write under the limit runs here, then the child ends.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            QString error;
            const bool saved = writeJsonFile(path, projectFileToJson(many), &error);
            const bool told = error.contains(QStringLiteral("File too large"));
            _exit(!saved && told ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(!WIFSIGNALED(status), "the save ended the process");
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!QFile::exists(path));
    }

    void freshStart()
    {
        setupApplication(*qApp);
        ScriptedPrompter prompter;
        MainWindow w;
        // The platform appends the display name to a title that does not end
        // with it; the title is that name, so it is shown once.
        QCOMPARE(w.windowTitle(), QStringLiteral("Corvane – T/S Parameter Manager"));
        QVERIFY(w.windowTitle().endsWith(QApplication::applicationDisplayName()));
        QCOMPARE(w.minimumSize(), QSize(1280, 800));
        QCOMPARE(w.size(), QSize(1440, 900));
        QVERIFY(prompter.shown.isEmpty());

        auto* stack = w.findChild<QStackedWidget*>();
        QVERIFY(stack);
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(qobject_cast<EnclosureWidget*>(stack->widget(0)));

        auto* sidebar = w.findChild<QWidget*>(QStringLiteral("sidebar"));
        QVERIFY(sidebar);
        QCOMPARE(sidebar->width(), 210);
        QVERIFY(QFile::exists(databasePath()));
    }

    // The sidebar line and the status bar both tell one driver from several.
    void statusTexts_data()
    {
        QTest::addColumn<int>("drivers");
        QTest::addColumn<QString>("sidebarLine");
        QTest::addColumn<QString>("count");
        QTest::newRow("none") << 0 << QStringLiteral("Database: 0 drivers") << "(0 drivers)";
        QTest::newRow("one") << 1 << QStringLiteral("Database: 1 driver") << "(1 driver)";
        QTest::newRow("two") << 2 << QStringLiteral("Database: 2 drivers") << "(2 drivers)";
    }
    void statusTexts()
    {
        QFETCH(int, drivers);
        QFETCH(QString, sidebarLine);
        QFETCH(QString, count);
        storeDrivers(drivers);

        ScriptedPrompter prompter;
        MainWindow w;
        QLabel* label = sidebarStatusLabel(w);
        QVERIFY(label);
        QCOMPARE(label->text(), sidebarLine + QStringLiteral("\ncorvane_drivers.db"));
        QCOMPARE(statusBarText(w),
                 QStringLiteral("Database open: ") + databasePath() + QStringLiteral("  ") + count);
        QVERIFY(prompter.shown.isEmpty());
    }

    // A home folder whose name holds placeholders must not swallow the count.
    void statusTextWithPlaceholdersInPath()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString home = tmp.path() + QStringLiteral("/50%2 of %1");
        QVERIFY(QDir().mkpath(home));
        const HomeOverride override(home);
        const QString path = databasePath();
        QVERIFY(path.contains(QLatin1String("50%2 of %1")));

        ScriptedPrompter prompter;
        MainWindow w;
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(statusBarText(w),
                 QStringLiteral("Database open: ") + path + QStringLiteral("  (0 drivers)"));
        QLabel* label = sidebarStatusLabel(w);
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Database: 0 drivers\ncorvane_drivers.db"));
    }

    // Whether the file fails or only the table does, the user hears it once
    // and the window is built anyway. A damaged file is not opened, so
    // nothing is stored into it.
    void databaseFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("folder cannot be created") << "blocked" << false;
        QTest::newRow("table cannot be migrated") << "view" << true;
        QTest::newRow("pages of the file zeroed") << "zeroed" << false;
        QTest::newRow("a page header flipped") << "flipped" << false;
    }
    void databaseFailure()
    {
        QFETCH(QString, fault);
        QFETCH(bool, staysOpen);
        if (fault == QLatin1String("blocked")) {
            // A plain file where the data folder belongs.
            QVERIFY(QDir(appDataDir()).removeRecursively());
            QDir().mkpath(QFileInfo(appDataDir()).path());
            QFile blocker(appDataDir());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        } else if (fault == QLatin1String("view")) {
            // A view of the table's name: it exists, but no column can be added.
            QDir().mkpath(appDataDir());
            {
                QSqlDatabase fixture =
                    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
                fixture.setDatabaseName(databasePath());
                QVERIFY(fixture.open());
                QSqlQuery q(fixture);
                QVERIFY(q.exec(QStringLiteral("CREATE VIEW drivers AS SELECT 1 AS id WHERE 0")));
                fixture.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        } else {
            QDir().mkpath(appDataDir());
            QVERIFY(TestSupport::writeLibrary(databasePath(), 3000));
            QVERIFY(!TestSupport::damageLibrary(databasePath(),
                                                fault == QLatin1String("zeroed")
                                                    ? TestSupport::Damage::ZeroedPages
                                                    : TestSupport::Damage::FlippedPageHeader)
                         .isEmpty());
        }
        const QByteArray fileBefore = TestSupport::fileSha256(databasePath());

        QString expectedError;
        {
            DriverDatabase probe;
            QVERIFY(!probe.open());
            QCOMPARE(probe.isOpen(), staysOpen);
            expectedError = probe.lastError();
        }
        QVERIFY(!expectedError.isEmpty());

        {
            ScriptedPrompter prompter;
            MainWindow w;
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown[0].icon, QMessageBox::Critical);
            QCOMPARE(prompter.shown[0].title, QStringLiteral("Database error"));
            QCOMPARE(prompter.shown[0].text,
                     QStringLiteral("Cannot open driver database:\n") + expectedError);

            QCOMPARE(w.windowTitle(), QApplication::applicationDisplayName());
            auto* stack = w.findChild<QStackedWidget*>();
            QVERIFY(stack);
            QCOMPARE(stack->currentIndex(), 0);
            QVERIFY(qobject_cast<EnclosureWidget*>(stack->widget(0)));
            QLabel* label = sidebarStatusLabel(w);
            QVERIFY(label);
            QCOMPARE(label->text(), staysOpen
                                        ? QStringLiteral("Database: 0 drivers\ncorvane_drivers.db")
                                        : QStringLiteral("Database: not open\ncorvane_drivers.db"));
            QCOMPARE(statusBarText(w),
                     staysOpen
                         ? QStringLiteral("Database open: %1  (0 drivers)").arg(databasePath())
                         : QStringLiteral("Database not open"));
        }
        if (fault != QLatin1String("view"))
            QCOMPARE(TestSupport::fileSha256(databasePath()), fileBefore);
    }

    void closeAndReopenKeepsGeometry()
    {
        QRect before;
        {
            MainWindow w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.setGeometry(QRect(QPoint(37, 41), QSize(1500, 960)));
            before = w.geometry();
            QVERIFY(w.close());
        }
        QVERIFY(QSettings().contains(QStringLiteral("ui/mainGeometry")));
        MainWindow again;
        QCOMPARE(again.geometry(), before);
    }

    // A widened model list and a moved plot divider come back at the next
    // start; a stored state that is not the page's leaves the defaults.
    void enclosureSplittersKept()
    {
        QList<int> pageSizes, plotSizes;
        {
            MainWindow w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto* page = w.findChild<QSplitter*>(QStringLiteral("encPageSplitter"));
            auto* plots = w.findChild<QSplitter*>(QStringLiteral("encPlotSplitter"));
            QVERIFY(page && plots);
            const int pageTotal = page->sizes().value(0) + page->sizes().value(1);
            const int plotTotal = plots->sizes().value(0) + plots->sizes().value(1);
            page->setSizes({330, pageTotal - 330});
            plots->setSizes({plotTotal - 300, 300});
            pageSizes = page->sizes();
            plotSizes = plots->sizes();
            QCOMPARE(pageSizes.value(0), 330);
            QVERIFY(w.close());
        }
        QVERIFY(QSettings().contains(QStringLiteral("ui/enclosureSplitter")));
        {
            MainWindow again;
            again.show();
            QVERIFY(QTest::qWaitForWindowExposed(&again));
            QCOMPARE(again.findChild<QSplitter*>(QStringLiteral("encPageSplitter"))->sizes(),
                     pageSizes);
            QCOMPARE(again.findChild<QSplitter*>(QStringLiteral("encPlotSplitter"))->sizes(),
                     plotSizes);
        }

        QSettings().setValue(QStringLiteral("ui/enclosureSplitter"), QByteArray("rubbish"));
        MainWindow fresh;
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QVERIFY(fresh.findChild<QSplitter*>(QStringLiteral("encPageSplitter"))->sizes().value(0) <
                330);
    }

    void screensAreAsConfigured()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens[0]->availableGeometry(), QRect(0, 0, 1920, 1200));
        QCOMPARE(screens[1]->availableGeometry(), QRect(1920, 0, 1366, 768));
    }

    // On a screen too small for the usual minimum size the window may be made
    // as small as the screen, and a geometry stored larger than the screen
    // comes back inside it; on a roomy screen nothing changes.
    void windowFitsItsScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("restored");
        const QRect laptop(1920, 0, 1366, 768);
        QTest::newRow("desk, fits")
            << QRect(40, 30, 1500, 960) << QSize(1280, 800) << QRect(40, 30, 1500, 960);
        QTest::newRow("laptop, too large")
            << QRect(1930, 10, 1500, 960) << QSize(1280, 768) << laptop;
        QTest::newRow("laptop, too large and off to the right")
            << QRect(2400, 200, 1440, 900) << QSize(1280, 768) << laptop;
    }
    void windowFitsItsScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QSize, minimum);
        QFETCH(QRect, restored);
        {
            ScriptedPrompter prompter;
            MainWindow w;
            // Stored as a larger screen would have kept it: the minimum size
            // of that screen allowed any of these sizes.
            w.setMinimumSize(QSize(1280, 800));
            w.setGeometry(stored);
            QCOMPARE(w.geometry(), stored);
            QSettings().setValue(QStringLiteral("ui/mainGeometry"), w.saveGeometry());
        }
        ScriptedPrompter prompter;
        MainWindow w;
        QCOMPARE(w.minimumSize(), minimum);
        QCOMPARE(w.geometry(), restored);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.geometry(), restored);
        QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
    }

    // A window closed maximised comes back maximised, whatever its screen.
    void maximisedWindowStaysMaximised()
    {
        {
            ScriptedPrompter prompter;
            MainWindow w;
            w.setGeometry(QRect(1930, 10, 1200, 700));
            w.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.isMaximized());
            QSettings().setValue(QStringLiteral("ui/mainGeometry"), w.saveGeometry());
        }
        ScriptedPrompter prompter;
        MainWindow w;
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.minimumSize(), QSize(1280, 768));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isMaximized());
    }

    // A geometry no window could have, whether damaged or edited by hand,
    // leaves the initial size; its sums near INT_MAX must not overflow.
    void unusableStoredGeometryKeepsDefaultSize_data()
    {
        QTest::addColumn<QByteArray>("stored");
        const int big = std::numeric_limits<int>::max() - 10;
        QTest::newRow("not a geometry") << QByteArray("not a geometry");
        QTest::newRow("near INT_MAX")
            << geometryState(QRect(QPoint(big - 900, big - 900), QPoint(big, big)));
        QTest::newRow("near INT_MIN")
            << geometryState(QRect(QPoint(-big, -big), QPoint(-big + 1500, -big + 900)));
        QTest::newRow("no size") << geometryState(QRect(QPoint(40, 30), QPoint(39, 29)));
        QTest::newRow("cut short") << geometryState(QRect(40, 30, 1500, 960)).left(30);
    }
    void unusableStoredGeometryKeepsDefaultSize()
    {
        QFETCH(QByteArray, stored);
        QSettings().setValue(QStringLiteral("ui/mainGeometry"), stored);
        MainWindow w;
        QCOMPARE(w.size(), QSize(1440, 900));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
    }

    // The format written by hand is the one the window writes: a state made
    // by the helper comes back as a saved one does.
    void handMadeGeometryRestores()
    {
        QSettings().setValue(QStringLiteral("ui/mainGeometry"),
                             geometryState(QRect(40, 30, 1500, 960)));
        MainWindow w;
        QCOMPARE(w.geometry(), QRect(40, 30, 1500, 960));
    }

    // A splitter state with the right header but another orientation, a
    // handle too wide to leave the panels room, or sizes that do not fit is
    // not applied; only sizes are ever taken from a stored state.
    void foreignSplitterStateKeepsThePage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("plots");
        QTest::addColumn<bool>("applied");
        const QByteArray plots = splitterState({500, 300}, 1, Qt::Vertical);
        QTest::newRow("as saved, handle 1")
            << splitterState({330, 900}, 1, Qt::Horizontal) << plots << true;
        QTest::newRow("huge handle, sizes taken")
            << splitterState({330, 900}, 1 << 20, Qt::Horizontal) << plots << true;
        QTest::newRow("other orientation")
            << splitterState({330, 900}, 1, Qt::Vertical) << plots << false;
        QTest::newRow("three panels")
            << splitterState({330, 600, 300}, 1, Qt::Horizontal) << plots << false;
        QTest::newRow("negative size")
            << splitterState({-5, 900}, 1, Qt::Horizontal) << plots << false;
        QTest::newRow("size near INT_MAX")
            << splitterState({330, std::numeric_limits<int>::max()}, 1, Qt::Horizontal) << plots
            << false;
        QTest::newRow("plots turned sideways")
            << splitterState({330, 900}, 1, Qt::Horizontal)
            << splitterState({500, 300}, 1, Qt::Horizontal) << false;
    }
    void foreignSplitterStateKeepsThePage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, plots);
        QFETCH(bool, applied);
        QList<int> defaults;
        {
            MainWindow w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            defaults = w.findChild<QSplitter*>(QStringLiteral("encPageSplitter"))->sizes();
        }
        QByteArray state;
        QDataStream out(&state, QIODevice::WriteOnly);
        out << quint32(0x454E4353) << page << plots;
        QSettings().setValue(QStringLiteral("ui/enclosureSplitter"), state);

        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pageSplitter = w.findChild<QSplitter*>(QStringLiteral("encPageSplitter"));
        auto* plotSplitter = w.findChild<QSplitter*>(QStringLiteral("encPlotSplitter"));
        QCOMPARE(pageSplitter->orientation(), Qt::Horizontal);
        QCOMPARE(plotSplitter->orientation(), Qt::Vertical);
        QCOMPARE(pageSplitter->handleWidth(), 1);
        QCOMPARE(plotSplitter->handleWidth(), 1);
        for (QSplitter* s : {pageSplitter, plotSplitter}) {
            for (int i = 0; i < s->count(); ++i)
                QVERIFY2(s->widget(i)->width() > 0 && s->widget(i)->height() > 0,
                         qPrintable(s->objectName()));
        }
        if (applied)
            QCOMPARE(pageSplitter->sizes().value(0), 330);
        else
            QCOMPARE(pageSplitter->sizes(), defaults);
        QVERIFY(w.close());
        // What is saved back is the page's own, whatever was read.
        QSettings().setValue(QStringLiteral("ui/enclosureSplitter"), QByteArray());
    }

    // What was stored decides the sidebar at start, and closing stores it back.
    void sidebarState_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("expanded") << QVariant(true) << true;
        QTest::newRow("collapsed") << QVariant(false) << false;
    }
    void sidebarState()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expanded);
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("ui/sidebarExpanded"), stored);

        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* sidebar = w.findChild<QWidget*>(QStringLiteral("sidebar"));
        QVERIFY(sidebar);
        QCOMPARE(sidebar->width(), expanded ? 210 : 48);
        QLabel* label = sidebarStatusLabel(w);
        QVERIFY(label);
        QCOMPARE(label->isVisible(), expanded);

        QSettings().remove(QStringLiteral("ui/sidebarExpanded"));
        QVERIFY(w.close());
        const QVariant saved = QSettings().value(QStringLiteral("ui/sidebarExpanded"));
        QVERIFY(saved.isValid());
        QCOMPARE(saved.toBool(), expanded);
    }

    // Every number field of the window, the wizard and the settings dialog
    // is one of the field classes, so each reads what is typed alike: a
    // minus, the other decimal separator and an exponent stand as they are
    // typed, to be read on Enter.
    void everyNumberFieldTakesTypingAlike()
    {
        ScriptedPrompter prompter;
        MainWindow w;
        TSWizard wizard;
        AdvancedSettingsDialog dialog{AirConditions(), PlotRanges()};
        // A design, so that its port fields are built too.
        auto* add = w.findChild<QPushButton*>(QStringLiteral("addModelButton"));
        QVERIFY(add);
        add->click();
        QList<QAbstractSpinBox*> fields;
        for (QWidget* top : std::initializer_list<QWidget*>{&w, &wizard, &dialog}) {
            for (QAbstractSpinBox* box : top->findChildren<QAbstractSpinBox*>()) {
                if (!qobject_cast<QDateTimeEdit*>(box))
                    fields << box;
            }
        }
        QVERIFY2(fields.size() >= 60, qPrintable(QString::number(fields.size())));
        for (QAbstractSpinBox* box : fields) {
            const QByteArray name = box->objectName().toUtf8();
            QVERIFY2(dynamic_cast<RangedSpinBox<QDoubleSpinBox>*>(box) ||
                         dynamic_cast<RangedSpinBox<QSpinBox>*>(box),
                     name.constData());
            // A field the design's type has no use for takes no keys.
            if (!box->isEnabled() || box->isReadOnly())
                continue;
            auto* edit = box->findChild<QLineEdit*>();
            QVERIFY(edit);
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("-1,5e1"));
            QVERIFY2(edit->displayText().startsWith(QStringLiteral("-1,5e1")),
                     (name + ": " + edit->displayText().toUtf8()).constData());
        }
    }

    void destructorClosesDatabase()
    {
        {
            MainWindow w;
            QVERIFY(QSqlDatabase::contains(QStringLiteral("corvane_conn")));
        }
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("corvane_conn")));
        DriverDatabase next;
        QVERIFY2(next.open(), qPrintable(next.lastError()));
    }
};

// Two screens side by side, as a desktop monitor with a laptop beside it:
// the first roomy, the second a 1366×768 laptop whose task bar is not part
// of the offscreen screen, so its whole area is available.
int main(int argc, char** argv)
{
    TestSupport::Environment environment;
    QTemporaryDir configDir;
    if (!TestSupport::offerOffscreenScreens(configDir, R"([
            {"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1200},
            {"name": "laptop", "x": 1920, "y": 0, "width": 1366, "height": 768}])"))
        return 1;
    QApplication app(argc, argv);
    TestSupport::prepareApplication(app);
    TestMainWindow tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_mainwindow.moc"
