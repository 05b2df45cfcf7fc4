#pragma once
// A small stand-in for the properties detail window around one page frame: the
// page made from the page table, OK and Cancel laid out by the detail windows'
// rule, and a context whose nested window is another host.
#include "MainMenu/ui/DetailWindowLayout.h"
#include "MainMenu/ui/TestDetailPage.h"
#include "common/VLTest.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

namespace vts::test {

class DetailPageHost : public QDialog {
public:
    // What a test does with a nested host before it is closed (by its OK or Cancel).
    using NestedScript = std::function<void(DetailPageHost& nested)>;

    DetailPageHost(int16_t pageNo, VLTest* test, NestedScript nested = {}, int16_t notification = -1)
    {
        ctx.test = test;
        ctx.page = pageNo;
        ctx.typeWord = test->TestType == 1 ? QStringLiteral("Survey") : QStringLiteral("Test");
        ctx.window = this;
        if (nested)
            ctx.openNested = [this, nested](int16_t p, int16_t index) {
                DetailPageHost inner(p, ctx.test, {}, index);
                nested(inner);
                return inner.accepted;
            };
        page = TestDetailPages::make(pageNo, this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        ok->setDefault(true);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        if (!page)
            return;
        page->loadPage(ctx);
        if (notification >= 0)
            page->LoadScheduleNotificationOption(notification);
        QWidget* title = page->titleControl();
        QString caption = qobject_cast<QLabel*>(title)           ? qobject_cast<QLabel*>(title)->text()
                          : qobject_cast<QAbstractButton*>(title) ? qobject_cast<QAbstractButton*>(title)->text()
                                                                  : QString();
        caption.replace(QStringLiteral("[TESTTYPE]"), ctx.typeWord);
        setWindowTitle(caption);
        layoutDetailWindow(*this, *page, *ok, *cancel);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (page->acceptPage(ctx)) {
                accepted = true;
                accept();
            }
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    template <class T> T* child(const char* name) const { return findChild<T*>(QString::fromLatin1(name)); }

    TestDetailContext ctx;
    TestDetailPage* page = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    bool accepted = false;
};

} // namespace vts::test
