/*
 * Stores application settings as text in INI files through QSettings, opening the file anew for
 * each call. Reading, saving and deleting build the file name and clean the section and key names
 * the same way, which they must do to reach the same entry.
 */
#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace vb {

QString SettingsDirectory()
{
    const QByteArray env = qgetenv("VTS_SETTINGS_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/VTS/settings");
}

static QString fileFor(const QString& appName)
{
    // Other characters, path separators among them, become '_', so "A/B" is kept in "A_B.ini" and
    // not in a sub-folder.
    QString safe = appName;
    for (QChar& c : safe)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.'))
            c = u'_';
    return SettingsDirectory() + u'/' + safe + QStringLiteral(".ini");
}

// Section and key names may hold characters that QSettings treats as groups.
static QString sanitise(const QString& s)
{
    QString out = s;
    out.replace(u'/', u'_');
    out.replace(u'\\', u'_');
    return out;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(sanitise(section));
    const QVariant v = s.value(sanitise(key));
    // Only a missing key gives the default; a saved empty text comes back empty.
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(SettingsDirectory());
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(sanitise(section));
    s.setValue(sanitise(key), value);
    s.endGroup();
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(sanitise(section));
    // Within a group, QSettings takes an empty name as the group itself, so the whole section
    // goes.
    if (key.isEmpty())
        s.remove(QString());
    else
        s.remove(sanitise(key));
    s.endGroup();
    s.sync();
}

} // namespace vb
