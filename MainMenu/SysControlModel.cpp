#include "MainMenu/SysControlModel.h"

#include "common/CDAC_ADO.h"
#include "common/CDAC_ADO_Params.h"
#include "common/modAuthDirectory.h"
#include "platform/VB.h"

namespace SysControlModel {

QString CheckedPort(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v > 65535 || v <= 0 || v != double(qint64(v)))
        return QStringLiteral("0");
    return QString::number(qint64(v));
}

LogOptions OptionsOfLevel(int32_t level)
{
    LogOptions o;
    if (level == 0)
        return o;
    if (level == -1) {
        o.option = 1;
        return o;
    }
    o.option = 2;
    o.additions = level & 1;
    o.deletions = level & 2;
    o.changes = level & 4;
    return o;
}

int32_t KeptBits(int32_t loadedLevel)
{
    return loadedLevel == 0 || loadedLevel == -1 ? 0 : (loadedLevel & ~7);
}

int32_t LevelOfOptions(const LogOptions& o, int32_t kept)
{
    switch (o.option) {
    case 0: return 0;
    case 1: return -1;
    default: return (kept & ~7) | (o.additions ? 1 : 0) | (o.deletions ? 2 : 0) | (o.changes ? 4 : 0);
    }
}

QString DroppedFileName(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool IsLogoExtension(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return false;
    static const QStringList accepted{QStringLiteral(".ICO"), QStringLiteral(".BMP"), QStringLiteral(".GIF"),
                                      QStringLiteral(".JPG"), QStringLiteral(".JPEG")};
    return accepted.contains(fileName.mid(dot).toUpper());
}

std::optional<ComputerNameEdit> ComputerNameAfterEdit(const QString& remembered, const QString& typed)
{
    if (typed == remembered)
        return std::nullopt;
    if (typed.trimmed().isEmpty())
        return ComputerNameEdit{remembered, false};
    return ComputerNameEdit{typed, true};
}

QString StoredSmtpPassword(const QString& typed)
{
    return typed.isEmpty() ? QString() : modAuth::ProtectStoredSecret(typed, CDAC_ADO_mod::PasswordCipherKey());
}

QString RevealedSmtpPassword(const QString& stored)
{
    return stored.isEmpty() ? QString() : modAuth::RevealStoredSecret(stored, CDAC_ADO_mod::PasswordCipherKey());
}

QString UpdateAdminSQL(CDAC_ADO& db, const QList<QPair<QString, QVariant>>& columns)
{
    QStringList sets;
    for (const auto& [column, value] : columns) {
        QString literal;
        if (value.isNull())
            literal = QStringLiteral("Null");
        else if (value.typeId() == QMetaType::Bool)
            literal = db.EscapeBoolDB(value.toBool(), true);
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            literal = QString::number(value.toLongLong());
        else
            literal = u'\'' + db.EscapeSQL(value.toString()) + u'\'';
        sets << column + QStringLiteral(" = ") + literal;
    }
    return QStringLiteral("UPDATE admin SET ") + sets.join(QStringLiteral(", "));
}

} // namespace SysControlModel
