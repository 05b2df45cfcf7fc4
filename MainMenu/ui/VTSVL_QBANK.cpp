/*
 * Shows the questions of one subject in a grid and passes changes to subjects and questions on to
 * QBankModel. loadData turns RTF into plain text through a hidden rich text box and keeps the ids
 * in zero-width columns, from which getSelectedIDs and Delete read them back. m_topicId ties the
 * methods together: loading or creating a subject sets it, and reload, rename and subject deletion
 * act on it. Errors from the model calls are caught where they are made.
 */
#include "MainMenu/ui/VTSVL_QBANK.h"

#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "MainMenu/QBankModel.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/VLDatabase.h"
#include "common/VLTaker.h"
#include "common/modRTF.h"
#include "platform/Prompt.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"

#include <QLabel>
#include <algorithm>

using platform::ui::FlexGrid;
namespace Q = QBankModel;

namespace {
// Column 0 is the row number, 1 to 3 type, text and reference, 4 to 13 the ten answers, 14 the
// question id, 15 the owner id, 16 the owner's name. The literal 14 in other methods relies on
// this order.
constexpr int kCols = 17;
constexpr uint32_t kBlue = platform::ui::RGB(0, 0, 255);

void showError(const vb::VLError& e, bool withNumber)
{
    platform::MsgBox(QStringLiteral("An error has occurred. The text of the error is:  \n")
                         + (withNumber ? QString::number(e.Number()) + u':' : QString()) + e.Description(),
                     vb::vbCritical);
}
} // namespace

VTSVL_QBANK::VTSVL_QBANK(QWidget* parent) : GridPanel(QStringLiteral("Question Bank"), parent)
{
    setObjectName(QStringLiteral("ucQuestionBank"));
    panelTitle = lblTitle;
    panelTitle->setObjectName(QStringLiteral("panelTitle"));
    auto* caption = new QLabel(QStringLiteral("Total number of questions:"), this);
    caption->adjustSize();
    caption->move(8, panelTitle->geometry().bottom() + 8);
    lblNumQuestions = new QLabel(QStringLiteral("0"), this);
    lblNumQuestions->setObjectName(QStringLiteral("lblNumQuestions"));
    lblNumQuestions->move(caption->geometry().right() + 8, caption->y());
    lblNumQuestions->resize(120, caption->height());
    m_gridTop = caption->geometry().bottom() + 8;
    rtbTemp = new platform::ui::RichTextBox(this);
    rtbTemp->setObjectName(QStringLiteral("rtbTemp"));
    rtbTemp->setVisible(false);
    MSFlexGrid1->setCols(kCols);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
}

// Climbs the chain of parents on each call. The result is null when no ancestor is a tree view,
// and callers test for that.
VTSVL_TREEVIEW* VTSVL_QBANK::tree() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<VTSVL_TREEVIEW*>(w))
            return t;
    return nullptr;
}

// Loads the value into the rich text box and reads it back without formatting. Null gives an empty
// string. The box's content is overwritten, so nothing else may keep text there.
QString VTSVL_QBANK::plain(const QVariant& v)
{
    if (v.isNull())
        return QString();
    const QString s = v.toString();
    if (modRTF::IsRTF(s))
        rtbTemp->setTextRTF(s);
    else
        rtbTemp->setText(s);
    return rtbTemp->Text();
}

