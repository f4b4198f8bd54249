#include "DriverDetailWidget.h"

#include "EnclosureUse.h"
#include "Theme.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString dash = QStringLiteral("–");

QLabel* makeDetailValueLabel()
{
    auto* label = new QLabel(dash);
    label->setStyleSheet(Theme::expand(QStringLiteral("font-weight:bold; color:%text2%;")));
    return label;
}

QGroupBox* makeDetailGroupBox(const QString& title)
{
    auto* box = new QGroupBox(title);
    box->setStyleSheet(Theme::expand(QStringLiteral(
        "QGroupBox{font-weight:bold;border:1px solid %border%;border-radius:6px;margin-top:20px;"
        "padding:14px 8px 8px 8px;}QGroupBox::title{subcontrol-origin:margin;left:10px;"
        "padding:0 6px;color:%accent%;}")));
    return box;
}

void addDetailRow(QGridLayout* grid, int& row, const QString& symbol, const QString& description,
                  const QString& unit, QLabel*& label)
{
    auto* symbolLabel = new QLabel(QStringLiteral("<b>") + symbol + QStringLiteral("</b>"));
    symbolLabel->setMinimumWidth(42);
    auto* descriptionLabel = new QLabel(description);
    descriptionLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;")));
    label = new QLabel(dash);
    label->setStyleSheet(
        Theme::expand(QStringLiteral("font-weight:bold;color:%text2%;font-size:10pt;")));
    auto* unitLabel = new QLabel(unit);
    unitLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%unit%;")));
    grid->addWidget(symbolLabel, row, 0);
    grid->addWidget(descriptionLabel, row, 1);
    grid->addWidget(label, row, 2);
    grid->addWidget(unitLabel, row, 3);
    ++row;
}

void addDetailHeaderCell(QGridLayout* grid, int column, const QString& text)
{
    auto* label = new QLabel(QStringLiteral("<b>") + text + QStringLiteral("</b>"));
    label->setStyleSheet(Theme::expand(QStringLiteral("color:%muted%;font-size:8pt;")));
    grid->addWidget(label, 0, column);
}

QFormLayout* makeFormLayout(QGroupBox* box)
{
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight);
    form->setSpacing(6);
    return form;
}

QGridLayout* makeGridLayout(QGroupBox* box, bool stretchDescription)
{
    auto* grid = new QGridLayout(box);
    grid->setSpacing(6);
    if (stretchDescription)
        grid->setColumnStretch(1, 2);
    return grid;
}

// Names, notes and dates come from the user or an imported file; they must
// never render as markup.
QLabel* plain(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString numberOrDash(double value, int decimals)
{
    // NaN fails the test as well, so it shows the dash too.
    return value > 0 ? QString::number(value, 'f', decimals) : dash;
}

QString textOrDash(const QString& text)
{
    return text.isEmpty() ? dash : text;
}

} // namespace

DriverDetailWidget::DriverDetailWidget(QWidget* parent) : QWidget(parent)
{
    setupUi();
}

