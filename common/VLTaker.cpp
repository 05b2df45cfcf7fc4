#include "common/VLTaker.h"
#include "common/CMD5.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"
#include "common/modVLCommon.h"
#include "platform/VB.h"

using namespace VLRecordRow;

QString VLTaker::FullName() const
{
    QString s;
    if (!FirstName.isEmpty())
        s += FirstName + u' ';
    if (!MiddleName.isEmpty())
        s += MiddleName + u' ';
    return s + LastName;
}

void VLTaker::TurnOffAllPermissions()
{
    canCreateNewClasses = canAddOwnClasses = canAddAllClasses = canViewLogs = canDeleteLogs = canViewLocks = false;
    canDeleteLocks = canEditAllTests = canDeleteQB = canDeleteTopics = canDeleteOtherClasses = false;
}

void VLTaker::Reset()
{
    ID = 0;
    Status = 0;
    for (QString* s : {&LastName, &FirstName, &MiddleName, &ID1, &ID2, &PhoneNumber, &Address, &City, &State, &ZipCode,
                       &Password, &NewPassword, &Username, &Note, &email})
        s->clear();
    LoginDisabled = true;
    UserType = 3;
    ShowHelp = false;
    IsDisabled = true;
    ResetPassword = false;
    TurnOffAllPermissions();
    m_permission2 = u'N';
    m_mru.clear();
}

void VLTaker::InitFromDB(VLDatabase& vldb, int32_t id)
{
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("SELECT * FROM takers WHERE ta_id=%1").arg(id), 3, 1, 1);
    if (rs->RecordCount() != 1) {
        rs->Close();
        Reset();
        return;
    }
    ID = number(*rs, "ta_id");
    Status = int16_t(number(*rs, "ta_status"));
    LastName = text(*rs, "ta_last");
    FirstName = text(*rs, "ta_first");
    MiddleName = text(*rs, "ta_mi");
    ID1 = text(*rs, "ta_id1");
    ID2 = text(*rs, "ta_id2");
    PhoneNumber = text(*rs, "ta_phone");
    Address = text(*rs, "ta_address");
    City = text(*rs, "ta_city");
    State = text(*rs, "ta_state");
    ZipCode = text(*rs, "ta_zip");
    Password = text(*rs, "ta_password");
    NewPassword.clear();
    Username = text(*rs, "ta_username");
    LoginDisabled = flag(*rs, "ta_logindisabled");
    Note = text(*rs, "ta_note");
    // A Null type is not admitted anywhere.
    UserType = number(*rs, "ta_usertype");
    ShowHelp = flag(*rs, "ta_showhelp");
    IsDisabled = flag(*rs, "ta_isdisabled");
    email = text(*rs, "ta_email");
    hier_id = number(*rs, "hier_id");
    ResetPassword = flag(*rs, "ta_resetpassword");
    processPermissions(text(*rs, "ta_permissions"));
    const QString mru = text(*rs, "ta_last5tests");
    rs->Close();
    try {
        LoadMRU(mru, vldb);
    } catch (const vb::VLError&) {
        m_mru.clear();
    }
}

void VLTaker::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = OpenForCommit(db, QStringLiteral("takers"), QStringLiteral("ta_id"), ID, QStringLiteral("Taker"));
    auto set = [&](const char* column, const QVariant& v) { rs->Fields(QString::fromLatin1(column)) = v; };
    set("ta_status", Status);
    set("ta_last", nullIfEmpty(LastName));
    set("ta_first", nullIfEmpty(FirstName));
    set("ta_mi", MiddleName);
    set("ta_id1", nullIfEmpty(ID1));
    set("ta_id2", ID2);
    set("ta_phone", PhoneNumber);
    set("ta_address", Address);
    set("ta_city", City);
    set("ta_state", State);
    set("ta_zip", ZipCode);
    if (!NewPassword.isEmpty())
        set("ta_password", CMD5().md5(NewPassword));
    set("ta_username", nullIfEmpty(Username));
    set("ta_logindisabled", LoginDisabled);
    set("ta_note", Note);
    set("ta_usertype", UserType);
    set("ta_showhelp", ShowHelp);
    set("ta_isdisabled", IsDisabled);
    set("ta_email", nullIfEmpty(email));
    set("ta_permissions", PrintPermissions());
    set("ta_last5tests", MRUText());
    set("ta_resetpassword", ResetPassword);
    set("hier_id", hier_id);
    const bool isNew = ID == 0;
    rs->Update();
    if (isNew)
        ID = db.RetrieveLastInsertID(*rs, QStringLiteral("takers"), QStringLiteral("ta_id"));
    rs->Close();
    if (!NewPassword.isEmpty()) {
        Password = CMD5().md5(NewPassword);
        NewPassword.clear();
    }
}

