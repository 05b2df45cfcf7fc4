/*
 * Loads and saves the report formatting options under the registry key from
 * modRegistry::SuiteKey(), tolerating values stored as text.
 */
#include "VLReports/clsReportFormatting.h"
#include "common/modRegistry.h"
#include "platform/VB.h"

namespace vlreports {

namespace {

// A DWORD is taken as it is; text may be hexadecimal, True, False or decimal, so "&hDDDDDD" gives
// 14540253 and "True" gives -1. A failed parse can still set out to 0, so the result must be
// tested before out is used.
bool readNumber(const QString& name, int64_t& out)
{
    const QVariant v = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), name);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Int) {
        out = v.toInt();
        return true;
    }
    QString t = v.toString().trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
        out = t.mid(2).toLongLong(&ok, 16);
    else if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        out = -1, ok = true;
    else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        out = 0, ok = true;
    else
        out = t.toLongLong(&ok);
    return ok;
}

} // namespace

void clsReportFormatting::loadFormatting()
{
    int64_t n = 0;
    AlternatingColor = kDefaultColor;
    // A number outside the 24-bit colour range leaves the default in place.
    if (readNumber(ColorValue(), n) && n >= 0 && n <= 0xFFFFFF)
        AlternatingColor = int32_t(n);
    // The && keeps n, which may still hold the colour, from being tested when the value is absent.
    AlternatingColorEnabled = readNumber(EnabledValue(), n) && n != 0;
    ShowOrganizationInHeaderEnabled = readNumber(OrganizationValue(), n) && n != 0;
}

void clsReportFormatting::saveFormatting() const
{
    const QString key = modRegistry::SuiteKey();
    modRegistry::SaveHKLMValue(key, ColorValue(), AlternatingColor, modRegistry::REG_DWORD);
    modRegistry::SaveHKLMValue(key, EnabledValue(), AlternatingColorEnabled ? 1 : 0, modRegistry::REG_DWORD);
    modRegistry::SaveHKLMValue(key, OrganizationValue(), ShowOrganizationInHeaderEnabled ? 1 : 0, modRegistry::REG_DWORD);
}

} // namespace vlreports