void DriverDetailWidget::setupUi()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Driver Detail"));
    title->setStyleSheet(
        Theme::expand(QStringLiteral("font-size:14pt; font-weight:bold; color:%text2%;")));
    header->addWidget(title);
    header->addStretch();
    auto* useButton = new QPushButton(QStringLiteral("Use for Enclosure"));
    useButton->setObjectName(QStringLiteral("useButton"));
    useButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%accent%;color:%onAccent%;border-radius:4px;padding:5px 16px;"
        "font-weight:bold;}QPushButton:hover{background:%accentHov%;}")));
    auto* editButton = new QPushButton(QStringLiteral("Edit"));
    editButton->setObjectName(QStringLiteral("editButton"));
    editButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%input%;color:%text2%;border:1px solid %border2%;"
        "border-radius:4px;padding:5px 16px;}QPushButton:hover{background:%inputFocus%;}")));
    auto* deleteButton = new QPushButton(QStringLiteral("Delete"));
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    deleteButton->setStyleSheet(Theme::expand(QStringLiteral(
        "QPushButton{background:%input%;color:%text2%;border:1px solid %border2%;"
        "border-radius:4px;padding:5px 16px;}QPushButton:hover{background:%error%;color:%onAccent%;"
        "border-color:%error%;}")));
    header->addWidget(useButton);
    header->addWidget(editButton);
    header->addWidget(deleteButton);
    layout->addLayout(header);

    connect(useButton, &QPushButton::clicked, this, [this] {
        if (currentId < 0)
            return;
        // Where nobody takes the request (the enclosure page's own dialog)
        // the button stays without effect; elsewhere a driver the enclosure
        // page cannot model is explained instead of silently ignored.
        if (isSignalConnected(QMetaMethod::fromSignal(&DriverDetailWidget::useRequested)) &&
            !checkUsableForEnclosure(this, current))
            return;
        emit useRequested(currentId);
    });
    connect(editButton, &QPushButton::clicked, this, [this] {
        if (currentId >= 0)
            emit editRequested(currentId);
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        if (currentId >= 0)
            emit deleteRequested(currentId);
    });
    // The resonance check's colour is no palette colour, which the theme's
    // switch cannot rewrite; the shown driver is shown again instead.
    connect(Theme::instance(), &Theme::themeChanged, this, [this] {
        if (showing)
            setDriver(current);
    });

    auto* identity = makeDetailGroupBox(QStringLiteral("Identity"));
    auto* identityForm = makeFormLayout(identity);
    identityForm->addRow(QStringLiteral("Manufacturer:"),
                         makeLabel = plain(makeDetailValueLabel()));
    identityForm->addRow(QStringLiteral("Model:"), modelLabel = plain(makeDetailValueLabel()));
    identityForm->addRow(QStringLiteral("Date measured:"),
                         dateLabel = plain(makeDetailValueLabel()));
    identityForm->addRow(QStringLiteral("Measured by:"),
                         measuredByLabel = plain(makeDetailValueLabel()));
    layout->addWidget(identity);

    auto* setup = makeDetailGroupBox(QStringLiteral("Measurement Setup"));
    setup->setObjectName(QStringLiteral("setupGroup"));
    auto* setupForm = makeFormLayout(setup);
    setupForm->addRow(QStringLiteral("Applied voltage:"), vMeasLabel = makeDetailValueLabel());
    setupForm->addRow(QStringLiteral("Series resistor:"), rSeriesLabel = makeDetailValueLabel());
    setupForm->addRow(QStringLiteral("Voltage format:"), voltageModeLabel = makeDetailValueLabel());
    layout->addWidget(setup);

    auto* raw = makeDetailGroupBox(QStringLiteral("Raw Measurements"));
    auto* rawGrid = makeGridLayout(raw, false);
    int row = 0;
    addDetailRow(rawGrid, row, QStringLiteral("Rₑ"), QStringLiteral("DC resistance"),
                 QStringLiteral("Ω"), ReLabel);
    addDetailRow(rawGrid, row, QStringLiteral("fₛ"), QStringLiteral("Free-air resonance"),
                 QStringLiteral("Hz"), fsLabel);
    addDetailRow(rawGrid, row, QStringLiteral("Zmax"), QStringLiteral("Peak impedance"),
                 QStringLiteral("Ω"), ZmaxLabel);
    addDetailRow(rawGrid, row, QStringLiteral("f₁"), QStringLiteral("Lower side frequency"),
                 QStringLiteral("Hz"), f1Label);
    addDetailRow(rawGrid, row, QStringLiteral("f₂"), QStringLiteral("Upper side frequency"),
                 QStringLiteral("Hz"), f2Label);
    addDetailRow(rawGrid, row, QStringLiteral("Δm"), QStringLiteral("Added mass (plasticine)"),
                 QStringLiteral("g"), deltaMLabel);
    addDetailRow(rawGrid, row, QStringLiteral("f₀"), QStringLiteral("Shifted resonance (with Δm)"),
                 QStringLiteral("Hz"), foLabel);
    addDetailRow(rawGrid, row, QStringLiteral("Dᵈ"), QStringLiteral("Piston diameter"),
                 QStringLiteral("mm"), DdLabel);
    addDetailRow(rawGrid, row, QStringLiteral("Zmin"),
                 QStringLiteral("Min impedance above resonance"), QStringLiteral("Ω"), ZminLabel);
    addDetailRow(rawGrid, row, QStringLiteral("f₃"), QStringLiteral("Frequency at Zmin + 3 dB"),
                 QStringLiteral("Hz"), f3Label);
    layout->addWidget(raw);

    auto* ts = makeDetailGroupBox(QStringLiteral("Thiele/Small Parameters"));
    auto* tsGrid = makeGridLayout(ts, true);
    addDetailHeaderCell(tsGrid, 0, QStringLiteral("Sym"));
    addDetailHeaderCell(tsGrid, 1, QStringLiteral("Parameter"));
    addDetailHeaderCell(tsGrid, 2, QStringLiteral("Value"));
    addDetailHeaderCell(tsGrid, 3, QStringLiteral("Unit"));
    row = 1;
    addDetailRow(tsGrid, row, QStringLiteral("Z₁₂"),
                 QStringLiteral("Side-freq impedance √(Rₑ·Zmax)"), QStringLiteral("Ω"), Z12Label);
    addDetailRow(tsGrid, row, QStringLiteral("√f₁f₂"), QStringLiteral("Resonance verification"),
                 QStringLiteral("Hz"), fsVerifyLabel);
    addDetailRow(tsGrid, row, QStringLiteral("R₀"), QStringLiteral("Zmax / Rₑ"), dash, R0Label);
    addDetailRow(tsGrid, row, QStringLiteral("Qms"), QStringLiteral("Mechanical Q-factor"), dash,
                 QmsLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Qes"), QStringLiteral("Electrical Q-factor"), dash,
                 QesLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Qts"), QStringLiteral("Total Q-factor"), dash,
                 QtsLabel);
    addDetailRow(tsGrid, row, QStringLiteral("mms"), QStringLiteral("Moving mass (incl. air)"),
                 QStringLiteral("g"), mmsLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Cms"), QStringLiteral("Suspension compliance"),
                 QStringLiteral("mm/N"), CmsLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Rms"), QStringLiteral("Mechanical loss resistance"),
                 QStringLiteral("kg/s"), RmsLabel);
    addDetailRow(tsGrid, row, QStringLiteral("BL"), QStringLiteral("Force factor"),
                 QStringLiteral("Tm"), BLLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Sᵈ"), QStringLiteral("Effective piston area"),
                 QStringLiteral("cm²"), SdLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Vas"), QStringLiteral("Equivalent air volume"),
                 QStringLiteral("litres"), VasLabel);
    addDetailRow(tsGrid, row, QStringLiteral("SPL"),
                 QStringLiteral("Reference sensitivity (1W/1m)"), QStringLiteral("dB"), splLabel);
    addDetailRow(tsGrid, row, QStringLiteral("Lₑ"), QStringLiteral("Voice-coil inductance (emp.)"),
                 QStringLiteral("mH"), LeLabel);
    layout->addWidget(ts);

    auto* linear = makeDetailGroupBox(QStringLiteral("Additional Linear Parameters"));
    auto* linearGrid = makeGridLayout(linear, true);
    row = 0;
    addDetailRow(linearGrid, row, QStringLiteral("Znom"), QStringLiteral("Nominal impedance"),
                 QStringLiteral("Ω"), ZnomLabel);
    addDetailRow(linearGrid, row, QStringLiteral("fLe"), QStringLiteral("Le measurement frequency"),
                 QStringLiteral("Hz"), fLeLabel);
    addDetailRow(linearGrid, row, QStringLiteral("KLe"),
                 QStringLiteral("Semi-inductance coefficient"), QStringLiteral("H·s^(1-n)"),
                 KLeLabel);
    layout->addWidget(linear);

    auto* large = makeDetailGroupBox(QStringLiteral("Large Signal Parameters"));
    auto* largeGrid = makeGridLayout(large, true);
    row = 0;
    addDetailRow(largeGrid, row, QStringLiteral("Xmax"), QStringLiteral("Peak linear excursion"),
                 QStringLiteral("mm"), XmaxLabel);
    addDetailRow(largeGrid, row, QStringLiteral("Xlim"), QStringLiteral("Mechanical travel limit"),
                 QStringLiteral("mm"), XlimLabel);
    addDetailRow(largeGrid, row, QStringLiteral("Pₑ"), QStringLiteral("Rated continuous power"),
                 QStringLiteral("W"), PeLabel);
    addDetailRow(largeGrid, row, QStringLiteral("Hg"), QStringLiteral("Magnetic gap height"),
                 QStringLiteral("mm"), HgLabel);
    addDetailRow(largeGrid, row, QStringLiteral("Vd"), QStringLiteral("Peak volume displacement"),
                 QStringLiteral("cm³"), VdLabel);
    layout->addWidget(large);

    auto* notes = makeDetailGroupBox(QStringLiteral("Notes"));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLabel = plain(new QLabel(dash));
    notesLabel->setWordWrap(true);
    notesLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%; padding:4px;")));
    notesLayout->addWidget(notesLabel);
    layout->addWidget(notes);
    layout->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // Object names let tests and style rules find each value.
    const std::pair<QLabel*, const char*> names[] = {
        {makeLabel, "valueMake"},
        {modelLabel, "valueModel"},
        {dateLabel, "valueDate"},
        {measuredByLabel, "valueMeasuredBy"},
        {notesLabel, "valueNotes"},
        {vMeasLabel, "valueVMeas"},
        {rSeriesLabel, "valueRSeries"},
        {voltageModeLabel, "valueVoltageMode"},
        {ReLabel, "valueRe"},
        {fsLabel, "valueFs"},
        {ZmaxLabel, "valueZmax"},
        {f1Label, "valueF1"},
        {f2Label, "valueF2"},
        {deltaMLabel, "valueDeltaM"},
        {foLabel, "valueFo"},
        {DdLabel, "valueDd"},
        {ZminLabel, "valueZmin"},
        {f3Label, "valueF3"},
        {Z12Label, "valueZ12"},
        {R0Label, "valueR0"},
        {fsVerifyLabel, "valueFsVerify"},
        {QmsLabel, "valueQms"},
        {QesLabel, "valueQes"},
        {QtsLabel, "valueQts"},
        {mmsLabel, "valueMms"},
        {CmsLabel, "valueCms"},
        {RmsLabel, "valueRms"},
        {BLLabel, "valueBL"},
        {SdLabel, "valueSd"},
        {VasLabel, "valueVas"},
        {splLabel, "valueSpl"},
        {LeLabel, "valueLe"},
        {ZnomLabel, "valueZnom"},
        {fLeLabel, "valueFLe"},
        {KLeLabel, "valueKLe"},
        {XmaxLabel, "valueXmax"},
        {XlimLabel, "valueXlim"},
        {PeLabel, "valuePe"},
        {HgLabel, "valueHg"},
        {VdLabel, "valueVd"},
    };
    for (const auto& [label, name] : names)
        label->setObjectName(QLatin1String(name));
}

