#include "NoteWithdrawnEvent.h"
#include "SpinBoxes.h"
#include "TestSupport.h"
#include "TypedNumber.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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

// Types text key by key, letters QTest has no key for ("Ω") included.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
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
    void readsWhatIsTyped_data();
    void readsWhatIsTyped();
    void typedAsMeant_data();
    void typedAsMeant();
    void noteGoesOnceTheFieldHoldsAValue_data();
    void noteGoesOnceTheFieldHoldsAValue();
    void cleanup();
};

void TestSpinBoxes::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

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
    // Rounded to the field's decimals it would be the mark; typed, it is a
    // value below the least one.
    QTest::newRow("least 0.1, 0.0004") << "least 0.1"
                                       << "0.0004" << false << 0.1 << "0.100 Ω" << 0.1;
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
// Within the range nothing is said; decimals beyond the field's are typed,
// then rounded and told.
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
        // The field's own unit, whatever its letter case.
        QTest::addRow("%s, 75 hz, Enter", kind) << name << "75 hz"
                                                << "Enter"
                                                << "75 hz" << 75.0 << n(75) + " Hz" << QString();
        QTest::addRow("%s, cleared, Enter", kind)
            << name << "Backspace"
            << "Enter" << QString() << 50.0 << n(50) + " Hz"
            << QStringLiteral("Front fb cannot be left empty, so it keeps %1 Hz.").arg(n(50));
        QTest::addRow("%s, cleared, Tab", kind)
            << name << "Backspace"
            << "Tab" << QString() << 50.0 << n(50) + " Hz"
            << QStringLiteral("Front fb cannot be left empty, so it keeps %1 Hz.").arg(n(50));
        if (real)
            QTest::addRow("%s, 12.345, Enter", kind)
                << name << "12.345"
                << "Enter"
                << "12.345" << 12.3 << "12.3 Hz"
                << QStringLiteral("Front fb: 12.345 is read as 12.3 Hz (rounded to 1 decimal).");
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

// The reading of a text alone, in the C locale ("." decimal, "," thousands)
// and in German ("," decimal, "." thousands), for a field whose unit is Ω.
void TestSpinBoxes::readsWhatIsTyped_data()
{
    using K = TypedNumber::Kind;
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");  // NaN: none
    QTest::addColumn<QString>("taken"); // the separator read as the decimal one
    QTest::addColumn<bool>("plain");
    const double none = qQNaN();
    const auto row = [](const char* name, const char* locale, const char* text, K kind,
                        double value, const char* taken = "", bool plain = false) {
        QTest::newRow(name) << locale << QString::fromUtf8(text) << int(kind) << value << taken
                            << plain;
    };
    row("empty", "C", "", K::Empty, none);
    row("unit alone", "C", "Ω", K::Empty, none);
    row("digits", "C", "5.6", K::Number, 5.6, "", true);
    row("minus", "C", "-5.6", K::Number, -5.6, "", true);
    row("plus", "C", "+5.6", K::Number, 5.6);
    row("typographic minus", "C", "\u22125.6", K::Number, -5.6);
    row("sign alone", "C", "-", K::Partial, none);
    row("open point", "C", "5.", K::Partial, 5);
    row("exponent", "C", "1e3", K::Number, 1000);
    row("negative exponent", "C", "5e-1", K::Number, 0.5);
    row("capital exponent", "C", "2.5E2", K::Number, 250);
    row("open exponent", "C", "1e", K::Partial, 1);
    row("open exponent sign", "C", "1e-", K::Partial, 1);
    row("comma as decimal", "C", "5,6", K::Number, 5.6, ",");
    row("comma before two", "C", "0,25", K::Number, 0.25, ",");
    row("comma after a zero", "C", "0,345", K::Number, 0.345, ",");
    row("comma after four digits", "C", "1234,5", K::Number, 1234.5, ",");
    row("comma before three", "C", "5,600", K::Ambiguous, 5600);
    row("thousands", "C", "1,234,567", K::Number, 1234567);
    row("thousands and decimals", "C", "1,234.5", K::Number, 1234.5);
    row("German writing", "C", "1.234,5", K::Number, 1234.5, ",");
    row("points as thousands", "C", "1.234.567", K::Number, 1234567);
    row("no number", "C", "1,2,3", K::Unreadable, none);
    row("own unit", "C", "5.6 Ω", K::Number, 5.6);
    row("own unit close", "C", "5.6Ω", K::Number, 5.6);
    row("other unit", "C", "5.6 mH", K::OtherUnit, 5.6);
    row("letters alone", "C", "abc", K::Invalid, none);
    row("digits after a space", "C", "5 5", K::Invalid, none);
    row("de digits", "de", "5,6", K::Number, 5.6, "", true);
    row("de point as decimal", "de", "5.6", K::Number, 5.6, ".");
    row("de half", "de", "0.5", K::Number, 0.5, ".");
    row("de point before three", "de", "5.600", K::Ambiguous, 5600);
    row("de thousands and decimals", "de", "1.234,5", K::Number, 1234.5);
    row("de English writing", "de", "1,234.5", K::Number, 1234.5, ".");
}

