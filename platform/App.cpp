/*
 * Supplies the program's title and fixed version values; a title set as empty makes Title fall
 * back to the application name again.
 */
#include "platform/App.h"
#include <QCoreApplication>

namespace vb::App {

static QString& titleStore()
{
    static QString t;
    return t;
}

QString Title()
{
    if (!titleStore().isEmpty())
        return titleStore();
    return QCoreApplication::applicationName();
}

void setTitle(const QString& t) { titleStore() = t; }

int Major() { return 2; }
int Minor() { return 4; }
int Revision() { return 15; }
QString PackageBranch() { return QStringLiteral("release"); }
qint64 BuildNumber() { return 2010092100; }

} // namespace vb::App
