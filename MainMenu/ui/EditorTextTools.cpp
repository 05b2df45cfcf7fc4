/*
 * Runs the editor's text tools on the rich-text box named by the model's lastControl, which
 * richBox turns into a box or nullptr. A formatting tool changes the selection, then boxChanged
 * passes the change to the model and focusBack returns the focus. Standardising the font works on
 * the grid cells instead and takes each cell's RTF through the scratch box rtbTemp. The spell
 * check goes through a section row by row, brings each row up with goQ, and keeps its place in
 * SpellCheckState and EditorPosition.
 */
#include "MainMenu/ui/EditorTextTools.h"

#include "MainMenu/EditorState.h"
#include "MainMenu/VTSVL_VLModel.h"
#include "MainMenu/ui/frmSpellCheck.h"
#include "platform/GridModel.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"
#include "platform/spell/SpellChecker.h"
#include "platform/ui/CommonDialog.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLocale>

namespace EditorTextTools {
namespace {

const QString kLf = QStringLiteral("\n");
const QString kBlankTail = QStringLiteral(":__________");
constexpr uint32_t kBlue = 0xFF0000, kRed = 0x0000FF;   // 0x00BBGGRR

bool selectionProtected(const rtf::RichTextModel& box)
{
    // A null value, as for a selection that is only partly protected, counts as protected, so
    // callers leave such a selection alone.
    const QVariant p = box.SelProtected();
    return p.isNull() || p.toBool();
}

// A box of the editing surface that is in use (not parked off the surface).
bool inUse(VTSVL_VLModel& model, const QString& control)
{
    if (control == QLatin1String("rtbQuestion"))
        return true;
    if (!control.startsWith(QLatin1String("rtbAnswer(")))
        return false;
    // "rtbAnswer(" is 10 characters and the closing bracket one more, so "rtbAnswer(3)", 12
    // characters long, yields mid(10, 1) = "3".
    const int i = control.mid(10, control.size() - 11).toInt();
    // The clamp keeps the index inside the ten boxes: 12 would read box 9, and text that is no
    // number converts to 0.
    const AnswerBox& b = model.answerBoxes[size_t(qBound(0, i, 9))];
    return b.visible && b.left >= 0;
}

void focusBack(VTSVL_VLModel& model) { model.seams().requestFocus(model.lastControl); }

// The row takes a change of a box as from typing.
void boxChanged(VTSVL_VLModel& model, const QString& control)
{
    // The question and the answers have separate handlers in the model; a name that is neither is
    // ignored.
    if (control == QLatin1String("rtbQuestion"))
        model.questionTextChanged();
    else if (control.startsWith(QLatin1String("rtbAnswer(")))
        model.rtbAnswer_SelChange(control.mid(10, control.size() - 11).toInt());
}

void toggle(rtf::RichTextModel& box, QVariant (rtf::RichTextModel::*get)() const, void (rtf::RichTextModel::*set)(bool))
{
    // An invalid or null state counts as off, so the first use on a mixed selection sets the
    // format everywhere and the next one removes it.
    const QVariant v = (box.*get)();
    (box.*set)(!(v.isValid() && !v.isNull() && v.toBool()));
}

void chooseFontColor(rtf::RichTextModel& box, QWidget* owner)
{
    platform::ui::CommonDialog dlg(owner);
    // Cancel must raise an error here, because the jump to the catch is what skips setSelColor
    // when the user backs out.
    dlg.setCancelError(true);
    const QVariant colour = box.SelColor();
    // Without one definite colour in the selection there is nothing to preset, so the dialog opens
    // without the initial-colour flag.
    if (colour.isValid() && !colour.isNull()) {
        dlg.setColor(colour.toInt());
        dlg.setFlags(platform::ui::CommonDialog::cdlCCRGBInit);
    }
    try {
        dlg.ShowColor();
        box.setSelColor(dlg.Color());
    } catch (const vb::VLError&) {
        // Cancel: nothing changes.
    }
}

// The blanks' markers of a hidden box relettered A, B, C ... and protected again.
void protectBlanks(rtf::RichTextModel& box, int count)
{
    int from = 0;
    for (int i = 0; i < count; ++i) {
        const int found = box.Find(kBlankTail, from);
        if (found < 0)
            break;
        // The search goes on one past the colon just found, so the same marker is not met twice.
        // Relettering swaps one character for one, which keeps this position valid.
        from = found + 1;
        // A marker at position 0 has no character before it that could carry the letter.
        if (found == 0)
            continue;
        box.select(found - 1, 1);
        // The letter follows from the loop count: 0 gives A, 2 gives C. A letter that is already
        // right is not written again.
        if (box.SelText() != QString(QChar(u'A' + i)))
            box.setSelText(QString(QChar(u'A' + i)));
        // The letter, the colon and the ten underscores make 12 characters, protected together as
        // one marker.
        box.select(found - 1, 12);
        box.setSelProtected(true);
    }
}

} // namespace

rtf::RichTextModel* richBox(VTSVL_VLModel& model, const QString& control)
{
    if (control == QLatin1String("rtbQuestion"))
        return &model.rtbQuestion;
    if (control.startsWith(QLatin1String("rtbAnswer(")) && control.endsWith(u')')) {
        bool ok = false;
        // The bracket must hold a number from 0 to 9; "rtbAnswer(x)" and "rtbAnswer(10)" both end
        // at nullptr. The pointer returned is borrowed, as the model keeps the box.
        const int i = control.mid(10, control.size() - 11).toInt(&ok);
        if (ok && i >= 0 && i < 10)
            return model.rtbAnswer[size_t(i)].get();
    }
    return nullptr;
}

bool handleFormatTool(VTSVL_VLModel& model, const QString& tool, QWidget* owner)
{
    static const QStringList tools {
        QStringLiteral("miBold"), QStringLiteral("miItalic"), QStringLiteral("miUnderline"), QStringLiteral("miStrikeThrough"),
        QStringLiteral("Normal"), QStringLiteral("Subscript"), QStringLiteral("Superscript"), QStringLiteral("miLeft"),
        QStringLiteral("miCenter"), QStringLiteral("miRight"), QStringLiteral("miBullets"), QStringLiteral("miMoreIndent"),
        QStringLiteral("miLessIndent"), QStringLiteral("miFontColor"), QStringLiteral("miIDate"), QStringLiteral("miITime"),
        QStringLiteral("miParagraph"), QStringLiteral("miTabs"), QStringLiteral("miStandardizeFontAll"),
        QStringLiteral("miStandardizeFontQuestions"), QStringLiteral("miStandardizeFontAnswers")};
    // The result says whether the name is a formatting tool, not whether anything changed: from
    // here on every path returns true, even with no usable box.
    if (!tools.contains(tool))
        return false;
    if (tool == QLatin1String("miParagraph")) {
        platform::MsgBox(QStringLiteral("Don't know how to format the paragraph."));
        return true;
    }
    if (tool == QLatin1String("miTabs")) {
        platform::MsgBox(QStringLiteral("Don't know how to format tabs."));
        return true;
    }
    // Taken before the box lookup, because this works on the grid's cells and must run even when
    // lastControl is no text box.
    if (tool.startsWith(QLatin1String("miStandardizeFont"))) {
        standardizeFont(model, tool.endsWith(QLatin1String("All")) ? 0 : tool.endsWith(QLatin1String("Questions")) ? 1 : 2);
        return true;
    }
    const QString control = model.lastControl;
    rtf::RichTextModel* box = richBox(model, control);
    if (!box)
        return true;
    if (tool == QLatin1String("miBold"))
        toggle(*box, &rtf::RichTextModel::SelBold, &rtf::RichTextModel::setSelBold);
    else if (tool == QLatin1String("miItalic"))
        toggle(*box, &rtf::RichTextModel::SelItalic, &rtf::RichTextModel::setSelItalic);
    else if (tool == QLatin1String("miUnderline"))
        toggle(*box, &rtf::RichTextModel::SelUnderline, &rtf::RichTextModel::setSelUnderline);
    else if (tool == QLatin1String("miStrikeThrough"))
        toggle(*box, &rtf::RichTextModel::SelStrikeThru, &rtf::RichTextModel::setSelStrikeThru);
    else if (tool == QLatin1String("Normal") || tool == QLatin1String("Subscript") || tool == QLatin1String("Superscript")) {
        // Normal, Subscript and Superscript exclude one another: the offset is first cleared, then
        // set to 0, -40 or 40.
        box->setSelCharOffset(0);
        box->setSelCharOffset(tool == QLatin1String("Subscript") ? -40 : tool == QLatin1String("Superscript") ? 40 : 0);
    } else if (tool == QLatin1String("miLeft") || tool == QLatin1String("miCenter") || tool == QLatin1String("miRight")) {
        // Alignment is refused on protected text, and this return also skips the change notice and
        // the focus request.
        if (selectionProtected(*box))
            return true;
        box->setSelAlignment(tool == QLatin1String("miLeft") ? rtf::rtfLeft : tool == QLatin1String("miCenter") ? rtf::rtfCenter : rtf::rtfRight);
    } else if (tool == QLatin1String("miBullets")) {
        // The old state is read before the change, since the hanging indent is cleared only when
        // bullets are being switched off. Bullets and indents report the change but do not ask for
        // the focus back.
        const QVariant b = box->SelBullet();
        const bool on = b.isValid() && !b.isNull() && b.toBool();
        box->setSelBullet(!on);
        if (on)
            box->setSelHangingIndent(0);
        boxChanged(model, control);
        return true;
    } else if (tool == QLatin1String("miMoreIndent") || tool == QLatin1String("miLessIndent")) {
        // Each use moves the indent by 100, so 200 becomes 300 or 100; a null indent converts to 0
        // and is counted from there.
        box->setSelIndent(box->SelIndent().toInt() + (tool == QLatin1String("miMoreIndent") ? 100 : -100));
        boxChanged(model, control);
        return true;
    } else if (tool == QLatin1String("miFontColor")) {
        chooseFontColor(*box, owner);
    } else if (tool == QLatin1String("miIDate") || tool == QLatin1String("miITime")) {
        // lastControl can still name an answer box that is hidden or parked off the surface, and
        // text must not be inserted there.
        if (!inUse(model, control))
            return true;
        const QDateTime now = vb::Now();
        // The AP in the pattern makes it a twelve-hour clock, so 15:04:05 is written as 03:04:05
        // with the afternoon mark.
        box->setSelText(tool == QLatin1String("miIDate") ? QLocale::system().toString(now.date(), QLocale::LongFormat)
                                                          : now.time().toString(QStringLiteral("hh:mm:ss AP")));
    }
    boxChanged(model, control);
    focusBack(model);
    return true;
}

void FormatColorEx(VTSVL_VLModel& model, qint32 colour)
{
    rtf::RichTextModel* box = richBox(model, model.lastControl);
    if (!box)
        return;
    // The colour comes with the tool, so no dialog is needed; the steps after it match those of
    // handleFormatTool.
    box->setSelColor(colour);
    boxChanged(model, model.lastControl);
    focusBack(model);
}

void refreshFormatTools(VTSVL_VLModel& model)
{
    rtf::RichTextModel* box = richBox(model, model.lastControl);
    if (!box)
        return;
    EditorSeams& s = model.seams();
    // A mixed selection shows these three tools as pressed, although toggle() treats it as off and
    // so switches the format on for the whole selection.
    auto onOrMixed = [](const QVariant& v) { return v.isNull() || v.toBool(); };
    s.setToolChecked(QStringLiteral("miBold"), onOrMixed(box->SelBold()));
    s.setToolChecked(QStringLiteral("miItalic"), onOrMixed(box->SelItalic()));
    s.setToolChecked(QStringLiteral("miUnderline"), onOrMixed(box->SelUnderline()));
    s.setToolEnabled(QStringLiteral("cut"), box->SelLength() > 0);
    s.setToolEnabled(QStringLiteral("copy"), box->SelLength() > 0);
    s.setToolEnabled(QStringLiteral("paste"), box->canPaste());
    s.setToolEnabled(QStringLiteral("undo"), box->canUndo());
    s.setToolEnabled(QStringLiteral("redo"), box->canRedo());
    const QVariant align = box->SelAlignment();
    // -1 stands for a mixed alignment, so none of the three alignment tools shows as chosen.
    const int a = align.isNull() ? -1 : align.toInt();
    s.setToolChecked(QStringLiteral("miLeft"), a == rtf::rtfLeft);
    s.setToolChecked(QStringLiteral("miCenter"), a == rtf::rtfCenter);
    s.setToolChecked(QStringLiteral("miRight"), a == rtf::rtfRight);
    const QVariant bullet = box->SelBullet();
    s.setToolChecked(QStringLiteral("miBullets"), !bullet.isNull() && bullet.toBool());
    const QVariant font = box->SelFontName(), size = box->SelFontSize();
    // Several fonts or sizes in one selection leave the tool's text empty. standardizeFont later
    // reads its font and size from these same texts.
    s.setToolText(QStringLiteral("miFont"), font.isNull() ? QString() : font.toString());
    s.setToolText(QStringLiteral("miFontSize"), size.isNull() ? QString() : QString::number(size.toDouble()));
    s.layoutBars();
}

bool standardizeCellFont(VTSVL_VLModel& model, platform::GridModel& g, int row, int col, const QString& fontName, double fontSize)
{
    try {
        const QString cell = g.TextMatrix(row, col);
        if (cell.isEmpty())
            return false;
        rtf::RichTextModel& box = model.rtbTemp;
        box.setTextRTF(cell);
        // The length asked for is twice that of the text, so the selection runs past the end and
        // the values read next describe the whole cell.
        box.select(0, int(box.Text().size()) * 2);
        const QVariant name = box.SelFontName(), size = box.SelFontSize(), offset = box.SelCharOffset();
        // A cell is left alone only if it is already RTF and has one font, one size and offset 0
        // throughout, as wanted. Plain text is rewritten as RTF even when its font matches.
        if (cell.left(6).compare(QLatin1String("{\\rtf1"), Qt::CaseInsensitive) == 0 && !name.isNull() && name.toString() == fontName &&
            !size.isNull() && qFuzzyCompare(size.toDouble(), fontSize) && !offset.isNull() && offset.toInt() == 0)
            return false;
        // Protection is lifted for the font change and afterwards put back on the blanks' markers
        // alone, whose number is read from column 16 of the row.
        const QVariant prot = box.SelProtected();
        const bool wasProtected = prot.isNull() || prot.toBool();
        if (wasProtected)
            box.setSelProtected(false);
        box.setSelFontName(fontName);
        box.setSelFontSize(fontSize);
        box.setSelCharOffset(0);
        if (wasProtected)
            protectBlanks(box, g.TextMatrix(row, 16).toInt());
        g.setTextMatrix(row, col, box.TextRTF());
        return true;
    } catch (...) {
        // The grid is written as the last step, so a failure before it leaves the cell as it was,
        // and the caller goes on with the next one.
        return false;
    }
}

void standardizeFont(VTSVL_VLModel& model, int scope)
{
    EditorSeams& s = model.seams();
    // Both texts are taken before the focus moves and events run, so the prompt and the update use
    // the same values even if the tools are refreshed in between.
    const QString font = s.tool(QStringLiteral("miFont")).text;
    const QString sizeText = s.tool(QStringLiteral("miFontSize")).text;
    s.requestFocus(QStringLiteral("MSFlexGrid1"));
    // Pending events, including those of the focus change, are handled now, before the cells are
    // read and before the grid's events are suppressed.
    QApplication::processEvents();
    const QString what = scope == 0 ? QStringLiteral("questions and answers") : scope == 1 ? QStringLiteral("questions") : QStringLiteral("answers");
    if (platform::MsgBox(QStringLiteral("This process will update the font for all ") + what + QStringLiteral(" to ") + font +
                             QStringLiteral(" size ") + sizeText + u'.' + kLf + kLf + QStringLiteral("Proceed?"),
                         vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
        return;
    platform::Hourglass busy;
    model.suppressGridEvents = 1;
    const double size = sizeText.toDouble();
    bool changed = false;
    for (int p = model.sectionCount(); p >= 1; --p) {
        platform::GridModel* g = model.sectionGrid(p);
        if (!g)
            continue;
        g->setRedraw(false);
        for (int r = 1; r < g->Rows(); ++r) {
            bool number = false;
            // The ">" marker is dropped before the conversion, so ">12" counts as question 12; a
            // row without a number in column 0 is skipped.
            g->TextMatrix(r, 0).remove(u'>').toInt(&number);
            if (!number)
                continue;
            // Scope 0 takes columns 40, 26 and 29 to 38, scope 1 takes 26, and scope 2 takes 29 to
            // 38. For a "Point and Click" row, scope 0 leaves 40 and 26, and scope 2 leaves none.
            QList<int> cols;
            if (scope == 0)
                cols << 40;
            if (scope <= 1)
                cols << 26;
            // The answer cells of a "Point and Click" question hold its areas, not text.
            if ((scope == 0 || scope == 2) && g->TextMatrix(r, 1).compare(QLatin1String("Point and Click"), Qt::CaseInsensitive) != 0)
                for (int c = 29; c <= 38; ++c)
                    cols << c;
            bool rowChanged = false;
            // The |= calls the function for each column even after one has changed; a
            // short-circuiting || would stop at the first.
            for (int c : cols)
                rowChanged |= standardizeCellFont(model, *g, r, c, font, size);
            // Blue marks a changed row, but a row already red keeps its colour.
            if (rowChanged && g->cellForeColor(r, 1) != kRed)
                g->setCellForeColor(r, 1, kBlue);
            changed |= rowChanged;
        }
        g->setRedraw(true);
    }
    if (changed)
        model.setSave(true);
    // goQ() still runs with the grid's events suppressed; they are let through again only
    // afterwards.
    model.goQ();
    model.suppressGridEvents = 0;
}

namespace {

bool shouldSpellCheck(const QString& text)
{
    if (text.isEmpty())
        return true;
    // One digit or middle dot excludes the whole box: "Room 12" is not checked at all. Empty text
    // passes, and the checker then has no word to find in it.
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == QChar(0x00B7))
            return false;
    return true;
}

QString customDictionary() { return QDir(vb::SettingsDirectory()).filePath(QStringLiteral("custom.dct")); }

// Checks one box with the correction dialog; false when the user cancelled.
bool checkBox(VTSVL_VLModel& model, platform::spell::SpellChecker& checker, const QString& control, QWidget* owner,
              QHash<QString, QString>& changeAll)
{
    rtf::RichTextModel* box = richBox(model, control);
    if (!box)
        return true;
    int from = 0;
    // The text is read afresh on each round, because a replacement changes it and moves the words
    // behind it.
    while (auto w = checker.nextMisspelling(box->Text(), from)) {
        // Selecting the word is no change of the question.
        const int16_t keep = model.storeQuestionOnChange;
        model.storeQuestionOnChange = 0;
        model.suppressAnswerEvents = 1;
        box->select(w->start, w->length);
        model.storeQuestionOnChange = keep;
        model.suppressAnswerEvents = 0;
        QString replacement;
        // The map belongs to the whole run, so a word answered with ChangeAll in one box is
        // replaced without a dialog in later boxes too.
        if (changeAll.contains(w->text)) {
            replacement = changeAll.value(w->text);
        } else {
            frmSpellCheck dlg(w->text, checker.suggest(w->text), owner);
            dlg.exec();
            switch (dlg.decision()) {
            case frmSpellCheck::Cancel: return false;
            // Ignore has to step past the word itself. IgnoreAll and Add leave the position alone
            // and count on the checker no longer reporting the word.
            case frmSpellCheck::Ignore: from = w->start + w->length; continue;
            case frmSpellCheck::IgnoreAll: checker.ignoreAll(w->text); continue;
            case frmSpellCheck::Add: checker.addToCustom(w->text); continue;
            case frmSpellCheck::ChangeAll: changeAll.insert(w->text, dlg.replacement()); [[fallthrough]];
            case frmSpellCheck::Change: replacement = dlg.replacement(); break;
            }
        }
        box->setSelText(replacement);
        boxChanged(model, control);
        // The search resumes behind the replacement, which is not checked itself: a word at 5
        // replaced by four letters continues at 9.
        from = w->start + int(replacement.size());
    }
    return true;
}

} // namespace

void spell(VTSVL_VLModel& model, QWidget* owner)
{
    platform::GridModel* g = model.sectionGrid(-1);
    EditorPositionRecord& pos = EditorPosition();
    if (!g || pos.currentQuestion <= 0)
        return;
    try {
        platform::spell::SpellChecker checker(customDictionary());
        // Raised before the grid is hidden or any state is changed; the catch below turns it into
        // the message.
        if (!checker.isValid())
            vb::Raise(vb::AppError(1), QStringLiteral("spell"), QStringLiteral("The English dictionary could not be found."));
        g->setVisible(false);
        model.sectionTab.visible = false;
        FindReplaceRecord& state = SpellCheckState();
        state.searchRow = pos.currentQuestion;
        state.searchPart = 0;
        // Column 0 gets the bare number, without a ">" marker, before goQ() runs for the row.
        g->setTextMatrix(pos.currentQuestion, 0, QString::number(pos.currentQuestion));
        model.goQ();
        model.spellChecking = 1;
        QString target = QStringLiteral("rtbQuestion");
        QHash<QString, QString> changeAll;
        while (state.searchRow <= g->Rows() - 1) {
            rtf::RichTextModel* box = richBox(model, target);
            // A box that is missing or not fit for checking counts as finished, not as cancelled.
            const bool cancelled = box && shouldSpellCheck(box->Text()) && !checkBox(model, checker, target, owner, changeAll);
            // One box finished.
            if (cancelled) {
                // One past the last row, the same value that a run to the end leaves.
                state.searchRow = g->Rows();
                break;
            }
            // searchPart is the next answer to visit, and 10 means the row is done. With two
            // visible answers the targets are the question, answer 0 and answer 1; then part 2 is
            // hidden, becomes 10 and leads to the next row. The first hidden box thus ends the
            // row.
            if (state.searchPart >= 0 && state.searchPart <= 9) {
                if (model.answerBoxes[size_t(state.searchPart)].visible)
                    target = QStringLiteral("rtbAnswer(%1)").arg(state.searchPart);
                else
                    state.searchPart = 10;
            }
            if (state.searchPart == 10) {
                ++state.searchRow;
                if (state.searchRow > g->Rows() - 1)
                    break;
                state.searchPart = 0;
                // The row being left gets its bare number while currentQuestion still points to
                // it; only then does the position move on.
                if (pos.currentQuestion > 0 && pos.currentQuestion < g->Rows())
                    g->setTextMatrix(pos.currentQuestion, 0, QString::number(pos.currentQuestion));
                pos.currentQuestion = state.searchRow;
                model.goQ();
                target = QStringLiteral("rtbQuestion");
            } else {
                ++state.searchPart;
            }
        }
        platform::MsgBox(QStringLiteral("Veltora has finished Spelling."), vb::vbInformation);
        model.spellChecking = 0;
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred. The text of the error is:  ") + kLf + e.Description(), vb::vbCritical);
        // An error jumps over the reset above, so the flag is cleared here as well.
        model.spellChecking = 0;
    }
}

void thesaurize(VTSVL_VLModel& model, QWidget* owner)
{
    rtf::RichTextModel* box = richBox(model, model.lastControl);
    // A replacement needs a selection, and one that is protected even in part is refused.
    if (!box || box->SelLength() == 0 || selectionProtected(*box))
        return;
    try {
        platform::spell::Thesaurus thesaurus;
        if (!thesaurus.isValid())
            vb::Raise(vb::AppError(1), QStringLiteral("thesaurize"), QStringLiteral("The English thesaurus could not be found."));
        const QString word = box->SelText().trimmed();
        QList<frmThesaurus::Meaning> meanings;
        for (const auto& m : thesaurus.lookup(word))
            meanings << frmThesaurus::Meaning {m.definition, m.synonyms};
        frmThesaurus dlg(word, meanings, owner);
        if (dlg.exec() != QDialog::Accepted || dlg.chosen().isEmpty())
            return;
        // A failure while replacing is dropped silently, whereas a VLError from the lookup reaches
        // the outer handler and is shown.
        try {
            box->setSelText(dlg.chosen());
            boxChanged(model, model.lastControl);
        } catch (...) {
        }
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred. The text of the error is:  ") + kLf + e.Description(), vb::vbCritical);
    }
}

} // namespace EditorTextTools