void TestSpinBoxes::readsWhatIsTyped()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QString, taken);
    QFETCH(bool, plain);
    const QLocale l =
        locale == QLatin1String("de") ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    const TypedNumber t = TypedNumber::read(text, QStringLiteral("Ω"), l);
    QCOMPARE(int(t.kind), kind);
    QCOMPARE(t.value.has_value(), !qIsNaN(value));
    if (t.value)
        COMPARE_NEAR(*t.value, value, 1e-12, 0);
    if (t.kind == TypedNumber::Kind::Ambiguous)
        COMPARE_NEAR(t.fraction, value / 1000, 1e-12, 0);
    QCOMPARE(t.separatorTaken, taken);
    QCOMPARE(t.plain, plain);
}

namespace {

// A main window whose form holds one field of a kind the program uses,
// captioned, above a line edit that takes the focus from it.
struct KindWindow {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    QAbstractSpinBox* box = nullptr;
    QLineEdit* other = nullptr;
    QString caption;

    explicit KindWindow(const QString& kind)
    {
        auto* central = new QWidget;
        auto* form = new QFormLayout(central);
        if (kind == QLatin1String("marked")) {
            // A reading of the capture pages: "—" until one is typed.
            auto* d = new NoScrollSpinBox;
            d->setDecimals(2);
            d->setRange(0, 200);
            d->setSuffix(QStringLiteral(" Ω"));
            d->setSpecialValueText(QStringLiteral("—"));
            d->setValue(0);
            box = d;
            caption = QStringLiteral("Re");
        } else if (kind == QLatin1String("unset")) {
            // A driver value of the enclosure page: "–", then at least 0.1.
            auto* d = new UnsetSpinBox(0.1, 500);
            d->setDecimals(2);
            d->setSuffix(QStringLiteral(" Hz"));
            box = d;
            caption = QStringLiteral("fs");
        } else if (kind == QLatin1String("any")) {
            // A bound of the driver list's filters.
            auto* d = new NoScrollSpinBox;
            d->setDecimals(1);
            d->setRange(0, 1000);
            d->setSuffix(QStringLiteral(" Hz"));
            d->setSpecialValueText(QStringLiteral("any"));
            d->setValue(0);
            box = d;
            caption = QStringLiteral("fs min");
        } else if (kind == QLatin1String("unmarked")) {
            auto* d = new NoScrollSpinBox;
            d->setDecimals(2);
            d->setRange(1, 10000);
            d->setSuffix(QStringLiteral(" L"));
            d->setValue(40);
            box = d;
            caption = QStringLiteral("Box vol");
        } else if (kind == QLatin1String("long unit")) {
            auto* d = new NoScrollSpinBox;
            d->setDecimals(4);
            d->setRange(0, 10);
            d->setSuffix(QStringLiteral(" H·s^(1-n)"));
            d->setValue(1);
            box = d;
            caption = QStringLiteral("KLe");
        } else if (kind == QLatin1String("whole")) {
            // A reading in whole hertz, as f3 is.
            auto* d = new NoScrollSpinBox;
            d->setDecimals(0);
            d->setRange(100, 100000);
            d->setSuffix(QStringLiteral(" Hz"));
            d->setValue(1000);
            box = d;
            caption = QStringLiteral("f3");
        } else if (kind == QLatin1String("no unit")) {
            auto* d = new WheelWhenFocusedSpinBox;
            d->setDecimals(3);
            d->setRange(0.05, 2);
            d->setValue(0.4);
            box = d;
            caption = QStringLiteral("Qts");
        } else {
            auto* i = new NoScrollIntSpinBox;
            i->setRange(1, 100);
            i->setSuffix(QStringLiteral(" W"));
            i->setValue(10);
            box = i;
            caption = QStringLiteral("Power");
        }
        other = new QLineEdit;
        form->addRow(caption + QLatin1Char(':'), box);
        form->addRow(QStringLiteral("Other:"), other);
        window->setCentralWidget(central);
        window->statusBar()->clearMessage();
        window->show();
        QApplication::setActiveWindow(window.get());
    }
};

} // namespace

