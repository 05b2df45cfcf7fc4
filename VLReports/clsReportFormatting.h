#pragma once
// The report templates' formatting options, machine-wide settings of VLReports.
#include <QString>
#include <cstdint>

namespace vlreports {

class clsReportFormatting {
public:
    static QString ColorValue() { return QStringLiteral("VLReports.Alternating.Color"); }
    static QString EnabledValue() { return QStringLiteral("VLReports.Alternating.Enabled"); }
    static QString OrganizationValue() { return QStringLiteral("VLReports.Header.ShowOrganization"); }
    static constexpr int32_t kDefaultColor = 14540253;   // &HDDDDDD

    // Reads the three values; an absent or unreadable value keeps its default.
    void loadFormatting();
    // Writes the three values (the properties dialog).
    void saveFormatting() const;

    int32_t AlternatingColor = kDefaultColor;
    bool AlternatingColorEnabled = false;
    bool ShowOrganizationInHeaderEnabled = false;
};

} // namespace vlreports