void VTSVL_QBANK::loadData(int topicId, bool showDelete)
{
    Q_UNUSED(showDelete);
    FlexGrid* g = MSFlexGrid1;
    platform::Hourglass busy;
    try {
        // No drawing while rows come in. Both the normal end and the catch block switch it on
        // again, or the grid would stay frozen.
        g->setRedraw(false);
        g->Clear();
        g->setRows(1);
        lblNumQuestions->setText(QStringLiteral("0"));
        CDAC_ADO& db = Session().vldb()->Database();
        RecordsetPtr rs = db.RunSQLReturnRS(QStringLiteral("select * from qb_questions where topic_ID = %1 order by q_number").arg(topicId), 3, 1, 3);
        if (!rs->Eof()) {
            startPercent();
            const int total = int(rs->RecordCount());
            // An owner is looked up when it differs from the row before. A Null ta_id counts as 0,
            // so -1 makes the first row do a lookup in that case too. Owners 5, 5, 7, 5 cost three
            // queries.
            int32_t lastOwner = -1;
            QString ownerName;
            int r = 0;
            for (; !rs->Eof(); rs->MoveNext()) {
                ++r;
                g->setRows(r + 1);
                const int32_t owner = rs->value(QStringLiteral("ta_id")).isNull() ? 0 : rs->value(QStringLiteral("ta_id")).toInt();
                if (owner != lastOwner) {
                    lastOwner = owner;
                    ownerName.clear();
                    RecordsetPtr o = db.RunSQLReturnRS(QStringLiteral("select ta_id, ta_last, ta_first from takers where ta_id = %1").arg(owner), 0, 1, 1);
                    if (!o->Eof())
                        ownerName = o->value(QStringLiteral("ta_first")).toString() + u' ' + o->value(QStringLiteral("ta_last")).toString();
                    o->Close();
                }
                // Has to end up with kCols entries, 4 + 10 + 3 = 17, because the loop that fills
                // the row indexes cells up to kCols - 1.
                QStringList cells{QString::number(r), rs->value(QStringLiteral("q_type")).toString(), plain(rs->value(QStringLiteral("q_text"))),
                                  rs->value(QStringLiteral("q_referencetext")).toString()};
                for (int a = 1; a <= 10; ++a)
                    cells << plain(rs->value(QStringLiteral("q_answer%1").arg(a)));
                cells << QString::number(rs->value(QStringLiteral("q_id")).toInt()) << QString::number(owner) << ownerName;
                for (int c = 0; c < kCols; ++c)
                    g->setTextMatrix(r, c, cells[c]);
                // The user's own questions are blue. The colour goes to the current cell, so Row
                // and Col move along the row, which is why they are reset after the loop.
                if (owner == CurrentUser().ID) {
                    for (int c = 1; c < kCols; ++c) {
                        g->setRow(r);
                        g->setCol(c);
                        g->setCellForeColor(kBlue);
                    }
                }
                showPercent(float(r) / float(total) * 100.0f);
            }
            endPercent();
            g->setRow(1);
            g->setCol(1);
        }
        rs->Close();
        const int count = g->Rows() - 1;
        setStatusText(QStringLiteral("Records: ") + QString::number(count));
        // Set once the rows have been read, so a failed query leaves the earlier subject's id in
        // place.
        m_topicId = topicId;
        QStringList headers{QString(), QStringLiteral("Type"), QStringLiteral("Text"), QStringLiteral("Reference")};
        for (char a = 'A'; a <= 'J'; ++a)
            headers << QStringLiteral("Answer ") + QChar(a);
        headers << QString() << QString() << QStringLiteral("Owner");
        QList<int> widths(kCols, -1);
        widths[0] = 350;
        widths[14] = 0;
        widths[15] = 0;
        setColumns(headers, widths);
        lblNumQuestions->setText(QString::number(count));
        g->setRedraw(true);
        layoutGrid();
        setSelectGrid();
    } catch (const vb::VLError& e) {
        g->setRedraw(true);
        showError(e, true);
    }
}

// Gives the question ids of the selected rows, each followed by a comma. Row and RowSel can lie
// either way round: Row 4 and RowSel 2 cover rows 2 to 4, and ids 12, 15, 18 there give
// "12,15,18,". The header row and rows without an id are skipped.
QString VTSVL_QBANK::getSelectedIDs() const
{
    const FlexGrid* g = MSFlexGrid1;
    QString ids;
    const int from = std::min(g->Row(), g->RowSel()), to = std::max(g->Row(), g->RowSel());
    for (int r = std::max(from, 1); r <= to && r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 14).isEmpty())
            ids += g->TextMatrix(r, 14) + u',';
    return ids;
}

