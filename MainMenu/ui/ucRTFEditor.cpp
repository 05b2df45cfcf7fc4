/*
 * Places a command bar over a rich-text box and sends each tool click through ToolClick. A Prepare
 * method picks groups of placeholders, fill() loads their readable captions from groupItems() into
 * the combo box, and on "Insert" codeOf() turns the chosen caption back into its bracketed code.
 * Captions are built from the designations and the kind word in m_kind, so both must be the same
 * when a caption is listed and when it is looked up. Link handling is hooked in the constructor if
 * a session exists and released in the destructor.
 */
#include "MainMenu/ui/ucRTFEditor.h"

#include "MainMenu/CSession.h"
#include "common/VLDatabase.h"
#include "common/ui/modURL_RTF.h"
#include "platform/VLError.h"
#include "platform/ui/CommandBar.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"

#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>

using namespace platform::ui;

namespace {

// The heading and the line are ordinary entries of the combo box; insertPlaceholder compares with
// these same constants to tell them from placeholders.
const QString kHeading = QStringLiteral("-- Placeholders --");
const QString kLine = QString(29, QLatin1Char('-'));
const QString kFilter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt");
// Counts 15 twips to a pixel, as at 96 dpi, and drops the remainder: 30 twips give 2 pixels, 20
// give 1.
constexpr int twips(int t) { return t / 15; }

} // namespace

