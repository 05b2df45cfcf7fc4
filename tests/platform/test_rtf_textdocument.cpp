// The rich-text box's document: its lists answer every question about their
// items exactly as Qt's own do, whatever the order of edits, and a long list
// read from a file is numbered to its end.
#include "platform/rtf/RichTextModel.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/TextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// Each paragraph: its text, the index of its list among the document's lists
// (-1 for none), its item number and the number shown.
std::vector<std::string> listing(QTextDocument& doc)
{
    std::vector<std::string> out;
    std::vector<QTextList*> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextList* l = b.textList();
        int which = -1;
        if (l) {
            auto it = std::find(lists.begin(), lists.end(), l);
            which = int(it - lists.begin());
            if (it == lists.end())
                lists.push_back(l);
        }
        out.push_back(s(QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(b.text())
                            .arg(which)
                            .arg(l ? l->itemNumber(b) : -1)
                            .arg(l ? l->itemText(b) : QString())
                            .arg(l ? l->count() : 0)));
    }
    return out;
}

// One edit applied to both documents alike.
void edit(QTextDocument& doc, quint32 op, quint32 at, int step)
{
    QTextCursor c(&doc);
    const int blocks = doc.blockCount();
    c.setPosition(doc.findBlockByNumber(int(at % quint32(blocks))).position());
    switch (op % 6) {
    case 0: // type on at the end, the new paragraph inheriting the list
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(QStringLiteral("e%1").arg(step));
        break;
    case 1: // a paragraph in the middle
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertBlock();
        c.insertText(QStringLiteral("m%1").arg(step));
        break;
    case 2: // a paragraph leaves its list
        if (QTextList* l = c.currentList())
            l->remove(c.block());
        break;
    case 3: { // a paragraph joins the list of the one before
        const QTextBlock prev = c.block().previous();
        if (prev.isValid() && prev.textList() && !c.currentList())
            prev.textList()->add(c.block());
        break;
    }
    case 4: { // a new numbered list
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDecimal);
        c.createList(lf);
        break;
    }
    default: // a paragraph deleted with its text
        c.select(QTextCursor::BlockUnderCursor);
        c.removeSelectedText();
        break;
    }
}

TEST(RtfTextDocument, ListsAnswerAsQtsOwnAfterAnyEdits)
{
    for (quint32 seed : {1u, 7u, 42u, 1234u}) {
        QRandomGenerator rng(seed);
        QTextDocument plain;
        rtf::TextDocument ours;
        for (QTextDocument* d : {static_cast<QTextDocument*>(&plain), static_cast<QTextDocument*>(&ours)}) {
            QTextCursor c(d);
            c.insertText(QStringLiteral("first"));
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDecimal);
            c.createList(lf);
        }
        for (int step = 0; step < 300; ++step) {
            const quint32 op = rng.generate(), at = rng.generate();
            edit(plain, op, at, step);
            edit(ours, op, at, step);
            ASSERT_EQ(listing(ours), listing(plain)) << "seed " << seed << " step " << step << " op " << op % 6;
        }
        // undone to the start and done again, they still agree
        while (plain.isUndoAvailable())
            plain.undo();
        while (ours.isUndoAvailable())
            ours.undo();
        EXPECT_EQ(listing(ours), listing(plain)) << seed;
        while (plain.isRedoAvailable())
            plain.redo();
        while (ours.isRedoAvailable())
            ours.redo();
        EXPECT_EQ(listing(ours), listing(plain)) << seed;
    }
}

TEST(RtfTextDocument, ALongNumberedListIsReadWholeAndLaidOutToItsEnd)
{
    QByteArray r = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard{\\pntext\\f0 1.\\tab}"
                   "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li360 ";
    const int items = 3000;
    for (int i = 0; i < items; ++i)
        r += "item " + QByteArray::number(i) + "\\par{\\pntext\\f0 " + QByteArray::number(i + 2) + ".\\tab}";
    r += "}";
    rtf::RichTextModel box;
    box.setTextRTF(QString::fromLatin1(r));
    ASSERT_NE(dynamic_cast<rtf::TextDocument*>(box.document()), nullptr);
    // written back, the numbers run on
    EXPECT_TRUE(box.TextRTF().contains(QLatin1String("3000."))) << "the last number is written";

    rtf::TextDocument read;
    QTextDocument* doc = &read;
    rtf::readRtf(r, doc);
    const QTextBlock last = doc->findBlockByNumber(items - 1);
    ASSERT_TRUE(last.textList());
    EXPECT_EQ(s(last.text()), "item 2999");
    EXPECT_EQ(last.textList()->count(), items + 1);  // the paragraph after the last \par too
    EXPECT_EQ(s(last.textList()->itemText(last)), "3000.");

    // laid out, the last item has its place below the others
    doc->setTextWidth(400);
    const QRectF lastRect = doc->documentLayout()->blockBoundingRect(last);
    EXPECT_GT(lastRect.top(), doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(items - 2)).top());
    // one more item typed at the end is laid out too
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(QStringLiteral("typed"));
    const QTextBlock typed = doc->lastBlock();
    EXPECT_EQ(s(typed.textList()->itemText(typed)), s(QStringLiteral("%1.").arg(doc->blockCount())));
    EXPECT_GT(doc->documentLayout()->blockBoundingRect(typed).top(), lastRect.top());
}

} // namespace
