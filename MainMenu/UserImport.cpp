/*
 * Stores import records in table takers inside one transaction, adding new users and updating or
 * keeping those whose name already exists. The field order of FixedFields, followed by the custom
 * fields, indexes the columns vector, which says what cell of a record feeds each field.
 * WriteRecords first loads the existing users into a hash, then looks up each record's name there
 * and lets setFields fill the row. The hash grows with each added user, so a name repeated in the
 * input meets the row stored for it earlier. A failing record or commit is reported in the Outcome
 * with nothing listed as written.
 */
#include "MainMenu/UserImport.h"

#include "common/CDAC_ADO.h"
#include "common/CMD5.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"

#include <exception>

namespace UserImport {

namespace {

// The column of each fixed field, in field order.
const char* const kFixedColumns[] = {"ta_first", "ta_last",    "ta_mi",      "ta_id1",      "ta_id2",
                                     "ta_phone", "ta_address", "ta_city",    "ta_state",    "ta_country",
                                     "ta_zip",   "ta_username", "ta_password", "ta_email",  "ta_gender",
                                     "ta_resetpassword"};
// Must equal the number of entries in kFixedColumns and FixedFields. Custom field i is looked up
// at 16 + i in the columns vector, so a wrong count would shift them all.
constexpr int kFixedCount = 16;

// An unmapped field (-1) and a record with too few cells both read as empty text instead of
// failing.
QString cell(const QStringList& record, int column)
{
    return column >= 0 && column < record.size() ? record.at(column) : QString();
}

// Text cut to the column's size, or Null when empty.
QVariant cutText(platform::db::Recordset& rs, const QString& column, const QString& text)
{
    if (text.isEmpty())
        return QVariant();
    // The limit comes from the recordset itself: with a size of 50, a text of 60 characters keeps
    // its first 50. A size that is not positive means no cut.
    const int size = rs.Fields(column).DefinedSize();
    return size > 0 && text.size() > size ? QVariant(text.left(size)) : QVariant(text);
}

// Sets the columns of the record's fields; an update leaves fields without a column alone.
void setFields(platform::db::Recordset& rs, const QStringList& record, const QVector<int>& columns,
               const QList<CustomField>& custom, bool isNew)
{
    // Stops before the last fixed field, "Reset Password", which holds a yes/no value rather than
    // text and is set below.
    for (int f = 0; f < kFixedCount - 1; ++f) {
        const int col = columns.value(f, -1);
        // The default -1 also covers a columns vector that is too short. On an update, an unmapped
        // field keeps its stored value, but a mapped one with an empty cell is set to Null.
        if (col < 0 && !isNew)
            continue;
        const QString column = QString::fromLatin1(kFixedColumns[f]);
        const QString text = cell(record, col);
        // the digest is of the whole cell, never of a cut one
        if (f == kPasswordField)
            rs.Fields(column) = text.isEmpty() ? QVariant() : QVariant(CMD5().md5(text));
        else
            rs.Fields(column) = cutText(rs, column, text);
    }
    const int resetCol = columns.value(kResetPasswordField, -1);
    // A new user without this column gets false, since the missing cell reads as empty.
    if (resetCol >= 0 || isNew)
        rs.Fields(QStringLiteral("ta_resetpassword")) = ResetPasswordValue(cell(record, resetCol));
    for (int i = 0; i < custom.size(); ++i) {
        const int col = columns.value(kFixedCount + i, -1);
        if (col < 0 && !isNew)
            continue;
        // The column is named by the field's own number, not by its position i: if only labels 1
        // and 4 are set, the second entry writes ta_custom4.
        const QString column = QStringLiteral("ta_custom%1").arg(custom.at(i).number);
        rs.Fields(column) = cutText(rs, column, cell(record, col));
    }
}

} // namespace

const QStringList& FixedFields()
{
    // The order is tied to kFixedColumns and to the field constants of the header; a name inserted
    // in the middle would send cells to the wrong columns.
    static const QStringList names{QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Middle Name"),
                                   QStringLiteral("ID1"),        QStringLiteral("ID2"),       QStringLiteral("Phone"),
                                   QStringLiteral("Address"),    QStringLiteral("City"),      QStringLiteral("State"),
                                   QStringLiteral("Country"),    QStringLiteral("Zip"),       QStringLiteral("User Name"),
                                   QStringLiteral("Password"),   QStringLiteral("E-mail"),    QStringLiteral("Gender"),
                                   QStringLiteral("Reset Password")};
    return names;
}

QList<CustomField> CustomFields(CDAC_ADO& db)
{
    QList<CustomField> out;
    QStringList cols;
    for (int n = 1; n <= 10; ++n)
        cols << QStringLiteral("user_custom_%1").arg(n);
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from admin"));
    // Only the first row of admin is read; an empty table gives no custom fields.
    if (!rs->Eof())
        for (int n = 1; n <= 10; ++n) {
            // Result columns count from 0 and labels from 1, so user_custom_3 is value 2. Unset
            // labels are left out, which is why the number is stored with each label.
            const QVariant v = rs->value(n - 1);
            if (!v.isNull() && !v.toString().isEmpty())
                out.append({n, v.toString()});
        }
    rs->Close();
    return out;
}

QStringList FieldNames(const QList<CustomField>& custom)
{
    QStringList names = FixedFields();
    for (const CustomField& c : custom)
        names << c.label;
    return names;
}

// "n" and "N" give false, yet "No" or "0" gives true, because only the single letter is compared.
bool ResetPasswordValue(const QString& cell)
{
    return !cell.isEmpty() && cell.toUpper() != QLatin1String("N");
}

// Lower case, as the server's unique index compares names; where an engine folds
// otherwise, its index refuses the record and the Finish is rolled back.
QString NameKey(const QString& userName)
{
    return userName.toLower();
}

ExistingUsers ReadExistingUsers(CDAC_ADO& db)
{
    ExistingUsers users;
    RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select ta_id, ta_username, ta_usertype from takers"));
    for (; !rs->Eof(); rs->MoveNext()) {
        // Users with a Null name are left out, as there is nothing to match a record against.
        const QVariant name = rs->value(1);
        if (!name.isNull())
            users.insert(NameKey(name.toString()), {rs->value(0).toInt(), rs->value(2).toInt()});
    }
    rs->Close();
    return users;
}

Outcome WriteRecords(CDAC_ADO& db, const QList<QStringList>& records, const QVector<int>& columns,
                     const QList<CustomField>& custom, const Options& options)
{
    Outcome out;
    ExistingUsers users = ReadExistingUsers(db);
    CDAC_ADO::TransactionGuard transaction(db);
    // The condition is never true, so no rows are fetched; the recordset serves for adding rows
    // and for the column sizes that cutText asks for.
    RecordsetPtr added = db.RunSQLReturnRS(QStringLiteral("select * from takers where 1 = 0"), 1, 3);
    const int nameCol = columns.value(kUserNameField, -1);
    // Running backwards decides who wins when a name is repeated among new users: the last record
    // is inserted, then with "Update" the earlier ones overwrite it in turn, and with "Skip" they
    // are kept out.
    for (int r = int(records.size()) - 1; r >= 0; --r) {
        const QStringList& record = records.at(r);
        try {
            // The name is cut before the lookup, so that it is compared in the form it would be
            // stored in. Otherwise an overlong name would miss its own shortened row and be added
            // again.
            const QVariant name = cutText(*added, QStringLiteral("ta_username"), cell(record, nameCol));
            const auto found = users.constFind(NameKey(name.toString()));
            if (found != users.cend()) {
                // Types 1 and 2 are the administrators and instructors; another operator's import
                // leaves them as they are even when "Update" is chosen.
                const bool protectedUser = !options.byAdministrator && (found->userType == 1 || found->userType == 2);
                if (!options.update || protectedUser) {
                    // Prepending undoes the backward loop, so the indexes come out ascending.
                    out.kept.prepend(r);
                    continue;
                }
                RecordsetPtr rs =
                    db.RunSQLReturnRS(QStringLiteral("select * from takers where ta_id = %1").arg(found->id), 1, 3);
                // The hash was read before the transaction began, so the row may have gone since.
                // Raising here sends the case through the same rollback as any other failed
                // record.
                if (rs->Eof())
                    vb::Raise(vb::vbObjectError + 1, QStringLiteral("UserImport"), QStringLiteral("The user is no longer in the database."));
                setFields(*rs, record, columns, custom, false);
                rs->Update();
                rs->Close();
            } else {
                added->AddNew();
                db.SetNextInsertID(*added, QStringLiteral("takers"), QStringLiteral("ta_id"));
                setFields(*added, record, columns, custom, true);
                // Type, folder and permissions are set for new users only; an updated user keeps
                // the stored ones.
                added->Fields(QStringLiteral("ta_usertype")) = options.userType;
                added->Fields(QStringLiteral("hier_id")) = options.folderId;
                added->Fields(QStringLiteral("ta_permissions")) = QStringLiteral("NNNNN");
                added->Update();
                // The new id must be in the hash before the next record is looked up, because a
                // later duplicate in update mode selects the row by it.
                users.insert(NameKey(name.toString()),
                             {db.RetrieveLastInsertID(*added, QStringLiteral("takers"), QStringLiteral("ta_id")), options.userType});
            }
            out.written.prepend(r);
        } catch (const vb::VLError& e) {
            out.failedRecord = r;
            out.cause = e.Description();
        } catch (const std::exception& e) {
            out.failedRecord = r;
            out.cause = QString::fromLocal8Bit(e.what());
        }
        if (out.failed()) {
            try {
                // A failure between AddNew and Update leaves a pending row, which is dropped
                // before the rollback. An error from this cleanup is swallowed so that the
                // original cause is still reported.
                if (added->EditMode() != 0)
                    added->CancelUpdate();
            } catch (const vb::VLError&) {
            }
            transaction.rollback();
            // The rollback undid the earlier records too, so the lists are emptied to match the
            // database.
            out.written.clear();
            out.kept.clear();
            return out;
        }
    }
    added->Close();
    try {
        transaction.commit();
    } catch (const vb::VLError& e) {
        // A failed commit belongs to no single record, but failed() needs an index of at least 0;
        // the first written one is given, or 0 when all were kept.
        out.failedRecord = out.written.isEmpty() ? 0 : out.written.first();
        out.cause = e.Description();
        out.written.clear();
        out.kept.clear();
    }
    return out;
}

} // namespace UserImport
