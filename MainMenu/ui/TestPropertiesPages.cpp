// The detail pages of a test's messages (1, 10, 13) and of its behaviour during and
// after an attempt and its scoring (2, 8, 4).
#include "MainMenu/ui/frmTestPropertiesDetail.h"

#include "MainMenu/ui/ucRTFEditor.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QLabel* heading(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    // A 10 point font becomes 12 point.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

// The box gets its parent directly because the layout may be a nested one, as on pages 2 and 8,
// that is not attached to the page yet when the box is added.
QCheckBox* checkBox(QWidget* parent, QLayout* layout, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    layout->addWidget(c);
    return c;
}

void setRed(QWidget* w)
{
    // Both roles are set because a label draws its text with WindowText and a line edit with Text,
    // and this is used for both.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Text, Qt::red);
    w->setPalette(p);
}

// ---- page 1: the introductory message -------------------------------------------------------

class IntroMessagePage : public TestDetailPage {
public:
    explicit IntroMessagePage(QWidget* parent) : TestDetailPage(parent)
    {
        setObjectName(QStringLiteral("fraPage1"));
        m_title = heading(this, QStringLiteral("lblIntroHeading"), QStringLiteral("Before The [TESTTYPE]..."));
        m_check = new QCheckBox(QStringLiteral("Show this introductory message"), this);
        m_check->setObjectName(QStringLiteral("chkIntroMessage"));
        m_editor = new ucRTFEditor(this, QStringLiteral("ucIntroMessage"));
        m_editor->setMinimumSize(720, 260);
        auto* v = new QVBoxLayout(this);
        v->addWidget(m_title);
        v->addWidget(m_check);
        v->addWidget(m_editor, 1);
        // The editor can be typed in only while the box is checked. clicked is not emitted by
        // setChecked, so loadPage sets the same state itself.
        connect(m_check, &QCheckBox::clicked, this, [this] { m_editor->SetEnabled(m_check->isChecked()); });
    }
    void loadPage(TestDetailContext& ctx) override
    {
        m_editor->PrepareTestMessage(1, ctx.test->TestType);
        // List positions start at 1, so 0 can stand for a test that has no introductory message
        // yet.
        m_index = 0;
        const VLMessageList list = ctx.test->GetTestMessages();
        for (int i = 1; i <= list.UBound(); ++i) {
            const VLMessagePtr m = list.at(i);
            // Empty entries are skipped and the first message with this owner, time and type wins.
            // Later ones that match are neither shown nor changed by this page.
            if (m && m->MessageOwnerType == 1 && m->MessageWhen == 1 && m->MessageType == 2) {
                m_index = i;
                m_check->setChecked(m->IsActive);
                m_editor->SetTextRTF(m->MessageText);
                break;
            }
        }
        // Empties both controls, so that nothing from an earlier load stays visible.
        if (m_index == 0) {
            m_check->setChecked(false);
            m_editor->SetTextRTF(QString());
        }
        // Read back from the editor and not taken from the message, because the editor may write
        // the same text as different RTF. acceptPage compares with this copy, so merely opening
        // and accepting the page does not rewrite the stored text.
        m_shown = m_editor->GetTextRTF();
        m_editor->SetEnabled(m_check->isChecked());
    }
    bool acceptPage(TestDetailContext& ctx) override
    {
        // A text is required only while the box is checked; with the box off an empty editor is
        // accepted.
        if (m_check->isChecked() && m_editor->GetText().isEmpty()) {
            platform::MsgBox(QStringLiteral("Please specify an introductory message."), vb::vbExclamation, QString(), window());
            return false;
        }
        VLMessagePtr m;
        if (m_index > 0) {
            // The position found at load is used again, so the test's message list must keep its
            // order between loadPage and acceptPage.
            m = ctx.test->GetSpecTestMessage(m_index);
        } else {
            m = std::make_shared<VLMessage>();
            // These are the three values loadPage searches for. With others, the new message would
            // not be found at the next load and another one would be added.
            m->MessageWhen = 1;
            m->MessageType = 2;
            m->MessageOwnerType = 1;
        }
        // An emptied text is not stored; an unchanged one keeps its stored form.
        if (m_editor->GetText().isEmpty())
            m->MessageText.clear();
        else if (const QString text = m_editor->GetTextRTF(); text != m_shown || m_index == 0)
            m->MessageText = text;
        // options and IsActive hold the same state in two forms: "1" and true when checked, an
        // empty text and false when not. They must change together.
        m->options = m_check->isChecked() ? QStringLiteral("1") : QString();
        m->IsActive = m_check->isChecked();
        ctx.test->UpdateVLMessage(m, m_index);
        return true;
    }
    QWidget* titleControl() override { return m_title; }

private:
    QLabel* m_title;
    QCheckBox* m_check;
    ucRTFEditor* m_editor;
    int m_index = 0;
    QString m_shown;
};

