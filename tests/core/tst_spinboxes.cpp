#include "SpinBoxes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

QAbstractSpinBox* makeBox(const QString& kind)
{
    if (kind == QLatin1String("NoScrollSpinBox"))
        return new NoScrollSpinBox;
    if (kind == QLatin1String("NoScrollIntSpinBox"))
        return new NoScrollIntSpinBox;
    if (kind == QLatin1String("WheelWhenFocusedSpinBox"))
        return new WheelWhenFocusedSpinBox;
    if (kind == QLatin1String("WheelWhenFocusedIntSpinBox"))
        return new WheelWhenFocusedIntSpinBox;
    // The filter fields are plain boxes that are given the rule.
    if (kind == QLatin1String("QDoubleSpinBox")) {
        auto* plain = new QDoubleSpinBox;
        selectAllOnFocus(plain);
        return plain;
    }
    return nullptr;
}

// Range 0..100, step 2, value 50, for either base class.
void setUp(QAbstractSpinBox* box)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) {
        d->setDecimals(1);
        d->setRange(0, 100);
        d->setSingleStep(2);
        d->setValue(50);
    } else if (auto* i = qobject_cast<QSpinBox*>(box)) {
        i->setRange(0, 100);
        i->setSingleStep(2);
        i->setValue(50);
    }
}

double valueOf(const QAbstractSpinBox* box)
{
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(box))
        return d->value();
    if (auto* i = qobject_cast<const QSpinBox*>(box))
        return i->value();
    return qQNaN();
}

// A window whose scroll area holds the box above a second field, content
// much taller than the view so the area can scroll.
struct ScrollWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea* area = nullptr;
    QAbstractSpinBox* box = nullptr;
    QLineEdit* other = nullptr;

    explicit ScrollWindow(const QString& kind)
    {
        auto* outer = new QVBoxLayout(window.get());
        area = new QScrollArea;
        outer->addWidget(area);
        auto* content = new QWidget;
        content->setMinimumHeight(2000);
        auto* column = new QVBoxLayout(content);
        box = makeBox(kind);
        box->setObjectName(QStringLiteral("box"));
        setUp(box);
        other = new QLineEdit;
        other->setObjectName(QStringLiteral("other"));
        column->addWidget(box);
        column->addWidget(other);
        column->addStretch();
        area->setWidget(content);
        window->resize(300, 200);
        window->show();
    }
};

// Delivers one wheel notch down to whatever widget lies under the centre of
// the box, as the window system would: spontaneous, through the
// application, so focus-by-wheel and propagation to parents both apply.
void wheelDownOver(QAbstractSpinBox* box)
{
    QWidget* window = box->window();
    const QPoint inWindow = box->mapTo(window, box->rect().center());
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = box;
    const QPointF local = target->mapFrom(window, inWindow);
    const QPointF global = target->mapToGlobal(local);
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

const char* const kinds[] = {"NoScrollSpinBox", "NoScrollIntSpinBox", "WheelWhenFocusedSpinBox",
                             "WheelWhenFocusedIntSpinBox"};

void setValue(QAbstractSpinBox* box, double value)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box))
        d->setValue(value);
    else if (auto* i = qobject_cast<QSpinBox*>(box))
        i->setValue(int(value));
}

QLineEdit* editOf(QAbstractSpinBox* box)
{
    return box->findChild<QLineEdit*>();
}

// A click in the middle of the box's text, delivered as the window system
// would, so that the click gives the focus.
void clickInto(QAbstractSpinBox* box)
{
    QLineEdit* edit = editOf(box);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
}

} // namespace

class TestSpinBoxes : public QObject {
    Q_OBJECT

private slots:
    void wheel_data();
    void wheel();
    void focusPolicy_data();
    void focusPolicy();
    void keyboard_data();
    void keyboard();
    void typingReplacesAfterFocus_data();
    void typingReplacesAfterFocus();
    void clickIntoFocusedBoxPlacesCursor_data();
    void clickIntoFocusedBoxPlacesCursor();
    void dragSelectionIsKept();
    void readingIsWhatTheFieldShows_data();
    void readingIsWhatTheFieldShows();
    void pastRangeIsShownAndTold_data();
    void pastRangeIsShownAndTold();
    void noteHoldsUntilTheUserTypes();
    void noteNamesTheFieldByWhatStandsBeforeIt_data();
    void noteNamesTheFieldByWhatStandsBeforeIt();
};

