/*
 * Edits what a test prints: its print template, its study guide or test key, and its certificate.
 * The pages copy the test's values into controls or members when loaded and write them back only
 * on accept, so the test is not changed by clicks alone. The template and certificate pages each
 * hold rich text in an editor that a rule method enables or disables, both on clicks and at load.
 * The study guide page instead keeps its choices in one text of option characters that clicks
 * change directly.
 */
#include "MainMenu/ui/TestPrintPages.h"

#include "MainMenu/OtherOptions.h"
#include "MainMenu/ui/TestOptionParts.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "common/VLDatabase.h"
#include "common/VLTest.h"
#include "platform/Prompt.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace TestOptionParts;

namespace {
// The caption is taken by value because replace works in place. With the type word "Survey", "Only
// if [TESTTYPE] is passed" becomes "Only if Survey is passed".
QString withType(QString caption, const QString& typeWord)
{
    return caption.replace(QStringLiteral("[TESTTYPE]"), typeWord);
}
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}
// Wide enough for the editor's tools in one row.
constexpr int kEditorWidth = 700, kEditorHeight = 300;

// The Resize handler has the editor itself as context, so Qt drops the connection when the editor
// is destroyed.
ucRTFEditor* makeEditor(QWidget* parent, const char* name)
{
    auto* e = new ucRTFEditor(parent, QString::fromLatin1(name));
    e->setMinimumSize(kEditorWidth, kEditorHeight);
    // The tool band settles its height only once the window is shown; the box follows it.
    QObject::connect(e->ActiveBar21(), &platform::ui::CommandBar::Resize, e, [e] { e->ShowCustomVars(true); });
    return e;
}
} // namespace

// ---- page 5 -------------------------------------------------------------------------------------------------

TestPrintTemplatePage::TestPrintTemplatePage(QWidget* parent) : TestDetailPage(parent)
{
    setObjectName(QStringLiteral("fraPrintTemplate"));
    auto* v = new QVBoxLayout(this);
    lblPrintTemplate = Heading(this, QStringLiteral("lblPrintTemplate"), QStringLiteral("Print Template"));
    v->addWidget(lblPrintTemplate);
    v->addWidget(Text(this, QStringLiteral("lblPrintTemplateText"),
                      QStringLiteral("Select the default print template or customize one.  This option influences the the "
                                     "formatting of the Print and Study Guide output.")));
    optPrintTemplate = MakeOptions(this, v, QStringLiteral("optPrintTemplate"),
                                   {QStringLiteral("Use the default print template"),
                                    QStringLiteral("Use this custom print template")});
    ucPrintTemplate = makeEditor(this, "ucPrintTemplate");
    v->addWidget(ucPrintTemplate, 1);
    // The filter is installed on the inner text control, so eventFilter sees that control's focus
    // changes and not those of the surrounding editor.
    ucPrintTemplate->GetRTFControl()->installEventFilter(this);
    for (int i = 0; i < optPrintTemplate.size(); ++i)
        connect(optPrintTemplate[i], &QRadioButton::clicked, this, [this, i] { optionRule(i); });
    setFixedSize(sizeHint());
}

QWidget* TestPrintTemplatePage::titleControl() { return lblPrintTemplate; }

bool TestPrintTemplatePage::eventFilter(QObject* watched, QEvent* event)
{
    // Without the m_showsCustom check, leaving the editor while it shows the default would store
    // the default as the custom template. The event then goes on to the base class.
    if (event->type() == QEvent::FocusOut && m_showsCustom)
        m_custom = ucPrintTemplate->GetTextRTF();
    return TestDetailPage::eventFilter(watched, event);
}

void TestPrintTemplatePage::loadPage(TestDetailContext& ctx)
{
    // Cleared first, so that without a session, or with no row in admin, the default is empty and
    // not one from an earlier load.
    m_default.clear();
    if (VLDatabase* db = Database()) {
        RecordsetPtr rs = db->Database().RunSQLReturnRS(QStringLiteral("SELECT print_tmpl from admin"));
        if (!rs->Eof())
            m_default = rs->value(0).toString();
        rs->Close();
    }
    m_custom = ctx.test->PrintTemplate;
    // A PrintOption outside 0 and 1 selects no button. The rule below then shows the default in a
    // disabled editor, and acceptPage leaves the test's values alone.
    ChooseOnly(optPrintTemplate, ctx.test->PrintOption);
    optionRule(ctx.test->PrintOption);
    ucPrintTemplate->PrepareTestKey(ctx.test->TestType);
}

