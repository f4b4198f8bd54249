/*
 * Shows one DriverRecord as read-only labels in titled groups inside a scroll area, with buttons
 * that pass the shown driver's id on as use, edit and delete requests. The constructor builds
 * every label once, through setupUi and the build methods, and keeps pointers to them in members.
 * setDriver then fills those labels from a record, and clear sets them back to the dash. The
 * figures table drives both the building and the filling, each entry matched by index to a slot of
 * figureLabels. In the Dialog arrangement the groups stand in two columns, the use and delete
 * buttons are hidden, and figure rows with no value are hidden too.
 */
#include "DriverDetailWidget.h"

#include "EnclosureUse.h"
#include "NumberText.h"
#include "Theme.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {

// The one marker for "no value". showOnlyGivenFigures tells an empty figure from a given one by
// comparing the label's text with this exact string.
const QString dash = QStringLiteral("–");

// Used for the identity and setup form fields. It starts as the dash, so a label stays readable
// before any driver is set.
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

// Puts symbol, description, value and unit in columns 0 to 3 of one grid row and moves row on by
// one. The new value label comes back through the label reference so the caller can store it.
// showOnlyGivenFigures relies on these four cells sharing one row.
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

// Header cells always go into row 0, so a grid that has them must start its figure rows at 1.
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

// With the stretch, column 1 (the descriptions) takes the spare width at twice the weight of the
// other columns.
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

// Zero and negative values show the dash as well, because a record holds 0 for a figure it lacks.
// For example, 0.0123 with 4 decimals gives "0.0123", and 0 gives the dash.
QString numberOrDash(double value, int decimals)
{
    // NaN fails the test as well, so it shows the dash too.
    return value > 0 ? QString::number(value, 'f', decimals) : dash;
}

QString textOrDash(const QString& text)
{
    return text.isEmpty() ? dash : text;
}

// A driver measured by the impedance method holds the readings only a sweep
// gives: the peak impedance and both side frequencies. A datasheet has no
// field for them, so a typed-in or imported datasheet driver has none, and
// its set-up values are the record's defaults, not a measurement's.
bool wasMeasured(const DriverRecord& r)
{
    // All three must be above 0. A record that has only some of them counts as not measured.
    return r.Zmax > 0 && r.f1 > 0 && r.f2 > 0;
}

// The grids of figures, in the order they stand on the page.
enum Section { Raw, ThieleSmall, Linear, LargeSignal };

// Looked up as sections[section], so the sections array must list its entries in the order of the
// Section enum.
struct SectionSpec {
    const char* title;
    // A Sym/Parameter/Value/Unit header above the rows.
    bool header;
    bool stretchDescription;
};

const SectionSpec sections[] = {
    {"Raw Measurements", false, false},
    {"Thiele/Small Parameters", true, true},
    {"Additional Linear Parameters", false, true},
    {"Large Signal Parameters", false, true},
};

// value is a pointer to a double member of DriverRecord, and scale turns the stored number into
// the unit shown. For example, Dd 0.165 times 1000 shows 165.0 mm, and Sd 0.0133 times 10000 shows
// 133.00 cm². The table must keep each section's entries together, in enum order: buildFigures
// walks it in one pass, so an entry placed out of order would never get a label.
struct Figure {
    Section section;
    const char* symbol;
    const char* description;
    const char* unit; // nullptr: none, shown as the dash
    const char* objectName;
    double DriverRecord::*value;
    double scale; // from the record's unit to the one shown
    int decimals;
};