ucRTFEditor::ucRTFEditor(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    m_label = new QLabel(QStringLiteral("(You may also cut and paste formatted text from any Word processor)"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    // The bar docks inside this inner widget, not in the control itself, which keeps it below the
    // label.
    m_area = new QWidget(this);
    m_bar = new CommandBar(m_area, QStringLiteral("ActiveBar21"));
    m_rtb = new RichTextBox(m_area);
    m_rtb->setObjectName(QStringLiteral("rtbMain"));
    m_dialog = new CommonDialog(this, QStringLiteral("CommonDialog1"));

    Band* band = m_bar->Bands().Add(QStringLiteral("Band1"));
    band->setDockingArea(Band::ddDATop);
    band->setCloseButton(false);
    struct T { const char* name; const char* caption; int kind; };
    // The names are the keys that ToolClick and Item() look for, so a change here has to be made
    // there too. The order is that of the band, with ids from 1 to 9.
    const T tools[] = {
        {"cmbVars", "", Tool::ddTTCombobox}, {"btnInsert", "Insert", Tool::ddTTButton},
        {"btnOpen", "Import from File", Tool::ddTTButton}, {"btnSave", "Save To File", Tool::ddTTButton},
        {"btnUndo", "Undo", Tool::ddTTButton}, {"btnCut", "Cut", Tool::ddTTButton},
        {"btnCopy", "Copy", Tool::ddTTButton}, {"btnPaste", "Paste", Tool::ddTTButton},
        {"btnClear", "Clear", Tool::ddTTButton},
    };
    int id = 1;
    for (const T& t : tools) {
        // The bar's own collection creates the tool; the band is then given the same tool to show.
        Tool* tool = m_bar->Tools().Add(id++, QString::fromLatin1(t.name));
        tool->setControlType(t.kind);
        tool->setCaption(QString::fromLatin1(t.caption));
        if (t.kind == Tool::ddTTCombobox) {
            tool->setWidth(2700);
            // With typing switched off the text comes from the list, which is what codeOf() can
            // look up.
            tool->setCBEditable(false);
        }
        band->Tools().Add(tool);
    }
    connect(m_bar, &CommandBar::ToolClick, this, &ucRTFEditor::ToolClick);
    m_bar->RecalcLayout();
    resize(480, 300);
    // Not while a host window is being designed: only with the program's session.
    if (HasSession())
        hookLinks();
}

ucRTFEditor::~ucRTFEditor()
{
    // The hook is registered under this object's address and must not outlive it. Without m_hooked
    // a control made without a session would try to release a hook it never set.
    if (m_hooked)
        modURL_RTF::UnhookLinkWindow(this);
}

// Can also be called later for a control that was created before the session; the flag makes the
// destructor release the hook in that case as well.
void ucRTFEditor::hookLinks()
{
    modURL_RTF::HookLinkWindow(this);
    modURL_RTF::EnableLinkDetection(m_rtb, this);
    m_hooked = true;
}

// Works from the top down: the label takes the height it asks for, the inner area the rest, and
// the box what the bar leaves free. If the area is 480 by 280 and the free space starts at 0, 26,
// the box becomes 478 by 253.
void ucRTFEditor::layoutChildren()
{
    const int labelHeight = m_label->sizeHint().height();
    m_label->setGeometry(0, 0, width(), labelHeight);
    // The lower limit of 0 keeps a control smaller than its label from asking for a negative
    // height.
    m_area->setGeometry(0, labelHeight, width(), std::max(0, height() - labelHeight));
    // Has to run before clientRect() is read, or the box would be placed by the bar's previous
    // layout.
    m_bar->RecalcLayout();
    const QRect free = m_bar->clientRect();
    // The box: the control's width less its left and 30 twips, its height less its top and 20 twips.
    m_rtb->setGeometry(free.left(), free.top(), std::max(0, m_area->width() - free.left() - twips(30)),
                       std::max(0, m_area->height() - free.top() - twips(20)));
}

void ucRTFEditor::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

void ucRTFEditor::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    layoutChildren();
}

// The list and its "Insert" button are of use only together, so they are shown or hidden as a
// pair. The bar may change its height by this, hence the new layout.
void ucRTFEditor::ShowCustomVars(bool visible)
{
    m_bar->Tools().Item(QStringLiteral("cmbVars"))->setVisible(visible);
    m_bar->Tools().Item(QStringLiteral("btnInsert"))->setVisible(visible);
    m_bar->RecalcLayout();
    layoutChildren();
}

// Reads the file as RTF whatever its extension, unlike the import tool, which loads a .txt file as
// plain text.
void ucRTFEditor::LoadTextFromFile(const QString& fileName)
{
    try {
        m_rtb->model()->LoadFile(fileName, rtf::rtfRTF);
    } catch (const vb::VLError&) {
        // The box keeps what it had.
    }
}

void ucRTFEditor::SetTextRTF(const QString& rtf) { m_rtb->setTextRTF(rtf); }

// An empty box gives an empty string and not the RTF header that would surround no text, so a
// caller can test the result with isEmpty().
QString ucRTFEditor::GetTextRTF() const { return m_rtb->Text().isEmpty() ? QString() : m_rtb->TextRTF(); }

QString ucRTFEditor::GetText() const { return m_rtb->Text(); }

void ucRTFEditor::SetEnabled(bool enabled) { m_rtb->setEnabled(enabled); }

QStringList ucRTFEditor::designations() const
{
    // A list set by the host counts only if it has exactly six entries, because groupItems() reads
    // positions 0 to 5. Any other length falls through to the database, and without one to the
    // English words.
    if (m_designations.size() == 6)
        return m_designations;
    if (HasSession())
        if (VLDatabase* db = Session().vldb())
            return {db->ClassReferenceSingular(), db->ClassReferencePlural(), db->InstructorReferenceSingular(),
                    db->InstructorReferencePlural(), db->TakerReferenceSingular(), db->TakerReferencePlural()};
    return {QStringLiteral("Class"), QStringLiteral("Classes"), QStringLiteral("Instructor"), QStringLiteral("Instructors"),
            QStringLiteral("Taker"), QStringLiteral("Takers")};
}

// Gives pairs of caption and code for one group. The value 2 for "when" adds the items that exist
// only once a test has been taken, such as score and attempt; other values leave them out. The
// captions change with the designations and the kind word, the codes do not.
QList<QPair<QString, QString>> ucRTFEditor::groupItems(Group g, int when) const
{
    const QStringList d = designations();
    const QString& k = m_kind;
    const bool survey = k == QLatin1String("Survey");
    QList<QPair<QString, QString>> items;
    auto add = [&](const QString& text, const char* code) { items.append({text, QString::fromLatin1(code)}); };
    switch (g) {
    case Designations:
        add(d[0] + " Designation", "[CLASS]");
        add(d[1] + " Designation", "[CLASSES]");
        add(d[2] + " Designation", "[INSTRUCTOR]");
        add(d[3] + " Designation", "[INSTRUCTORS]");
        add(d[4] + " Designation", "[TAKER]");
        add(d[5] + " Designation", "[TAKERS]");
        break;
    case Class:
        // codeOf() takes these two by index, the description at 0 and the name at 1; keep the
        // order or change it there as well.
        add(d[0] + " Description", "[CLASSDESC]");
        add(d[0] + " Name", "[CLASSNAME]");
        break;
    case TestGroup:
        add(k + " Name", "[TESTNAME]");
        add(k + " Description", "[TESTDESC]");
        add("Eligible Date", "[ELIGIBLE]");
        add("Eligible Time", "[ELIGIBLETIME]");
        add("Deadline Date", "[DEADLINE]");
        add("Deadline Time", "[DEADLINETIME]");
        // For "Test" this group grows from 6 items to 15. For "Survey" it grows to 10, since
        // points, percent, score and the two pass / fail items are left out.
        if (when == 2) {
            add(k + " Number", "[TESTNO]");
            add(k + " Date", "[TESTDATE]");
            add(k + " Time", "[TESTTIME]");
            if (!survey) {
                add(k + " Points", "[TESTPOINTS]");
                add(k + " Percent", "[TESTPERCENT]");
                add(k + " Score", "[TESTSCORE]");
            }
            add(k + " Attempt Number", "[ATTEMPT]");
            if (!survey) {
                add(k + " Pass / Fail Result", "[PASSFAIL]");
                add(k + " Pass / Fail Percent", "[PASSFAILPERCENT]");
            }
        }
        break;
    case Section:
        add("Section Name", "[S_NAME]");
        add("Section Number", "[S_NUM]");
        if (when == 2) {
            add("Section Points", "[S_POINTS]");
            add("Section Percent", "[S_PERCENT]");
            add("Section Score", "[S_SCORE]");
            add("Section Pass / Fail Result", "[S_PASSFAIL]");
            add("Section Pass / Fail Percent", "[S_PASSFAILPERCENT]");
        }
        break;
    // Does not depend on "when": all ten items are listed each time the group is used.
    case Question:
        add("Question Number", "[Q_NUM]");
        add("Question Type", "[Q_TYPE]");
        add("Question Text (Plain)", "[Q_TEXT]");
        add("Question Text (Formatted)", "[Q_TEXTRTF]");
        add("Question Points", "[Q_POINTS]");
        add("Question Score", "[Q_SCORE]");
        add("Question Feedback", "[Q_FEEDBACK]");
        add("Question Reference", "[Q_REFERENCE]");
        add("Question Subject", "[TOPIC_NAME]");
        add("Question Notes", "[Q_NOTES]");
        break;
    case User:
        add("First Name", "[FN]");
        add("Middle Name", "[MN]");
        add("Last Name", "[LN]");
        add("ID1", "[ID1]");
        add("ID2", "[ID2]");
        add("System ID", "[UID]");
        break;
    case Date:
        add("System Date", "[PRINTDATE]");
        add("System Time", "[PRINTTIME]");
        break;
    }
    return items;
}

// Rebuilds the combo box from nothing. PrepareEmail(1, 1) gives 28 entries: the heading, a line,
// then groups of 6, 2, 6, 6 and 2 items with a line between each two.
void ucRTFEditor::fill(const QList<Group>& groups, int when, int TorS)
{
    Tool* cmb = m_bar->Tools().Item(QStringLiteral("cmbVars"));
    cmb->CBClear();
    cmb->CBAddItem(kHeading);
    cmb->CBAddItem(kLine);
    bool first = true;
    for (Group g : groups) {
        // The kind word must be set before groupItems() runs for this group, as its captions begin
        // with it. It stays in place afterwards for codeOf(); a TorS of 1 means "Survey", any
        // other value "Test".
        if (g == TestGroup)
            m_kind = TorS == 1 ? QStringLiteral("Survey") : QStringLiteral("Test");
        if (!first)
            cmb->CBAddItem(kLine);
        first = false;
        for (const auto& item : groupItems(g, when))
            cmb->CBAddItem(item.first);
    }
    // Selects the heading, so "Insert" does nothing until a placeholder has been chosen.
    cmb->setCBListIndex(0);
}

void ucRTFEditor::PrepareTestMessage(int when, int TorS) { fill({Designations, Class, TestGroup, User, Date}, when, TorS); }
void ucRTFEditor::PrepareSectionMessage(int when, int TorS)
{
    fill({Designations, Class, TestGroup, Section, User, Date}, when, TorS);
}
void ucRTFEditor::PrepareEmail(int when, int TorS) { fill({Designations, Class, TestGroup, User, Date}, when, TorS); }
// Certificates and test keys pass a fixed 2 and so offer the result items; the disclaimer passes 1
// and offers none.
void ucRTFEditor::prepareCertificate(int TorS) { fill({Designations, Class, TestGroup, User, Date}, 2, TorS); }
void ucRTFEditor::PrepareDisclaimer(int TorS) { fill({Designations, Class, TestGroup, User, Date}, 1, TorS); }
void ucRTFEditor::PrepareTestKey(int TorS) { fill({Designations, Class, TestGroup, Section, Question, User, Date}, 2, TorS); }

// Returns the combo box as shown, with the heading and the separator lines among the entries.
QStringList ucRTFEditor::placeholderItems() const
{
    Tool* cmb = m_bar->Tools().Item(QStringLiteral("cmbVars"));
    QStringList out;
    for (int i = 0; i < cmb->CBListCount(); ++i)
        out << cmb->CBList(i);
    return out;
}

// Searches captions from top to bottom and returns the first match, so the order matters when two
// captions are equal. If the class designation is "Test" and the kind word is also "Test", "Test
// Name" gives [TESTNAME], because the kind's items come before the class items. The groups are
// built with 2, so captions are recognised whatever "when" the list was filled with.
QString ucRTFEditor::codeOf(const QString& item) const
{
    // In the order the items are compared: users, the kind's items, eligibility,
    // dates, attempt and number, sections, questions, then the class items and
    // the designations.
    QList<QPair<QString, QString>> order = groupItems(User, 2);
    const QString& k = m_kind;
    // Lists the suffixes for both kinds: "Survey Score" would be found here, though fill() does
    // not offer it.
    const std::pair<const char*, const char*> kindItems[] = {
        {" Score", "[TESTSCORE]"}, {" Percent", "[TESTPERCENT]"}, {" Points", "[TESTPOINTS]"}, {" Name", "[TESTNAME]"},
        {" Description", "[TESTDESC]"}, {" Date", "[TESTDATE]"}, {" Time", "[TESTTIME]"},
        {" Pass / Fail Percent", "[PASSFAILPERCENT]"}, {" Pass / Fail Result", "[PASSFAIL]"}};
    for (const auto& [suffix, code] : kindItems)
        order.append({k + QLatin1String(suffix), QString::fromLatin1(code)});
    order.append({QStringLiteral("Eligible Date"), QStringLiteral("[ELIGIBLE]")});
    order.append({QStringLiteral("Eligible Time"), QStringLiteral("[ELIGIBLETIME]")});
    order.append({QStringLiteral("Deadline Date"), QStringLiteral("[DEADLINE]")});
    order.append({QStringLiteral("Deadline Time"), QStringLiteral("[DEADLINETIME]")});
    order += groupItems(Date, 2);
    order.append({k + QStringLiteral(" Attempt Number"), QStringLiteral("[ATTEMPT]")});
    order.append({k + QStringLiteral(" Number"), QStringLiteral("[TESTNO]")});
    order += groupItems(Section, 2);
    order += groupItems(Question, 2);
    const auto cls = groupItems(Class, 2);
    // The name is compared before the description, the reverse of the order in groupItems().
    order.append(cls[1]);
    order.append(cls[0]);
    order += groupItems(Designations, 2);
    for (const auto& [text, code] : order)
        if (text == item)
            return code;
    return QStringLiteral("[]");
}

void ucRTFEditor::insertPlaceholder()
{
    const QString text = m_bar->Tools().Item(QStringLiteral("cmbVars"))->Text();
    if (text.isEmpty() || text == kLine || text == kHeading)
        return;
    rtf::RichTextModel* m = m_rtb->model();
    // SelProtected is null when the selection mixes protected and unprotected text. In that case,
    // as with fully protected text, the protection is lifted first, since protected text would
    // refuse the replacement.
    if (m->SelProtected().toBool() || m->SelProtected().isNull())
        m->setSelProtected(false);
    // Replaces the selected text, or inserts at the cursor if nothing is selected.
    m->setSelText(codeOf(text));
}

// Tools are told apart by name; a name without a branch, such as that of the combo box, does
// nothing, so choosing a placeholder alone leaves the text as it is.
void ucRTFEditor::ToolClick(Tool* tool)
{
    const QString name = tool->Name();
    rtf::RichTextModel* m = m_rtb->model();
    if (name == QLatin1String("btnInsert")) {
        insertPlaceholder();
    } else if (name == QLatin1String("btnOpen") || name == QLatin1String("btnSave")) {
        const bool open = name == QLatin1String("btnOpen");
        m_dialog->setDialogTitle(open ? QStringLiteral("Import from File") : QStringLiteral("Save to File"));
        // The dialog object is reused, so the name from its last use is cleared first.
        m_dialog->setFileName(QString());
        m_dialog->setFilter(kFilter);
        m_dialog->setCancelError(true);
        try {
            // A cancel may arrive as a false return or, because of setCancelError, as the error
            // caught below; both leave the text alone.
            if (open ? !m_dialog->ShowOpen() : !m_dialog->ShowSave())
                return;
            const QString file = m_dialog->FileName();
            if (open) {
                // Only the extension decides, in any case: "notes.TXT" is loaded as plain text,
                // while "letter.rtf" or a file without an extension is read as RTF.
                const bool text = QFileInfo(file).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
                m->LoadFile(file, text ? rtf::rtfText : rtf::rtfRTF);
            } else {
                m->SaveFile(file, rtf::rtfRTF);
            }
        } catch (const vb::VLError&) {
            // A cancel (32755) or a file that would not open or save changes nothing.
        }
    } else if (name == QLatin1String("btnCut")) {
        m->cut();
    } else if (name == QLatin1String("btnCopy")) {
        m->copy();
    } else if (name == QLatin1String("btnPaste")) {
        m_rtb->paste();
    } else if (name == QLatin1String("btnClear")) {
        m->clear();
    } else if (name == QLatin1String("btnUndo")) {
        m->undo();
    }
}
