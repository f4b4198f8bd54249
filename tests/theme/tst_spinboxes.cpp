/*
 * Checks how four spin box kinds treat the mouse wheel, what focus policy they carry and how they
 * answer keys. makeBox turns a data row's kind string into a box, setUp gives it range 0..100,
 * step 2 and value 50, and ScrollWindow places it at the top of a tall scroll area above a line
 * edit that can hold the focus instead. Each test activates the window, sets or checks the focus,
 * sends its input, and then reads the result through valueOf, which works for both base classes.
 * The wheel test also checks whether the area scrolled.
 */
#include "SpinBoxes.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

// Returns a new box with no parent. Callers use the result without a null check, so each kind
// named in the data rows needs a branch here.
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
    return nullptr;
}

// Range 0..100, step 2, value 50, for either base class.
void setUp(QAbstractSpinBox* box)
{
    // The double box is given one decimal so that 48, 52 and a typed 12 are held exactly.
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

// Returns NaN for a box of any other type.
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
    // The window owns every widget through the layouts, so the raw pointers below stay valid for
    // as long as the window exists.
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
        // Content 2000 px tall inside a 300×200 window gives the vertical scroll bar a positive
        // maximum, which wheel() requires before it sends anything.
        content->setMinimumHeight(2000);
        auto* column = new QVBoxLayout(content);
        // The box is added first, so it sits at the top and its centre is inside the viewport
        // while the area is scrolled to 0.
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
    // The widget under the point can be a child of the box, such as its line edit, rather than the
    // box itself. The event goes to that child, as a real wheel event would, and reaches the box
    // and the area by propagation.
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = box;
    const QPointF local = target->mapFrom(window, inWindow);
    const QPointF global = target->mapToGlobal(local);
    // An angle delta of −120 on y is one notch toward the user, which Qt treats as one step down.
    QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The event is marked spontaneous so that it is handled as if it came from the window system.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel);
}

// These are the same kinds that makeBox knows; focusPolicy and keyboard build their rows from this
// list.
const char* const kinds[] = {"NoScrollSpinBox", "NoScrollIntSpinBox", "WheelWhenFocusedSpinBox",
                             "WheelWhenFocusedIntSpinBox"};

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
    // A NoScroll box never takes the wheel, focused or not, so its value stays 50 and the area
    // scrolls.
    QTest::newRow("no-scroll, unfocused") << "NoScrollSpinBox" << false << 50.0 << true;
    QTest::newRow("no-scroll int, focused") << "NoScrollIntSpinBox" << true << 50.0 << true;
    QTest::newRow("no-scroll int, unfocused") << "NoScrollIntSpinBox" << false << 50.0 << true;
    // A focused WheelWhenFocused box takes the notch: 50 − 2 = 48. The box accepts the event, so
    // the area does not move.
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
    // Focus only takes effect inside the active window, so the test waits for activation before
    // calling setFocus.
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    if (focused)
        w.box->setFocus(Qt::MouseFocusReason);
    else
        w.other->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(w.box->hasFocus(), focused);
    QScrollBar* bar = w.area->verticalScrollBar();
    // The area must be able to scroll and must start at the top; otherwise bar->value() > 0 would
    // not show whether the wheel reached it.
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

// Every kind is expected to report StrongFocus, which lets Tab and a click give it the focus.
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
        // Up and down each move the value by one step from 50, to 52 and to 48.
        QTest::addRow("%s, up", kind) << name << QString() << int(Qt::Key_Up) << 52.0;
        QTest::addRow("%s, down", kind) << name << QString() << int(Qt::Key_Down) << 48.0;
        // Key 0 in this row means no key is pressed. selectAll makes the typed "12" replace the
        // shown value, and Return commits it.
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
    // The wait for focus matters because key clicks sent to an unfocused box could be handled
    // differently.
    w.box->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w.box->hasFocus());

    // An empty typed string skips the typing step, so the up and down rows only press their key.
    if (!typed.isEmpty()) {
        w.box->selectAll();
        QTest::keyClicks(w.box, typed);
        QTest::keyClick(w.box, Qt::Key_Return);
    }
    if (key)
        QTest::keyClick(w.box, Qt::Key(key));

    COMPARE_NEAR(valueOf(w.box), expected, 0, 1e-12);
}

CORVANE_TEST_MAIN(TestSpinBoxes)
#include "tst_spinboxes.moc"
