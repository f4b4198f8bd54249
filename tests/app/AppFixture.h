#pragma once

#include "DriverDatabase.h"
#include "MainWindow.h"
#include "TestSupport.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <type_traits>

class DatasheetEntryWidget;
class DriverDetailWidget;
class DriverListWidget;
class EnclosureWidget;
class QuickEntryWidget;

// Helpers for the suites that build a whole main window on the temporary
// home's default database.
namespace AppFixture {

inline QString databasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/corvane_drivers.db");
}

inline void removeDatabase()
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(databasePath() + QLatin1String(suffix));
}

inline DriverRecord driver(const QString& make, const QString& model, double fs = 40,
                           double Qts = 0.4, double Vas = 0.05)
{
    DriverRecord r;
    r.make = make;
    r.model = model;
    r.fs = fs;
    r.Qts = Qts;
    r.Vas = Vas;
    r.date_measured = QDate(2024, 5, 1);
    return r;
}

// Stores the drivers before any window opens the file; returns their ids.
inline QList<int> storeDrivers(const QList<DriverRecord>& drivers)
{
    QList<int> ids;
    DriverDatabase db;
    if (!db.open()) {
        qWarning("fixture database did not open: %s", qPrintable(db.lastError()));
        return ids;
    }
    for (DriverRecord r : drivers) {
        if (!db.saveDriver(r))
            qWarning("fixture driver not stored: %s", qPrintable(db.lastError()));
        ids << r.id;
    }
    db.close();
    return ids;
}

inline QStackedWidget* stackOf(const MainWindow& w)
{
    return w.findChild<QStackedWidget*>();
}

inline int currentPage(const MainWindow& w)
{
    QStackedWidget* stack = stackOf(w);
    return stack ? stack->currentIndex() : -1;
}

// Where each page sits in the stack.
template <typename Page> constexpr int pageIndex()
{
    if constexpr (std::is_same_v<Page, EnclosureWidget>)
        return 0;
    else if constexpr (std::is_same_v<Page, DriverListWidget>)
        return 1;
    else if constexpr (std::is_same_v<Page, DriverDetailWidget>)
        return 2;
    else if constexpr (std::is_same_v<Page, QuickEntryWidget>)
        return 3;
    else
        return 4;
}

// The page, built first when nothing in the window has needed it yet.
template <typename Page> Page* page(const MainWindow& w)
{
    return qobject_cast<Page*>(const_cast<MainWindow&>(w).pageAt(pageIndex<Page>()));
}

inline QLabel* sidebarStatusLabel(const MainWindow& w)
{
    const QList<QLabel*> labels = w.findChildren<QLabel*>(QStringLiteral("appSub"));
    for (QLabel* label : labels) {
        if (label->text().startsWith(QLatin1String("Database:")))
            return label;
    }
    return nullptr;
}

// The sidebar's navigation button whose tooltip or label starts with text.
inline QPushButton* navButton(const MainWindow& w, const QString& label)
{
    const QList<QPushButton*> buttons = w.findChildren<QPushButton*>(QStringLiteral("sidebarNav"));
    for (QPushButton* b : buttons) {
        if (b->toolTip().startsWith(label) || b->text().startsWith(label))
            return b;
    }
    return nullptr;
}

// Selects what a field holds and types over it, as a user would.
inline bool typeInto(QWidget* parent, const QString& name, const QString& text)
{
    if (auto* box = parent->findChild<QAbstractSpinBox*>(name)) {
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        return true;
    }
    if (auto* edit = parent->findChild<QLineEdit*>(name)) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return true;
    }
    if (auto* notes = parent->findChild<QTextEdit*>(name)) {
        notes->selectAll();
        QTest::keyClicks(notes, text);
        return true;
    }
    return false;
}

// Entries are "objectName=text".
inline bool enter(QWidget* parent, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0 || !typeInto(parent, entry.left(eq), entry.mid(eq + 1)))
            return false;
    }
    return true;
}

// Scrolls the named button into view when it sits in a scroll area, then
// clicks it.
inline bool click(QWidget* parent, const QString& name)
{
    auto* button = parent->findChild<QPushButton*>(name);
    if (!button || !button->isEnabled())
        return false;
    for (QWidget* p = button->parentWidget(); p; p = p->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
            scroll->ensureWidgetVisible(button);
            break;
        }
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

inline QString labelText(QWidget* parent, const char* name)
{
    auto* label = parent->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

inline QTableView* driverTable(const MainWindow& w)
{
    return w.findChild<QTableView*>(QStringLiteral("driverTable"));
}

// The row of the driver table that shows the model text, or -1.
inline int driverRow(const MainWindow& w, const QString& model)
{
    const QTableView* table = driverTable(w);
    for (int row = 0; table && row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 1).data().toString() == model)
            return row;
    }
    return -1;
}

// Double-clicks the table row that shows the model text.
inline bool doubleClickRow(const MainWindow& w, const QString& model)
{
    QTableView* table = driverTable(w);
    if (!table)
        return false;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex item = table->model()->index(row, 1);
        if (item.data().toString() != model)
            continue;
        const QRect rect = table->visualRect(item);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        return true;
    }
    return false;
}

} // namespace AppFixture