// ---- pages 10 and 13: the rules after the test ----------------------------------------------

class ScoreMessagesPage : public TestDetailPage {
public:
    ScoreMessagesPage(QWidget* parent, int kind) : TestDetailPage(parent), m_kind(kind)
    {
        // One class serves both pages. The kind decides the frame's name, fraPage10 for e-mail
        // rules and fraPage13 otherwise, and loadPage passes it on to the rules control.
        setObjectName(QStringLiteral("fraPage%1").arg(kind == ScoreMessageRules::EmailKind ? 10 : 13));
        m_title = heading(this, QStringLiteral("lblAfterHeading"), QStringLiteral("After The [TESTTYPE]..."));
        m_rules = new ucScoreMessage(this, QStringLiteral("ucScoreMessage1"));
        auto* v = new QVBoxLayout(this);
        v->addWidget(m_title);
        v->addWidget(m_rules, 1);
    }
    void loadPage(TestDetailContext& ctx) override
    {
        m_rules->Prepare(2, ctx.test->TestType, ctx.test->GetTestMessages(), false, m_kind);
    }
    bool acceptPage(TestDetailContext& ctx) override
    {
        // The message list is fetched again, so Update gets the messages as they are now and not
        // as they were at load. The rules control does the storing, and the page itself refuses
        // nothing.
        m_rules->Update(*ctx.test, ctx.test->GetTestMessages());
        return true;
    }
    QWidget* titleControl() override { return m_title; }

private:
    int m_kind;
    QLabel* m_title;
    ucScoreMessage* m_rules;
};

// ---- page 2: during the test ------------------------------------------------------------------

