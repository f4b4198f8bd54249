#include "ProjectFiles.h"

#include "DriverDatabase.h"
#include "Prompter.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

bool keptInFileName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u == '+' || u == '.';
}

} // namespace

QString sanitizeFileName(const QString& name)
{
    QString s = name;
    // " / " separates the parts of an automatic model name.
    s.replace(QStringLiteral(" / "), QStringLiteral("_"));
    s.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Kept character by character rather than by expression, so that text that
    // is not valid UTF-16 (a lone surrogate) is dropped too.
    s.erase(std::remove_if(s.begin(), s.end(), [](QChar c) { return !keptInFileName(c); }),
            s.end());
    static const QRegularExpression runs(QStringLiteral("_+"));
    static const QRegularExpression edges(QStringLiteral("^_+|_+$"));
    s.replace(runs, QStringLiteral("_"));
    s.remove(edges);
    return s.isEmpty() ? QStringLiteral("enclosure") : s;
}

QString defaultProjectBaseName(const QList<BoxModel>& models, DriverDatabase* db)
{
    QStringList makers;
    QSet<int> seen;
    const bool canRead = db && db->isOpen();
    for (const BoxModel& m : models) {
        if (m.driverId < 0 || seen.contains(m.driverId) || !canRead)
            continue;
        seen.insert(m.driverId);
        const DriverRecord driver = db->getDriver(m.driverId);
        if (driver.make.isEmpty())
            continue;
        // The makers are joined by hyphens, so a maker's own become underscores.
        QString maker = sanitizeFileName(driver.make);
        maker.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (!makers.contains(maker, Qt::CaseInsensitive))
            makers.append(maker);
    }
    std::sort(makers.begin(), makers.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (makers.isEmpty())
        return QStringLiteral("enclosure");
    return QStringLiteral("%1x_%2").arg(QString::number(models.size()),
                                        makers.join(QLatin1Char('-')));
}

void warnIfNewerFormat(QWidget* parent, const FileLoadResult& result)
{
    if (result.version <= currentFileVersion)
        return;
    Prompter::current()->warning(
        parent, QStringLiteral("Newer file format"),
        QStringLiteral("This file was saved by a newer Corvane (format v%1; this build reads "
                       "v%2). Unknown settings were ignored.")
            .arg(result.version)
            .arg(currentFileVersion));
}
