#pragma once

#include "DriverDatabase.h"
#include "EnclosureWidget.h"
#include "ModelFiles.h"
#include "TestSupport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <cmath>

#include <memory>

// Builds enclosure pages and finds their controls the way a user's tools do:
// by object name.
namespace EnclosureFixture {

inline DriverRecord driver(const QString& make, const QString& model, double fs, double Qts,
                           double Vas_m3, const QDate& measured = QDate(2024, 1, 1))
{
    DriverRecord r;
    r.make = make;
    r.model = model;
    r.fs = fs;
    r.Qts = Qts;
    r.Vas = Vas_m3;
    r.date_measured = measured;
    return r;
}

// A complete driver: fs 30 Hz, Qes 0.4, Qms 5, Re 6 Ω, mms 40 g, Sd 220 cm²,
// BL and Vas following from Qes = ωs·mms·Re/BL² and Vas = ρc²·Sd²·Cms.
inline DriverRecord fullDriver(const QString& make = QStringLiteral("Acme"),
                               const QString& model = QStringLiteral("W8"))
{
    const double pi = 3.141592653589793;
    const double fs = 30, Qes = 0.4, Qms = 5, Re = 6, mms = 0.040, Sd = 0.022;
    const double ws = 2 * pi * fs;
    DriverRecord r = driver(make, model, fs, Qes * Qms / (Qes + Qms), 0);
    r.Qes = Qes;
    r.Qms = Qms;
    r.Re = Re;
    r.mms = mms;
    r.Sd = Sd;
    r.BL = std::sqrt(ws * mms * Re / Qes);
    const double Cms = 1 / (ws * ws * mms);
    r.Vas = 1.2 * 344.0 * 344.0 * Sd * Sd * Cms;
    r.Xmax = 6;
    r.Xlim = 12;
    r.Pe = 100;
    return r;
}

// A driver library in a folder of its own.
struct Library {
    QTemporaryDir dir;
    std::unique_ptr<DriverDatabase> db;

    Library() : db(new DriverDatabase(dir.path() + QStringLiteral("/drivers.db")))
    {
        if (!db->open())
            qWarning("test library did not open: %s", qPrintable(db->lastError()));
    }
    int add(DriverRecord r)
    {
        if (!db->saveDriver(r))
            qWarning("test driver not stored: %s", qPrintable(db->lastError()));
        return r.id;
    }
};

// Never null: a control that is not there (renamed, or of another class)
// fails the test that asked for it, by name, and the suite runs on.
template <typename T> T* child(const QWidget& page, const char* name)
{
    T* found = page.findChild<T*>(QLatin1String(name));
    if (!found)
        TestSupport::abortTest(
            QStringLiteral("no %1 named %2")
                .arg(QLatin1String(T::staticMetaObject.className()), QLatin1String(name)),
            __FILE__, __LINE__);
    return found;
}

// The results grid keys its style on shared object names; its members are
// named in a property.
inline QLabel* member(const QWidget& page, const char* name)
{
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->property("member").toString() == QLatin1String(name))
            return label;
    }
    TestSupport::abortTest(QStringLiteral("no label for member %1").arg(QLatin1String(name)),
                           __FILE__, __LINE__);
}

inline QDoubleSpinBox* spin(const QWidget& page, const char* name)
{
    return child<QDoubleSpinBox>(page, name);
}

inline QComboBox* combo(const QWidget& page, const char* name)
{
    return child<QComboBox>(page, name);
}

inline QListWidget* modelList(const QWidget& page)
{
    return child<QListWidget>(page, "modelList");
}

inline QStringList modelTexts(const QWidget& page)
{
    QStringList out;
    QListWidget* list = modelList(page);
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// What a label shows once rich text is laid out.
inline QString shownText(const QLabel* label)
{
    if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// Writes m as a model file and loads it through the page's Load Model button,
// the way a design of any shape reaches the page. The loaded model takes the
// page's next colour and becomes current.
inline bool loadModel(EnclosureWidget& page, ScriptedPrompter& prompter, const BoxModel& m)
{
    static QTemporaryDir dir;
    static int n = 0;
    const QString path = dir.path() + QStringLiteral("/m%1.corvm").arg(++n);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(modelFileToJson(m)).toJson());
    file.close();
    prompter.queueFileName(path);
    QTest::mouseClick(child<QPushButton>(page, "loadModelButton"), Qt::LeftButton);
    return true;
}

// The design the panels show, as the page stores it.
inline BoxModel current(const EnclosureWidget& page)
{
    const int i = page.currentDesign();
    return i >= 0 ? page.designs()[i] : BoxModel();
}

// Types text into a spin box as a user does: select all, type, confirm.
inline void typeInto(QAbstractSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

} // namespace EnclosureFixture