class DuringPage : public TestDetailPage {
public:
    explicit DuringPage(QWidget* parent) : TestDetailPage(parent)
    {
        setObjectName(QStringLiteral("fraPage2"));
        auto* v = new QVBoxLayout(this);
        m_title = heading(this, QStringLiteral("lblDuringHeading"), QStringLiteral("During The [TESTTYPE]..."));
        v->addWidget(m_title);
        v->addWidget(heading(this, QStringLiteral("lblHideOptions"), QStringLiteral("Hide Options")));
        auto* hide = new QGridLayout;
        auto* hl = new QVBoxLayout;
        m_back = checkBox(this, hl, QStringLiteral("chkBack"), QStringLiteral("Back Button"));
        m_clear = checkBox(this, hl, QStringLiteral("chkClear"), QStringLiteral("Clear Button"));
        m_flag = checkBox(this, hl, QStringLiteral("chkFlag"), QStringLiteral("Flag Button"));
        m_font = checkBox(this, hl, QStringLiteral("chkFontResize"), QStringLiteral("Font Resize Button"));
        m_help = checkBox(this, hl, QStringLiteral("chkHelp"), QStringLiteral("Help Button"));
        m_summary = checkBox(this, hl, QStringLiteral("chkSummary"), QStringLiteral("Summary Button"));
        m_features = checkBox(this, hl, QStringLiteral("chkFeatures"), QStringLiteral("Features Screen"));
        m_timer = checkBox(this, hl, QStringLiteral("chkTimer"), QStringLiteral("Timer"));
        hide->addLayout(hl, 0, 0);
        hide->setContentsMargins(16, 0, 0, 0);
        v->addLayout(hide);
        v->addWidget(heading(this, QStringLiteral("lblFeedbackOptions"), QStringLiteral("Feedback Options")));
        auto* fb = new QVBoxLayout;
        fb->setContentsMargins(16, 0, 0, 0);
        auto* show = new QLabel(QStringLiteral("Show Feedback..."), this);
        show->setObjectName(QStringLiteral("lblShowFeedback"));
        fb->addWidget(show);
        m_incorrect = checkBox(this, fb, QStringLiteral("chkFeedbackIncorrect"), QStringLiteral("For Incorrect Answers"));
        m_correct = checkBox(this, fb, QStringLiteral("chkFeedbackCorrect"), QStringLiteral("For Correct Answers"));
        m_partial = checkBox(this, fb, QStringLiteral("chkFeedbackPartial"), QStringLiteral("For Partially Correct Answers"));
        v->addLayout(fb);
        m_userFeedback = checkBox(this, v, QStringLiteral("chkUserFeedback"), QStringLiteral("Allow User Feedback"));
        m_showCorrect = checkBox(this, v, QStringLiteral("chkShowCorrect"), QStringLiteral("Show Correct Answers"));
        m_noOmit = checkBox(this, v, QStringLiteral("chkNoOmit"), QStringLiteral("Don't Allow Questions to be Omitted"));
        m_verify = checkBox(this, v, QStringLiteral("chkAnsVerify"), QStringLiteral("Require Answer Verification"));
        m_score = checkBox(this, v, QStringLiteral("chkShowScoreDuring"), QStringLiteral("Show score"));
        // The box is never shown, yet it is loaded and stored like the others. That carries the
        // test's ShowScoreDuring through an accept unchanged; dropping it from one side alone
        // would lose the value.
        m_score->hide();
        v->addStretch();
        connect(m_back, &QCheckBox::clicked, this, [this] { backRule(); });
    }
    void loadPage(TestDetailContext& ctx) override
    {
        VLTest& t = *ctx.test;
        // In a survey, the boxes about right and wrong answers cannot be changed. They are still
        // loaded and written back, so the stored values survive an accept.
        const bool survey = t.TestType == 1;
        for (QCheckBox* c : {m_showCorrect, m_incorrect, m_correct, m_partial})
            c->setEnabled(!survey);
        m_clear->setChecked(t.bHideClear);
        m_flag->setChecked(t.bHideFlagDuring);
        m_font->setChecked(t.bHideFontResizeDuring);
        m_help->setChecked(t.bHideHelpDuring);
        m_summary->setChecked(t.bHideSummaryDuring);
        m_features->setChecked(t.bHideFeatures);
        m_timer->setChecked(t.bHideTimerDuring);
        // Despite its general name, FeedbackQuestion holds the choice for incorrect answers;
        // acceptPage pairs them the same way.
        m_incorrect->setChecked(t.FeedbackQuestion);
        m_correct->setChecked(t.FeedbackCorrect);
        m_partial->setChecked(t.FeedbackPartial);
        m_userFeedback->setChecked(t.AskFeedbackQuestion_During);
        m_showCorrect->setChecked(t.ShowCorrectAnswer);
        m_noOmit->setChecked(t.NoOmit);
        m_verify->setChecked(t.AnsVerify);
        m_score->setChecked(t.ShowScoreDuring);
        // Without a dialog the test's own field stands for its box.
        m_back->setChecked(ctx.forwardOnly ? ctx.forwardOnly->isChecked() : t.ForwardOnly);
        // Must come last, because it reads the Back box and may overrule the summary box set
        // above. With Back hidden, a test stored with bHideSummaryDuring false shows the box
        // checked and gets true on accept.
        backRule();
    }
    bool acceptPage(TestDetailContext& ctx) override
    {
        VLTest& t = *ctx.test;
        t.bHideClear = m_clear->isChecked();
        t.bHideFlagDuring = m_flag->isChecked();
        t.bHideFontResizeDuring = m_font->isChecked();
        t.bHideHelpDuring = m_help->isChecked();
        t.bHideSummaryDuring = m_summary->isChecked();
        t.bHideFeatures = m_features->isChecked();
        t.bHideTimerDuring = m_timer->isChecked();
        t.FeedbackQuestion = m_incorrect->isChecked();
        t.FeedbackCorrect = m_correct->isChecked();
        t.FeedbackPartial = m_partial->isChecked();
        t.AskFeedbackQuestion_During = m_userFeedback->isChecked();
        t.ShowCorrectAnswer = m_showCorrect->isChecked();
        t.NoOmit = m_noOmit->isChecked();
        t.AnsVerify = m_verify->isChecked();
        t.ShowScoreDuring = m_score->isChecked();
        // Mirrors loadPage: when the dialog supplies its own box, the choice goes there and the
        // test's ForwardOnly is not touched here. Both methods must use the same source, or a
        // change would be lost at the next load.
        if (ctx.forwardOnly)
            ctx.forwardOnly->setChecked(m_back->isChecked());
        else
            t.ForwardOnly = m_back->isChecked();
        return true;
    }
    QWidget* titleControl() override { return m_title; }

private:
    // Without Back the taker can only reach the summary at the end: its button is hidden.
    void backRule()
    {
        // A checked Back box means that Back is hidden. When Back is allowed again, the summary
        // box can be changed but stays checked, since its earlier state is not remembered.
        m_summary->setEnabled(!m_back->isChecked());
        if (!m_summary->isEnabled())
            m_summary->setChecked(true);
    }
    QLabel* m_title;
    // In this row checked means that the part is hidden, as the fields with Hide in their names
    // do. In the row below checked means that the behaviour is on.
    QCheckBox *m_back, *m_clear, *m_flag, *m_font, *m_help, *m_summary, *m_features, *m_timer;
    QCheckBox *m_incorrect, *m_correct, *m_partial, *m_userFeedback, *m_showCorrect, *m_noOmit, *m_verify, *m_score;
};

