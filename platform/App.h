#pragma once
// The running program's title and version, as the error source and the About box show them.
#include <QString>

namespace vb::App {

QString Title();                 // "Veltora", "Rizode", ... (the QCoreApplication name)
void setTitle(const QString& t);
int Major();
int Minor();
int Revision();
QString PackageBranch();         // "release"
qint64 BuildNumber();            // 2010092100

} // namespace vb::App