void TestSpinBoxes::wheel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("scrolls");

    // One notch down steps the value by its single step (2) where the box
    // takes the wheel; otherwise the surrounding area scrolls instead.
    QTest::newRow("no-scroll, focused") << "NoScrollSpinBox" << true << 50.0 << true;
    QTest::newRow("no-scroll, unfocused") << "NoScrollSpinBox" << false << 50.0 << true;
    QTest::newRow("no-scroll int, focused") << "NoScrollIntSpinBox" << true << 50.0 << true;
    QTest::newRow("no-scroll int, unfocused") << "NoScrollIntSpinBox" << false << 50.0 << true;
    QTest::newRow("when focused, focused") << "WheelWhenFocusedSpinBox" << true << 48.0 << false;
    QTest::newRow("when focused, unfocused") << "WheelWhenFocusedSpinBox" << false << 50.0 << true;
    QTest::newRow("when focused int, focused")
        << "WheelWhenFocusedIntSpinBox" << true << 48.0 << false;
    QTest::newRow("when focused int, unfocused")
        << "WheelWhenFocusedIntSpinBox" << false << 50.0 << true;
}

void TestSpinBoxes::wheel()
{
    QFETCH(QString, kind);
    QFETCH(bool, focused);
    QFETCH(double, expected);
    QFETCH(bool, scrolls);

    ScrollWindow w(kind);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    if (focused)
        w.box->setFocus(Qt::MouseFocusReason);
    else
        w.other->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(w.box->hasFocus(), focused);
    QScrollBar* bar = w.area->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);

    wheelDownOver(w.box);

    COMPARE_NEAR(valueOf(w.box), expected, 0, 1e-12);
    QCOMPARE(bar->value() > 0, scrolls);
    // The wheel must not hand the focus to a box that was not focused.
    QCOMPARE(w.box->hasFocus(), focused);
}

void TestSpinBoxes::focusPolicy_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestSpinBoxes::focusPolicy()
{
    QFETCH(QString, kind);
    std::unique_ptr<QAbstractSpinBox> box(makeBox(kind));
    QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
}

void TestSpinBoxes::keyboard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");

    for (const char* kind : kinds) {
        const QString name = QString::fromLatin1(kind);
        QTest::addRow("%s, up", kind) << name << QString() << int(Qt::Key_Up) << 52.0;
        QTest::addRow("%s, down", kind) << name << QString() << int(Qt::Key_Down) << 48.0;
        QTest::addRow("%s, typed", kind) << name << QStringLiteral("12") << 0 << 12.0;
    }
}

void TestSpinBoxes::keyboard()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(double, expected);

    ScrollWindow w(kind);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.box->hasFocus());

    if (!typed.isEmpty()) {
        w.box->selectAll();
        QTest::keyClicks(w.box, typed);
        QTest::keyClick(w.box, Qt::Key_Return);
    }
    if (key)
        QTest::keyClick(w.box, Qt::Key(key));

    COMPARE_NEAR(valueOf(w.box), expected, 0, 1e-12);
}

// A box that shows its special value "—" (or a number) takes the focus; a
// digit typed then replaces what it showed instead of landing after it.
void TestSpinBoxes::typingReplacesAfterFocus_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("special");

    QStringList all;
    for (const char* kind : kinds)
        all << QString::fromLatin1(kind);
    all << QStringLiteral("QDoubleSpinBox");
    for (const QString& kind : all) {
        for (const char* how : {"click", "tab", "backtab", "shortcut", "program"}) {
            QTest::addRow("%s, %s, dash", qPrintable(kind), how) << kind << how << true;
            QTest::addRow("%s, %s, number", qPrintable(kind), how) << kind << how << false;
        }
    }
}

