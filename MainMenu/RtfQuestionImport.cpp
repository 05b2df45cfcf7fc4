#include "MainMenu/RtfQuestionImport.h"

#include "platform/rtf/RichTextModel.h"

namespace RtfQuestionImport {
namespace {

constexpr int kMaxAnswers = 10;
constexpr qint32 kPureRed = 255;   // 0x00BBGGRR

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029); }
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || isLineBreak(c); }

int skipBlanks(const QString& text, int from, int end)
{
    while (from < end && isBlank(text[from]))
        ++from;
    return from;
}

int trimEnd(const QString& text, int from, int end)
{
    while (end > from && isBlank(text[end - 1]))
        --end;
    return end;
}

QString letter(int index) { return QChar(u'a' + index); }

// The piece [from, to) of the source as a rich text of its own, with the paragraph's
// first-line indent reset (pasted lists bring theirs); plain: the piece's plain text.
void cut(rtf::RichTextModel& source, rtf::RichTextModel& work, int from, int to, bool wholeAnswer, QString& plain, QString& rich)
{
    source.select(from, to - from);
    work.setTextRTF(source.SelRTF());
    const int length = work.length();
    work.select(0, wholeAnswer ? length : std::min(1, length));
    work.setSelIndent(0);
    if (wholeAnswer) {
        work.setSelColor(0);
        work.setSelBold(false);
    }
    plain = work.Text();
    plain.truncate(trimEnd(plain, 0, int(plain.size())));
    rich = work.TextRTF();
}

bool labelIsMarked(rtf::RichTextModel& source, int at)
{
    source.select(at, 2);
    const QVariant bold = source.SelBold();
    const QVariant colour = source.SelColor();
    return (bold.isValid() && bold.toBool()) || (colour.isValid() && colour.toInt() == kPureRed);
}

} // namespace

int FindLabel(const QString& text, const QString& label, int start, int end)
{
    for (int from = start;;) {
        const int at = int(text.indexOf(label, from, Qt::CaseInsensitive));
        if (at < 0 || at >= end)
            return -1;
        int i = at - 1;
        while (i >= 0 && (text[i] == u' ' || text[i] == u'\t'))
            --i;
        if (i < 0 || isLineBreak(text[i]))
            return at;
        from = at + 1;   // inside a line: not a label
    }
}

Result Parse(rtf::RichTextModel& source, rtf::RichTextModel& work)
{
    Result result;
    const QString text = source.Text();
    const int length = int(text.size());
    auto fail = [&](const QString& message) {
        result.questions.clear();
        result.problem = message;
        return result;
    };
    int n = 1;
    for (int at = FindLabel(text, QStringLiteral("1."), 0, length); at >= 0; ++n) {
        const QString number = QString::number(n);
        const int next = FindLabel(text, QString::number(n + 1) + u'.', at + int(number.size()) + 1, length);
        const int end = next < 0 ? length : next;
        const int start = skipBlanks(text, at + int(number.size()) + 1, end);
        if (start >= end)
            return fail(QStringLiteral("Question %1 appears to be blank.  Please correct.").arg(n));
        int answerAt = FindLabel(text, QStringLiteral("a."), start, end);
        if (answerAt < 0)
            return fail(QStringLiteral("Question %1 does not seem to have any answers.  Please correct.").arg(n));
        const int textEnd = trimEnd(text, start, answerAt);
        if (textEnd <= start)
            return fail(QStringLiteral("Question %1 appears to be blank.  Please correct.").arg(n));
        Question q;
        cut(source, work, start, textEnd, false, q.text, q.rich);
        // What the rich text cannot hold (control characters) leaves nothing.
        if (q.text.isEmpty())
            return fail(QStringLiteral("Question %1 appears to be blank.  Please correct.").arg(n));
        for (int k = 0; answerAt >= 0; ++k) {
            if (k == kMaxAnswers)
                return fail(QStringLiteral("Question %1 has more than ten answers.  Please correct.").arg(n));
            Answer a;
            a.correct = labelIsMarked(source, answerAt);
            const int from = skipBlanks(text, answerAt + 2, end);
            const int nextAnswer = FindLabel(text, letter(k + 1) + u'.', from, end);
            const int to = trimEnd(text, from, nextAnswer < 0 ? end : nextAnswer);
            if (to <= from)
                return fail(QStringLiteral("Answer %1 for question %2 seems to be blank.  Please correct.").arg(letter(k)).arg(n));
            cut(source, work, from, to, true, a.text, a.rich);
            if (a.text.isEmpty())
                return fail(QStringLiteral("Answer %1 for question %2 seems to be blank.  Please correct.").arg(letter(k)).arg(n));
            q.answers << a;
            answerAt = nextAnswer;
        }
        result.questions << q;
        at = next;
    }
    return result;
}

QuestionImport::NewRow RowOf(const Question& q, const QuestionImport::Options& o)
{
    QuestionImport::NewRow row;
    QVector<QString>& c = row.cells;
    QString digits(kMaxAnswers, u'0');
    int marked = 0, first = -1;
    for (int i = 0; i < q.answers.size(); ++i) {
        c[5 + i] = q.answers[i].text;
        c[29 + i] = q.answers[i].rich;
        if (q.answers[i].correct) {
            digits[i] = u'1';
            if (marked++ == 0)
                first = i;
        }
    }
    c[1] = marked >= 2 ? QStringLiteral("CheckBoxes") : QStringLiteral("Multiple Choice");
    c[15] = marked >= 2 ? digits : (marked == 1 ? QString::number(first) : QString());
    c[2] = q.text;
    c[26] = q.rich;
    c[3] = c[52] = c[24] = c[20] = c[55] = QStringLiteral("0");
    for (int n = 42; n <= 51; ++n)
        c[n] = QStringLiteral("0");
    c[18] = c[19] = c[41] = c[53] = o.no;
    if (o.bankSubject) {
        c[4] = o.bankName;
        c[25] = QString::number(o.bankId);
    } else {
        c[25] = QStringLiteral("0");
    }
    row.answers = int(q.answers.size());
    c[16] = QString::number(row.answers);
    return row;
}

} // namespace RtfQuestionImport
