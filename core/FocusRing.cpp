#include "FocusRing.h"

#include "Theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The ring itself, laid over the button's window: it takes no input and
// paints nothing but the ring, whatever the window's sheets say of widgets.
class RingWidget : public QWidget {
public:
    explicit RingWidget(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // Its own sheet wins over the window's: no background of any rule.
        setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    }

    // The whole ring in the window's coordinates; the widget may show only
    // the part of it inside the button's parent.
    QRect full;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.translate(full.topLeft() - geometry().topLeft());
        const QColor colour = Theme::instance()->textPrimary();
        const int w = FocusRing::width;
        const QRect r(QPoint(0, 0), full.size());
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
        p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), colour);
        p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), colour);
    }
};

} // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
    connect(Theme::instance(), &Theme::themeChanged, this, [this] {
        if (ring)
            ring->update();
    });
}

QWidget* FocusRing::shownRing() const
{
    return ring && ring->isVisible() ? ring.data() : nullptr;
}

void FocusRing::follow(QWidget* now)
{
    auto* next = qobject_cast<QPushButton*>(now);
    if (next == button)
        return;
    if (button)
        watchAncestors(false);
    button = next;
    if (!button) {
        if (ring)
            ring->hide();
        return;
    }
    watchAncestors(true);
    place();
}

// A button moves with every widget it lies in: a scrolled form, a splitter.
void FocusRing::watchAncestors(bool watch)
{
    for (QWidget* w = button; w; w = w->parentWidget()) {
        if (watch)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
        if (w->isWindow())
            break;
    }
}

void FocusRing::place()
{
    if (!button || !button->isVisible() || !button->parentWidget()) {
        if (ring)
            ring->hide();
        return;
    }
    QWidget* window = button->window();
    if (!ring || ring->parentWidget() != window) {
        delete ring;
        ring = new RingWidget(window);
    }
    auto* r = static_cast<RingWidget*>(ring.data());
    const int out = width + gap;
    r->full =
        QRect(button->mapTo(window, QPoint(0, 0)), button->size()).adjusted(-out, -out, out, out);
    // Only where the button's parent shows: a form scrolled under its
    // frame hides the ring with the button.
    QWidget* parent = button->parentWidget();
    const QRect shown = parent->visibleRegion().boundingRect();
    const QRect clip(parent->mapTo(window, shown.topLeft()), shown.size());
    const QRect area = r->full & clip;
    if (area.isEmpty()) {
        r->hide();
        return;
    }
    r->setGeometry(area);
    r->raise();
    r->show();
    r->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        if (button && (watched == button || watched->isWidgetType()))
            place();
        break;
    default:
        break;
    }
    return false;
}
