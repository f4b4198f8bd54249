// The page as a whole and its list of models: select, add, duplicate, add
// for a library driver, remove, rename, colour, show or hide, reorder.
#include "EnclosureWidget.h"

#include "DriverChoiceModel.h"
#include "DriverSummaries.h"

#include "DriverDatabase.h"
#include "DriverValues.h"
#include "EnclosureFactories.h"
#include "EnclosureUse.h"
#include "ModelFiles.h"
#include "ModelNaming.h"
#include "ModelRowDelegate.h"
#include "PlotPainting.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "SystemResults.h"
#include "Theme.h"
#include "ToolTips.h"

#include <QBrush>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>

namespace {

QIcon swatchIcon(const QColor& color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 12, 12));
    p.end();
    // The selected row shows the design's colour too, not one tinted by the
    // selection, inside a ring in the selection's text colour: the colour
    // alone may be close to the selection's.
    QPixmap selected = pixmap;
    QPainter ring(&selected);
    ring.setRenderHint(QPainter::Antialiasing);
    ring.setPen(QPen(Theme::instance()->textOnAccent(), 2));
    ring.setBrush(Qt::NoBrush);
    ring.drawEllipse(QRectF(2, 2, 10, 10));
    ring.end();
    QIcon icon(pixmap);
    icon.addPixmap(selected, QIcon::Selected);
    return icon;
}

// The left pixel columns of a list row that toggle the model's visibility.
constexpr int swatchZoneWidth = 22;

} // namespace

EnclosureWidget::EnclosureWidget(DriverDatabase* database, QWidget* parent, DriverSummaries* shared)
    : QWidget(parent), db(database), summaries(shared)
{
    ownsSummaries = !summaries;
    if (ownsSummaries)
        summaries = new DriverSummaries(db, this);
    choice = new DriverChoiceModel(summaries, this);
    buildUi();
    if (shared)
        showChosenDriver();
    else
        refreshDriverList();
    // The parameter tabs take input only while a design holds it: on the
    // empty page a value typed would go nowhere.
    refreshModelList();

    connect(&designList, &DesignList::designChanged, this, &EnclosureWidget::onDesignChanged);
    connect(&designList, &DesignList::listChanged, this, &EnclosureWidget::onDesignListChanged);
    connect(&designList, &DesignList::currentChanged, this,
            &EnclosureWidget::onCurrentDesignChanged);

    connect(Theme::instance(), &Theme::themeChanged, this, [this] {
        if (tsLocked)
            lockDriverParams();
        else
            unlockDriverParams();
        applyModeColours();
        // Each row carries its text colour: it must follow the new mode. What
        // is enabled stays as it is.
        fillModelRows();
        // So do the results' rich texts, which name their colours.
        const int row = designList.current();
        if (row >= 0 && row < designList.size())
            writeResultLabels(designList.at(row), designList.figuresAt(row));
    });

    auto* save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this, &EnclosureWidget::onSaveProject);
    auto* open = new QShortcut(QKeySequence::Open, this);
    open->setContext(Qt::WidgetWithChildrenShortcut);
    connect(open, &QShortcut::activated, this, &EnclosureWidget::onLoadProject);
}

EnclosureWidget::~EnclosureWidget() = default;

void EnclosureWidget::applyModeColours()
{
    for (QPushButton* button :
         {alignBesselButton, alignB2Button, alignB4Button, alignBP4FlatButton, alignBP6FlatButton})
        button->setStyleSheet(alignButtonStyle());
    for (QLabel* caption : {frontVolLabel, frontFbLabel, frontQlLabel})
        caption->setStyleSheet(frontCaptionStyle());
    addedMassHint->setStyleSheet(addedMassHintStyle());
    smallSignalNote->setStyleSheet(resultsNoteStyle());
    driverNote->setStyleSheet(driverNoteStyle());
    driverLibraryNote->setStyleSheet(driverNoteStyle());
    if (auto* title = findChild<QLabel*>(QStringLiteral("frontPortTitle")))
        title->setStyleSheet(frontPortTitleStyle());
    if (auto* title = findChild<QLabel*>(QStringLiteral("rearPortTitle")))
        title->setStyleSheet(rearPortTitleStyle());
    portHeading->setStyleSheet(portHeadingStyle());
    if (fileStatusSuccess)
        fileStatusLabel->setStyleSheet(fileSuccessStyle());
}

BoxModel* EnclosureWidget::currentModel()
{
    const int row = designList.current();
    return row >= 0 ? &designList.design(row) : nullptr;
}

bool EnclosureWidget::hasUnsavedDesigns() const
{
    return designList.isModified() && !designList.isEmpty();
}

