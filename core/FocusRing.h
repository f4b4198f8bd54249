#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

// Shows which push button has keyboard focus: a ring drawn just outside the
// button, in the theme's text colour, which reads at 4.5:1 on every surface
// a button stands on. It lies outside the button, so whatever a page's own
// sheet makes of the button (a fill, no border at all), the ring shows the
// same in both themes. One for the application, installed with the theme.
class FocusRing : public QObject {
    Q_OBJECT

public:
    static constexpr int width = 2; // px
    static constexpr int gap = 1;   // px between the ring and the button

    explicit FocusRing(QObject* parent);

    // The ring's widget while it shows around a button, else nullptr.
    QWidget* shownRing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* now);
    void watchAncestors(bool watch);
    void place();

    QPointer<QPushButton> button;
    QPointer<QWidget> ring;
};
