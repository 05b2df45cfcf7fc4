#pragma once
// The editor window on a suite database with the administrator logged in: a test
// of several question types in two sections, the window's tools reached as the
// user reaches them, and its controls found by name.
#include "MainMenu/ui/VTSVL_VL.h"
#include "MainMenu/ui/frmTreeview.h"
#include "MainMenu/ui/frmVL.h"
#include "common/ui/frmTestPreview.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Tabs.h"
#include "tests/MainMenu/EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace vts::test {

class EditorWindowTest : public EditorDbTest {
protected:
    void SetUp() override
    {
        EditorDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedStarter = frmTreeview::programStarter();
        savedOpener = frmTreeview::urlOpener();
        frmTreeview::programStarter() = [this](const QString& p, const QStringList& a) {
            started << (p + u' ' + a.join(u' ')).trimmed();
            return startResult ? startResult(p) : false;
        };
        frmTreeview::urlOpener() = [this](const QString& url) {
            urls << url;
            return true;
        };
        savedModal = frmVL::modalShow();
        frmVL::modalShow() = [this](QWidget& w) {
            modals << w.objectName();
            w.close();
        };
        savedPreview = frmTestPreview::modalShow();
        frmTestPreview::modalShow() = [this](QDialog& d) { previews << d.windowTitle(); };
        frmVL::dialogs() = {};
    }
    void TearDown() override
    {
        if (win) {
            win->hide();
            win->close();
            delete win.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmVL::dialogs() = {};
        frmVL::modalShow() = savedModal;
        frmTestPreview::modalShow() = savedPreview;
        frmTreeview::programStarter() = savedStarter;
        frmTreeview::urlOpener() = savedOpener;
        EditorDbTest::TearDown();
    }

    // Class BIO, test "Several": section 1 "Basics" with Multiple Choice, True / False
    // and CheckBoxes questions, section 2 "More" with Essay and Ordering.
    void seedTest()
    {
        cls = addClass(QStringLiteral("BIO"));
        tst = addTest(QStringLiteral("Several"), cls);
        s1 = addSection(tst, 1, QStringLiteral("Basics"));
        s2 = addSection(tst, 2, QStringLiteral("More"));
        addQuestion(tst, s1, 1, QStringLiteral("Multiple Choice"), QStringLiteral("2"), 4);
        addQuestion(tst, s1, 2, QStringLiteral("True / False"), QStringLiteral("0"), 2);
        addQuestion(tst, s1, 3, QStringLiteral("CheckBoxes"), QStringLiteral("1010000000"), 4);
        addQuestion(tst, s2, 1, QStringLiteral("Essay"), QString(), 0);
        addQuestion(tst, s2, 2, QStringLiteral("Ordering"), QStringLiteral("1032XXXXXX"), 4);
    }
    // The editor opened on the seeded test, shown and active.
    void openSeeded()
    {
        seedTest();
        ASSERT_TRUE(frmVL::editTest(tst, cls));
        win = frmVL::current();
        ASSERT_TRUE(win);
        activate();
    }
    void activate()
    {
        win->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(win, waitLimitMs()));
    }

    // The bar's tools as the user reaches them: the first placement's action when the
    // tool sits in a band, else the bar's click.
    void click(const QString& name)
    {
        platform::ui::CommandBar* bar = win->ActiveBar21;
        for (int i = 0; i < bar->Bands().Count(); ++i)
            if (platform::ui::Tool* t = bar->Bands().Item(i)->Tools().Find(name)) {
                if (t->action()) {
                    t->action()->trigger();
                    return;
                }
            }
        Q_EMIT bar->ToolClick(bar->Tools().Item(name));
    }
    platform::ui::Tool* tool(const QString& name) { return win->ActiveBar21->Tools().Item(name); }
    template <class T = QWidget> T* child(const QString& name) { return win->findChild<T*>(name); }
    VTSVL_VL& ctl() { return *win->VTSVL_VL1; }
    platform::ui::FlexGrid* grid() { return ctl().currentGrid(); }
    platform::ui::RichTextBox* question() { return child<platform::ui::RichTextBox>(QStringLiteral("rtbQuestion")); }
    QString caption(const QString& name) { return tool(name)->Caption(); }
    int visibleAnswers()
    {
        int n = 0;
        for (auto* b : ctl().rtbAnswer)
            n += b->isVisible() ? 1 : 0;
        return n;
    }
    void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }

    QPointer<frmVL> win;
    int32_t cls = 0, tst = 0, s1 = 0, s2 = 0;
    QStringList started, urls, modals, previews;
    std::function<bool(const QString&)> startResult;
    frmTreeview::ProgramStarter savedStarter;
    frmTreeview::UrlOpener savedOpener;
    std::function<void(QWidget&)> savedModal;
    std::function<void(QDialog&)> savedPreview;
};

} // namespace vts::test