// What a person types is what the field takes, read as they mean it, key
// by key after the field took the focus (its text selected), after a second
// click that puts the cursor at the end (after the mark or the unit), or
// pasted over the number. Whatever the field changes from what was typed it
// says in the status bar, naming the field.
void TestSpinBoxes::typedAsMeant_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how"); // "type", "second click" or "paste"
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    const auto row = [](const char* locale, const char* kind, const char* how, const char* text,
                        double value, const char* shown, const char* note = "") {
        QTest::addRow("%s, %s, %s %s", locale, kind, how, text)
            << locale << kind << how << QString::fromUtf8(text) << value << QString::fromUtf8(shown)
            << QString::fromUtf8(note);
    };
    // Digits after the "not set" mark take its place.
    for (const char* how : {"type", "second click", "paste"}) {
        row("C", "marked", how, "5.6", 5.6, "5.60 Ω");
        row("C", "unset", how, "5.6", 5.6, "5.60 Hz");
        row("C", "any", how, "5.6", 5.6, "5.6 Hz");
    }
    // After the unit they go with the number.
    row("C", "unmarked", "second click", "7", 40.01, "40.01 L",
        "Box vol: 40.007 is read as 40.01 L (rounded to 2 decimals).");
    row("C", "int", "second click", "5", 100, "100 W",
        "Power takes 1 to 100 W: 105 is out of range, so it shows 100 W.");
    row("C", "no unit", "second click", "2", 0.4, "0.400",
        "Qts: 0.4002 is read as 0.400 (rounded to 3 decimals).");
    // The other separator, where it can only be a decimal one.
    for (const char* how : {"type", "paste"}) {
        row("C", "unmarked", how, "5,6", 5.6, "5.60 L",
            "Box vol: 5,6 is read as 5.60 L (\",\" read as the decimal separator).");
        row("C", "marked", how, "0,5", 0.5, "0.50 Ω",
            "Re: 0,5 is read as 0.50 Ω (\",\" read as the decimal separator).");
        row("C", "int", how, "5,6", 6, "6 W",
            "Power: 5,6 is read as 6 W (\",\" read as the decimal separator, rounded to a "
            "whole number).");
    }
    // Thousands as they are written, and what could be either.
    row("C", "unmarked", "type", "1,234.5", 1234.5, "1234.50 L");
    // Typed key by key, "5" was a value the field took.
    row("C", "unmarked", "type", "5,600", 5, "5.00 L",
        "Box vol: 5,600 could be 5600 or 5.6, so it shows 5.00 L. Type it without a thousands "
        "separator.");
    row("C", "unmarked", "paste", "5,600", 40, "40.00 L",
        "Box vol: 5,600 could be 5600 or 5.6, so it shows 40.00 L. Type it without a thousands "
        "separator.");
    row("C", "int", "type", "1,000", 100, "100 W",
        "Power takes 1 to 100 W: 1,000 is out of range, so it shows 100 W.");
    row("C", "whole", "type", "2,000", 2000, "2000 Hz",
        "f3: 2,000 is read as 2000 Hz (\",\" read as a thousands separator).");
    row("C", "whole", "paste", "0,5", 100, "100 Hz",
        "f3 takes 100 to 100000 Hz: 0,5 is out of range, so it shows 100 Hz.");
    row("C", "marked", "type", "5,600", 0, "—",
        "Re: 5,600 could be 5600 or 5.6, so it is left empty. Type it without a thousands "
        "separator.");
    // A sign, an exponent.
    row("C", "unmarked", "type", "1e3", 1000, "1000.00 L");
    row("C", "no unit", "type", "5e-1", 0.5, "0.500");
    row("C", "int", "type", "1e2", 100, "100 W");
    row("C", "unmarked", "type", "5e-1", 1, "1.00 L",
        "Box vol takes 1.00 to 10000.00 L: 5e-1 is out of range, so it shows 1.00 L.");
    for (const char* how : {"type", "paste"}) {
        row("C", "unmarked", how, "-5.6", 1, "1.00 L",
            "Box vol takes 1.00 to 10000.00 L: -5.6 is out of range, so it shows 1.00 L.");
        row("C", "unset", how, "-5.6", 0, "–",
            "fs takes 0.10 to 500.00 Hz: -5.6 is out of range, so it is left empty.");
        row("C", "int", how, "-5", 1, "1 W",
            "Power takes 1 to 100 W: -5 is out of range, so it shows 1 W.");
    }
    // Decimals past the field's are rounded, not cut, and a note quotes
    // what was typed.
    for (const char* how : {"type", "paste"}) {
        row("C", "unmarked", how, "5.678", 5.68, "5.68 L",
            "Box vol: 5.678 is read as 5.68 L (rounded to 2 decimals).");
        row("C", "int", how, "12.5", 13, "13 W",
            "Power: 12.5 is read as 13 W (rounded to a whole number).");
        row("C", "unmarked", how, "0.001", 1, "1.00 L",
            "Box vol takes 1.00 to 10000.00 L: 0.001 is out of range, so it shows 1.00 L.");
    }
    // The field's own unit is dropped; another is told.
    row("C", "marked", "paste", "5.6 Ω", 5.6, "5.60 Ω");
    row("C", "marked", "paste", "5.6Ω", 5.6, "5.60 Ω");
    row("C", "marked", "type", "5.6 Ω", 5.6, "5.60 Ω");
    row("C", "long unit", "type", "5.6 H·s^(1-n)", 5.6, "5.6000 H·s^(1-n)");
    row("C", "long unit", "paste", "5.6 H·s^(1-n)", 5.6, "5.6000 H·s^(1-n)");
    row("C", "unmarked", "paste", "5.6 mL", 40, "40.00 L",
        "Box vol is in L: 5.6 mL is not read, so it shows 40.00 L.");
    row("C", "marked", "paste", "5.6 mH", 0, "—",
        "Re is in Ω: 5.6 mH is not read, so it is left empty.");
    row("C", "no unit", "paste", "0.4 Hz", 0.4, "0.400",
        "Qts takes a number without a unit: 0.4 Hz is not read, so it shows 0.400.");
    // A German user: "," is the decimal separator, "." the other one.
    for (const char* how : {"type", "paste"}) {
        row("de", "unmarked", how, "5,6", 5.6, "5,60 L");
        row("de", "unmarked", how, "5.6", 5.6, "5,60 L",
            "Box vol: 5.6 is read as 5,60 L (\".\" read as the decimal separator).");
        row("de", "marked", how, "0.5", 0.5, "0,50 Ω",
            "Re: 0.5 is read as 0,50 Ω (\".\" read as the decimal separator).");
    }
    row("de", "marked", "second click", "5,6", 5.6, "5,60 Ω");
    row("de", "unmarked", "type", "1.234,5", 1234.5, "1234,50 L");
    row("de", "unmarked", "paste", "5.600", 40, "40,00 L",
        "Box vol: 5.600 could be 5600 or 5,6, so it shows 40,00 L. Type it without a thousands "
        "separator.");
    row("de", "int", "type", "5,6", 6, "6 W",
        "Power: 5,6 is read as 6 W (rounded to a whole number).");
}