// One row per figure shown: where it stands, what it is called and how its
// value is printed.
const Figure figures[] = {
    {Raw, "Rₑ", "DC resistance", "Ω", "valueRe", &DriverRecord::Re, 1, 3},
    {Raw, "fₛ", "Free-air resonance", "Hz", "valueFs", &DriverRecord::fs, 1, 2},
    {Raw, "Zmax", "Peak impedance", "Ω", "valueZmax", &DriverRecord::Zmax, 1, 2},
    {Raw, "f₁", "Lower side frequency", "Hz", "valueF1", &DriverRecord::f1, 1, 2},
    {Raw, "f₂", "Upper side frequency", "Hz", "valueF2", &DriverRecord::f2, 1, 2},
    {Raw, "Δm", "Added mass (plasticine)", "g", "valueDeltaM", &DriverRecord::delta_m, 1000, 2},
    {Raw, "f₀", "Shifted resonance (with Δm)", "Hz", "valueFo", &DriverRecord::fo, 1, 2},
    {Raw, "Dᵈ", "Piston diameter", "mm", "valueDd", &DriverRecord::Dd, 1000, 1},
    {Raw, "Zmin", "Min impedance above resonance", "Ω", "valueZmin", &DriverRecord::Zmin, 1, 3},
    {Raw, "f₃", "Frequency at Zmin + 3 dB", "Hz", "valueF3", &DriverRecord::f3, 1, 0},
    {ThieleSmall, "Z₁₂", "Side-freq impedance √(Rₑ·Zmax)", "Ω", "valueZ12", &DriverRecord::Z12, 1,
     3},
    // Shown as the resonance check, not by its decimals.
    {ThieleSmall, "√f₁f₂", "Resonance verification", "Hz", "valueFsVerify",
     &DriverRecord::fs_verify, 1, 2},
    {ThieleSmall, "R₀", "Zmax / Rₑ", nullptr, "valueR0", &DriverRecord::R0, 1, 3},
    {ThieleSmall, "Qms", "Mechanical Q-factor", nullptr, "valueQms", &DriverRecord::Qms, 1, 3},
    {ThieleSmall, "Qes", "Electrical Q-factor", nullptr, "valueQes", &DriverRecord::Qes, 1, 3},
    {ThieleSmall, "Qts", "Total Q-factor", nullptr, "valueQts", &DriverRecord::Qts, 1, 3},
    {ThieleSmall, "mms", "Moving mass (incl. air)", "g", "valueMms", &DriverRecord::mms, 1000, 3},
    {ThieleSmall, "Cms", "Suspension compliance", "mm/N", "valueCms", &DriverRecord::Cms, 1000, 3},
    {ThieleSmall, "Rms", "Mechanical loss resistance", "kg/s", "valueRms", &DriverRecord::Rms, 1,
     4},
    {ThieleSmall, "BL", "Force factor", "Tm", "valueBL", &DriverRecord::BL, 1, 3},
    {ThieleSmall, "Sᵈ", "Effective piston area", "cm²", "valueSd", &DriverRecord::Sd, 10000, 2},
    {ThieleSmall, "Vas", "Equivalent air volume", "litres", "valueVas", &DriverRecord::Vas, 1000,
     3},
    {ThieleSmall, "SPL", "Reference sensitivity (1W/1m)", "dB", "valueSpl", &DriverRecord::spl, 1,
     1},
    {ThieleSmall, "Lₑ", "Voice-coil inductance (emp.)", "mH", "valueLe", &DriverRecord::Le, 1000,
     4},
    {Linear, "Znom", "Nominal impedance", "Ω", "valueZnom", &DriverRecord::Znom, 1, 1},
    {Linear, "fLe", "Le measurement frequency", "Hz", "valueFLe", &DriverRecord::fLe, 1, 1},
    {Linear, "KLe", "Semi-inductance coefficient", "H·s^(1-n)", "valueKLe", &DriverRecord::KLe, 1,
     5},
    {LargeSignal, "Xmax", "Peak linear excursion", "mm", "valueXmax", &DriverRecord::Xmax, 1, 2},
    {LargeSignal, "Xlim", "Mechanical travel limit", "mm", "valueXlim", &DriverRecord::Xlim, 1, 2},
    {LargeSignal, "Pₑ", "Rated continuous power", "W", "valuePe", &DriverRecord::Pe, 1, 1},
    {LargeSignal, "Hg", "Magnetic gap height", "mm", "valueHg", &DriverRecord::Hg, 1, 2},
    {LargeSignal, "Vd", "Peak volume displacement", "cm³", "valueVd", &DriverRecord::Vd, 1, 2},
};
} // namespace

