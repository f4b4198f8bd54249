#include "EnclosureWidget.h"

#include "DriverDatabase.h"
#include "Theme.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Models of a type that names no band or tuning report their closed-box
// figures.
QString modelSummary(const BoxModel& m)
{
    const auto figure = [](double v, int decimals) {
        return v > 0 ? QString::number(v, 'f', decimals) : QStringLiteral("–");
    };
    switch (m.encType) {
    case EncType::Bandpass4:
    case EncType::Bandpass6:
        return QStringLiteral("[%1 %2–%3 Hz]")
            .arg(m.encType == EncType::Bandpass4 ? QStringLiteral("BP4") : QStringLiteral("BP6"))
            .arg(figure(m.bpFLow, 0))
            .arg(figure(m.bpFHigh, 0));
    case EncType::Vented:
        return QStringLiteral("[fb=%1, F3=%2]").arg(figure(m.fb, 1)).arg(figure(m.f3, 1));
    default:
        return QStringLiteral("[Fc=%1, Qtc=%2]").arg(figure(m.fc, 1)).arg(figure(m.Qtc, 3));
    }
}

// A hidden model's swatch keeps its hue but fades towards grey.
QColor swatchColor(const BoxModel& m)
{
    if (m.visible)
        return m.color;
    int h = 0, s = 0, l = 0, a = 0;
    m.color.getHsl(&h, &s, &l, &a);
    return QColor::fromHsl(h, s / 4, l / 2 + 30, 255);
}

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

// One substitution for all four, so a make or model holding "%3" is shown as
// typed rather than swallowing a figure.
QString driverItemText(const DriverRecord& r)
{
    return QStringLiteral("%1 %2  (fₛ=%3, Qts=%4)")
        .arg(r.make, r.model, QString::number(r.fs, 'f', 1), QString::number(r.Qts, 'f', 3));
}

bool usableForModel(const DriverRecord& r)
{
    return !r.make.isEmpty() && !r.model.isEmpty() && r.fs > 0 && r.Qts > 0 && r.Vas > 0;
}

