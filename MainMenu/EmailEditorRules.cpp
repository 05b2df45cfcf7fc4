#include "MainMenu/EmailEditorRules.h"

#include "MainMenu/modEmail.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QStringList>

namespace EmailEditorRules {
namespace {
const QString kBar = QString(QChar(0x00A6));   // the broken bar
QString yesNo(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
} // namespace

QList<Recipient> RecipientItems(const QString& taker, const QString& instructors, const QList<QVariant>& customNames)
{
    QList<Recipient> items{{taker, 0, false}, {instructors, 0, false}};
    for (int i = 0; i < customNames.size() && i < 10; ++i) {
        const QVariant& v = customNames[i];
        if (!v.isNull() && !v.toString().isEmpty())
            items.append({v.toString(), i + 1, false});
    }
    return items;
}

QList<Recipient> ReadRecipientItems(VLDatabase& vldb)
{
    QList<QVariant> names;
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("select user_custom_1, user_custom_2, user_custom_3, user_custom_4, user_custom_5, user_custom_6, "
                       "user_custom_7, user_custom_8, user_custom_9, user_custom_10 from admin"));
    if (!rs->Eof())
        for (int i = 1; i <= 10; ++i)
            names.append(rs->value(QStringLiteral("user_custom_%1").arg(i)));
    rs->Close();
    return RecipientItems(vldb.TakerReferenceSingular(), vldb.InstructorReferencePlural(), names);
}

QString CompileEmailOptions(const Fields& f)
{
    QStringList misc;
    for (int i = 2; i < f.recipients.size(); ++i)
        if (f.recipients[i].checked)
            misc << QString::number(f.recipients[i].field);
    const bool taker = !f.recipients.isEmpty() && f.recipients[0].checked;
    const bool instructors = f.recipients.size() > 1 && f.recipients[1].checked;
    return QStringList{yesNo(taker), yesNo(f.includeResult), f.from, f.subject, f.others, yesNo(instructors),
                       misc.join(u',')}
        .join(kBar);
}

void PrepareOptions(Fields& f, const QString& options)
{
    const QStringList parts = options.isEmpty() ? QStringList() : options.split(kBar);
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    if (parts.size() > 0 && !f.recipients.isEmpty())
        f.recipients[0].checked = parts[0] == QStringLiteral("Y");
    f.includeResult = parts.size() > 1 && parts[1] == QStringLiteral("Y");
    f.from = part(2);
    f.subject = part(3);
    f.others = part(4);
    if (parts.size() > 5 && f.recipients.size() > 1)
        f.recipients[1].checked = parts[5] == QStringLiteral("Y");
    if (parts.size() > 6) {
        for (const QString& n : parts[6].split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int field = n.trimmed().toInt(&ok);
            if (!ok)
                continue;
            for (int i = 2; i < f.recipients.size(); ++i)
                if (f.recipients[i].field == field) {
                    f.recipients[i].checked = true;
                    break;
                }
        }
    }
}

std::optional<Refusal> ValidateEmailInfo(const Fields& f)
{
    // A sender of blanks would pass the address check as an empty address.
    QString from = f.from;
    if (vb::Trim(from).isEmpty())
        return Refusal{QStringLiteral("Please specify the sender of this Email."), vb::vbExclamation, Focus::Sender};
    if (!modEmail::ValidateEmail(from, false))
        return Refusal{QStringLiteral("Please enter a valid email address."), vb::vbOKOnly, Focus::Sender};
    bool anyChecked = false;
    for (const Recipient& r : f.recipients)
        anyChecked = anyChecked || r.checked;
    if (f.others.isEmpty() && !anyChecked)
        return Refusal{QStringLiteral("Please specify the recipient(s) of this Email."), vb::vbExclamation, Focus::Recipients};
    QString others = f.others;
    if (!modEmail::ValidateEmail(others, true))
        return Refusal{QStringLiteral("Please enter a valid email address.  Separate multiple email addresses by using a comma."),
                       vb::vbOKOnly, Focus::Others};
    if (f.subject.isEmpty())
        return Refusal{QStringLiteral("Please specify the subject of the email."), vb::vbExclamation, Focus::Subject};
    if (f.bodyText.isEmpty())
        return Refusal{QStringLiteral("Please specify the message to display in the Email body."), vb::vbExclamation,
                       Focus::Body};
    return std::nullopt;
}

} // namespace EmailEditorRules
