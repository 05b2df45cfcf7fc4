/*
 * Carries one class between its object and its row in classes, with ID tying the two together. A
 * load that does not find its row leaves the reset state with ID 0, and a commit with ID 0 adds a
 * row and then takes over the new key.
 */
#include "common/VLClass.h"
#include "common/VLDatabase.h"
#include "common/VLRecordRow.h"

using namespace VLRecordRow;

void VLClass::Reset()
{
    ID = 0;
    code.clear();
    Description.clear();
    DaysOfWeek.clear();
    TimesOfDay.clear();
    Note.clear();
    Semester.clear();
    AutoEnroll = false;
    Enrollment = true;
}

void VLClass::InitFromDB(VLDatabase& vldb, int32_t id)
{
    RecordsetPtr rs = vldb.Database().RunSQLReturnRS(QStringLiteral("SELECT * FROM classes WHERE cl_id = %1").arg(id), 3, 1, 1);
    // An unknown id is no error: the object falls back to its defaults, so callers test IsValid()
    // after loading.
    if (rs->RecordCount() != 1) {
        rs->Close();
        Reset();
        return;
    }
    ID = number(*rs, "cl_id");
    code = text(*rs, "cl_code");
    Description = text(*rs, "cl_desc");
    DaysOfWeek = text(*rs, "cl_session");
    TimesOfDay = text(*rs, "cl_time");
    Note = text(*rs, "cl_note");
    Semester = text(*rs, "semester");
    AutoEnroll = flag(*rs, "bln_autoenroll");
    Enrollment = flag(*rs, "cl_enrollment");
    rs->Close();
}

void VLClass::CommitToDB(VLDatabase& vldb)
{
    CDAC_ADO& db = vldb.Database();
    RecordsetPtr rs = OpenForCommit(db, QStringLiteral("classes"), QStringLiteral("cl_id"), ID, QStringLiteral("Class"));
    rs->Fields(QStringLiteral("cl_code")) = code;
    // The optional texts go through nullIfEmpty; cl_code alone is written as it stands, even when
    // empty.
    rs->Fields(QStringLiteral("cl_desc")) = nullIfEmpty(Description);
    rs->Fields(QStringLiteral("cl_session")) = nullIfEmpty(DaysOfWeek);
    rs->Fields(QStringLiteral("cl_time")) = nullIfEmpty(TimesOfDay);
    rs->Fields(QStringLiteral("cl_note")) = nullIfEmpty(Note);
    rs->Fields(QStringLiteral("semester")) = nullIfEmpty(Semester);
    rs->Fields(QStringLiteral("bln_autoenroll")) = AutoEnroll;
    rs->Fields(QStringLiteral("cl_enrollment")) = Enrollment;
    const bool isNew = ID == 0;
    rs->Update();
    // Needs the recordset still open, so it comes before Close. Without it a second commit of the
    // same object would again count as new.
    if (isNew)
        ID = db.RetrieveLastInsertID(*rs, QStringLiteral("classes"), QStringLiteral("cl_id"));
    rs->Close();
}
