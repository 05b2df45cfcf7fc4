#pragma once
// Veltora's program-wide objects and the general routines that several windows use.
#include "common/VLClass.h"
#include "common/VLTaker.h"

// The logged-in user, created on first use and kept for the whole run.
VLTaker& CurrentUser();
// The class of the test open in the editor or shown in the test panel.
VLClass& CurrentClass();

// What the tree needs of the edited test (CurrentTest, EditorState.h) to reselect
// its node after a rebuild.
bool CurrentTestIsValid();
int32_t CurrentTestID();
int32_t CurrentTestType();   // 3 for a question-bank subject


#include <QHash>
#include <QString>

class CDAC_ADO;

namespace Module1 {

// How often each media id is used by the questions of tests (table vl_questions),
// as picture and as feedback media, read in one grouped query on the main database.
QHash<qlonglong, int> MediaUseCounts(CDAC_ADO& db);

// Rich text of the early rich-edit layout as HTML; "+H" a whole page ("+T=\"title\"", "+G").
QString RTFtoHTMLPage(const QString& rtf, const QString& options);

} // namespace Module1
