/*
 * Builds a read-only table with one row per compareParams entry and one column per driver. The
 * best cell of each row, as chosen by bestColumn, is drawn bold in the accent colour. params and
 * drivers are kept as members, so the CSV copy uses the same rows and columns as the table shows.
 */
#include "CompareDialog.h"

#include "Theme.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CompareDialog::CompareDialog(const QList<DriverRecord>& compared, QWidget* parent)
    : QDialog(parent), params(compareParams()), drivers(compared)
{
    setWindowTitle(QStringLiteral("Compare Drivers"));
    auto* layout = new QVBoxLayout(this);

    const int n = int(drivers.size());
    table = new QTableWidget(int(params.size()), n, this);
    table->setObjectName(QStringLiteral("compareTable"));
    table->setCornerButtonEnabled(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Tab goes on to the buttons instead of walking the cells.
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);

    QStringList columnHeaders;
    for (const DriverRecord& r : drivers)
        columnHeaders << r.make + QLatin1Char('\n') + r.model;
    table->setHorizontalHeaderLabels(columnHeaders);
    QStringList rowHeaders;
    for (const CompareParam& p : params)
        rowHeaders << p.header();
    table->setVerticalHeaderLabels(rowHeaders);

    // The palette's accent colour for text, which also reads on a cell the
    // pointer lights up.
    const QColor accent = Theme::instance()->accentLight();
    for (int row = 0; row < params.size(); ++row) {
        const CompareParam& p = params.at(row);
        for (int col = 0; col < n; ++col) {
            const QString text = p.format(drivers.at(col));
            // An empty format result, meaning a value not above 0, shows as an en dash.
            auto* item = new QTableWidgetItem(text.isEmpty() ? QStringLiteral("–") : text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, col, item);
        }
        // bestColumn gives -1 for rows with no direction or with no value above 0, and such a row
        // then stays unmarked.
        const int best = bestColumn(p, drivers);
        if (best >= 0) {
            QTableWidgetItem* item = table->item(row, best);
            QFont font = item->font();
            font.setWeight(QFont::Bold);
            item->setFont(font);
            item->setForeground(QBrush(accent));
        }
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    layout->addWidget(table);

    auto* note = new QLabel(QStringLiteral("Highlighted = best value where direction is "
                                           "unambiguous (lower fs/Lₑ, higher "
                                           "BL/Xmax/Xlim/Pe/SPL)."));
    note->setWordWrap(true);
    note->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%; font-size:8pt;")));
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy =
        buttons->addButton(QStringLiteral("Copy as CSV"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyCsvButton"));
    // An action-role button does not close the box, so Copy keeps it open.
    connect(copy, &QPushButton::clicked, this, &CompareDialog::copyComparisonAsCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Fixed allowances in pixels: 110 for the note and buttons besides the header and frame, then
    // 130 per column plus 230. Three drivers give a width of 620.
    int height = table->horizontalHeader()->height() + 2 * table->frameWidth() + 110;
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    resize(130 * n + 230, height);
}

void CompareDialog::copyComparisonAsCsv()
{
    // The text is built from the same params and drivers the table was filled from.
    QGuiApplication::clipboard()->setText(comparisonCsv(params, drivers), QClipboard::Clipboard);
}
