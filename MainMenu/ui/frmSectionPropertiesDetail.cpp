/*
 * Shows one of four option pages for a section in a single dialog and writes its fields into the
 * VLSection given by the caller. The constructor builds all the pages hidden; Prepare_Form must
 * run before the dialog is shown, as it stores the section and page number, loads that page and
 * reveals its frame. cmdOK_Click passes control to the accept code of the same page and closes the
 * dialog only if that succeeds. The section is kept as a raw pointer, so it must outlive the
 * dialog.
 */
#include "MainMenu/ui/frmSectionPropertiesDetail.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/DetailWindowLayout.h"
#include "MainMenu/ui/FixedDialog.h"
#include "MainMenu/ui/SectionRandomizationPage.h"
#include "MainMenu/ui/ucRTFEditor.h"
#include "MainMenu/ui/ucScoreMessage.h"
#include "common/VLSection.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The two kWhen values tell messages before the section from those after it. kShownMessage and
// kOwnerSection are both 2 but are compared with different fields, MessageType and
// MessageOwnerType, so they are not interchangeable.
constexpr int kWhenBefore = 1, kWhenAfter = 2, kShownMessage = 2, kOwnerSection = 2;

QLabel* heading(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(8, 4, 560, 20);
    return l;
}

} // namespace

frmSectionPropertiesDetail::frmSectionPropertiesDetail(VTSVL_VLModel& editor, QWidget* owner)
    : QDialog(owner, kFixedDialogFlags),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmSectionPropertiesDetail"));
    setModal(true);
    buildIntroPage();
    fraRandomization = new SectionRandomizationPage(this);
    buildExitPage();
    buildScorePage();
    // Child widgets appear together with their parent unless hidden explicitly, and the four pages
    // would then lie on top of each other. The cast gives the braced list a single element type,
    // without which the loop does not compile.
    for (QFrame* f : {fraIntro, static_cast<QFrame*>(fraRandomization), fraExit, fraScore})
        f->hide();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->resize(80, 26);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdCancel->resize(80, 26);
    connect(cmdOK, &QPushButton::clicked, this, &frmSectionPropertiesDetail::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// openDetail asks this before it builds the dialog. A new page needs this range, the switch in
// frame, the loop in Prepare_Form and the switch in cmdOK_Click extended together.
bool frmSectionPropertiesDetail::pageAvailable(int16_t page) { return page >= 1 && page <= 4; }

QFrame* frmSectionPropertiesDetail::frame(int16_t page) const
{
    switch (page) {
    case 1: return fraIntro;
    case 2: return fraRandomization;
    case 3: return fraExit;
    case 4: return fraScore;
    default: return nullptr;
    }
}

void frmSectionPropertiesDetail::buildIntroPage()
{
    fraIntro = new QFrame(this);
    fraIntro->setObjectName(QStringLiteral("fraIntro"));
    fraIntro->setFixedSize(600, 400);
    lblIntroTitle = heading(fraIntro, "lblIntroTitle", QStringLiteral("Before The Section..."));
    chkShowIntro = new QCheckBox(QStringLiteral("Show this introductory message"), fraIntro);
    chkShowIntro->setObjectName(QStringLiteral("chkShowIntro"));
    chkShowIntro->setGeometry(16, 30, 560, 22);
    ucRTFEditor1 = new ucRTFEditor(fraIntro, QStringLiteral("ucRTFEditor1"));
    ucRTFEditor1->setGeometry(16, 58, 576, 336);
    // clicked is raised by the user's action but not by setChecked, so loadIntroPage has to set
    // the editor's enabled state itself.
    connect(chkShowIntro, &QCheckBox::clicked, this, [this](bool on) { ucRTFEditor1->SetEnabled(on); });
}

void frmSectionPropertiesDetail::buildExitPage()
{
    fraExit = new QFrame(this);
    fraExit->setObjectName(QStringLiteral("fraExit"));
    fraExit->setFixedSize(550, 160);
    lblExitTitle = heading(fraExit, "lblExitTitle", QStringLiteral("Automatically end this section when..."));
    chkStopWhenPass = new QCheckBox(QStringLiteral("Section is passed"), fraExit);
    chkStopWhenPass->setObjectName(QStringLiteral("chkStopWhenPass"));
    chkStopWhenPass->setGeometry(16, 32, 300, 22);
    // Builds one row of check box, count box and "out of" label, and hands the widgets back
    // through the reference parameters, so both rows share one layout and differ in position,
    // names and caption.
    auto countRow = [this](int top, const char* check, const QString& caption, const char* box, const char* outOf,
                           QCheckBox*& c, QLineEdit*& b, QLabel*& l) {
        c = new QCheckBox(caption, fraExit);
        c->setObjectName(QString::fromLatin1(check));
        c->setGeometry(16, top, 330, 22);
        b = new QLineEdit(QStringLiteral("0"), fraExit);
        b->setObjectName(QString::fromLatin1(box));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        b->setMaxLength(4);
        b->setGeometry(350, top, 50, 22);
        l = new QLabel(QStringLiteral("out of [NUM]"), fraExit);
        l->setObjectName(QString::fromLatin1(outOf));
        l->setGeometry(408, top, 130, 22);
    };
    countRow(60, "chkStopWhenCorr", QStringLiteral("The number of questions answered correctly is"),
             "txtStopWhenCorrNum", "lblCorrOutOf", chkStopWhenCorr, txtStopWhenCorrNum, lblCorrOutOf);
    countRow(90, "chkStopWhenInc", QStringLiteral("The number of questions answered incorrectly is"),
             "txtStopWhenIncNum", "lblIncOutOf", chkStopWhenInc, txtStopWhenIncNum, lblIncOutOf);
    auto* partial = new QLabel(QStringLiteral("Count partially correct questions as"), fraExit);
    partial->setObjectName(QStringLiteral("lblPartial"));
    partial->setGeometry(16, 124, 240, 22);
    const char* const captions[] = {"Correct", "Incorrect"};
    // The index carries meaning: 0 is "Correct" and 1 is "Incorrect", as loadExitPage and
    // acceptExitPage expect. Radio buttons with the same parent exclude each other, so no button
    // group is needed.
    for (int i = 0; i < 2; ++i) {
        optPartial[i] = new QRadioButton(QString::fromLatin1(captions[i]), fraExit);
        optPartial[i]->setObjectName(QStringLiteral("optPartial%1").arg(i));
        optPartial[i]->setGeometry(260 + 100 * i, 124, 96, 22);
    }
    optPartial[0]->setChecked(true);
}

void frmSectionPropertiesDetail::buildScorePage()
{
    fraScore = new QFrame(this);
    fraScore->setObjectName(QStringLiteral("fraScore"));
    fraScore->setFixedSize(660, 480);
    lblScoreTitle = heading(fraScore, "lblScoreTitle", QStringLiteral("After The Section..."));
    ucScoreMessage1 = new ucScoreMessage(fraScore, QStringLiteral("ucScoreMessage1"));
    ucScoreMessage1->setGeometry(8, 28, 644, 448);
}

void frmSectionPropertiesDetail::Prepare_Form(int16_t page, VLSection& section)
{
    m_section = &section;
    m_page = page;
    QWidget* title = nullptr;
    switch (page) {
    case 1:
        loadIntroPage();
        title = lblIntroTitle;
        break;
    case 2:
        PrepareQBank();
        title = fraRandomization->titleLabel();
        break;
    case 3:
        loadExitPage();
        title = lblExitTitle;
        break;
    case 4:
        ucScoreMessage1->Prepare(kWhenAfter, 0, m_section->GetSectionMessages(), true);
        title = lblScoreTitle;
        break;
    // For an unknown page the title and the frames stay as they were, and cmdOK_Click will accept
    // nothing for it.
    default: return;
    }
    setWindowTitle(static_cast<QLabel*>(title)->text());
    // All four frames are set, not just the wanted one, so preparing the same dialog again for
    // another page hides the previous one. The window is laid out afterwards, around the chosen
    // frame.
    for (int16_t p = 1; p <= 4; ++p)
        if (QFrame* f = frame(p))
            f->setVisible(p == page);
    layoutDetailWindow(*this, *frame(page), *cmdOK, *cmdCancel);
}

void frmSectionPropertiesDetail::cmdOK_Click()
{
    if (!m_section)
        return;
    bool accepted = false;
    switch (m_page) {
    case 1: accepted = acceptIntroPage(); break;
    case 2: accepted = fraRandomization->accept(*m_section); break;
    case 3: accepted = acceptExitPage(); break;
    case 4:
        // This page cannot refuse: Update writes into the section and OK closes the dialog.
        ucScoreMessage1->Update(*m_section, m_section->GetSectionMessages());
        accepted = true;
        break;
    default: break;
    }
    if (accepted)
        accept();
}

// ---- page 1 -------------------------------------------------------------------------------------

void frmSectionPropertiesDetail::loadIntroPage()
{
    // 0 stands for "no introductory message found". The list is read from 1 up to and including
    // UBound, so no entry read here has that index.
    m_messageIndex = 0;
    ucRTFEditor1->PrepareSectionMessage(kWhenBefore, 0);
    const VLMessageList messages = m_section->GetSectionMessages();
    for (int i = 1; i <= messages.UBound(); ++i) {
        const VLMessagePtr m = messages.at(i);
        // All three fields must match, and the first match wins: if entry 3 is the first, its text
        // is loaded and m_messageIndex becomes 3, the entry acceptIntroPage will update.
        if (m->MessageWhen == kWhenBefore && m->MessageType == kShownMessage && m->MessageOwnerType == kOwnerSection) {
            chkShowIntro->setChecked(m->IsActive);
            ucRTFEditor1->SetEnabled(m->IsActive);
            ucRTFEditor1->SetTextRTF(m->MessageText);
            m_messageIndex = i;
            return;
        }
    }
    // Reached when no entry matched: the page starts switched off and empty.
    chkShowIntro->setChecked(false);
    ucRTFEditor1->SetEnabled(false);
    ucRTFEditor1->SetTextRTF(QString());
}

bool frmSectionPropertiesDetail::acceptIntroPage()
{
    // Blank text is refused only while the message is switched on. With the box cleared, the page
    // is accepted and the text is stored with IsActive false.
    if (chkShowIntro->isChecked() && ucRTFEditor1->GetText().trimmed().isEmpty()) {
        platform::MsgBox(QStringLiteral("Please specify an introductory message."), vb::vbExclamation, QString(), this);
        return false;
    }
    VLMessagePtr m;
    // A found message is changed in place of adding another. A new one gets the same three values
    // that loadIntroPage searches for; without them the next opening would not find it.
    if (m_messageIndex > 0) {
        m = m_section->GetSpecSectionMessage(m_messageIndex);
    } else {
        m = std::make_shared<VLMessage>();
        m->MessageWhen = kWhenBefore;
        m->MessageType = kShownMessage;
        m->MessageOwnerType = kOwnerSection;
    }
    m->MessageText = ucRTFEditor1->GetTextRTF();
    m->IsActive = chkShowIntro->isChecked();
    m_section->UpdateVLMessage(m, m_messageIndex);
    return true;
}

// ---- page 2 -------------------------------------------------------------------------------------

void frmSectionPropertiesDetail::PrepareQBank()
{
    // listOfSubjects returns the names and takes counts and ids as arguments to fill, so it must
    // be called before the three lists are handed to load.
    QList<int16_t> counts;
    QList<int32_t> ids;
    const QStringList names = m_editor.listOfSubjects(counts, ids);
    fraRandomization->load(*m_section, EditorPosition().questionsInSection, names, counts, ids);
}

// ---- page 3 -------------------------------------------------------------------------------------

void frmSectionPropertiesDetail::loadExitPage()
{
    chkStopWhenPass->setChecked(m_section->IsStopWhenPass);
    chkStopWhenCorr->setChecked(m_section->IsStopWhenCorr);
    txtStopWhenCorrNum->setText(QString::number(m_section->StopWhenCorrNum));
    chkStopWhenInc->setChecked(m_section->IsStopWhenInc);
    txtStopWhenIncNum->setText(QString::number(m_section->StopWhenIncNum));
    // Checking one button clears the other, so setting the chosen one is enough.
    optPartial[m_section->StopCountPartialAsIncorrect ? 1 : 0]->setChecked(true);
    // With 12 questions in the section both labels read "out of 12". The number is informative
    // only; countOf does not compare the typed count with it.
    const QString outOf = QStringLiteral("out of [NUM]")
                              .replace(QLatin1String("[NUM]"), QString::number(EditorPosition().questionsInSection));
    lblCorrOutOf->setText(outOf);
    lblIncOutOf->setText(outOf);
}

bool frmSectionPropertiesDetail::countOf(QLineEdit* box, int32_t& out)
{
    const QString t = box->text().trimmed();
    bool ok = !t.isEmpty();
    // Only the digits 0 to 9 pass. toInt alone would also take "-1" and "+5"; here they are
    // refused, as is "1.5", while "007" gives 7.
    for (QChar c : t)
        ok = ok && c >= u'0' && c <= u'9';
    // ok is passed on to toInt, so a row of digits too long for an int clears it and is refused as
    // well. The -1 is a filler that the test below stops from reaching out.
    const int n = ok ? t.toInt(&ok) : -1;
    if (!ok || n > 32767) {
        platform::MsgBox(QStringLiteral("Please enter a whole number from 0 to 32767."), vb::vbExclamation, QString(),
                         this);
        // The box gets the focus after the message has been closed, with its text selected, so
        // that typing replaces the refused entry.
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    }
    out = n;
    return true;
}

bool frmSectionPropertiesDetail::acceptExitPage()
{
    int32_t corr = 0, inc = 0;
    // Both counts go into locals before the section is touched, so a refusal leaves its settings
    // unchanged. The second box is not looked at if the first fails, which gives one message at a
    // time. The counts are checked even when their check boxes are off, because they are stored
    // regardless.
    if (!countOf(txtStopWhenCorrNum, corr) || !countOf(txtStopWhenIncNum, inc))
        return false;
    m_section->IsStopWhenPass = chkStopWhenPass->isChecked();
    m_section->IsStopWhenCorr = chkStopWhenCorr->isChecked();
    m_section->StopWhenCorrNum = corr;
    m_section->IsStopWhenInc = chkStopWhenInc->isChecked();
    m_section->StopWhenIncNum = inc;
    m_section->StopCountPartialAsIncorrect = optPartial[1]->isChecked();
    return true;
}
