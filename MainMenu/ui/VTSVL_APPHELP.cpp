/*
 * Shows a help page, chosen by number, as a heading above a locked rich text box, and passes
 * record commands on to other panels. ShowHelp sets the heading, loads the matching RTF file and
 * then replaces bracketed placeholders with the terms of the open database. layoutBox fits the box
 * under the heading and runs again whenever the panel or the heading changes size. Delete and edit
 * requests go through passOnTarget, which picks a panel by the topic selected in the owner's tree.
 */
#include "MainMenu/ui/VTSVL_APPHELP.h"
#include "MainMenu/CSession.h"
#include "MainMenu/ui/VTSVL_TREEVIEW.h"
#include "common/modErrors.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TreeView.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>

using platform::ui::PixelsToTwips;
using platform::ui::TwipsToPixels;

namespace {
constexpr int kMarginTwips = 200;

// Program files are looked up without regard to case.
QString findFile(const QString& folder, const QString& name)
{
    // The exact name is tried first, which avoids listing the folder in the usual case. Otherwise
    // a request for "Top.rtf" also finds "TOP.RTF" and returns the path as spelled on disk. An
    // empty string means that no file matched.
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + e;
    return QString();
}
} // namespace

VTSVL_APPHELP::VTSVL_APPHELP(VTSVL_TREEVIEW* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("VTSVL_APPHELP"));
    m_title = new QLabel(QStringLiteral("   ..."), this);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    QFont f = m_title->font();
    f.setPointSize(16);
    f.setBold(true);
    m_title->setFont(f);
    // layoutBox reads the label's height, so the label must have its final font and size before
    // the call at the end.
    m_title->adjustSize();
    m_title->move(0, 0);
    m_rtb = new platform::ui::RichTextBox(this);
    m_rtb->setObjectName(QStringLiteral("rtbHelp"));
    m_rtb->setLocked(true);
    m_rtb->installEventFilter(this);
    layoutBox();
}

QString VTSVL_APPHELP::pageFile(int32_t page)
{
    // The order must match the page numbers in the switch of ShowHelp: page 3 is Users.rtf there
    // and here. A number outside 0 to 7 gives the name "none", which findFile looks up like any
    // other.
    static const char* files[] = {"Top.rtf", "classes.rtf", "Reports.rtf", "Users.rtf",
                                  "QB.rtf",  "media.rtf",   "Archive.rtf", "System.rtf"};
    return page >= 0 && page < 8 ? QString::fromLatin1(files[page]) : QStringLiteral("none");
}

void VTSVL_APPHELP::layoutBox()
{
    // Width and height are set separately, each only if something is left after the margin; a
    // panel that is too small keeps the old value instead of getting a negative one. With a height
    // of 400 pixels, a title of 30 and a margin of 13, the box becomes 357 high.
    const int titleBottom = m_title->y() + m_title->height();
    const int widthPx = width() - TwipsToPixels(kMarginTwips);
    if (widthPx > 0)
        m_rtb->setGeometry(m_rtb->x(), titleBottom, widthPx, m_rtb->height());
    if (PixelsToTwips(height()) > PixelsToTwips(m_title->height()) + kMarginTwips)
        m_rtb->resize(m_rtb->width(), height() - m_title->height() - TwipsToPixels(kMarginTwips));
}

void VTSVL_APPHELP::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutBox();
}

bool VTSVL_APPHELP::eventFilter(QObject* watched, QEvent* e)
{
    // The page cannot be edited or selected with the keyboard: the focus goes to the tree.
    if (watched == m_rtb && e->type() == QEvent::FocusIn && m_owner)
        m_owner->tvwDB()->setFocus();
    // The base class returns false, so the box still handles the event itself after the focus has
    // been sent on.
    return QWidget::eventFilter(watched, e);
}

