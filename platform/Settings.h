#pragma once
// The per-user application settings store (GetSetting, SaveSetting, DeleteSetting),
// kept in the user's configuration folder, one file per application name.
#include <QString>

namespace vb {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

// The folder of the settings files: VTS_SETTINGS_DIR, else the user's configuration folder.
QString SettingsDirectory();

} // namespace vb
