#pragma once

#include <QDialog>
#include <QString>

// What the program does, the measurement method with its formulae, and the
// keyboard shortcuts, in three tabs. Fixed texts; built for one showing.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    static QString aboutHtml();
    static QString methodHtml();
    static QString shortcutsHtml();
};
