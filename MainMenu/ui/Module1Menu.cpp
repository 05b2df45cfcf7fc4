// The recent-test entries of the File menus.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/frmTreeview.h"
#include "MainMenu/ui/frmVL.h"
#include "platform/ui/CommandBar.h"

namespace Module1 {

// Positions count from 1 and entry names from 0, so recent test 1 fills "mnuList0" with the
// caption "&1 " and its name.
void RefreshMRUMenu()
{
    QList<platform::ui::CommandBar*> bars;
    if (frmTreeview* main = frmTreeview::current())
        bars << main->ActiveBar21;
    if (frmVL* editor = frmVL::current())
        bars << editor->ActiveBar21;
    if (bars.isEmpty())
        return;
    // All entries are hidden first, so one that gets no test in the loop below cannot keep showing
    // its old caption.
    for (platform::ui::CommandBar* bar : bars)
        for (int i = 0; i < 5; ++i)
            bar->Tools().Item(QStringLiteral("mnuList%1").arg(i))->setVisible(false);
    VLTaker& user = CurrentUser();
    const int count = qMin(user.GetMRUCount(), 5);
    for (int i = 1; i <= count; ++i) {
        RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
            QStringLiteral("select tst_name from tests where tst_id = ") + QString::number(user.GetMRUTestID(i)));
        // A test that is gone leaves a gap and the later ones keep their numbers: without the
        // second test the menu shows 1, 3, 4.
        if (rs->Eof())
            continue;
        const QString caption = QStringLiteral("&") + QString::number(i) + u' ' + rs->value(0).toString();
        for (platform::ui::CommandBar* bar : bars) {
            platform::ui::Tool* entry = bar->Tools().Item(QStringLiteral("mnuList%1").arg(i - 1));
            entry->setCaption(caption);
            entry->setVisible(true);
        }
    }
}

} // namespace Module1
