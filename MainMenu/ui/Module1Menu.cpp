// The recent-test entries of the File menus.
#include "MainMenu/CSession.h"
#include "MainMenu/ui/Module1Ui.h"
#include "MainMenu/ui/frmTreeview.h"
#include "platform/ui/CommandBar.h"

namespace Module1 {

void RefreshMRUMenu()
{
    // The editor window's File menu joins these once that window is part of the program.
    frmTreeview* main = frmTreeview::current();
    if (!main)
        return;
    auto& tools = main->ActiveBar21->Tools();
    for (int i = 0; i < 5; ++i)
        tools.Item(QStringLiteral("mnuList%1").arg(i))->setVisible(false);
    VLTaker& user = CurrentUser();
    const int count = qMin(user.GetMRUCount(), 5);
    for (int i = 1; i <= count; ++i) {
        RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
            QStringLiteral("select tst_name from tests where tst_id = ") + QString::number(user.GetMRUTestID(i)));
        if (rs->Eof())
            continue;
        const QVariant name = rs->value(0);
        platform::ui::Tool* entry = tools.Item(QStringLiteral("mnuList%1").arg(i - 1));
        entry->setCaption(QStringLiteral("&") + QString::number(i) + u' ' + name.toString());
        entry->setVisible(true);
    }
}

} // namespace Module1