// True also means that there was nothing to do or that the user said no; false means no permission
// or a failed database call.
bool VTSVL_QBANK::Delete()
{
    FlexGrid* g = MSFlexGrid1;
    // A selection that stays within one column is not taken as selected rows, so nothing is asked
    // or deleted.
    if (g->Col() == g->ColSel())
        return true;
    if (!CurrentUser().canDeleteQB) {
        platform::MsgBox(QStringLiteral("You do not have permission to delete questions."), vb::vbCritical);
        return false;
    }
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete the selected records?"), vb::vbYesNo | vb::vbQuestion, QStringLiteral("Delete Records"))
        != vb::vbYes)
        return true;
    VTSVL_TREEVIEW* t = tree();
    platform::ui::Node* n = t ? t->tvwDB()->SelectedItem() : nullptr;
    const int from = std::max(1, std::min(g->Row(), g->RowSel())), to = std::max(g->Row(), g->RowSel());
    QList<int32_t> ids;
    for (int r = to; r >= from && r < g->Rows(); --r) {
        bool ok = false;
        const int32_t id = g->TextMatrix(r, 14).toInt(&ok);
        if (ok && id > 0)   // the blank row left after deleting everything sends nothing
            ids << id;
    }
    try {
        // The database goes first: if it fails, the grid still shows the rows.
        Q::DeleteQuestions(Session().vldb()->Database(), ids);
    } catch (const vb::VLError& e) {
        showError(e, true);
        return false;
    }
    Session().Log(n ? n->Text() : QString(), 67, CurrentUser().ID);
    g->setVisible(false);
    // A spare blank row keeps one row below the header even when every question goes. With 3
    // questions Rows is 4, then 5; deleting all three leaves 2 and the blank row stays, deleting
    // one leaves 4 and the blank row is dropped, giving 3.
    g->setRows(g->Rows() + 1);
    // From the bottom up, as removing a row shifts those below it. Rows - 2 is the last question
    // row, just above the spare one.
    for (int r = std::min(to, g->Rows() - 2); r >= from; --r)
        g->RemoveItem(r);
    if (g->Rows() > 2)
        g->setRows(g->Rows() - 1);
    for (int r = from; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 14).isEmpty())
            g->setTextMatrix(r, 0, QString::number(r));
    g->setVisible(true);
    setStatusText(QStringLiteral("Records: ") + QString::number(g->Rows() - 1));
    // Collapses the selection to one cell, so another Delete does nothing until rows are selected
    // again.
    g->setRowSel(g->Row());
    g->setColSel(g->Col());
    return true;
}

void VTSVL_QBANK::keyPress(const QVariant& key)
{
    if (key.toString() == QLatin1String("F5"))
        loadData(m_topicId, true);
}

// The result is empty whenever no subject was created: a blank answer, a name that is too long or
// a database error.
QString VTSVL_QBANK::addNewTopic(int32_t parentTopicID)
{
    const QString answer = vb::Trim(platform::InputBox(QStringLiteral("Enter the name of the new Subject:\n\nSubject names are limited to 255 characters."),
                                                       QStringLiteral("New Subject")));
    if (answer.isEmpty())
        return QString();
    if (answer.size() > Q::kMaxSubjectName) {
        platform::MsgBox(QStringLiteral("Subject names are limited to 255 characters.\n\nUse a shorter name."), vb::vbInformation);
        return QString();
    }
    return addNewTopicNamed(parentTopicID, answer);
}

