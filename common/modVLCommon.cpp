/*
 * Composes the version and error source texts and answers two small questions about user names and
 * question types.
 */
#include "common/modVLCommon.h"
#include "platform/App.h"

namespace modVLCommon {

QString GetVersionString()
{
    using namespace vb::App;
    return QStringLiteral("%1.%2.%3 (%4 %5)").arg(Major()).arg(Minor()).arg(Revision()).arg(PackageBranch()).arg(BuildNumber());
}

QString GetErrorSource()
{
    return vb::App::Title() + QStringLiteral(" v.") + GetVersionString();
}

bool IsAdminUserName(const QString& userName)
{
    const QString l = userName.toLower();
    return l == QStringLiteral("admin") || l == QStringLiteral("administrator");
}

// CheckBoxes starts with ten zeros; other types, including "checkboxes" in lower case, give a null
// text.
QString DefaultCorrectAnswer(const QString& questionType)
{
    return questionType == QStringLiteral("CheckBoxes") ? QStringLiteral("0000000000") : QString();
}

} // namespace modVLCommon
