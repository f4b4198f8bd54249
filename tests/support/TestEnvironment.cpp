/*
 * Sets up the process every suite runs in and drives QtTest so that one aborted test function does
 * not end the whole run. Environment fixes the platform, font dpi, locale and every XDG folder,
 * all under a temporary home, before the application object exists; prepareCoreApplication then
 * gives the settings store its names, and clearSettings empties that store. exec lists the test
 * functions through the meta-object and runs QTest::qExec. When abortTest throws TestAborted, exec
 * runs cleanup itself and starts qExec again with only the functions after the aborted one.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMetaMethod>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <clocale>

namespace {

// The folder is made before the variable is exported, so code that reads the variable finds a path
// that exists.
void setPath(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

// The slots QtTest runs as test functions, in its order.
QByteArrayList testFunctions(const QObject& suite)
{
    // Fixtures are dropped by name, as are data functions below, because they run around the test
    // functions rather than being asked for on the command line.
    static const QByteArrayList special = {"initTestCase", "initTestCase_data", "cleanupTestCase",
                                           "init", "cleanup"};
    QByteArrayList out;
    const QMetaObject* meta = suite.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        // Only private slots that take no parameters and return void are kept.
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private ||
            m.parameterCount() != 0 || m.returnType() != QMetaType::Void)
            continue;
        const QByteArray name = m.name();
        if (!name.endsWith("_data") && !special.contains(name))
            out << name;
    }
    return out;
}

// A command-line argument may carry a data tag after a colon: "load:empty" gives "load", and that
// part is compared with the function names.
QByteArray functionOf(const QString& argument)
{
    return argument.section(QLatin1Char(':'), 0, 0).toLatin1();
}

} // namespace

namespace TestSupport {

Environment::Environment()
{
    // The platform, dpi and locale are fixed so that rendering and number formatting do not depend
    // on the machine; setlocale also fixes the C library's own locale.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");
    const QString home = temporaryHome.path();
    setPath("HOME", home);
    setPath("XDG_CONFIG_HOME", home + "/config");
    setPath("XDG_DATA_HOME", home + "/data");
    setPath("XDG_CACHE_HOME", home + "/cache");
    setPath("XDG_RUNTIME_DIR", home + "/runtime");
    // The runtime folder is restricted to its owner, mode 0700.
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

void prepareCoreApplication(QCoreApplication&)
{
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("corvane.invalid"));
}

bool offerOffscreenScreens(const QTemporaryDir& dir, const QByteArray& screensJson)
{
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // screensJson is inserted unchecked, so a malformed array only shows when the platform reads
    // the file.
    file.write(
        R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, "screens": )" +
        screensJson + "}");
    if (!file.flush())
        return false;
    file.close();
    // This replaces the plain "offscreen" that Environment set.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    return true;
}

void abortTest(const QString& reason, const char* file, int line)
{
    // The failure is recorded with QtTest before the throw. Outside any test function the name is
    // empty, so exec finds nothing to resume after and stops.
    QTest::qFail(qPrintable(reason), file, line);
    const char* function = QTest::currentTestFunction();
    throw TestAborted{QByteArray(function ? function : "")};
}

int exec(QObject& suite, int argc, char** argv)
{
    // The functions asked for on the command line, or all; the rest of the
    // arguments are options that every pass keeps.
    const QByteArrayList all = testFunctions(suite);
    QStringList options;
    QStringList remaining;
    // An argument naming a test function goes to remaining; anything else, such as "-v2", is an
    // option.
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        (all.contains(functionOf(argument)) ? remaining : options) << argument;
    }
    if (remaining.isEmpty()) {
        for (const QByteArray& name : all)
            remaining << QString::fromLatin1(name);
    }

    int failures = 0;
    bool first = true;
    for (;;) {
        try {
            // The first pass gets argv as given; later passes are rebuilt from the options and the
            // functions still to run.
            const int failed =
                first ? QTest::qExec(&suite, argc, argv)
                      : QTest::qExec(&suite, QStringList{QString::fromLocal8Bit(argv[0])} +
                                                 options + remaining);
            // Each abort adds one failure to what the last pass reports, capped at 127: two aborts
            // plus three failed functions give 5.
            return std::min(failures + failed, 127);
        } catch (const TestAborted& aborted) {
            first = false;
            ++failures;
            // The exception ended qExec, so cleanup is run here, and only when the suite declares
            // it.
            if (suite.metaObject()->indexOfMethod("cleanup()") >= 0)
                QMetaObject::invokeMethod(&suite, "cleanup", Qt::DirectConnection);
            const auto at =
                std::find_if(remaining.cbegin(), remaining.cend(), [&](const QString& argument) {
                    return functionOf(argument) == aborted.function;
                });
            // Left outside a test function, or in the last: nothing runs on.
            if (at == remaining.cend() || at + 1 == remaining.cend())
                return std::min(failures, 127);
            // With remaining load, save, quit and save aborted, the next pass runs only quit.
            remaining = QStringList(at + 1, remaining.cend());
        }
    }
}

void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

} // namespace TestSupport
