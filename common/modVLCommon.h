#pragma once
#include <QString>

namespace modVLCommon {

QString GetVersionString();   // "2.4.15 (release 2010092100)"
QString GetErrorSource();     // "<title> v.2.4.15 (release 2010092100)"
bool IsAdminUserName(const QString& userName);
QString DefaultCorrectAnswer(const QString& questionType);

} // namespace modVLCommon