// ---- Recent tests ---------------------------------------------------------------

bool VLTaker::GetMRUTestClassPair(int n, int32_t& testId, int32_t& classId) const
{
    if (n < 1 || n > m_mru.size())
        return false;
    testId = m_mru[n - 1].first;
    classId = m_mru[n - 1].second;
    return true;
}

int32_t VLTaker::GetMRUTestID(int n) const
{
    if (n < 1 || n > m_mru.size())
        vb::RaiseRuntime(9);
    return m_mru[n - 1].first;
}

int32_t VLTaker::GetMRUClassID(int n) const
{
    if (n < 1 || n > m_mru.size())
        vb::RaiseRuntime(9);
    return m_mru[n - 1].second;
}

void VLTaker::RemoveMRUTest(int32_t testId, int32_t classId)
{
    m_mru.removeAll(qMakePair(testId, classId));
}

void VLTaker::RemoveMRU(int n)
{
    if (n < 1 || n > m_mru.size())
        vb::RaiseRuntime(9);
    m_mru.removeAt(n - 1);
}

void VLTaker::AddMRUTest(int32_t testId, int32_t classId, VLDatabase& vldb)
{
    RemoveMRUTest(testId, classId);
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(
        QStringLiteral("select tst_id, cl_id from tests_classes where tst_id = %1 and cl_id = %2").arg(testId).arg(classId), 0, 1, 1);
    const bool linked = !rs->Eof();
    rs->Close();
    if (!linked)
        return;
    m_mru.prepend(qMakePair(testId, classId));
    while (m_mru.size() > 5)
        m_mru.removeAt(5);
}

QString VLTaker::MRUText() const
{
    QString s;
    for (const auto& p : m_mru)
        s += QStringLiteral("%1,%2,").arg(p.first).arg(p.second);
    return s + u'0';
}

void VLTaker::LoadMRU(const QString& text, VLDatabase& vldb)
{
    if (text.isEmpty()) {
        m_mru.clear();
        return;
    }
    const QStringList parts = text.split(u',');
    if (parts.size() % 2 == 0 || vb::Val(parts.last()) != 0)
        vb::Raise(vb::vbObjectError + 539, modVLCommon::GetErrorSource(),
                  QStringLiteral("expected a decently formatted string for MRUTest data"));
    m_mru.clear();
    for (qsizetype i = parts.size() - 3; i >= 0; i -= 2)
        AddMRUTest(vb::CLng(vb::Val(parts[i])), vb::CLng(vb::Val(parts[i + 1])), vldb);
}

// ---- Permissions -----------------------------------------------------------------

void VLTaker::processPermissions(QString& perms)
{
    if (perms.size() < 5)
        perms += QStringLiteral("NNNNN");
    TurnOffAllPermissions();
    auto at = [&](int pos) { return perms[pos - 1] == u'Y'; };
    m_permission2 = perms[1];
    if (UserType == 1) {
        canCreateNewClasses = at(1);
        canDeleteOtherClasses = at(5);
        canDeleteLogs = at(3);
        canDeleteLocks = at(4);
        canViewLogs = canViewLocks = canDeleteQB = canEditAllTests = canDeleteTopics = true;
    } else if (UserType == 2) {
        canCreateNewClasses = at(1);
        canDeleteOtherClasses = at(5);
        canViewLogs = at(3);
        canViewLocks = at(4);
    }
}

QString VLTaker::PrintPermissions() const
{
    auto yn = [](bool b) { return b ? QChar(u'Y') : QChar(u'N'); };
    // Position 2 goes back as it was loaded.
    const QChar second = m_permission2;
    auto text = [](std::initializer_list<QChar> chars) { return QString(chars.begin(), qsizetype(chars.size())); };
    if (UserType == 1)
        return text({yn(canCreateNewClasses), second, yn(canDeleteLogs), yn(canDeleteLocks), yn(canDeleteOtherClasses)});
    if (UserType == 2)
        return text({yn(canCreateNewClasses), second, yn(canViewLogs), yn(canViewLocks), yn(canDeleteOtherClasses)});
    return QStringLiteral("NNNNN");
}
