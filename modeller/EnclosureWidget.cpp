// The page as a whole and its list of models: select, add, duplicate, add
// for a library driver, remove, rename, colour, show or hide, reorder.
#include "EnclosureWidget.h"

#include "DriverDatabase.h"
#include "EnclosureFactories.h"
#include "EnclosureUse.h"
#include "ModelNaming.h"
#include "Prompter.h"
#include "SpinBoxes.h"
#include "Theme.h"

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
    return QIcon(pixmap);
}

// Tool tips guess whether their text is markup; a design named "Acme <b>W8</b>"
// would show in bold without its tags. Spell it out as rich text of plain words.
QString plainToolTip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

// The left pixel columns of a list row that toggle the model's visibility.
constexpr int swatchZoneWidth = 22;

} // namespace

EnclosureWidget::EnclosureWidget(DriverDatabase* database, QWidget* parent)
    : QWidget(parent), db(database)
{
    buildUi();
    refreshDriverList();

    connect(Theme::instance(), &Theme::themeChanged, this, [this] {
        if (tsLocked)
            lockDriverParams();
        else
            unlockDriverParams();
        applyModeColours();
        // Each row carries its text colour: it must follow the new mode. What
        // is enabled stays as it is.
        fillModelRows();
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
    if (auto* title = findChild<QLabel*>(QStringLiteral("frontPortTitle")))
        title->setStyleSheet(frontPortTitleStyle());
    if (auto* title = findChild<QLabel*>(QStringLiteral("rearPortTitle")))
        title->setStyleSheet(rearPortTitleStyle());
    if (fileStatusSuccess)
        fileStatusLabel->setStyleSheet(fileSuccessStyle());
}

BoxModel* EnclosureWidget::currentModel()
{
    return currentIndex >= 0 && currentIndex < models.size() ? &models[currentIndex] : nullptr;
}

void EnclosureWidget::markModified()
{
    modified = true;
}

bool EnclosureWidget::hasUnsavedDesigns() const
{
    return modified && !models.isEmpty();
}

namespace {

QString modelRowText(const BoxModel& m, const SystemFigures& s)
{
    return QStringLiteral("%1  %2").arg(m.name, modelSummary(m, s));
}

QString modelRowToolTip(const BoxModel& m, const SystemFigures& s)
{
    return plainToolTip(modelRowText(m, s) +
                        (m.visible
                             ? QStringLiteral("\nVisible — click the swatch to hide from plots")
                             : QStringLiteral("\nHidden — click the swatch to show on plots")));
}

} // namespace

void EnclosureWidget::refreshModelRow(int row)
{
    QListWidgetItem* item = modelList->item(row);
    if (!item || modelList->count() != models.size()) {
        refreshModelList();
        return;
    }
    // An edit changes a design's name and figures, never its colour or
    // whether it is shown, so the swatch and the look of the row stay.
    const QSignalBlocker blocker(modelList);
    item->setText(modelRowText(models[row], figures.value(row)));
    item->setToolTip(modelRowToolTip(models[row], figures.value(row)));
}

void EnclosureWidget::refreshModelList()
{
    fillModelRows();
    if (paramTabs)
        paramTabs->setEnabled(!models.isEmpty());
}

void EnclosureWidget::fillModelRows()
{
    const QSignalBlocker blocker(modelList);
    modelList->clear();
    const Theme* theme = Theme::instance();
    for (int i = 0; i < models.size(); ++i) {
        const BoxModel& m = models[i];
        auto* item =
            new QListWidgetItem(swatchIcon(modelSwatchColor(m)), modelRowText(m, figures.value(i)));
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
        item->setToolTip(modelRowToolTip(m, figures.value(i)));
        modelList->addItem(item);
    }
    if (currentIndex >= 0 && currentIndex < models.size())
        modelList->setCurrentRow(currentIndex);
}

QColor EnclosureWidget::nextModelColor() const
{
    const QList<QColor> palette = Theme::instance()->seriesColors();
    const int n = palette.size();
    const QColor fallback(QStringLiteral("#D97706"));
    if (n == 0)
        return fallback;
    for (const QColor& candidate : palette) {
        const bool taken = std::any_of(models.cbegin(), models.cend(),
                                       [&](const BoxModel& m) { return m.color == candidate; });
        if (!taken)
            return candidate;
    }
    return palette[models.size() % n];
}

void EnclosureWidget::chooseModelColor(const QPoint& pos)
{
    QListWidgetItem* item = modelList->itemAt(pos);
    const int row = item ? modelList->row(item) : -1;
    if (row < 0 || row >= models.size())
        return;
    const QColor chosen =
        Prompter::current()->color(this, models[row].color, QStringLiteral("Choose plot colour"));
    if (!chosen.isValid())
        return;
    models[row].color = chosen;
    markModified();
    refreshModelList();
    refreshPlots();
}

void EnclosureWidget::onModelSelected(int row)
{
    if (row >= 0 && row < models.size()) {
        currentIndex = row;
        loadModelToUi(row);
    } else {
        currentIndex = -1;
        clearControls();
    }
    refreshPlots();
}

void EnclosureWidget::onAddModel()
{
    BoxModel m;
    m.color = nextModelColor();
    models.append(m);
    figures.append(SystemFigures());
    currentIndex = models.size() - 1;
    markModified();
    updateAutoName(currentIndex);
    refreshModelList();
    loadModelToUi(currentIndex);
    refreshPlots();
}

void EnclosureWidget::onDuplicateModel()
{
    const BoxModel* current = currentModel();
    if (!current)
        return;
    BoxModel copy = *current;
    copy.color = nextModelColor();
    if (!copy.autoName)
        copy.name += QStringLiteral(" (copy)");
    models.insert(currentIndex + 1, copy);
    figures.insert(currentIndex + 1, figures.value(currentIndex));
    ++currentIndex;
    updateAutoName(currentIndex);
    showNewCurrentModel();
}

void EnclosureWidget::showNewCurrentModel()
{
    markModified();
    computeResults(currentIndex);
    refreshModelList();
    loadModelToUi(currentIndex);
    refreshPlots();
}

void EnclosureWidget::addModelForDriver(int driverId)
{
    if (!db || !db->isOpen())
        return;
    const DriverRecord r = db->getDriver(driverId);
    if (!isUsableForEnclosure(r))
        return;

    BoxModel m;
    m.color = nextModelColor();
    m.driverId = driverId;
    copyDriverValues(m, r);

    models.append(m);
    figures.append(SystemFigures());
    currentIndex = models.size() - 1;
    updateAutoName(currentIndex);
    showNewCurrentModel();
}

void EnclosureWidget::copyDriverValues(BoxModel& m, const DriverRecord& r)
{
    m.fs = r.fs;
    m.Vas_L = r.Vas * 1000;
    m.Qts = r.Qts;
    m.Qes = r.Qes;
    m.Qms = r.Qms;
    m.Re = r.Re;
    m.mms_g = r.mms * 1000;
    m.BL = r.BL;
    m.Sd_cm2 = r.Sd * 10000;
    m.xmax_mm = r.Xmax;
    m.xlim_mm = r.Xlim;
    m.pe_W = r.Pe;
    m.isDVC = r.is_dvc;
    m.dvcWiring = r.dvc_wiring;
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
    models.removeAt(currentIndex);
    figures.removeAt(currentIndex);
    markModified();
    if (!models.isEmpty()) {
        currentIndex = std::min(currentIndex, int(models.size()) - 1);
        loadModelToUi(currentIndex);
    } else {
        currentIndex = -1;
        clearControls();
    }
    refreshModelList();
    refreshPlots();
}

void EnclosureWidget::onRenameModel()
{
    BoxModel* m = currentModel();
    if (!m)
        return;
    bool ok = false;
    const QString text = Prompter::current()->text(this, QStringLiteral("Rename Model"),
                                                   QStringLiteral("Name:"), m->name, &ok);
    const QString name = text.trimmed();
    if (!ok || name.isEmpty())
        return;
    m->name = name;
    m->autoName = false;
    markModified();
    refreshModelList();
    refreshPlots();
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
            if (zone.contains(pos) && row >= 0 && row < models.size()) {
                models[row].visible = !models[row].visible;
                markModified();
                refreshModelList();
                refreshPlots();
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
    if (modelList->count() != models.size())
        return;
    QList<BoxModel> reordered;
    QList<SystemFigures> reorderedFigures;
    int newCurrent = -1;
    for (int row = 0; row < modelList->count(); ++row) {
        bool ok = false;
        const int index = modelList->item(row)->data(Qt::UserRole).toInt(&ok);
        if (!ok || index < 0 || index >= models.size())
            return;
        reordered.append(models[index]);
        reorderedFigures.append(figures.value(index));
        if (index == currentIndex)
            newCurrent = row;
    }
    models = reordered;
    figures = reorderedFigures;
    currentIndex = newCurrent;
    markModified();
    refreshModelList();
    refreshPlots();
}
