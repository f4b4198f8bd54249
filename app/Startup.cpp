#include "Startup.h"

#include <QApplication>
#include <QLabel>

int qMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane – T/S Parameter Manager"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationDomain(QStringLiteral("corvane.invalid"));
    QApplication::setApplicationVersion(QStringLiteral("1.2.0"));

    QLabel placeholder(QStringLiteral("Corvane"));
    placeholder.resize(400, 200);
    placeholder.show();
    return app.exec();
}
