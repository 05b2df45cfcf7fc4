/*
 * Looks up shared key texts and tokens in the registry through ConfiguredText, which the two token
 * functions call with their own value name and fallback, and compares secrets without an early
 * exit.
 */
#include "common/modSuiteKeys.h"
#include "common/modRegistry.h"
#include "common/modVLCommon.h"
#include "platform/VB.h"
#include "platform/VLError.h"

namespace modSuiteKeys {

QString KeysPath()
{
    return modRegistry::SuiteKey() + QStringLiteral("\\Keys");
}

QString ConfiguredText(const QString& valueName, const QString& builtIn, bool cipherKey)
{
    const QVariant v = modRegistry::GetHKLMValue(KeysPath(), valueName);
    // Only an absent value falls back, and the built-in text skips the checks below; a present but
    // empty value raises.
    if (v.isNull())
        return builtIn;
    const QString text = v.toString();
    if (cipherKey) {
        const qsizetype bytes = vb::ToCp1252(text).size();
        if (bytes < 1 || bytes > 56)
            vb::Raise(vb::AppError(61), modVLCommon::GetErrorSource(),
                      QStringLiteral("The key text in the setting \"Keys\\%1\" must be 1 to 56 characters long.").arg(valueName));
    } else if (text.isEmpty()) {
        vb::Raise(vb::AppError(61), modVLCommon::GetErrorSource(),
                  QStringLiteral("The setting \"Keys\\%1\" is empty.").arg(valueName));
    }
    return text;
}

QString ToolsCallerToken()
{
    return ConfiguredText(QStringLiteral("ToolsCallerToken"), QStringLiteral("730914"), false);
}

QString HandoffText()
{
    return ConfiguredText(QStringLiteral("HandoffText"), QStringLiteral("vLrPt6"), false);
}

bool ConstantTimeEquals(const QString& a, const QString& b)
{
    const qsizetype n = std::max(a.size(), b.size());
    // Starting from the lengths keeps texts of different size unequal even if the longer one ends
    // in NULs, which match the zero padding below: sizes 3 and 5 give 6.
    unsigned diff = unsigned(a.size() ^ b.size());
    // Runs to the longer length and gathers differences in diff, since returning at the first
    // mismatch would reveal its position.
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned x = i < a.size() ? a[i].unicode() : 0;
        const unsigned y = i < b.size() ? b[i].unicode() : 0;
        diff |= x ^ y;
    }
    return diff == 0;
}

} // namespace modSuiteKeys