void EnclosureWidget::onDesignChanged(int row)
{
    // The name shows the new volume, the hint and the port calculator the
    // new box and tuning.
    updateAutoName(designList.design(row));
    if (row == designList.current()) {
        updateClosedBoxHint();
        updatePortLength();
    }
    computeResults(row);
    refreshModelRow(row);
    refreshPlots();
}

void EnclosureWidget::onDesignListChanged()
{
    refreshModelList();
    refreshPlots();
}

void EnclosureWidget::onCurrentDesignChanged(int row)
{
    if (row >= 0)
        loadModelToUi(row);
    else
        clearControls();
    refreshPlots();
}

bool EnclosureWidget::roomForDesign()
{
    if (designList.size() < maxProjectModels)
        return true;
    Prompter::current()->warning(
        this, QStringLiteral("Too many models"),
        QStringLiteral("The page holds %1 models, as many as a project file can keep. Remove a "
                       "model before adding another.")
            .arg(maxProjectModels));
    return false;
}

bool EnclosureWidget::insertDesign(int row, const BoxModel& design)
{
    if (!roomForDesign())
        return false;
    designList.insert(row, design, systemFigures(design));
    return true;
}

namespace {

QString modelRowText(const BoxModel& m, const SystemFigures& s)
{
    return QStringLiteral("%1  %2").arg(m.name, modelSummary(m, s));
}

QString modelRowToolTip(const BoxModel& m, const QString& rowText)
{
    return plainToolTip(
        rowText + (m.visible ? QStringLiteral("\nVisible — click the swatch to hide from plots")
                             : QStringLiteral("\nHidden — click the swatch to show on plots")));
}

// The row's text, the name the list keeps readable in it, and its tooltip.
void writeRowTexts(QListWidgetItem* item, const BoxModel& m, const SystemFigures& s)
{
    const QString text = modelRowText(m, s);
    item->setText(text);
    item->setData(ModelRowDelegate::nameRole, m.name);
    item->setToolTip(modelRowToolTip(m, text));
}

} // namespace

void EnclosureWidget::refreshModelRow(int row)
{
    QListWidgetItem* item = modelList->item(row);
    if (!item || modelList->count() != designList.size()) {
        refreshModelList();
        return;
    }
    // An edit changes a design's name and figures, never its colour or
    // whether it is shown, so the swatch and the look of the row stay.
    const QSignalBlocker blocker(modelList);
    writeRowTexts(item, designList.at(row), designList.figuresAt(row));
}

void EnclosureWidget::refreshModelList()
{
    fillModelRows();
    if (paramTabs)
        paramTabs->setEnabled(!designList.isEmpty());
}

void EnclosureWidget::fillModelRows()
{
    const QSignalBlocker blocker(modelList);
    modelList->clear();
    const Theme* theme = Theme::instance();
    const QList<BoxModel>& models = designList.designs();
    for (int i = 0; i < models.size(); ++i) {
        const BoxModel& m = models[i];
        auto* item = new QListWidgetItem(swatchIcon(modelSwatchColor(m, i)), QString());
        writeRowTexts(item, m, designList.figuresAt(i));
        item->setData(Qt::UserRole, i);
        if (m.visible) {
            item->setForeground(QBrush(theme->textPrimary()));
        } else {
            // Italic and a dimmed swatch mark a hidden design; its name
            // stays readable in the muted colour.
            item->setForeground(QBrush(theme->textMuted()));
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
        }
        modelList->addItem(item);
    }
    if (designList.current() >= 0)
        modelList->setCurrentRow(designList.current());
}

QColor EnclosureWidget::nextModelColor() const
{
    return nextModelColor(designList.designs());
}

QColor EnclosureWidget::nextModelColor(const QList<BoxModel>& models)
{
    const QList<QColor> palette = Theme::instance()->seriesColors();
    const int n = palette.size();
    const QColor fallback(QStringLiteral("#D97706"));
    if (n == 0)
        return fallback;
    // A colour given in the other mode takes its place in the series as
    // well: the plots draw it as this mode's colour of that place.
    for (int i = 0; i < n; ++i) {
        const bool taken = std::any_of(models.cbegin(), models.cend(), [&](const BoxModel& m) {
            return PlotColours::seriesIndex(m.color) == i;
        });
        if (!taken)
            return palette[i];
    }
    return palette[models.size() % n];
}

void EnclosureWidget::chooseModelColor(const QPoint& pos)
{
    QListWidgetItem* item = modelList->itemAt(pos);
    const int row = item ? modelList->row(item) : -1;
    if (row < 0 || row >= designList.size())
        return;
    // The dialog opens at the colour the curve is drawn in, which for a colour
    // given in the other mode is not the stored one.
    const QColor chosen =
        Prompter::current()->color(this, PlotColours::designColour(designList.at(row).color, row),
                                   QStringLiteral("Choose plot colour"));
    if (chosen.isValid())
        designList.setColor(row, chosen);
}

