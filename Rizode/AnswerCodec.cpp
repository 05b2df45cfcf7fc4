/*
 * Turns the contents of a question's answer controls into the text kept in the record, and such a
 * text back into control contents. recordAnswer and restoreAnswer branch on the same type names
 * and must agree on each format, so a change to one needs its counterpart in the other. Nothing is
 * kept between calls, but the rich text boxes passed in serve as work space and can lose their
 * contents.
 */
#include "Rizode/AnswerCodec.h"

#include "common/modRTF.h"
#include "platform/VB.h"
#include "platform/rtf/RichTextModel.h"

namespace rizode {

namespace {

bool is(const QString& type, const char* name) { return type == QLatin1String(name); }

// Judges by the plain text, so a document with formatting codes but no characters counts as empty.
// The box is overwritten on each call.
bool plainTextOf(const QString& document, rtf::RichTextModel& box)
{
    box.setTextRTF(document);
    return !box.Text().isEmpty();
}

} // namespace

RecordedAnswer recordAnswer(const QString& type, const AnswerArea& area, rtf::RichTextModel& box)
{
    RecordedAnswer r;
    if (is(type, "Multiple Choice") || is(type, "Likert") || is(type, "True / False")) {
        // True / False has options 0 and 1, the other two types 0 to 9; an option outside the
        // range is left unanswered.
        const int last = is(type, "True / False") ? 1 : 9;
        if (area.option >= 0 && area.option <= last) {
            r.text = QString::number(area.option);
            r.answered = true;
        }
    } else if (is(type, "CheckBoxes")) {
        // One digit per box, ticked or not: boxes 1 and 3 ticked give "1010000000".
        for (int v : area.checks) {
            r.text += v == 1 ? u'1' : u'0';
            r.answered = r.answered || v == 1;
        }
    } else if (is(type, "Ordering") || is(type, "Matching")) {
        for (const QString& c : area.captions) {
            if (c.isEmpty()) {
                r.text += u'X';
            } else {
                // Ranks 1 to 10 are stored as 0 to 9 to keep one character per position. Captions
                // "3" and "1" followed by eight empty ones give "20XXXXXXXX".
                r.text += vb::CStr(vb::CDbl(c) - 1);
                r.answered = true;
            }
        }
    } else if (is(type, "Short Answer") || is(type, "Numeric")) {
        r.answered = plainTextOf(area.shortAnswer, box);
        r.text = r.answered ? area.shortAnswer : QString();
    } else if (is(type, "Essay")) {
        r.answered = plainTextOf(area.essay, box);
        r.text = r.answered ? area.essay : QString();
    } else if (is(type, "Fill in the Blanks")) {
        // One line per blank box, an empty or hidden box giving an empty line.
        rtf::RichTextModel blank;
        box.setText(QString());
        for (int i = 0; i < 10; ++i) {
            box.select(box.length() * 2, 0);
            // The test uses the separate blank box, since plainTextOf would wipe out the document
            // being built in box.
            if (area.blankVisible[i] && plainTextOf(area.blanks[i], blank)) {
                r.answered = true;
                box.setSelRTF(area.blanks[i]);
                // A line break is added only if the inserted text did not bring one; a second
                // would push later blanks down a line.
                if (!box.Text().endsWith(u'\n')) {
                    box.select(box.length() * 2, 0);
                    box.setSelText(QStringLiteral("\n"));
                }
            } else {
                box.setSelText(QStringLiteral("\n"));
            }
        }
        r.text = r.answered ? box.TextRTF() : QString();
    } else if (is(type, "Point and Click")) {
        r.text = area.click;
        r.answered = !area.click.isEmpty();
    }
    if (!r.answered)
        r.text = unansweredText(type);
    return r;
}

AnswerArea restoreAnswer(const QString& type, const QString& t, rtf::RichTextModel& rtbTmp1)
{
    AnswerArea a;
    if (is(type, "Multiple Choice") || is(type, "Likert") || is(type, "True / False")) {
        if (!t.isEmpty()) {
            const int option = vb::CLng(vb::CDbl(t));
            const int last = is(type, "True / False") ? 1 : 9;
            if (option >= 0 && option <= last)
                a.option = option;
        }
    } else if (is(type, "CheckBoxes")) {
        for (int i = 0; i < 10; ++i)
            a.checks[i] = i < t.size() && t[i] == u'1' ? 1 : 0;
    } else if (is(type, "Ordering") || is(type, "Matching")) {
        // The stored digit goes back up by one, so '2' shows as "3"; an 'X' leaves the caption
        // empty.
        for (int i = 0; i < 10 && i < t.size(); ++i)
            if (t[i] >= u'0' && t[i] <= u'9')
                a.captions[i] = QString::number(t[i].digitValue() + 1);
    } else if (is(type, "Short Answer") || is(type, "Numeric")) {
        a.shortAnswer = t;
    } else if (is(type, "Essay")) {
        a.essay = t;
    } else if (is(type, "Fill in the Blanks")) {
        const QStringList lines = modRTF::SplitRTF(t, rtbTmp1);
        // value(i) gives an empty string past the last line, so a short record leaves the
        // remaining blanks empty.
        for (int i = 0; i < 10; ++i)
            a.blanks[i] = lines.value(i);
    } else if (is(type, "Point and Click")) {
        a.click = t;
    }
    return a;
}

// Untouched and cleared differ for Ordering and Matching: ten X characters against an empty text.
// For the other types both are the same.
QString unansweredText(const QString& type)
{
    if (is(type, "Ordering") || is(type, "Matching"))
        return QStringLiteral("XXXXXXXXXX");
    return clearedAnswer(type);
}

QString clearedAnswer(const QString& type)
{
    return is(type, "CheckBoxes") ? QStringLiteral("0000000000") : QString();
}

} // namespace rizode