void TestSpinBoxes::typingReplacesAfterFocus()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(bool, special);

    ScrollWindow w(kind);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    if (special) {
        w.box->setSpecialValueText(QStringLiteral("—"));
        setValue(w.box, 0);
        QCOMPARE(w.box->text(), QStringLiteral("—"));
    }
    w.other->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w.other->hasFocus());

    if (how == QLatin1String("click"))
        clickInto(w.box);
    else if (how == QLatin1String("tab"))
        w.box->setFocus(Qt::TabFocusReason);
    else if (how == QLatin1String("backtab"))
        w.box->setFocus(Qt::BacktabFocusReason);
    else if (how == QLatin1String("shortcut"))
        w.box->setFocus(Qt::ShortcutFocusReason);
    else
        w.box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(w.box->hasFocus());
    QCOMPARE(editOf(w.box)->selectedText(), w.box->text());

    QTest::keyClicks(w.box, QStringLiteral("7"));
    QTest::keyClick(w.box, Qt::Key_Return);
    COMPARE_NEAR(valueOf(w.box), 7, 0, 1e-12);
}

// Only taking the focus selects: a click into a box that already has it
// puts the cursor there, as a line edit does.
void TestSpinBoxes::clickIntoFocusedBoxPlacesCursor_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind);
    QTest::newRow("QDoubleSpinBox") << QStringLiteral("QDoubleSpinBox");
}

void TestSpinBoxes::clickIntoFocusedBoxPlacesCursor()
{
    QFETCH(QString, kind);
    ScrollWindow w(kind);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.other->setFocus(Qt::OtherFocusReason);
    clickInto(w.box);
    QTRY_VERIFY(w.box->hasFocus());
    QVERIFY(editOf(w.box)->hasSelectedText());

    clickInto(w.box);
    QVERIFY(!editOf(w.box)->hasSelectedText());
}

// A user who drags out part of the text on the first click keeps that part.
void TestSpinBoxes::dragSelectionIsKept()
{
    ScrollWindow w(QStringLiteral("NoScrollSpinBox"));
    static_cast<QDoubleSpinBox*>(w.box)->setDecimals(4);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.other->setFocus(Qt::OtherFocusReason);
    QLineEdit* edit = editOf(w.box);
    QCOMPARE(edit->text(), QStringLiteral("50.0000"));
    const int y = edit->rect().center().y();
    // From before the first digit to behind the second.
    int x = 0;
    while (x < edit->width() && edit->cursorPositionAt(QPoint(x, y)) < 2)
        ++x;
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(1, y));
    QTRY_VERIFY(w.box->hasFocus());
    // A move with the button held, which QTest::mouseMove does not send.
    QMouseEvent drag(QEvent::MouseMove, QPointF(x, y), edit->mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drag);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCOMPARE(edit->selectedText(), QStringLiteral("50"));
}

CORVANE_TEST_MAIN(TestSpinBoxes)
#include "tst_spinboxes.moc"

// A box reads what its text shows, not the last value it took: a number
// typed and then cleared, or an entry it refuses, is no reading, and a box
// with a mark for "not set" takes that mark on Enter instead of bringing the
// deleted number back; a typed zero stays a zero after it shows as the mark.
// A box without the mark cannot be empty and shows its value again.
void TestSpinBoxes::readingIsWhatTheFieldShows_data()
{
    QTest::addColumn<QString>("kind"); // "marked", "least 0.1" or "set-up"
    QTest::addColumn<QString>("keys"); // after "5.9" was typed and Ctrl+A pressed
    QTest::addColumn<bool>("empty");   // no reading before Enter
    QTest::addColumn<double>("reading");
    QTest::addColumn<QString>("afterEnter");
    QTest::addColumn<double>("valueAfterEnter");
    for (const char* kind : {"marked", "least 0.1"}) {
        QTest::addRow("%s, cleared", kind) << kind << "Backspace" << true << 0.0 << "—" << 0.0;
        QTest::addRow("%s, -3", kind) << kind << "-3" << true << 0.0 << "—" << 0.0;
        QTest::addRow("%s, 0", kind) << kind << "0" << false << 0.0 << "—" << 0.0;
        QTest::addRow("%s, 7.25", kind) << kind << "7.25" << false << 7.25 << "7.250 Ω" << 7.25;
    }
    QTest::newRow("least 0.1, 0.05") << "least 0.1"
                                     << "0.05" << false << 0.1 << "0.100 Ω" << 0.1;
    // Past the range the reading is the end of it the box shows once it
    // takes the text.
    for (const char* kind : {"marked", "least 0.1", "set-up"})
        QTest::addRow("%s, 500", kind) << kind << "500" << false << 200.0 << "200.000 Ω" << 200.0;
    QTest::newRow("set-up, cleared") << "set-up"
                                     << "Backspace" << true << 0.0 << "5.900 Ω" << 5.9;
    QTest::newRow("set-up, 0") << "set-up"
                               << "0" << false << 1.0 << "1.000 Ω" << 1.0;
}