void TestPrintTemplatePage::optionRule(int option)
{
    // What was typed into the custom template counts even before the editor lost the focus.
    if (m_showsCustom)
        m_custom = ucPrintTemplate->GetTextRTF();
    // Changed only after the text above was saved, because until then the flag tells what the
    // editor held before this click.
    m_showsCustom = option == 1;
    // Going from option 1 to 0 and back brings the typed text back, since leaving 1 saved it in
    // m_custom. With no custom text yet, the user starts from a copy of the default.
    if (option == 1) {
        if (m_custom.isEmpty())
            m_custom = m_default;
        ucPrintTemplate->SetTextRTF(m_custom);
        ucPrintTemplate->SetEnabled(true);
    } else {
        ucPrintTemplate->SetTextRTF(m_default);
        ucPrintTemplate->SetEnabled(false);
    }
}

bool TestPrintTemplatePage::acceptPage(TestDetailContext& ctx)
{
    const int option = Chosen(optPrintTemplate);
    // A stored choice outside the two options (none chosen) stays as it was.
    if (option < 0)
        return true;
    ctx.test->PrintOption = option;
    // Accepting with option 0 empties the test's template: a custom text survives switching
    // between the options, but not an accept with the default chosen.
    ctx.test->PrintTemplate = option != 0 ? ucPrintTemplate->GetTextRTF() : QString();
    return true;
}

// ---- page 9 -------------------------------------------------------------------------------------------------

TestStudyGuidePage::TestStudyGuidePage(QWidget* parent) : TestDetailPage(parent)
{
    setObjectName(QStringLiteral("fraStudyGuide"));
    auto* v = new QVBoxLayout(this);
    lblStudyGuide = Heading(this, QStringLiteral("lblStudyGuide"), QStringLiteral("[TESTTYPE] Study Guide / Test Key Options"));
    v->addWidget(lblStudyGuide);
    chkPrintAtEnd = checkBox(this, "chkPrintAtEnd", QStringLiteral("Print at the end of the [TESTTYPE]"));
    v->addWidget(chkPrintAtEnd);
    auto* fraType = new QGroupBox(QStringLiteral("Study Guide / Test Key Type"), this);
    fraType->setObjectName(QStringLiteral("fraGuideType"));
    auto* tv = new QVBoxLayout(fraType);
    // The group box is the parent, so these four buttons form a group of their own. Their order
    // matters, because the index is what gets stored as a digit.
    optGuideType = MakeOptions(fraType, tv, QStringLiteral("optGuideType"),
                               {QStringLiteral("Test"), QStringLiteral("Test Key"), QStringLiteral("Study Guide"),
                                QStringLiteral("Study Guide and Test Key")});
    v->addWidget(fraType);
    chkOnlyMissed = checkBox(this, "chkOnlyMissed", QStringLiteral("Only Include Missed Questions"));
    chkOnlyFeedback = checkBox(this, "chkOnlyFeedback", QStringLiteral("Only Include Questions with Feedback"));
    v->addWidget(chkOnlyMissed);
    v->addWidget(chkOnlyFeedback);
    v->addStretch(1);

    // Clicks go straight into m_options, so acceptPage has nothing left to collect from the
    // controls.
    connect(chkPrintAtEnd, &QCheckBox::clicked, this,
            [this](bool on) { setPosition(OtherOptions::PrintAtEnd, OtherOptions::YesNo(on)); });
    connect(chkOnlyMissed, &QCheckBox::clicked, this,
            [this](bool on) { setPosition(OtherOptions::OnlyMissed, OtherOptions::YesNo(on)); });
    connect(chkOnlyFeedback, &QCheckBox::clicked, this,
            [this](bool on) { setPosition(OtherOptions::OnlyCommented, OtherOptions::YesNo(on)); });
    // Option 2 is stored as the character '2'. One digit is all there is room for, and loadPage
    // accepts '0' to '3', so a further option needs a change there too.
    for (int i = 0; i < optGuideType.size(); ++i)
        connect(optGuideType[i], &QRadioButton::clicked, this,
                [this, i] { setPosition(OtherOptions::PrintKind, QChar(u'0' + i)); });
    // expandedTo takes the larger value of each dimension: the page is at least 6000 twips wide
    // and keeps its hinted height.
    setFixedSize(sizeHint().expandedTo(QSize(platform::ui::TwipsToPixels(6000), 0)));
}

QWidget* TestStudyGuidePage::titleControl() { return lblStudyGuide; }

void TestStudyGuidePage::setPosition(int position, QChar c) { m_options = OtherOptions::SetPosition(m_options, position, c); }