void TestSpinBoxes::typedAsMeant()
{
    QFETCH(QString, locale);
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    if (locale == QLatin1String("de"))
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    KindWindow w(kind);
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    QLineEdit* edit = editOf(w.box);
    w.other->setFocus(Qt::OtherFocusReason);
    clickInto(w.box);
    QTRY_VERIFY(w.box->hasFocus());
    if (how == QLatin1String("second click")) {
        const QPoint end(edit->width() - 2, edit->rect().center().y());
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, end);
        QVERIFY(!edit->hasSelectedText());
        QCOMPARE(edit->cursorPosition(), edit->text().size());
    }
    if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(w.box, text);
    }
    QTest::keyClick(w.box, Qt::Key_Tab);
    QVERIFY(!w.box->hasFocus());

    QCOMPARE(w.box->text(), shown);
    COMPARE_NEAR(valueOf(w.box), value, 1e-12, 1e-12);
    QCOMPARE(correctionOf(w.box), note);
    QCOMPARE(w.window->statusBar()->currentMessage(), note);
}

// A field's note goes once the field holds a value it takes as it is,
// typed or set, or once its page is left; the note of another field and
// another window's message stay.
void TestSpinBoxes::noteGoesOnceTheFieldHoldsAValue_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("stays");
    QTest::newRow("typed out of range again") << "5" << true;
    QTest::newRow("typed in range") << "40" << false;
    QTest::newRow("set by the page") << "set" << false;
    QTest::newRow("page left") << "hide" << false;
}

void TestSpinBoxes::noteGoesOnceTheFieldHoldsAValue()
{
    QFETCH(QString, then);
    QFETCH(bool, stays);
    FormWindow w(QStringLiteral("NoScrollSpinBox"));
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    auto* box = static_cast<NoScrollSpinBox*>(w.box);
    QString withdrawn;
    struct Watch : QObject {
        QString* seen;
        explicit Watch(QString* seen) : seen(seen) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::StatusTip && !NoteWithdrawnEvent::noteOf(e).isEmpty())
                *seen = NoteWithdrawnEvent::noteOf(e);
            return false;
        }
    } watch(&withdrawn);
    w.window->installEventFilter(&watch);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("600"));
    QTest::keyClick(box, Qt::Key_Return);
    const QString note = QStringLiteral(
        "Front fb takes 10.0 to 100.0 Hz: 600 is out of range, so it shows 100.0 Hz.");
    QCOMPARE(w.window->statusBar()->currentMessage(), note);

    if (then == QLatin1String("set")) {
        box->setValue(40);
    } else if (then == QLatin1String("hide")) {
        w.window->centralWidget()->hide();
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, then);
    }
    QCOMPARE(w.window->statusBar()->currentMessage(), stays ? note : QString());
    QCOMPARE(withdrawn, stays ? QString() : note);
}
