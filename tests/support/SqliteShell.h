#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The sqlite3 shell run on a library file as a second program: another tool
// of the user's that changes the library while this program has it open.
// Nothing of the test's own process touches the file.
namespace SqliteShell {

// Runs sql (any number of statements) on the file at path; *output (when
// given) receives what the shell printed, one line per result row with the
// columns separated by '|'. Empty when it ran, else what went wrong.
inline QString run(const QString& path, const QString& sql, QString* output = nullptr)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return QStringLiteral("the sqlite3 shell is not installed");
    QProcess process;
    // A library busy with the program's own write is waited for, as a tool
    // of the user's would.
    process.start(shell, {QStringLiteral("-bail"), QStringLiteral("-cmd"),
                          QStringLiteral(".timeout 5000"), path});
    if (!process.waitForStarted(30000))
        return QStringLiteral("the sqlite3 shell did not start");
    process.write(sql.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return QStringLiteral("the sqlite3 shell did not finish");
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("sqlite3: ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}

// What the shell prints for sql, or the failure in brackets.
inline QString query(const QString& path, const QString& sql)
{
    QString output;
    const QString error = run(path, sql, &output);
    return error.isEmpty() ? output : QStringLiteral("[") + error + QStringLiteral("]");
}

} // namespace SqliteShell