void TestStudyGuidePage::loadPage(TestDetailContext& ctx)
{
    // The caption is built from the text with its placeholder each time, because a caption already
    // filled in has no [TESTTYPE] left for a second load to replace.
    lblStudyGuide->setText(withType(QStringLiteral("[TESTTYPE] Study Guide / Test Key Options"), ctx.typeWord));
    chkPrintAtEnd->setText(withType(QStringLiteral("Print at the end of the [TESTTYPE]"), ctx.typeWord));
    m_options = ctx.test->OtherOptions;
    chkPrintAtEnd->setChecked(OtherOptions::IsYes(m_options, OtherOptions::PrintAtEnd));
    setPosition(OtherOptions::PrintAtEnd, OtherOptions::YesNo(chkPrintAtEnd->isChecked()));
    // The other positions are only read: each would write back the character it shows.
    const QChar kind = OtherOptions::At(m_options, OtherOptions::PrintKind);
    // '2' gives index 2. Any other character than '0' to '3' gives -1, so no button is chosen and
    // the stored character stays until the user picks one.
    ChooseOnly(optGuideType, kind >= u'0' && kind <= u'3' ? kind.unicode() - u'0' : -1);
    chkOnlyMissed->setChecked(OtherOptions::IsYes(m_options, OtherOptions::OnlyMissed));
    chkOnlyFeedback->setChecked(OtherOptions::IsYes(m_options, OtherOptions::OnlyCommented));
}

bool TestStudyGuidePage::acceptPage(TestDetailContext& ctx)
{
    ctx.test->OtherOptions = m_options;
    return true;
}

// ---- page 11 ------------------------------------------------------------------------------------------------

TestCertificatePage::TestCertificatePage(QWidget* parent) : TestDetailPage(parent)
{
    setObjectName(QStringLiteral("fraCertificate"));
    auto* v = new QVBoxLayout(this);
    chkPrintCertificate = checkBox(this, "chkPrintCertificate", QStringLiteral("After the [TESTTYPE], Print Certificate"));
    // The box doubles as the page's title, which titleControl returns, so it gets the bold font of
    // a heading.
    QFont f = chkPrintCertificate->font();
    f.setBold(true);
    chkPrintCertificate->setFont(f);
    v->addWidget(chkPrintCertificate);
    ucCertificate = makeEditor(this, "ucCertificate");
    v->addWidget(ucCertificate, 1);
    chkOnlyIfPassed = checkBox(this, "chkOnlyIfPassed", QStringLiteral("Only if [TESTTYPE] is passed"));
    v->addWidget(chkOnlyIfPassed);
    connect(chkPrintCertificate, &QCheckBox::clicked, this, &TestCertificatePage::clickRule);
    setFixedSize(sizeHint());
}

QWidget* TestCertificatePage::titleControl() { return chkPrintCertificate; }

void TestCertificatePage::loadPage(TestDetailContext& ctx)
{
    chkPrintCertificate->setText(withType(QStringLiteral("After the [TESTTYPE], Print Certificate"), ctx.typeWord));
    chkPrintCertificate->setChecked(ctx.test->PrintCertificate);
    ucCertificate->SetTextRTF(ctx.test->CertificateText);
    ucCertificate->prepareCertificate(ctx.test->TestType);
    chkOnlyIfPassed->setText(withType(QStringLiteral("Only if [TESTTYPE] is passed"), ctx.typeWord));
    chkOnlyIfPassed->setChecked(ctx.test->bPrintCertOnlyIfPassed);
    // Runs after both boxes are set, because it reads the first and may clear the second.
    clickRule();
}

void TestCertificatePage::clickRule()
{
    // Switching the certificate off also clears "only if passed", so acceptPage stores false for
    // both. Switching it on again does not restore that check.
    const bool on = chkPrintCertificate->isChecked();
    ucCertificate->SetEnabled(on);
    chkOnlyIfPassed->setEnabled(on);
    if (!on)
        chkOnlyIfPassed->setChecked(false);
}

bool TestCertificatePage::acceptPage(TestDetailContext& ctx)
{
    // An RTF document is not empty even when it shows no text, so GetText decides here and not the
    // RTF stored below.
    if (chkPrintCertificate->isChecked() && ucCertificate->GetText().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please specify a Certificate."), vb::vbExclamation, QString(), ctx.window);
        // Set once the message box has closed, so that the user can type the text at once.
        ucCertificate->GetRTFControl()->setFocus();
        return false;
    }
    ctx.test->PrintCertificate = chkPrintCertificate->isChecked();
    ctx.test->bPrintCertOnlyIfPassed = chkOnlyIfPassed->isChecked();
    // The text is stored even with the box off, so it is still there when the certificate is
    // switched on again.
    ctx.test->CertificateText = ucCertificate->GetTextRTF();
    return true;
}
