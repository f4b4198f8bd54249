/*
 * Checks whether a stored driver has what the enclosure model needs, and warns the user when it
 * does not. The five-value overload of enclosureUseProblems holds the whole rule. The record
 * overload, both isUsableForEnclosure overloads and checkUsableForEnclosure all reach that
 * overload, so a change to the rule reaches every caller. checkUsableForEnclosure turns the
 * problems into one warning through Prompter::current().
 */
#include "EnclosureUse.h"

#include "DriverDatabase.h"
#include "Prompter.h"

QStringList enclosureUseProblems(const QString& make, const QString& model, double fs, double Qts,
                                 double Vas)
{
    QStringList problems;
    if (make.isEmpty())
        problems << QStringLiteral("it has no make");
    if (model.isEmpty())
        problems << QStringLiteral("it has no model");
    // NaN fails these tests as well.
    if (!(fs > 0))
        problems << QStringLiteral("fs must be > 0");
    if (!(Qts > 0))
        problems << QStringLiteral("Qts must be > 0");
    if (!(Vas > 0))
        problems << QStringLiteral("Vas must be > 0");
    // Problems come in a fixed order: make, model, fs, Qts, Vas. An empty model with Vas 0 gives
    // two entries.
    return problems;
}

QStringList enclosureUseProblems(const DriverRecord& record)
{
    return enclosureUseProblems(record.make, record.model, record.fs, record.Qts, record.Vas);
}

bool isUsableForEnclosure(const DriverRecord& record)
{
    return enclosureUseProblems(record).isEmpty();
}

bool isUsableForEnclosure(const DriverSummary& summary)
{
    // The summary's five fields go straight to the rule, without building a DriverRecord.
    return enclosureUseProblems(summary.make, summary.model, summary.fs, summary.Qts, summary.Vas)
        .isEmpty();
}

bool checkUsableForEnclosure(QWidget* parent, const DriverRecord& record)
{
    const QStringList problems = enclosureUseProblems(record);
    if (problems.isEmpty())
        return true;
    QString list;
    for (const QString& p : problems)
        list += QStringLiteral("• ") + p + QLatin1Char('\n');
    Prompter::current()->warning(
        parent, QStringLiteral("Use for Enclosure"),
        QStringLiteral("This driver cannot be used for an enclosure model:\n\n%1\n"
                       "Edit the driver to enter what is missing.")
            .arg(list));
    return false;
}
