#include "EnclosureUse.h"

#include "Prompter.h"

QStringList enclosureUseProblems(const DriverRecord& record)
{
    QStringList problems;
    if (record.make.isEmpty())
        problems << QStringLiteral("it has no make");
    if (record.model.isEmpty())
        problems << QStringLiteral("it has no model");
    // NaN fails these tests as well.
    if (!(record.fs > 0))
        problems << QStringLiteral("fs must be > 0");
    if (!(record.Qts > 0))
        problems << QStringLiteral("Qts must be > 0");
    if (!(record.Vas > 0))
        problems << QStringLiteral("Vas must be > 0");
    return problems;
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