// The arrangement is set in the initialiser list, before setupUi runs, because the build methods
// choose their layout by it.
DriverDetailWidget::DriverDetailWidget(QWidget* parent, Arrangement arrangement)
    : QWidget(parent), arrangement(arrangement)
{
    setupUi();
}

// Everything goes into a content widget that the scroll area holds. In the Dialog arrangement the
// identity, setup, raw figures and notes go into the left column and the other figure groups into
// the right one. Each column ends in a stretch so its groups stay at the top.
void DriverDetailWidget::setupUi()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    buildHeader(layout);
    if (arrangement == Arrangement::Dialog) {
        auto* columns = new QHBoxLayout;
        columns->setSpacing(12);
        auto* left = new QVBoxLayout;
        left->setSpacing(12);
        auto* right = new QVBoxLayout;
        right->setSpacing(12);
        buildIdentity(left);
        buildSetup(left);
        buildFigures(left, right);
        buildNotes(left);
        left->addStretch();
        right->addStretch();
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        layout->addLayout(columns);
    } else {
        buildIdentity(layout);
        buildSetup(layout);
        buildFigures(layout, layout);
        buildNotes(layout);
    }
    layout->addStretch();

    // The scroll area is made after the content is built. Being widget-resizable, it keeps the
    // content as wide as the visible area.
    scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

// Makes the title and the three request buttons and connects them. Every request carries
// currentId, and none is sent while currentId is below 0, as it is after clear.
void DriverDetailWidget::buildHeader(QVBoxLayout* layout)
{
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
    // A dialog shows a driver that is already in use, and deleting belongs
    // to the library: only the edit request means anything there.
    if (arrangement == Arrangement::Dialog) {
        useButton->hide();
        deleteButton->hide();
    }

    // The use request goes through checkUsableForEnclosure with the stored record when something
    // listens. A false answer from that check stops the signal.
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
        // showing is only true between setDriver and clear, so a theme switch with no driver shown
        // changes nothing.
        if (!showing)
            return;
        // Restyled where the reader is, not sent back to the top.
        const int at = scroll->verticalScrollBar()->value();
        // setDriver sends the scroll bar back to 0, so the position is read before the call and
        // set again after it.
        setDriver(current);
        scroll->verticalScrollBar()->setValue(at);
    });
}

// Each FormRow pairs a caption with a pointer to the label member that should hold the field.
// addValueLabel fills that member, and plain keeps user-typed make, model and names from being
// read as markup.
void DriverDetailWidget::buildIdentity(QVBoxLayout* layout)
{
    auto* identity = makeDetailGroupBox(QStringLiteral("Identity"));
    auto* form = makeFormLayout(identity);
    const FormRow rows[] = {
        {"Manufacturer:", &DriverDetailWidget::makeLabel, "valueMake"},
        {"Model:", &DriverDetailWidget::modelLabel, "valueModel"},
        {"Date measured:", &DriverDetailWidget::dateLabel, "valueDate"},
        {"Measured by:", &DriverDetailWidget::measuredByLabel, "valueMeasuredBy"},
    };
    for (const FormRow& row : rows)
        form->addRow(QString::fromUtf8(row.text), plain(addValueLabel(row)));
    layout->addWidget(identity);
}

// The group's box is the parent of the setup labels, so setDriver hides or shows the whole group
// through vMeasLabel->parentWidget(). These labels are not made plain, because setDriver only
// writes numbers and fixed words into them.
void DriverDetailWidget::buildSetup(QVBoxLayout* layout)
{
    auto* setup = makeDetailGroupBox(QStringLiteral("Measurement Setup"));
    setup->setObjectName(QStringLiteral("setupGroup"));
    auto* form = makeFormLayout(setup);
    const FormRow rows[] = {
        {"Applied voltage:", &DriverDetailWidget::vMeasLabel, "valueVMeas"},
        {"Series resistor:", &DriverDetailWidget::rSeriesLabel, "valueRSeries"},
        {"Voltage format:", &DriverDetailWidget::voltageModeLabel, "valueVoltageMode"},
    };
    for (const FormRow& row : rows)
        form->addRow(QString::fromUtf8(row.text), addValueLabel(row));
    layout->addWidget(setup);
}