void EnclosureWidget::onModelSelected(int row)
{
    designList.select(row);
}

void EnclosureWidget::onAddModel()
{
    BoxModel m;
    m.color = nextModelColor();
    updateAutoName(m);
    insertDesign(designList.size(), m);
}

void EnclosureWidget::onDuplicateModel()
{
    const BoxModel* current = currentModel();
    if (!current)
        return;
    BoxModel copy = *current;
    copy.color = nextModelColor();
    if (!copy.autoName)
        copy.name = fittedModelName(copy.name, QStringLiteral(" (copy)"));
    updateAutoName(copy);
    insertDesign(designList.current() + 1, copy);
}

void EnclosureWidget::addModelForDriver(int driverId)
{
    if (!db || !db->isOpen())
        return;
    bool read = false;
    const DriverRecord r = db->getDriver(driverId, &read);
    if (!read) {
        tellLibraryUnreadable(QStringLiteral("No design was added for the driver."));
        return;
    }
    addModelForDriver(r);
}

void EnclosureWidget::addModelForDriver(const DriverRecord& r)
{
    if (r.id < 0 || !isUsableForEnclosure(r))
        return;
    takenDrivers.insert(r.id, r);

    BoxModel m;
    m.color = nextModelColor();
    m.driverId = r.id;
    takeDriverValues(m, r);
    updateAutoName(m);
    insertDesign(designList.size(), m);
}

void EnclosureWidget::onRemoveModel()
{
    const BoxModel* doomed = currentModel();
    if (!doomed)
        return;
    // A design has no copy elsewhere until it is saved: Enter or a hasty
    // click must not drop it.
    const QString question =
        QStringLiteral("Remove  %1  from the models?  This cannot be undone.").arg(doomed->name);
    if (Prompter::current()->question(this, QStringLiteral("Remove model"), question,
                                      QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes)
        return;
    designList.remove(designList.current());
}

void EnclosureWidget::onRenameModel()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    bool ok = false;
    const QString text =
        Prompter::current()->text(this, QStringLiteral("Rename Model"), QStringLiteral("Name:"),
                                  m->name, maxModelNameLength, &ok);
    const QString name = fittedModelName(text.trimmed());
    if (!ok || name.isEmpty())
        return;
    m->name = name;
    m->autoName = false;
    designList.changed(designList.current());
}

bool EnclosureWidget::eventFilter(QObject* watched, QEvent* event)
{
    const bool onList = modelList && watched == modelList->viewport();
    if (onList && event->type() == QEvent::Drop) {
        // The list moves the rows itself; the models follow once it is done.
        QMetaObject::invokeMethod(
            this, [this] { syncModelOrderFromList(); }, Qt::QueuedConnection);
        return false;
    }
    if (onList && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return QWidget::eventFilter(watched, event);
        const QPoint pos = press->position().toPoint();
        if (QListWidgetItem* item = modelList->itemAt(pos)) {
            const QRect rect = modelList->visualItemRect(item);
            const QRect zone(rect.left(), rect.top(), swatchZoneWidth, rect.height());
            const int row = modelList->row(item);
            if (zone.contains(pos) && row >= 0 && row < designList.size()) {
                designList.setVisible(row, !designList.at(row).visible);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && tsLocked) {
        const QList<QDoubleSpinBox*> tsFields = {fsSpin, vasSpin, qtsSpin, qesSpin, qmsSpin,
                                                 reSpin, mmsSpin, blSpin,  sdSpin};
        const bool onTsField =
            std::any_of(tsFields.cbegin(), tsFields.cend(), [watched](QDoubleSpinBox* spin) {
                return spin && watched == spin->findChild<QLineEdit*>();
            });
        if (onTsField) {
            // Only a design taken from the library has a record its typed
            // values could be thought to change.
            const BoxModel* m = currentModel();
            const bool fromLibrary = m && m->driverId >= 0 && db && db->isOpen() &&
                                     db->getDriver(m->driverId).id == m->driverId;
            if (!fromLibrary) {
                unlockDriverParams();
                return true;
            }
            const auto answer = Prompter::current()->message(
                this, QMessageBox::Warning, QStringLiteral("Edit T/S Parameters"),
                QStringLiteral("You are about to manually override the Thiele/Small "
                               "parameters.\nThis will not update the driver database "
                               "record.\n\nAllow editing?"),
                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
            if (answer == QMessageBox::Ok)
                unlockDriverParams();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EnclosureWidget::syncModelOrderFromList()
{
    if (modelList->count() != designList.size())
        return;
    QList<int> order;
    for (int row = 0; row < modelList->count(); ++row) {
        bool ok = false;
        const int index = modelList->item(row)->data(Qt::UserRole).toInt(&ok);
        if (!ok)
            return;
        order.append(index);
    }
    designList.reorder(order);
}
