/*
 * Fills a TypeArrangement for an enclosure type. Every caption and flag is first set to its
 * default, and the switch on the base type from boxType changes only what differs. The type
 * choice's texts are placed by each type's choicePlace, not by table order.
 */
#include "TypeArrangement.h"

#include "BoxModel.h"
#include "FigureTexts.h"
#include "TuningName.h"

TypeArrangement arrangementFor(EncType encType)
{
    TypeArrangement a;
    a.boxVolCaption = QStringLiteral("BOX VOL");
    a.frontVolCaption = QStringLiteral("FRONT VOL");
    a.portFbCaption = QStringLiteral("fb:");
    a.portQlCaption = QStringLiteral("QL:");
    // The fc row's caption follows the type's tuning name, so no case below has to set it.
    a.fcCaption = tuningName(encType) + QLatin1Char(':');
    a.qtcCaption = QStringLiteral("Qtc:");
    // Every row of the grid stands, captioned by its figure: one the type
    // lacks reads "–", as a vented box's Qtc does, having no single Q.
    a.qtcShown = true;
    // Chosen by whether the type has a passband level, not by the switch below.
    a.splCaption = hasFigure(encType, Figure::PassbandLevel) ? QStringLiteral("Passband SPL:")
                                                             : QStringLiteral("SPL:");

    // The switch uses the type that boxType reports, so a variant takes its base type's
    // arrangement. Sealed only adds its alignments and keeps every other default.
    switch (boxType(encType).type) {
    case EncType::Vented:
        a.chamberTuningShown = true;
        a.portTuningShown = true;
        a.b4Shown = true;
        a.portTabsEnabled = true;
        break;
    case EncType::InfiniteBaffle:
        // The box volume row hides and the infinity row shows.
        a.boxVolShown = false;
        a.infinityShown = true;
        break;
    case EncType::Bandpass4:
        a.boxVolCaption = QStringLiteral("REAR (sealed)");
        a.frontVolShown = true;
        a.frontVolCaption = QStringLiteral("FRONT VOL (ported)");
        a.frontTuningShown = true;
        a.portTuningShown = true;
        a.portFbCaption = QStringLiteral("Front fb:");
        a.portQlCaption = QStringLiteral("Front QL:");
        a.portHeadingShown = true;
        a.portHeading = QStringLiteral("FRONT PORT");
        a.bp4FlatShown = true;
        a.portTabsEnabled = true;
        a.qtcCaption = QStringLiteral("Ripple:");
        break;
    // Only this case sets the dual port layout, and the PORT tab's tuning is captioned as the rear
    // chamber's.
    case EncType::Bandpass6:
        a.boxVolCaption = QStringLiteral("REAR");
        a.frontVolShown = true;
        a.frontTuningShown = true;
        a.rearTuningShown = true;
        a.portTuningShown = true;
        a.portFbCaption = QStringLiteral("Rear fb:");
        a.portQlCaption = QStringLiteral("Rear QL:");
        a.dualPortLayout = true;
        a.bp6FlatShown = true;
        a.portTabsEnabled = true;
        a.qtcCaption = QStringLiteral("Ripple:");
        break;
    case EncType::Sealed:
        a.besselShown = true;
        a.butterworthShown = true;
        break;
    }
    return a;
}

QStringList typeChoiceTexts()
{
    // The list is sized first so that each text can go straight to its choicePlace. Each place
    // must be below the number of types and differ from the others.
    QStringList texts(int(boxTypes().size()));
    for (const BoxTypeInfo& t : boxTypes())
        texts[t.choicePlace] = QString::fromUtf8(t.choiceText);
    return texts;
}
