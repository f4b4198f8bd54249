#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Suites built to run without widgets get CORVANE_NO_WIDGETS; Qt defines
// QT_WIDGETS_LIB in whatever links Qt Widgets, even through a library.
#if defined(CORVANE_NO_WIDGETS) && defined(QT_WIDGETS_LIB)
#error "a suite that runs without widgets links Qt Widgets"
#endif

class QCoreApplication;
class QObject;

namespace TestSupport {

// The process as every test sees it: offscreen platform, 96 dpi, C locale,
// and a temporary home for settings and data. Made before the application
// object and dropped after it, so the home goes once nothing writes into it
// any more.
class Environment {
public:
    Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    QTemporaryDir temporaryHome;
};

// After the application object exists: the names settings are stored under.
void prepareCoreApplication(QCoreApplication& app);
// Removes every stored setting of the temporary home.
void clearSettings();

// |actual − expected| within abs, or within rel of |expected|.
inline bool near(double actual, double expected, double rel, double abs = 0.0)
{
    if (std::isnan(actual) || std::isnan(expected))
        return std::isnan(actual) && std::isnan(expected);
    const double diff = std::fabs(actual - expected);
    return diff <= abs || diff <= rel * std::fabs(expected);
}

// Thrown by abortTest once the running test has failed. QtTest 6.4 ends the
// whole run at an exception; exec goes on with the test functions after the
// one that threw.
struct TestAborted {
    QByteArray function;
};

// Fails the running test with reason and leaves it, from any depth of
// helpers: for a fixture that has nothing sensible to return, such as a
// control that is not there.
[[noreturn]] void abortTest(const QString& reason, const char* file, int line);

// Makes the offscreen platform offer the screens listed in screensJson (a
// JSON array of objects with name, x, y, width and height), without window
// frames and with synchronous window events. Call after Environment and
// before the application object; the file is written into dir, which must
// outlive the application. False when the file cannot be written.
bool offerOffscreenScreens(const QTemporaryDir& dir, const QByteArray& screensJson);

// QTest::qExec, but a test left through abortTest fails alone and the suite
// runs on; its cleanup() still runs. Returns the number of failures.
int exec(QObject& suite, int argc, char** argv);

} // namespace TestSupport

// Fails with both values shown when actual is not near expected.
#define COMPARE_NEAR(actual, expected, rel, abs)                                                   \
    do {                                                                                           \
        const double a_ = (actual);                                                                \
        const double e_ = (expected);                                                              \
        if (!TestSupport::near(a_, e_, (rel), (abs)))                                              \
            QFAIL(qPrintable(QStringLiteral("%1 = %2, expected %3 (rel %4, abs %5)")               \
                                 .arg(QStringLiteral(#actual))                                     \
                                 .arg(a_, 0, 'g', 17)                                              \
                                 .arg(e_, 0, 'g', 17)                                              \
                                 .arg(double(rel))                                                 \
                                 .arg(double(abs))));                                              \
    } while (false)

// A QtTest main: the prepared environment, then the application object made
// ready by prepare, then the suite.
#define CORVANE_TEST_MAIN_OF(Application, prepare, TestObject)                                     \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestSupport::Environment environment;                                                      \
        Application app(argc, argv);                                                               \
        prepare(app);                                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return TestSupport::exec(tc, argc, argv);                                                  \
    }

// The main of a suite without widgets.
#define CORVANE_CORE_TEST_MAIN(TestObject)                                                         \
    CORVANE_TEST_MAIN_OF(QCoreApplication, TestSupport::prepareCoreApplication, TestObject)