void TestSpinBoxes::readingIsWhatTheFieldShows()
{
    QFETCH(QString, kind);
    QFETCH(QString, keys);
    QFETCH(bool, empty);
    QFETCH(double, reading);
    QFETCH(QString, afterEnter);
    QFETCH(double, valueAfterEnter);
    std::unique_ptr<NoScrollSpinBox> box;
    if (kind == QLatin1String("least 0.1"))
        box = std::make_unique<UnsetSpinBox>(0.1, 200);
    else
        box = std::make_unique<NoScrollSpinBox>();
    box->setDecimals(3);
    if (kind == QLatin1String("set-up")) {
        box->setRange(1, 200);
    } else {
        box->setRange(0, 200);
        box->setSpecialValueText(QStringLiteral("—"));
    }
    box->setSuffix(QStringLiteral(" Ω"));
    box->show();
    QApplication::setActiveWindow(box.get());
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box.get(), QStringLiteral("5.9"));
    QCOMPARE(box->reading(), std::optional<double>(5.9));
    QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
    if (keys == QLatin1String("Backspace"))
        QTest::keyClick(box.get(), Qt::Key_Backspace);
    else
        QTest::keyClicks(box.get(), keys);

    QCOMPARE(box->reading().has_value(), !empty);
    if (!empty)
        COMPARE_NEAR(*box->reading(), reading, 1e-12, 0);
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(box->text(), afterEnter);
    COMPARE_NEAR(box->value(), valueAfterEnter, 1e-12, 0);
    // The reading holds through Enter: none, the zero, or the number; a
    // set-up box shows its value again where it was left empty.
    QCOMPARE(box->reading().has_value(), !empty || kind == QLatin1String("set-up"));
    if (!empty)
        COMPARE_NEAR(*box->reading(), reading, 1e-12, 0);
    else if (kind == QLatin1String("set-up"))
        COMPARE_NEAR(*box->reading(), valueAfterEnter, 1e-12, 0);
}

namespace {

// A main window whose form holds the box, captioned "Front fb:", range 10
// to 100 Hz with one decimal where it has decimals, at 50, above a second
// field that takes the focus from it.
struct FormWindow {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QAbstractSpinBox* box = nullptr;
    QLineEdit* other = nullptr;

    FormWindow(const QString& kind, bool inForm = true)
    {
        auto* central = new QWidget;
        auto* form = new QFormLayout(central);
        box = makeBox(kind);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) {
            d->setDecimals(1);
            d->setRange(10, 100);
            d->setSuffix(QStringLiteral(" Hz"));
            d->setValue(50);
        } else if (auto* i = qobject_cast<QSpinBox*>(box)) {
            i->setRange(10, 100);
            i->setSuffix(QStringLiteral(" Hz"));
            i->setValue(50);
        }
        other = new QLineEdit;
        if (inForm)
            form->addRow(QStringLiteral("Front fb:"), box);
        else
            form->addRow(box);
        form->addRow(QStringLiteral("Other:"), other);
        window->setCentralWidget(central);
        window->statusBar()->clearMessage();
        window->show();
        QApplication::setActiveWindow(window.get());
    }
};

QString correctionOf(QAbstractSpinBox* box)
{
    if (auto* d = dynamic_cast<RangedSpinBox<QDoubleSpinBox>*>(box))
        return d->correction();
    if (auto* i = dynamic_cast<RangedSpinBox<QSpinBox>*>(box))
        return i->correction();
    return QStringLiteral("<no ranged box>");
}

} // namespace

