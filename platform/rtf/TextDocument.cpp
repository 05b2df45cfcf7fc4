/*
 * Gives a document lists that update only the item concerned when it joins or leaves at the end.
 * createObject supplies such a list for list formats, and both overrides hand the remaining cases
 * to QTextList.
 */
#include "platform/rtf/TextDocument.h"

#include <QTextList>
#include <private/qtextdocument_p.h>
#include <private/qtextobject_p.h>

namespace rtf {

namespace {

class AppendingList : public QTextList {
public:
    explicit AppendingList(QTextDocument* doc) : QTextList(doc) {}

protected:
    void blockInserted(const QTextBlock& block) override
    {
        auto* d = items();
        // A block that lands before the last item shifts the numbers after it, so Qt's full update
        // is needed there.
        if (d->blocks.isEmpty() || !(d->blocks.constLast() < block)) {
            QTextList::blockInserted(block);
            return;
        }
        d->blocks.append(block);
        d->pieceTable->documentChange(block.position(), block.length());
    }

    void blockRemoved(const QTextBlock& block) override
    {
        auto* d = items();
        // the last item leaving takes the list with it: Qt's own way
        if (d->blocks.size() < 2 || !(d->blocks.constLast() == block)) {
            QTextList::blockRemoved(block);
            return;
        }
        d->blocks.removeLast();
        d->pieceTable->documentChange(block.position(), block.length());
    }

private:
    // Rests on Qt's private classes, which may change with a Qt upgrade.
    QTextBlockGroupPrivate* items() { return static_cast<QTextBlockGroupPrivate*>(QObjectPrivate::get(this)); }
};

} // namespace

QTextObject* TextDocument::createObject(const QTextFormat& format)
{
    if (format.isListFormat())
        return new AppendingList(this);
    return QTextDocument::createObject(format);
}

} // namespace rtf