QLabel* DriverDetailWidget::addValueLabel(const FormRow& row)
{
    QLabel* label = makeDetailValueLabel();
    label->setObjectName(QLatin1String(row.objectName));
    // Assigns the new label through the member pointer, so setDriver and clear find it under its
    // field name.
    this->*row.label = label;
    return label;
}

void DriverDetailWidget::buildFigures(QVBoxLayout* first, QVBoxLayout* rest)
{
    // The table and the figureLabels slots must have the same length, because label i displays
    // figure i.
    static_assert(std::size(figures) == figureCount);
    std::size_t next = 0;
    for (int section = Raw; section <= LargeSignal; ++section) {
        const SectionSpec& spec = sections[section];
        auto* group = makeDetailGroupBox(QString::fromUtf8(spec.title));
        auto* grid = makeGridLayout(group, spec.stretchDescription);
        int row = 0;
        if (spec.header) {
            addDetailHeaderCell(grid, 0, QStringLiteral("Sym"));
            addDetailHeaderCell(grid, 1, QStringLiteral("Parameter"));
            addDetailHeaderCell(grid, 2, QStringLiteral("Value"));
            addDetailHeaderCell(grid, 3, QStringLiteral("Unit"));
            row = 1;
        }
        // next carries on across sections, so each section takes the run of entries that directly
        // follows the previous section's.
        for (; next < std::size(figures) && figures[next].section == section; ++next) {
            const Figure& f = figures[next];
            QLabel*& label = figureLabels[next];
            addDetailRow(grid, row, QString::fromUtf8(f.symbol), QString::fromUtf8(f.description),
                         f.unit ? QString::fromUtf8(f.unit) : dash, label);
            label->setObjectName(QLatin1String(f.objectName));
            // The resonance-check label is singled out by its record member, because setDriver
            // writes it separately, with a colour.
            if (f.value == &DriverRecord::fs_verify)
                fsVerifyLabel = label;
        }
        (section == Raw ? first : rest)->addWidget(group);
    }
}

// Hides every figure row whose value label shows the dash, and hides a group that has no given row
// left. A row is found through the value label's position in its group's grid, and every widget in
// that row follows the label. The Thiele/Small header row is never touched, so it stays visible
// while its group is shown.
void DriverDetailWidget::showOnlyGivenFigures()
{
    QHash<QWidget*, bool> groupHasValue;
    for (QLabel* value : figureLabels) {
        // Judged by the label's text, so this must run after setDriver has written every figure
        // label.
        const bool given = value->text() != dash;
        auto* grid = qobject_cast<QGridLayout*>(value->parentWidget()->layout());
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(value), &row, &column, &rowSpan, &columnSpan);
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
                item->widget()->setVisible(given);
        }
        // The hash inserts false for a group it has not seen yet, so a group ends up true if any
        // one of its rows is given.
        groupHasValue[value->parentWidget()] |= given;
    }
    // Layouts keep the sizes they measured; a dialog not shown yet would be
    // sized for the rows just hidden.
    for (auto it = groupHasValue.cbegin(); it != groupHasValue.cend(); ++it) {
        it.key()->setVisible(it.value());
        it.key()->updateGeometry();
    }
    scroll->widget()->updateGeometry();
    updateGeometry();
}

void DriverDetailWidget::buildNotes(QVBoxLayout* layout)
{
    auto* notes = makeDetailGroupBox(QStringLiteral("Notes"));
    auto* notesLayout = new QVBoxLayout(notes);
    notesLabel = plain(new QLabel(dash));
    notesLabel->setObjectName(QStringLiteral("valueNotes"));
    notesLabel->setWordWrap(true);
    notesLabel->setStyleSheet(Theme::expand(QStringLiteral("color:%text2%; padding:4px;")));
    notesLayout->addWidget(notesLabel);
    layout->addWidget(notes);
}

QSize DriverDetailWidget::sizeHint() const
{
    // Uses the content widget's own hint rather than the scroll area's, so a dialog can size
    // itself to show every group without scrolling.
    const QSize content = scroll->widget()->sizeHint();
    // Room for a vertical scroll bar, should the screen be too small after all.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    return QSize(content.width() + bar, content.height());
}