// Digits past a field's range are typed, not dropped; on Enter, on leaving
// the field or on a step the field shows the nearest end of its range and
// the window's status bar says so, naming the field by its caption. A field
// without a "not set" mark left empty shows its value again, and says that.
// Within the range nothing is said; decimals beyond the field's are still
// refused as they are typed.
void TestSpinBoxes::pastRangeIsShownAndTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("keys");  // over the whole text; "Backspace" clears it
    QTest::addColumn<QString>("how");   // "Enter", "Tab" to the next field, "Up" or "wheel"
    QTest::addColumn<QString>("typed"); // the number the text shows before it is taken
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");

    const QString range = QStringLiteral("Front fb takes %1 to %2 Hz: %3 is out of range, so it "
                                         "shows %4 Hz.");
    for (const char* kind : kinds) {
        const bool real = QByteArray(kind).contains("SpinBox") && !QByteArray(kind).contains("Int");
        const auto n = [real](double v) {
            return real ? QString::number(v, 'f', 1) : QString::number(v, 'f', 0);
        };
        const QString name = QString::fromLatin1(kind);
        QStringList hows = {"Enter", "Tab", "Up"};
        if (name.startsWith(QLatin1String("WheelWhenFocused")))
            hows << "wheel";
        for (const QString& how : hows) {
            QTest::addRow("%s, 6000, %s", kind, qPrintable(how))
                << name << "6000" << how << "6000" << 100.0 << n(100) + " Hz"
                << range.arg(n(10), n(100), "6000", n(100));
        }
        QTest::addRow("%s, 5, Enter", kind)
            << name << "5"
            << "Enter"
            << "5" << 10.0 << n(10) + " Hz" << range.arg(n(10), n(100), "5", n(10));
        QTest::addRow("%s, 5, Tab", kind)
            << name << "5"
            << "Tab"
            << "5" << 10.0 << n(10) + " Hz" << range.arg(n(10), n(100), "5", n(10));
        QTest::addRow("%s, 75, Enter", kind) << name << "75"
                                             << "Enter"
                                             << "75" << 75.0 << n(75) + " Hz" << QString();
        QTest::addRow("%s, cleared, Enter", kind)
            << name << "Backspace"
            << "Enter" << QString() << 50.0 << n(50) + " Hz"
            << QStringLiteral("Front fb cannot be left empty, so it keeps %1 Hz.").arg(n(50));
        QTest::addRow("%s, cleared, Tab", kind)
            << name << "Backspace"
            << "Tab" << QString() << 50.0 << n(50) + " Hz"
            << QStringLiteral("Front fb cannot be left empty, so it keeps %1 Hz.").arg(n(50));
        if (real)
            QTest::addRow("%s, 12.345, Enter", kind) << name << "12.345"
                                                     << "Enter"
                                                     << "12.3" << 12.3 << "12.3 Hz" << QString();
    }
}

void TestSpinBoxes::pastRangeIsShownAndTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, keys);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, note);

    FormWindow w(kind);
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.box->hasFocus());
    QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
    if (keys == QLatin1String("Backspace"))
        QTest::keyClick(w.box, Qt::Key_Backspace);
    else
        QTest::keyClicks(w.box, keys);
    QCOMPARE(editOf(w.box)->displayText(), typed + " Hz");

    if (how == QLatin1String("Enter"))
        QTest::keyClick(w.box, Qt::Key_Return);
    else if (how == QLatin1String("Tab"))
        QTest::keyClick(w.box, Qt::Key_Tab);
    else if (how == QLatin1String("Up"))
        QTest::keyClick(w.box, Qt::Key_Up);
    else
        wheelDownOver(w.box);

    QCOMPARE(w.box->text(), shown);
    COMPARE_NEAR(valueOf(w.box), value, 1e-12, 0);
    QCOMPARE(correctionOf(w.box), note);
    QCOMPARE(w.window->statusBar()->currentMessage(), note);
}

