#pragma once
// The list of tests or surveys that the prerequisite and follow-up survey pages
// offer: the tests of the classes the user can see (an administrator every class),
// once per class, never the edited test itself.
#include <QList>
#include <QString>
#include <cstdint>

class CDAC_ADO;

namespace TestChoiceList {

struct Row {
    QString name;        // tst_name
    QString classCode;   // cl_code
    QString testId;      // tst_id as text
    QString classId;     // cl_id as text
    bool operator==(const Row&) const = default;
};

// The query: surveys (tst_testtype = 1) or tests (every other type), without the
// test of id excludedTestId, limited to the user's classes unless administrator.
QString ListSQL(bool surveys, bool administrator, int32_t userId, int32_t excludedTestId);
// The rows of that query on the main database, in its order (name, class code).
QList<Row> Load(CDAC_ADO& db, bool surveys, bool administrator, int32_t userId, int32_t excludedTestId);

} // namespace TestChoiceList
