// The box as a view over a model, driven through its widget on the offscreen platform.
#include "platform/ui/RichTextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::ui::RichTextBox;

namespace {

std::string s(const QString& q) { return q.toStdString(); }

// sendEvent delivers at once, so the widget has handled both the press and the release when this
// returns, and no event loop has to run. The events can live on the stack, as sendEvent doesn't
// take ownership.
void key(QWidget* w, int k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

// Qt's key codes for letters and digits equal the upper-case character codes, so 'b' is sent as
// Key_B, while the event's text keeps the character as written.
void type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        key(w, c.toUpper().unicode(), QString(c));
}

TEST(RichTextBox, ShowsAndEditsItsModel)
{
    // Declared before the box, so the box is destroyed first and its model outlives it.
    rtf::RichTextModel model;
    RichTextBox box(&model);
    box.resize(300, 200);
    box.show();
    model.setTextRTF("{\\rtf1 hello {\\b world}}");
    // The view shows the model's own document object, not a copy of it.
    EXPECT_EQ(box.document(), model.document());
    EXPECT_EQ(box.toPlainText(), "hello world");
    // a selection set through the model shows in the view and back
    model.select(6, 5);
    EXPECT_EQ(box.textCursor().selectedText(), "world");
    // textCursor() returns a copy. The selection reaches the box, and through it the model, with
    // setTextCursor below.
    QTextCursor c = box.textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_EQ(model.SelLength(), 5);
    // typing replaces the selection and the model sees it
    type(&box, "bye");
    EXPECT_EQ(s(model.Text()), "bye world");
    EXPECT_EQ(model.SelStart(), 3);
    key(&box, Qt::Key_Return, "\r");
    // The text counts a line end as two characters, so the caret goes from 3 to 5.
    EXPECT_EQ(s(box.Text()), "bye\r\n world");
    EXPECT_EQ(box.SelStart(), 5);
}

TEST(RichTextBox, TypingCannotChangeProtectedText)
{
    RichTextBox box;
    box.show();
    // The box holds "abLOCKcd": the protected run takes positions 2 to 5, and position 6 is just
    // behind it.
    box.setTextRTF("{\\rtf1 ab{\\protect LOCK}cd}");
    const QString before = box.Text();
    // A length of 0 is a bare caret. The last field tells whether the key may alter the text.
    struct Try { int start; int length; int key; const char* text; bool changes; };
    const Try tries[] = {
        {4, 0, Qt::Key_X, "x", false},          // inside the run
        {3, 2, Qt::Key_X, "x", false},          // a selection reaching into it
        {2, 0, Qt::Key_Delete, "", false},      // deleting its first character
        {6, 0, Qt::Key_Backspace, "", false},   // deleting its last character
        {3, 0, Qt::Key_Backspace, "", false},
        {2, 0, Qt::Key_Backspace, "", true},    // the character before it is free
        {1, 0, Qt::Key_X, "x", true},
    };
    for (const Try& t : tries) {
        SCOPED_TRACE(t.start);
        // The text is loaded again for each try, because an allowed edit would shift the positions
        // of the next one.
        box.setTextRTF("{\\rtf1 ab{\\protect LOCK}cd}");
        box.setSelStart(t.start);
        box.setSelLength(t.length);
        key(&box, t.key, t.text);
        // The two allowed tries give "aLOCKcd" for the Backspace at 2 and "axbLOCKcd" for the x at
        // 1.
        EXPECT_EQ(box.Text() != before, t.changes) << s(box.Text());
        EXPECT_TRUE(box.Text().contains("LOCK"));
    }
    // pasting over it is refused too
    box.setTextRTF("{\\rtf1 ab{\\protect LOCK}cd}");
    box.setSelStart(4);
    QMimeData text;
    text.setText("pasted");
    box.pasteMime(&text);
    EXPECT_EQ(box.Text(), before);
    // the members still change it
    box.Find("LOCK");
    box.model()->setSelProtected(false);
    box.setSelText("open");
    EXPECT_EQ(box.Text(), "abopencd");
}

TEST(RichTextBox, DoubleClickOnAnAddressReportsTheLink)
{
    RichTextBox box;
    box.resize(400, 200);
    box.show();
    box.setText("go to www.example.com now");
    std::vector<std::tuple<int, int, QString>> seen;
    QObject::connect(&box, &RichTextBox::Link, [&](int a, int b, const QString& t) { seen.emplace_back(a, b, t); });
    // Sends the press, double click and release at a position in the text, all to the viewport,
    // where a Qt scroll area takes its mouse events.
    auto dblClick = [&](int boxPos) {
        QTextCursor c(box.document());
        // Box positions count a line end as two characters and document positions as one, so they
        // are converted first.
        c.setPosition(box.model()->toDocPosition(boxPos));
        // cursorRect is the thin caret in front of the character. Two pixels to the right puts the
        // pointer on the character itself.
        const QPoint p = box.cursorRect(c).center() + QPoint(2, 0);
        QMouseEvent press(QEvent::MouseButtonPress, p, box.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &press);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, p, box.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &dbl);
        QMouseEvent rel(QEvent::MouseButtonRelease, p, box.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &rel);
    };
    // Position 1 lies in "go", outside the address, so no link is reported.
    dblClick(1);
    EXPECT_TRUE(seen.empty());
    dblClick(10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::get<0>(seen[0]), 6);
    // The end is the position after the last character: the address starts at 6 and is 15
    // characters long, which gives 21.
    EXPECT_EQ(std::get<1>(seen[0]), 21);
    EXPECT_EQ(std::get<2>(seen[0]), "www.example.com");
    // the address is shown as a link
    ASSERT_EQ(box.extraSelections().size(), 1);
    EXPECT_TRUE(box.extraSelections().at(0).format.fontUnderline());
    box.setAutoUrlDetect(false);
    // The underline lies over the text as an extra selection, so switching detection off takes it
    // away at once.
    EXPECT_TRUE(box.extraSelections().isEmpty());
}