// A field outside a captioned row is "the field"; its note holds until the
// user types into it again, or is taken once.
void TestSpinBoxes::noteHoldsUntilTheUserTypes()
{
    FormWindow w(QStringLiteral("NoScrollSpinBox"), false);
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    auto* box = static_cast<NoScrollSpinBox*>(w.box);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("600"));
    QTest::keyClick(box, Qt::Key_Return);
    const QString note = QStringLiteral(
        "The field takes 10.0 to 100.0 Hz: 600 is out of range, so it shows 100.0 Hz.");
    QCOMPARE(box->correction(), note);
    QCOMPARE(box->takeCorrection(), note);
    QCOMPARE(box->correction(), QString());

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("600"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->correction(), note);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("2"));
    QCOMPARE(box->correction(), QString());
    // Nothing was corrected: Enter says nothing new.
    w.window->statusBar()->clearMessage();
    QTest::keyClicks(box, QStringLiteral("0"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), 20.0);
    QCOMPARE(box->correction(), QString());
    QCOMPARE(w.window->statusBar()->currentMessage(), QString());
}

// The note names the field as the user reads it wherever it stands: by its
// form row's caption, by the caption before it in a row of its own (past a
// dash between a pair of bounds), by both where a form row holds such a row,
// or by its accessible name; "The field" only where nothing names it.
void TestSpinBoxes::noteNamesTheFieldByWhatStandsBeforeIt_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("name");
    QTest::newRow("form row") << "form"
                              << "Front fb";
    QTest::newRow("rich form caption") << "rich"
                                       << "Vas";
    QTest::newRow("caption before it in a row") << "row"
                                                << "Added mass";
    QTest::newRow("upper bound past a dash") << "bounds"
                                             << "fs";
    QTest::newRow("row inside a form row") << "form row"
                                           << "SPL Response Max";
    QTest::newRow("accessible name") << "accessible"
                                     << "Rear port width";
    QTest::newRow("nothing before it") << "alone"
                                       << "The field";
}

void TestSpinBoxes::noteNamesTheFieldByWhatStandsBeforeIt()
{
    QFETCH(QString, place);
    QFETCH(QString, name);
    QMainWindow window;
    auto* central = new QWidget;
    auto* form = new QFormLayout(central);
    auto* box = new NoScrollSpinBox;
    box->setRange(10, 100);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" Hz"));
    box->setValue(50);
    const auto row = [&](std::initializer_list<QWidget*> widgets) {
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        for (QWidget* w : widgets)
            h->addWidget(w);
        return line;
    };
    if (place == QLatin1String("form")) {
        form->addRow(QStringLiteral("Front fb:"), box);
    } else if (place == QLatin1String("rich")) {
        form->addRow(QStringLiteral("<b>V<sub>as</sub></b>:"), box);
    } else if (place == QLatin1String("row")) {
        form->addRow(row({new QLabel(QStringLiteral("Added mass:")), box,
                          new QLabel(QStringLiteral("per cone"))}));
    } else if (place == QLatin1String("bounds")) {
        form->addRow(row({new QLabel(QStringLiteral("fs:")), new NoScrollSpinBox,
                          new QLabel(QStringLiteral("–")), box}));
    } else if (place == QLatin1String("form row")) {
        form->addRow(
            QStringLiteral("SPL Response:"),
            row({new QCheckBox(QStringLiteral("Fixed")), new QLabel(QStringLiteral("Min:")),
                 new NoScrollSpinBox, new QLabel(QStringLiteral("Max:")), box}));
    } else if (place == QLatin1String("accessible")) {
        box->setAccessibleName(QStringLiteral("Rear port width"));
        form->addRow(QStringLiteral("Width:"), box);
    } else {
        form->addRow(box);
    }
    window.setCentralWidget(central);
    window.statusBar()->clearMessage();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("600"));
    QTest::keyClick(box, Qt::Key_Return);
    const QString note =
        name +
        QStringLiteral(" takes 10.0 to 100.0 Hz: 600 is out of range, so it shows 100.0 Hz.");
    QCOMPARE(box->correction(), note);
    QCOMPARE(window.statusBar()->currentMessage(), note);
}