// ---- page 8: after the test -------------------------------------------------------------------

class AfterPage : public TestDetailPage {
public:
    explicit AfterPage(QWidget* parent) : TestDetailPage(parent)
    {
        setObjectName(QStringLiteral("fraPage8"));
        auto* v = new QVBoxLayout(this);
        m_title = heading(this, QStringLiteral("lblAfterOptionsHeading"), QStringLiteral("After The [TESTTYPE]..."));
        v->addWidget(m_title);
        m_feedback = checkBox(this, v, QStringLiteral("chkShowFeedback"), QStringLiteral("Show Feedback"));
        m_userFeedback = checkBox(this, v, QStringLiteral("chkUserFeedbackAfter"), QStringLiteral("Allow User Feedback"));
        m_review = checkBox(this, v, QStringLiteral("chkAllowReview"), QStringLiteral("Allow Test Review"));
        m_passFail = checkBox(this, v, QStringLiteral("chkShowPassFail"), QStringLiteral("Show Pass/Fail Message"));
        m_score = checkBox(this, v, QStringLiteral("chkShowScore"), QStringLiteral("Show Score"));
        auto* sub = new QVBoxLayout;
        sub->setContentsMargins(16, 0, 0, 0);
        m_bySubject = checkBox(this, sub, QStringLiteral("chkHideBySubject"), QStringLiteral("Hide Scores By Subject"));
        m_byQuestion = checkBox(this, sub, QStringLiteral("chkHideByQuestion"), QStringLiteral("Hide Scores By Question"));
        m_points = checkBox(this, sub, QStringLiteral("chkHidePoints"), QStringLiteral("Hide Score Points"));
        m_percent = checkBox(this, sub, QStringLiteral("chkHidePercent"), QStringLiteral("Hide Score Percent"));
        v->addLayout(sub);
        v->addStretch();
        // These are the two boxes whose state decides about others, so just their clicks run the
        // rule.
        connect(m_score, &QCheckBox::clicked, this, [this] { scoreRule(); });
        connect(m_byQuestion, &QCheckBox::clicked, this, [this] { scoreRule(); });
    }
    void loadPage(TestDetailContext& ctx) override
    {
        const VLTest& t = *ctx.test;
        m_feedback->setChecked(t.FeedbackTest);
        m_userFeedback->setChecked(t.AskFeedbackQuestion_After);
        m_review->setChecked(t.AllowReview);
        m_passFail->setChecked(t.ShowPassFail);
        m_score->setChecked(t.ShowScore);
        m_bySubject->setChecked(t.HideScoresBySubectAfter);
        m_byQuestion->setChecked(t.HideScoresByQuestionAfter);
        m_points->setChecked(t.HideScorePoints);
        m_percent->setChecked(t.HideScorePercent);
        // Run by hand because setChecked emits no clicked, and only after the boxes hold their
        // stored values. Called earlier, it would judge old states, and the calls after it could
        // set again what it had cleared.
        scoreRule();
    }
    bool acceptPage(TestDetailContext& ctx) override
    {
        VLTest& t = *ctx.test;
        // Disabled boxes are written as well. scoreRule has already cleared those that do not
        // apply, so a test without Show Score gets false for its four hide fields.
        t.FeedbackTest = m_feedback->isChecked();
        t.AskFeedbackQuestion_After = m_userFeedback->isChecked();
        t.AllowReview = m_review->isChecked();
        t.ShowPassFail = m_passFail->isChecked();
        t.ShowScore = m_score->isChecked();
        t.HideScoresBySubectAfter = m_bySubject->isChecked();
        t.HideScoresByQuestionAfter = m_byQuestion->isChecked();
        t.HideScorePoints = m_points->isChecked();
        t.HideScorePercent = m_percent->isChecked();
        return true;
    }
    QWidget* titleControl() override { return m_title; }

private:
    void scoreRule()
    {
        // With Show Score and "by question" both on, the review is cleared and disabled. With Show
        // Score off, the four hide boxes are cleared first, so "by question" no longer blocks the
        // review, which keeps its check and is enabled.
        const bool score = m_score->isChecked();
        m_bySubject->setEnabled(score);
        m_byQuestion->setEnabled(score);
        m_review->setEnabled(!m_byQuestion->isChecked());
        // Has to happen before the next test; otherwise the review would lose its check to a "by
        // question" box that is about to be cleared.
        if (!score)
            for (QCheckBox* c : {m_bySubject, m_byQuestion, m_percent, m_points})
                c->setChecked(false);
        // The review check does not come back when "by question" is cleared later; the user has to
        // set it again.
        if (m_byQuestion->isChecked())
            m_review->setChecked(false);
        // clearing "by question" above may enable the review again
        m_review->setEnabled(!m_byQuestion->isChecked());
    }
    QLabel* m_title;
    QCheckBox *m_feedback, *m_userFeedback, *m_review, *m_passFail, *m_score, *m_bySubject, *m_byQuestion, *m_points, *m_percent;
};

