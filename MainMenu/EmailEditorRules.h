#pragma once
// The rules of the e-mail message editor without its window: the recipient items,
// the options text stored with the message and read back from it, and the checks
// before the message is taken.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class VLDatabase;

namespace EmailEditorRules {

// One item of the recipient list. Item 0 is the taker, item 1 the instructors
// (field 0 both), then one item per named custom user field (field 1 to 10).
struct Recipient {
    QString text;
    int field = 0;
    bool checked = false;
};

// What the editor holds, apart from the body's rich text.
struct Fields {
    QList<Recipient> recipients;
    bool includeResult = false;
    QString from;
    QString subject;
    QString others;     // other addresses, comma-separated
    QString bodyText;   // the body's plain text
};

// The list's items from the two designations and the ten custom field names
// (user_custom_1 .. 10 in order; Null or empty ones are left out).
QList<Recipient> RecipientItems(const QString& taker, const QString& instructors, const QList<QVariant>& customNames);
// The same from the institution's designations and its admin row.
QList<Recipient> ReadRecipientItems(VLDatabase& vldb);

// Parts 0 to 6 joined by the broken bar.
QString CompileEmailOptions(const Fields& f);
// Shows a stored options text: parts that are present set their controls, the
// others keep their state (sender, subject and other addresses become empty).
void PrepareOptions(Fields& f, const QString& options);

// The control a refusal puts the focus on.
enum class Focus { Sender, Recipients, Others, Subject, Body };
struct Refusal {
    QString text;
    int style = 0;   // message box style
    Focus focus = Focus::Sender;
};
// The six checks in order; nothing when the message may be taken.
std::optional<Refusal> ValidateEmailInfo(const Fields& f);

} // namespace EmailEditorRules
