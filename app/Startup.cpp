#include "Startup.h"

#include "MainWindow.h"
#include "Theme.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <csignal>

void setupApplication(QApplication& app)
{
    // Past the file-size limit (ulimit -f) a write would end the program, and
    // every unsaved design with it; ignored, the write fails with EFBIG and
    // the save reports it like any other failure.
    std::signal(SIGXFSZ, SIG_IGN);

    // The names come first: every QSettings of the program is keyed by them,
    // and the theme reads its stored mode on first use.
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane – T/S Parameter Manager"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationDomain(QStringLiteral("corvane.invalid"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Before any window: every page reads theme colours while it is built.
    Theme::instance()->applyTo(&app);

    QFont font(QStringLiteral("IBM Plex Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    font.setPointSize(10);
    QApplication::setFont(font);
}

int qMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    setupApplication(app);

    // Destroyed before the application object, when this function returns.
    MainWindow window;
    window.show();
    return QApplication::exec();
}