// ---- page 4: scoring --------------------------------------------------------------------------

class ScoringPage : public TestDetailPage {
public:
    explicit ScoringPage(QWidget* parent) : TestDetailPage(parent)
    {
        setObjectName(QStringLiteral("fraPage4"));
        auto* v = new QVBoxLayout(this);
        m_title = heading(this, QStringLiteral("lblScoringHeading"), QStringLiteral("Scoring Options"));
        v->addWidget(m_title);
        auto* totalRow = new QHBoxLayout;
        auto* lblTotal = new QLabel(QStringLiteral("Total Test:"), this);
        lblTotal->setObjectName(QStringLiteral("lblTotal"));
        m_total = box(QStringLiteral("txtTotal"));
        setRed(m_total);
        auto* points = new QLabel(QStringLiteral("points"), this);
        points->setObjectName(QStringLiteral("lblPoints"));
        m_default = box(QStringLiteral("txtDefaultScore"));
        // Not shown and in no layout, but still loaded, checked and stored, so the default score
        // takes part in each accept.
        m_default->hide();
        totalRow->addWidget(lblTotal);
        totalRow->addWidget(m_total);
        totalRow->addWidget(points);
        totalRow->addStretch();
        v->addLayout(totalRow);
        v->addWidget(heading(this, QStringLiteral("lblPassFail"), QStringLiteral("Pass / Fail Settings (Optional)")));
        auto* pctRow = new QHBoxLayout;
        // This button and m_optSections share the page as parent, so Qt keeps them exclusive
        // without a button group.
        m_optPercent = new QRadioButton(QStringLiteral("The test % is"), this);
        m_optPercent->setObjectName(QStringLiteral("optPercent"));
        // U+2265 is the "greater than or equal" sign, so the row reads as "The test % is", the
        // sign and then the number.
        auto* sign = new QLabel(QString(QChar(0x2265)), this);
        sign->setObjectName(QStringLiteral("lblAtLeast"));
        m_percent = box(QStringLiteral("txtPassPercent"));
        pctRow->addWidget(m_optPercent);
        pctRow->addWidget(sign);
        pctRow->addWidget(m_percent);
        pctRow->addStretch();
        v->addLayout(pctRow);
        m_optSections = new QRadioButton(QStringLiteral("All sections have been passed"), this);
        m_optSections->setObjectName(QStringLiteral("optAllSections"));
        v->addWidget(m_optSections);
        auto* note = new QLabel(
            QStringLiteral("The total test score for each test attempt may vary based on your randomization settings."), this);
        note->setObjectName(QStringLiteral("lblRandomNote"));
        note->setWordWrap(true);
        setRed(note);
        v->addWidget(note);
        v->addStretch();
        // toggled also fires when the other button takes the check, which clicked on this one
        // would not, so the box is disabled as soon as "All sections" is chosen.
        connect(m_optPercent, &QRadioButton::toggled, this, [this] { m_percent->setEnabled(m_optPercent->isChecked()); });
        // editingFinished comes on Return and when the box loses the focus. The focus has already
        // moved by then, which is why leavingForCancel can look at where it went.
        connect(m_total, &QLineEdit::editingFinished, this, [this] {
            if (m_total->isEnabled() && !leavingForCancel())
                leaveNumber(m_total);
        });
        connect(m_default, &QLineEdit::editingFinished, this, [this] {
            if (!leavingForCancel())
                leaveNumber(m_default);
        });
        connect(m_percent, &QLineEdit::editingFinished, this, [this] {
            if (!leavingForCancel())
                leavePercent();
        });
    }
    void loadPage(TestDetailContext& ctx) override
    {
        // Only the first character of PassedWhen counts: "1" chooses "All sections", and anything
        // else, an empty text included, chooses the percentage.
        const VLTest& t = *ctx.test;
        (t.PassedWhen.left(1) == QStringLiteral("1") ? m_optSections : m_optPercent)->setChecked(true);
        // Set here as well because toggled is not emitted when the button already had the state it
        // is given.
        m_percent->setEnabled(m_optPercent->isChecked());
        m_percent->setText(vb::CStr(t.PassFailPercent));
        m_default->setText(vb::CStr(t.DefaultScore));
        m_total->setText(vb::CStrSingle(t.TotalScore));
        // With standalone set the total cannot be edited. acceptPage then skips its check but
        // still stores the number shown.
        m_total->setEnabled(!ctx.standalone);
    }
    // Nothing is written to the test until the checks have passed, so a refused accept leaves it
    // as it was.
    bool acceptPage(TestDetailContext& ctx) override
    {
        // A box that kept the focus on leaving stops the OK that took it away.
        if (std::exchange(m_keptFocus, false))
            return false;
        // The leaving rules again: OK may be pressed with a box still holding letters.
        if (m_total->isEnabled() && !leaveNumber(m_total))
            return false;
        // The percentage is checked only once the default score has passed, so one attempt ends at
        // the first refusal and shows at most one message.
        if (!leaveNumber(m_default) || !leavePercent())
            return false;
        VLTest& t = *ctx.test;
        // Stored even when "All sections" is chosen, so the number is still there if the user
        // later goes back to the percentage.
        t.PassFailPercent = vb::Val(m_percent->text());
        // TotalScore is a single precision value, which is why loadPage formats it with CStrSingle
        // and not with CStr.
        t.TotalScore = float(vb::Val(m_total->text()));
        t.DefaultScore = m_default->text().isEmpty() ? 0 : vb::Val(m_default->text());
        t.PassedWhen = m_optSections->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    QWidget* titleControl() override { return m_title; }

private:
    // Cancel does not validate: the focus has already moved to it.
    bool leavingForCancel() const
    {
        // The button is recognised by its object name, so renaming cmdCancel would make Cancel
        // validate the box. The window comparison keeps a button of that name in another window
        // from counting, and with no focused widget the leaving rules do run.
        const QWidget* next = QApplication::focusWidget();
        return next && next->window() == window() && next->objectName() == QStringLiteral("cmdCancel");
    }
    QLineEdit* box(const QString& name)
    {
        // The box is created but not placed; the constructor adds it to a row where it is to be
        // seen.
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // Six characters are enough for "100.25".
        e->setMaxLength(6);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(70);
        return e;
    }
    // False when the box held no number (it is "0" now and has the focus).
    bool leaveNumber(QLineEdit* e)
    {
        // An empty box becomes "0" and passes, "12" stays and passes, and "abc" becomes "0", takes
        // the focus back and fails.
        if (e->text().isEmpty()) {
            e->setText(QStringLiteral("0"));
        } else if (!vb::IsNumeric(e->text())) {
            e->setText(QStringLiteral("0"));
            e->setFocus();
            // The reset to "0" leaves a valid number behind. Without this flag, the OK that took
            // the focus away would find that 0 and store it before the user noticed.
            m_keptFocus = true;
            return false;
        }
        return true;
    }
    bool leavePercent()
    {
        // As in leaveNumber, an empty box counts as 0 and letters are refused; the range check
        // comes on top of that.
        if (m_percent->text().isEmpty()) {
            m_percent->setText(QStringLiteral("0"));
            return true;
        }
        if (!vb::IsNumeric(m_percent->text())) {
            m_percent->setText(QStringLiteral("0"));
            m_percent->setFocus();
            m_keptFocus = true;
            return false;
        }
        const double v = vb::Val(m_percent->text());
        // Both limits belong to the range: 0 and 100 pass, while -1 and 100.5 are refused.
        if (v < 0 || v > 100) {
            // Reset before the message is shown, because opening the message box can take the
            // focus and end the editing again. That second check then finds "0" and shows no
            // second message.
            m_percent->setText(QStringLiteral("0"));
            platform::MsgBox(QStringLiteral("The Pass/Fail percentage must be in the range 0-100."), vb::vbExclamation,
                             QString(), window());
            return false;
        }
        return true;
    }
    QLabel* m_title;
    QLineEdit *m_total, *m_default, *m_percent;
    QRadioButton *m_optPercent, *m_optSections;
    // Set when a box with letters took the focus back. acceptPage clears it while reading it, so
    // each time it is found set it stops one accept.
    bool m_keptFocus = false;
};

} // namespace

// Ties page numbers to functions that create the page under the given parent. The page classes are
// local to this unit, so this is where they become reachable from outside.
void frmTestPropertiesDetail::registerPages()
{
    TestDetailPages::registerPage(1, [](int16_t, QWidget* p) { return new IntroMessagePage(p); });
    TestDetailPages::registerPage(2, [](int16_t, QWidget* p) { return new DuringPage(p); });
    TestDetailPages::registerPage(4, [](int16_t, QWidget* p) { return new ScoringPage(p); });
    TestDetailPages::registerPage(8, [](int16_t, QWidget* p) { return new AfterPage(p); });
    // Page 10 depends on there being an e-mail editor. Without one the function gives nullptr, so
    // code that creates pages has to expect that.
    TestDetailPages::registerPage(10, [](int16_t, QWidget* p) -> TestDetailPage* {
        return ucScoreMessage::hasEmailEditor() ? new ScoreMessagesPage(p, ScoreMessageRules::EmailKind) : nullptr;
    });
    // The same class as page 10 with the other kind, and with no condition attached.
    TestDetailPages::registerPage(13, [](int16_t, QWidget* p) { return new ScoreMessagesPage(p, ScoreMessageRules::DisplayKind); });
}