// Keeps a copy of the record in current, for the theme refresh and the enclosure check. It then
// fills every label, turning missing values into the dash.
void DriverDetailWidget::setDriver(const DriverRecord& r)
{
    scroll->verticalScrollBar()->setValue(0);
    currentId = r.id;
    current = r;
    showing = true;

    makeLabel->setText(textOrDash(r.make));
    modelLabel->setText(textOrDash(r.model));
    measuredByLabel->setText(textOrDash(r.measured_by));
    // QLocale::c() gives the same month abbreviation whatever the system language is, for example
    // "01 May 2024".
    dateLabel->setText(r.date_measured.isValid()
                           ? QLocale::c().toString(r.date_measured, QStringLiteral("dd MMM yyyy"))
                           : dash);
    const bool measured = wasMeasured(r);
    // The caption is found through the form that holds the date label. A driver that was not
    // measured shows the date it was added under "Date added:".
    if (auto* form = qobject_cast<QFormLayout*>(dateLabel->parentWidget()->layout())) {
        if (auto* caption = qobject_cast<QLabel*>(form->labelForField(dateLabel)))
            caption->setText(measured ? QStringLiteral("Date measured:")
                                      : QStringLiteral("Date added:"));
    }
    notesLabel->setText(r.notes.isEmpty() ? QStringLiteral("(none)") : r.notes);

    // The setup group is shown only for a measured driver that has an applied voltage or a series
    // resistor above 0.
    vMeasLabel->parentWidget()->setVisible(measured && (r.v_meas > 0 || r.r_series > 0));
    // A voltage_mode of 1 means peak-to-peak; any other value is shown as RMS.
    const QString format =
        r.voltage_mode == 1 ? QStringLiteral("Peak-to-peak") : QStringLiteral("RMS");
    vMeasLabel->setText(
        r.v_meas > 0 ? QStringLiteral("%1 V  (%2)").arg(QString::number(r.v_meas, 'f', 3), format)
                     : dash);
    rSeriesLabel->setText(
        r.r_series > 0 ? QStringLiteral("%1 Ω").arg(QString::number(r.r_series, 'f', 1)) : dash);
    voltageModeLabel->setText(format);

    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const Figure& f = figures[i];
        // The resonance check is skipped here because it is written below, with its colour and
        // deviation.
        if (figureLabels[i] != fsVerifyLabel)
            figureLabels[i]->setText(numberOrDash(r.*f.value * f.scale, f.decimals));
    }

    // The colour depends on the deviation d that fsDeviation returns for fs and fs_verify. For
    // example, d = 2.5 shows the success colour, while d = -3 or 3.4 shows the error colour. The
    // label was not made plain, so the span can carry the colour.
    if (r.fs_verify > 0 && r.fs > 0) {
        const double d = fsDeviation(r.fs, r.fs_verify);
        const Theme* theme = Theme::instance();
        const QString colour =
            (std::fabs(d) < 3 ? theme->successText() : theme->error()).name(QColor::HexRgb);
        fsVerifyLabel->setText(
            QStringLiteral("<span style='color:%1'>%2  (%3 %)</span>")
                .arg(colour, QString::number(r.fs_verify, 'f', 2), NumberText::signedFixed(d, 2)));
    } else {
        fsVerifyLabel->setText(dash);
    }
    // Only the dialog hides the empty figures; the page keeps every row and shows the dash for a
    // missing value.
    if (arrangement == Arrangement::Dialog)
        showOnlyGivenFigures();
}

void DriverDetailWidget::clear()
{
    // A currentId of -1 keeps the buttons from sending requests, and a false showing stops the
    // theme refresh from showing the old driver again.
    currentId = -1;
    current = DriverRecord();
    showing = false;
    for (QLabel* label : {makeLabel, modelLabel, dateLabel, measuredByLabel, notesLabel, vMeasLabel,
                          rSeriesLabel, voltageModeLabel})
        label->setText(dash);
    for (QLabel* label : figureLabels)
        label->setText(dash);
}