// Tool tips guess whether their text is markup; a driver named "Acme <b>W8</b>"
// would show in bold without its tags. Spell the text out as rich text of plain words.
QString plainToolTip(const QString& text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace

EnclosureWidget::EnclosureWidget(DriverDatabase* database, QWidget* parent)
    : QWidget(parent), db(database)
{
    buildUi();
    refreshDriverList();
}

void EnclosureWidget::buildUi()
{
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* outer = new QSplitter(Qt::Horizontal, this);

    auto* leftPanel = new QWidget;
    leftPanel->setObjectName(QStringLiteral("encLeftPanel"));
    leftPanel->setMinimumWidth(150);
    leftPanel->setMaximumWidth(400);
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(8, 10, 8, 8);
    left->setSpacing(8);

    auto* modelsTitle = new QLabel(QStringLiteral("MODELS"));
    modelsTitle->setStyleSheet(Theme::expand(QStringLiteral(
        "font-family:'IBM Plex Sans',sans-serif;font-size:8.5pt; font-weight:600; "
        "color:%accent%;letter-spacing:2px; padding:2px 0 6px 0;border-bottom:1px solid "
        "%border%;")));
    left->addWidget(modelsTitle);

    modelList = new QListWidget;
    modelList->setObjectName(QStringLiteral("modelList"));
    modelList->setDragDropMode(QAbstractItemView::InternalMove);
    modelList->setDefaultDropAction(Qt::MoveAction);
    modelList->setSelectionMode(QAbstractItemView::SingleSelection);
    modelList->setTextElideMode(Qt::ElideMiddle);
    modelList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    modelList->setWordWrap(false);
    left->addWidget(modelList, 1);

    auto* paramPanel = new QWidget;
    paramPanel->setObjectName(QStringLiteral("encParamPanel"));
    auto* param = new QHBoxLayout(paramPanel);
    param->setContentsMargins(8, 6, 8, 6);
    param->setSpacing(12);
    auto* driverColumn = new QVBoxLayout;
    driverColumn->setSpacing(4);
    auto* driverTitle = new QLabel(QStringLiteral("DRIVER"));
    driverTitle->setStyleSheet(
        Theme::expand(QStringLiteral("font-family:'IBM Plex Sans',sans-serif; "
                                     "font-weight:600;font-size:8.5pt; color:%accent%; "
                                     "letter-spacing:1.5px;")));
    driverColumn->addWidget(driverTitle);
    driverCombo = new QComboBox;
    driverCombo->setObjectName(QStringLiteral("driverCombo"));
    driverCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    driverCombo->setMinimumWidth(180);
    driverColumn->addWidget(driverCombo);
    driverColumn->addStretch(1);
    param->addLayout(driverColumn);
    param->addStretch(1);

    outer->addWidget(leftPanel);
    outer->addWidget(paramPanel);
    outer->setStretchFactor(0, 0);
    outer->setStretchFactor(1, 1);
    outer->setCollapsible(0, false);
    outer->setCollapsible(1, false);
    outer->setHandleWidth(1);
    outer->setStyleSheet(Theme::expand(QStringLiteral(
        "QSplitter::handle{background:%border%;}QSplitter::handle:hover{background:%accent%;}")));
    outer->setSizes({200, 900});
    pageLayout->addWidget(outer);
}

void EnclosureWidget::refreshDriverList()
{
    const QSignalBlocker blocker(driverCombo);
    const int keep =
        currentIndex >= 0 && currentIndex < models.size() ? models[currentIndex].driverId : -1;

    driverCombo->clear();
    driverIds.clear();
    driverCombo->addItem(QStringLiteral("(manual entry)"));
    driverIds.append(-1);

    if (db && db->isOpen()) {
        const QList<DriverRecord> drivers = db->allDrivers();
        for (const DriverRecord& r : drivers) {
            if (!(r.Qts > 0 && r.Vas > 0))
                continue;
            driverCombo->addItem(driverItemText(r));
            driverIds.append(r.id);
        }
    }

    if (keep >= 0) {
        const int item = driverIds.indexOf(keep);
        if (item >= 0)
            driverCombo->setCurrentIndex(item);
    }
}

void EnclosureWidget::addModelForDriver(int driverId)
{
    if (!db || !db->isOpen())
        return;
    const DriverRecord r = db->getDriver(driverId);
    if (!usableForModel(r))
        return;

    BoxModel m;
    m.color = nextModelColor();
    m.driverId = driverId;
    copyDriverValues(m, r);

    models.append(m);
    currentIndex = models.size() - 1;
    updateAutoName(currentIndex);
    refreshModelList();
    loadModelToUi(currentIndex);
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

void EnclosureWidget::setSpeedOfSound(double c)
{
    // A NaN passes a plain "c <= 0" test; it must not reach the formulas.
    if (!std::isfinite(c) || c <= 0)
        return;
    speedOfSound = c;
}

void EnclosureWidget::setPlotRanges(const PlotRanges& r)
{
    ranges = r;
}

void EnclosureWidget::refreshModelList()
{
    const QSignalBlocker blocker(modelList);
    modelList->clear();
    const Theme* theme = Theme::instance();
    for (int i = 0; i < models.size(); ++i) {
        const BoxModel& m = models[i];
        const QString text = QStringLiteral("%1  %2").arg(m.name, modelSummary(m));
        auto* item = new QListWidgetItem(swatchIcon(swatchColor(m)), text);
        item->setData(Qt::UserRole, i);
        if (m.visible) {
            item->setForeground(QBrush(theme->textPrimary()));
            item->setToolTip(plainToolTip(
                text + QStringLiteral("\nVisible — click the swatch to hide from plots")));
        } else {
            item->setForeground(QBrush(theme->textDisabled()));
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setToolTip(plainToolTip(
                text + QStringLiteral("\nHidden — click the swatch to show on plots")));
        }
        modelList->addItem(item);
    }
    if (currentIndex >= 0 && currentIndex < models.size())
        modelList->setCurrentRow(currentIndex);
}

void EnclosureWidget::updateAutoName(int row)
{
    if (row < 0 || row >= models.size() || !models[row].autoName)
        return;
    BoxModel& m = models[row];

    QString driverPart;
    if (m.driverId >= 0) {
        const int item = driverIds.indexOf(m.driverId);
        if (item >= 0 && driverCombo) {
            driverPart = driverCombo->itemText(item);
            const int paren = driverPart.indexOf(QLatin1Char('('));
            if (paren > 0)
                driverPart = driverPart.left(paren);
            driverPart = driverPart.trimmed();
        }
    }
    if (driverPart.isEmpty())
        driverPart = QStringLiteral("Driver");

    const auto litres = [](double v) { return QString::number(v, 'f', 0); };
    QString volumePart;
    QString tag;
    switch (m.encType) {
    case EncType::InfiniteBaffle:
        volumePart = tag = QStringLiteral("IB");
        break;
    case EncType::Bandpass4:
    case EncType::Bandpass6:
        volumePart = QStringLiteral("%1+%2 L").arg(litres(m.volumeL), litres(m.volumeFront_L));
        tag = m.encType == EncType::Bandpass4 ? QStringLiteral("BP4") : QStringLiteral("BP6");
        break;
    case EncType::Vented:
        volumePart = QStringLiteral("%1 L").arg(litres(m.volumeL));
        tag = QStringLiteral("vented");
        break;
    default:
        volumePart = QStringLiteral("%1 L").arg(litres(m.volumeL));
        tag = QStringLiteral("sealed");
        break;
    }
    m.name = QStringLiteral("%1 / %2 / %3").arg(driverPart, volumePart, tag);
}

void EnclosureWidget::loadModelToUi(int row)
{
    if (row < 0 || row >= models.size())
        return;
    // A driver that is no longer listed shows as manual entry; the model keeps its id.
    const int item = driverIds.indexOf(models[row].driverId);
    const QSignalBlocker blocker(driverCombo);
    driverCombo->setCurrentIndex(models[row].driverId >= 0 && item >= 0 ? item : 0);
}

QColor EnclosureWidget::nextModelColor() const
{
    const QList<QColor> palette = Theme::instance()->seriesColors();
    const int n = palette.size();
    const QColor fallback(QStringLiteral("#D97706"));
    if (n == 0)
        return fallback;
    for (int i = 0; i < n; ++i) {
        const QColor& candidate = palette[i];
        const bool taken = std::any_of(models.cbegin(), models.cend(),
                                       [&](const BoxModel& m) { return m.color == candidate; });
        if (!taken)
            return candidate;
    }
    return palette[models.size() % n];
}