void DriverDetailWidget::setDriver(const DriverRecord& r)
{
    currentId = r.id;
    current = r;
    showing = true;

    makeLabel->setText(textOrDash(r.make));
    modelLabel->setText(textOrDash(r.model));
    measuredByLabel->setText(textOrDash(r.measured_by));
    dateLabel->setText(r.date_measured.isValid()
                           ? QLocale::c().toString(r.date_measured, QStringLiteral("dd MMM yyyy"))
                           : dash);
    notesLabel->setText(r.notes.isEmpty() ? QStringLiteral("(none)") : r.notes);

    vMeasLabel->parentWidget()->setVisible(r.v_meas > 0 || r.r_series > 0);
    const QString format =
        r.voltage_mode == 1 ? QStringLiteral("Peak-to-peak") : QStringLiteral("RMS");
    vMeasLabel->setText(
        r.v_meas > 0 ? QStringLiteral("%1 V  (%2)").arg(QString::number(r.v_meas, 'f', 3), format)
                     : dash);
    rSeriesLabel->setText(
        r.r_series > 0 ? QStringLiteral("%1 Ω").arg(QString::number(r.r_series, 'f', 1)) : dash);
    voltageModeLabel->setText(format);

    const std::tuple<QLabel*, double, int> rows[] = {
        {ReLabel, r.Re, 3},          {fsLabel, r.fs, 2},
        {ZmaxLabel, r.Zmax, 2},      {f1Label, r.f1, 2},
        {f2Label, r.f2, 2},          {deltaMLabel, r.delta_m * 1000, 2},
        {foLabel, r.fo, 2},          {DdLabel, r.Dd * 1000, 1},
        {ZminLabel, r.Zmin, 3},      {f3Label, r.f3, 0},
        {Z12Label, r.Z12, 3},        {R0Label, r.R0, 3},
        {QmsLabel, r.Qms, 3},        {QesLabel, r.Qes, 3},
        {QtsLabel, r.Qts, 3},        {mmsLabel, r.mms * 1000, 3},
        {CmsLabel, r.Cms * 1000, 3}, {RmsLabel, r.Rms, 4},
        {BLLabel, r.BL, 3},          {SdLabel, r.Sd * 10000, 2},
        {VasLabel, r.Vas * 1000, 3}, {splLabel, r.spl, 1},
        {LeLabel, r.Le * 1000, 4},   {ZnomLabel, r.Znom, 1},
        {fLeLabel, r.fLe, 1},        {KLeLabel, r.KLe, 5},
        {XmaxLabel, r.Xmax, 2},      {XlimLabel, r.Xlim, 2},
        {PeLabel, r.Pe, 1},          {HgLabel, r.Hg, 2},
        {VdLabel, r.Vd, 2},
    };
    for (const auto& [label, value, decimals] : rows)
        label->setText(numberOrDash(value, decimals));

    if (r.fs_verify > 0 && r.fs > 0) {
        const double d = fsDeviation(r.fs, r.fs_verify);
        const Theme* theme = Theme::instance();
        const QString colour =
            (std::fabs(d) < 3 ? theme->successText() : theme->error()).name(QColor::HexRgb);
        fsVerifyLabel->setText(QStringLiteral("<span style='color:%1'>%2  (%3%4 %)</span>")
                                   .arg(colour, QString::number(r.fs_verify, 'f', 2),
                                        d >= 0 ? QStringLiteral("+") : QString(),
                                        QString::number(d, 'f', 2)));
    } else {
        fsVerifyLabel->setText(dash);
    }
}

void DriverDetailWidget::clear()
{
    currentId = -1;
    current = DriverRecord();
    showing = false;
    for (QLabel* label :
         {makeLabel,    modelLabel,       dateLabel,     measuredByLabel, notesLabel, vMeasLabel,
          rSeriesLabel, voltageModeLabel, ReLabel,       fsLabel,         ZmaxLabel,  f1Label,
          f2Label,      deltaMLabel,      foLabel,       DdLabel,         ZminLabel,  f3Label,
          Z12Label,     R0Label,          fsVerifyLabel, QmsLabel,        QesLabel,   QtsLabel,
          mmsLabel,     CmsLabel,         RmsLabel,      BLLabel,         SdLabel,    VasLabel,
          splLabel,     LeLabel,          ZnomLabel,     fLeLabel,        KLeLabel,   XmaxLabel,
          XlimLabel,    PeLabel,          HgLabel,       VdLabel})
        label->setText(dash);
}
