// The rich-text model keeps its plain text up to date edit by edit: after every kind
// of edit it equals the text made afresh from the document.
#include "platform/rtf/RichTextModel.h"

#include <QRandomGenerator>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Rebuilds the plain text from the whole document, turning each paragraph or line separator into
// \r\n, as the reference for the text the model maintains through edits. The test makes random
// edits and compares the two after each one, so the first edit that puts them out of step is the
// one reported.
QString fresh(const rtf::RichTextModel& m)
{
    QString out;
    for (QChar c : m.document()->toRawText()) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0x2028) || c == u'\n')
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

TEST(RtfTextCache, EveryEditKeepsTheTextInStep)
{
    rtf::RichTextModel m;
    m.setTextRTF(QStringLiteral("{\\rtf1\\ansi one\\par {\\b two}\\par three\\par}"));
    ASSERT_EQ(m.Text(), fresh(m));
    // The fixed seed repeats the same edits on each run, so a reported step can be reached again.
    QRandomGenerator rng(7);
    for (int step = 0; step < 400; ++step) {
        const int len = m.length();
        const int at = int(rng.bounded(len + 1));
        // Gives 0 to 12 characters, never past the end; 0 makes the edit a pure insertion.
        const int n = int(rng.bounded(std::min(len - at, 12) + 1));
        m.select(at, n);
        switch (rng.bounded(6)) {
        case 0: m.setSelText(QStringLiteral("abc")); break;
        case 1: m.setSelText(QStringLiteral("x\r\ny")); break;
        case 2: m.setSelText(QString()); break;
        case 3: m.setSelRTF(QStringLiteral("{\\rtf1\\ansi p\\par q}")); break;
        case 4: m.setSelBold(true); break;
        default: m.Find(QStringLiteral("o"), at); m.setSelText(QStringLiteral("[O]")); break;
        }
        ASSERT_EQ(m.Text(), fresh(m)) << "step " << step;
        ASSERT_EQ(m.length(), m.Text().size()) << "step " << step;
    }
    m.undo();
    EXPECT_EQ(m.Text(), fresh(m));
    m.setText(QStringLiteral("plain\r\ntext"));
    EXPECT_EQ(m.Text(), QStringLiteral("plain\r\ntext"));
}

} // namespace
