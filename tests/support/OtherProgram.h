#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// Other programs at work on the library, each a real process of its own: a
// second connection inside the test's process would share SQLite's locks
// with the program's, and the faults of two programs could not show.
namespace TestSupport {

// What a program started for a test did.
struct Ran {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return finished && exitCode == 0; }
};

// Runs program with arguments, input on its standard input, to its end;
// killed after timeoutMs.
inline Ran runProgram(const QString& program, const QStringList& arguments,
                      const QByteArray& input = QByteArray(), int timeoutMs = 30000)
{
    Ran ran;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        ran.err = "cannot start " + program.toUtf8();
        return ran;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    ran.finished = process.waitForFinished(timeoutMs);
    if (!ran.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    ran.exitCode = process.exitCode();
    ran.out = process.readAllStandardOutput();
    ran.err = process.readAllStandardError();
    return ran;
}

// One session of the sqlite3 shell on path: runs sql and quits. Empty when
// every statement ran, otherwise what the shell said; what it printed goes
// to *output.
inline QString sqliteSession(const QString& path, const QString& sql, QString* output = nullptr)
{
    const Ran ran = runProgram(QStringLiteral("sqlite3"),
                               {QStringLiteral("-bail"), QStringLiteral("-batch"),
                                QStringLiteral("-init"), QStringLiteral("/dev/null"), path},
                               (sql + QStringLiteral(";\n")).toUtf8());
    if (output)
        *output = QString::fromUtf8(ran.out).trimmed();
    if (!ran.finished)
        return QStringLiteral("the sqlite3 shell did not finish: ") + QString::fromUtf8(ran.err);
    if (ran.exitCode != 0 || !ran.err.isEmpty())
        return QString::fromUtf8(ran.err).trimmed() +
               QStringLiteral(" (exit code %1)").arg(ran.exitCode);
    return QString();
}

// A sqlite3 shell kept running on path, so that a transaction can stay open
// across the test's steps (a reader holding its snapshot, a writer holding
// the lock). Quits when it goes.
class SqliteShell {
public:
    explicit SqliteShell(const QString& path)
    {
        // Line-buffered, so each answer arrives while the shell waits for
        // the next statement.
        process.start(QStringLiteral("stdbuf"),
                      {QStringLiteral("-oL"), QStringLiteral("sqlite3"), QStringLiteral("-batch"),
                       QStringLiteral("-init"), QStringLiteral("/dev/null"), path});
        started = process.waitForStarted(10000);
    }
    ~SqliteShell() { quit(); }
    SqliteShell(const SqliteShell&) = delete;
    SqliteShell& operator=(const SqliteShell&) = delete;

    // Runs sql and waits until it ran. True when the shell said nothing on
    // its error output; what it printed goes to *output.
    bool run(const QString& sql, QString* output = nullptr)
    {
        if (!started || process.state() != QProcess::Running)
            return false;
        const QByteArray marker = "-- ran " + QByteArray::number(++statements) + " --";
        process.write((sql + QStringLiteral(";\nSELECT '") + QString::fromLatin1(marker) +
                       QStringLiteral("';\n"))
                          .toUtf8());
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        while (!out.contains(marker) && timer.elapsed() < 20000) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        errors = process.readAllStandardError();
        if (output)
            *output = QString::fromUtf8(out.left(out.indexOf(marker))).trimmed();
        return out.contains(marker) && errors.isEmpty();
    }
    // What the shell said on its error output during the last run.
    QString lastErrors() const { return QString::fromUtf8(errors); }

    // Ends the session as the shell ends it at its last line.
    void quit()
    {
        if (!started || process.state() == QProcess::NotRunning)
            return;
        process.write(".quit\n");
        process.closeWriteChannel();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

private:
    QProcess process;
    bool started = false;
    int statements = 0;
    QByteArray errors;
};

// An index another tool could add that makes SQLite refuse to store a driver
// of the given make: its expression overflows for that make alone, and
// SQLite says "integer overflow". Opening and the program's writes accept the
// file, as they accept any index, so the failure comes from the store itself,
// part way through a write. For a make no stored driver has: making the
// index computes it for every row.
inline QString refusingIndex(const QString& name, const QString& make)
{
    return QStringLiteral("CREATE INDEX \"%1\" ON drivers (abs(CASE WHEN make = '%2' THEN "
                          "-9223372036854775808 ELSE 0 END))")
        .arg(name, QString(make).replace(QLatin1Char('\''), QStringLiteral("''")));
}
constexpr char refusedByIndex[] = "integer overflow";

// The SHA-256 of a file in hexadecimal, taken by a program of its own; empty
// when it could not be read.
inline QByteArray sha256Elsewhere(const QString& path)
{
    const Ran ran = runProgram(QStringLiteral("sha256sum"), {QStringLiteral("--"), path});
    return ran.ok() ? ran.out.left(64) : QByteArray();
}

} // namespace TestSupport
