#include "MainMenu/ui/clsGradeEssay.h"

#include "MainMenu/CSession.h"
#include "MainMenu/TestPanelModel.h"
#include "MainMenu/ui/frmTreeview.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"

#include <QWidget>

bool clsGradeEssay::loadEssays(int32_t T, int32_t C, QWidget* W, EssayGradingWindow& window)
{
    using platform::ui::FlexGrid;
    FlexGrid* g = window.MSFlexGrid1();
    VLDatabase& vldb = *Session().vldb();
    if (g->Cols() < 14)
        g->setCols(14);
    g->setTextMatrix(0, 1, vldb.TakerReferenceSingular());
    g->setTextMatrix(0, 2, QStringLiteral("Section"));
    g->setTextMatrix(0, 3, QStringLiteral("Question Text"));
    g->setTextMatrix(0, 4, QStringLiteral("Score"));
    g->setTextMatrix(0, 5, QStringLiteral("Points"));
    g->setTextMatrix(0, 6, QStringLiteral("Student Text"));
    const int widths[] = {500, 0, 1500, 2000, 750, 750, 15000};
    for (int c = 0; c < 7; ++c)
        g->setColWidth(c, widths[c]);
    for (int c = 7; c < g->Cols(); ++c)
        g->setColWidth(c, 0);

    const QList<TestPanelModel::EssayRow> rows = TestPanelModel::EssayRows(vldb.Database(), T, C);
    if (rows.isEmpty()) {
        platform::MsgBox(QStringLiteral("There are no essays."), vb::vbInformation);
        return false;
    }
    frmTreeview* main = frmTreeview::current();
    {
        platform::Hourglass busy;
        if (main)
            main->startPercent();
        g->setRows(2);
        int r = 1;
        for (const TestPanelModel::EssayRow& e : rows) {
            g->setTextMatrix(r, 0, QString::number(r));
            g->setTextMatrix(r, 1, e.taker);
            g->setTextMatrix(r, 2, e.section);
            g->setTextMatrix(r, 3, e.questionText);
            g->setTextMatrix(r, 4, e.score);
            g->setTextMatrix(r, 5, e.points);
            // The answer's plain text, through the window's own rich-text box.
            window.rtbTemp()->setTextRTF(e.answerRtf);
            g->setTextMatrix(r, 6, e.answerRtf.isEmpty() ? QString() : window.rtbTemp()->Text());
            g->setTextMatrix(r, 10, QString::number(e.de_id));
            g->setTextMatrix(r, 11, QString::number(e.su_id));
            g->setTextMatrix(r, 12, QString::number(e.section_id));
            g->setTextMatrix(r, 13, e.started);
            g->setRows(g->Rows() + 1);
            if (main)
                main->showPercent(float(r) / float(rows.size()) * 100.0f);
            ++r;
        }
        if (main)
            main->endPercent();
        g->setRows(g->Rows() - 1);
        g->setCol(0);
        g->setColSel(g->Cols() - 1);
    }
    QWidget* form = window.form();
    if (W && W->isMaximized())
        form->showMaximized();
    else if (W)
        form->setGeometry(W->geometry());
    window.parentForm = W;
    form->update();
    window.ClassID = C;
    window.TestID = T;
    if (W)
        W->hide();
    form->show();
    return true;
}