// Works without a prompt and gives back the name cut to the limit. m_topicId moves to the new
// subject, so a rename that follows acts on it, although the grid is not refilled. After a failed
// insert it keeps its value.
QString VTSVL_QBANK::addNewTopicNamed(int32_t parentTopicID, const QString& name)
{
    try {
        m_topicId = Q::AddSubject(Session().vldb()->Database(), parentTopicID, name);
        Session().Log(name.left(Q::kMaxSubjectName), 50, CurrentUser().ID);
        return name.left(Q::kMaxSubjectName);
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred. The text of the error is:  \n") + e.Description());
        return QString();
    }
}

QVariant VTSVL_QBANK::editCurrentTreeField(const QString& NewString)
{
    try {
        Q::RenameSubject(Session().vldb()->Database(), m_topicId, NewString);
        return true;
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred (%1). The text of the error is:  \n").arg(e.Number()) + e.Description(), vb::vbCritical);
        return false;
    }
}

// The question names the selected tree node while the deletion goes by m_topicId, so both have to
// stand for the same subject. Unlike in Delete(), a No gives false.
bool VTSVL_QBANK::deleteCurrentRecord()
{
    if (!CurrentUser().canDeleteTopics) {
        platform::MsgBox(QStringLiteral("You do not have permission to delete subjects."), vb::vbCritical);
        return false;
    }
    VTSVL_TREEVIEW* t = tree();
    platform::ui::Node* n = t ? t->tvwDB()->SelectedItem() : nullptr;
    if (platform::MsgBox(QStringLiteral("Are you sure you want to delete Subject ") + (n ? n->Text() : QString())
                             + QStringLiteral("?\r\n\r\nNote: Deleting this folder will delete all its subfolders, subjects, and questions"),
                         vb::vbQuestion | vb::vbYesNo)
        != vb::vbYes)
        return false;
    platform::Hourglass busy;
    try {
        Q::DeleteSubject(Session().vldb()->Database(), m_topicId);
    } catch (const vb::VLError& e) {
        showError(e, true);
        return false;
    }
    return true;
}

// Both ids arrive as numbers in text. Target 0 is the root: source 12 with target 0 puts node
// "q12" under "QB". The database is changed before the tree, so a failed move leaves the nodes
// where they were.
void VTSVL_QBANK::moveSelectedFolder(const QString& sSource, const QString& sDest)
{
    try {
        const int32_t source = int32_t(vb::Val(sSource)), target = int32_t(vb::Val(sDest));
        CDAC_ADO& db = Session().vldb()->Database();
        if (!Q::MayMoveSubject(db, source, target))
            return;
        Q::MoveSubject(db, source, target);
        if (VTSVL_TREEVIEW* t = tree()) {
            platform::ui::NodeCollection& nodes = t->tvwDB()->Nodes();
            platform::ui::Node* node = nodes.Find(QStringLiteral("q%1").arg(source));
            platform::ui::Node* parent = nodes.Find(target == 0 ? QStringLiteral("QB") : QStringLiteral("q%1").arg(target));
            if (node && parent)
                node->setParent(parent);
        }
    } catch (const vb::VLError&) {
        // a move that cannot be made leaves everything as it was
    }
}

void VTSVL_QBANK::copySelectedIDsToTopic(const QString& ids, int32_t unused, const QString& copyToTopicID)
{
    Q_UNUSED(unused);
    try {
        Q::CopyQuestions(Session().vldb()->Database(), Q::ParseIds(ids), int32_t(vb::Val(copyToTopicID)), CurrentUser().ID);
    } catch (const vb::VLError& e) {
        showError(e, true);
    }
}

// The reload stands outside the try block, so the grid is refilled after a failed move as well. It
// also makes showTopicID the current subject.
void VTSVL_QBANK::moveSelectedIDsToTopic(const QString& ids, int32_t showTopicID, const QString& moveToTopicID)
{
    try {
        Q::MoveQuestions(Session().vldb()->Database(), Q::ParseIds(ids), int32_t(vb::Val(moveToTopicID)));
    } catch (const vb::VLError& e) {
        showError(e, true);
    }
    loadData(showTopicID, true);
}