void VTSVL_APPHELP::ShowHelp(int32_t page)
{
    const int widthPx = width() - TwipsToPixels(kMarginTwips);
    if (widthPx > 0)
        m_rtb->resize(widthPx, m_rtb->height());
    update();

    QString title;
    bool keepTitle = false;
    switch (page) {
    case 0: title = QStringLiteral("Veltora"); break;
    case 1:
        // The session is tested before Session() is called and the database before it is used; if
        // either is missing, the class term is empty.
        title = (HasSession() && Session().vldb() ? Session().vldb()->ClassReferencePlural() : QString())
                + QStringLiteral(" and Tests");
        break;
    case 2: title = QStringLiteral("Reports"); break;
    case 3: title = QStringLiteral("Users"); break;
    case 4: title = QStringLiteral("Question Bank"); break;
    case 5: title = QStringLiteral("Media"); break;
    case 6: title = QStringLiteral("Archive"); break;
    case 7: title = QStringLiteral("System"); break;
    default: keepTitle = true; break;
    }
    if (!keepTitle) {
        m_title->setText(title);
        // The heading takes the width of its whole text.
        m_title->adjustSize();
        // A new text can change the height of the label, and the box starts at its lower edge.
        layoutBox();
    }

    const QString folder = (HasSession() ? Session().sMyPath() : QString()) + QStringLiteral("/rtf");
    const QString file = findFile(folder, pageFile(page));
    // If no file is found, loading and replacing are both skipped: the earlier text stays and is
    // only set back to its start.
    if (!file.isEmpty()) {
        try {
            m_rtb->model()->LoadFile(file);
        } catch (const vb::VLError& e) {
            // A page that cannot be read leaves the text shown before.
            modErrors::ShowAppError(e);
            m_rtb->setSelStart(0);
            return;
        }
        // Runs after each successful load, because the file brings the placeholders back. The
        // closing bracket keeps "[class]" from matching inside "[classes]", so the order of the
        // calls does not matter.
        if (VLDatabase* db = HasSession() ? Session().vldb() : nullptr) {
            findReplace(*m_rtb, QStringLiteral("[class]"), db->ClassReferenceSingular());
            findReplace(*m_rtb, QStringLiteral("[classes]"), db->ClassReferencePlural());
            findReplace(*m_rtb, QStringLiteral("[taker]"), db->TakerReferenceSingular());
            findReplace(*m_rtb, QStringLiteral("[takers]"), db->TakerReferencePlural());
            findReplace(*m_rtb, QStringLiteral("[instructor]"), db->InstructorReferenceSingular());
            findReplace(*m_rtb, QStringLiteral("[instructors]"), db->InstructorReferencePlural());
        }
    }
    m_rtb->setSelStart(0);
}

void VTSVL_APPHELP::findReplace(platform::ui::RichTextBox& box, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return;
    int pos = box.Find(find, 0, -1, rtf::rtfWholeWord);
    while (pos >= 0) {
        // Selects the match and overwrites it. If "[class]" is found at 10 and replaced by
        // "Course", the next search starts at 16.
        box.setSelStart(pos);
        box.setSelLength(int(find.size()));
        box.setSelText(replacement);
        // Go on after the replacement, so a replacement holding the text cannot loop.
        pos = box.Find(find, pos + int(replacement.size()), -1, 0);
    }
    box.setSelStart(0);
}

VeltoraPanel* VTSVL_APPHELP::passOnTarget() const
{
    if (!m_owner)
        return nullptr;
    // With nothing selected the tag is empty, matches neither topic and leads to nullptr, which
    // both callers check for.
    platform::ui::Node* n = m_owner->tvwDB()->SelectedItem();
    const QString tag = n ? n->Tag().toString() : QString();
    if (tag == QLatin1String("MediaTopic"))
        return VeltoraPanel::of(m_owner->GetControl(QStringLiteral("ucMedia")));
    if (tag == QLatin1String("UserTopic"))
        return VeltoraPanel::of(m_owner->GetControl(QStringLiteral("ucTaker")));
    return nullptr;
}

bool VTSVL_APPHELP::deleteCurrentRecord()
{
    VeltoraPanel* target = passOnTarget();
    // Without a target this returns false and nothing is deleted.
    return target && target->deleteCurrentRecord();
}

QVariant VTSVL_APPHELP::editCurrentTreeField(const QString& newText)
{
    VeltoraPanel* target = passOnTarget();
    // An invalid QVariant is the answer when no panel takes the edit.
    return target ? target->editCurrentTreeField(newText) : QVariant();
}