TEST(RichTextBox, EventsAndStates)
{
    RichTextBox box;
    int change = 0, sel = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++change; });
    QObject::connect(&box, &RichTextBox::SelChange, [&] { ++sel; });
    box.setText("abc");
    EXPECT_GE(change, 1);
    // setText may already have raised SelChange, so the count is taken just before the caret
    // moves.
    const int before = sel;
    box.setSelStart(2);
    EXPECT_GT(sel, before);
    box.setEnabled(false);
    EXPECT_FALSE(box.isEnabled());
    box.setHideSelection(false);
    EXPECT_NE(box.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::transparent));
    box.setHideSelection(true);
    // A hidden selection is done through the palette: the highlight of an inactive window becomes
    // transparent.
    EXPECT_EQ(box.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::transparent));
}

TEST(RichTextBox, ASharedModelGoingFirstLeavesAnEmptyBox)
{
    // On the heap, so that it can be deleted while the box still shows it.
    auto* model = new rtf::RichTextModel;
    RichTextBox box(model);
    model->setText("shared");
    delete model;
    EXPECT_EQ(box.Text(), "");
    // The box stays usable after losing the shared model: it reads as empty and takes new text.
    box.setText("own");
    EXPECT_EQ(box.toPlainText(), "own");
}

TEST(RichTextBox, CopyAndPasteKeepFormatting)
{
    RichTextBox a, b;
    a.setTextRTF("{\\rtf1 x{\\b bold}y}");
    a.setSelStart(1);
    a.setSelLength(4);
    // The caller owns the data from selectionMime. pasteMime below gets a plain pointer, so it is
    // still freed here.
    std::unique_ptr<QMimeData> mime(a.model()->selectionMime());
    b.setText("12");
    b.setSelStart(1);
    b.pasteMime(mime.get());
    EXPECT_EQ(b.Text(), "1bold2");
    // The pasted word stands at 1 to 4, between the old "1" and "2", and must still be bold there.
    b.setSelStart(1);
    b.setSelLength(4);
    EXPECT_EQ(b.model()->SelBold(), QVariant(true));
}

} // namespace
