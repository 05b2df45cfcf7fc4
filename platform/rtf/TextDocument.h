#pragma once
// The rich-text box's document. Qt repaints every item of a list when one more
// joins it, so a long list built paragraph by paragraph took quadratic time;
// here an item appended at a list's end (how a file is read and how typing
// goes on) or taken from its end touches only itself, since no other item's
// number changes then.
#include <QTextDocument>

namespace rtf {

class TextDocument : public QTextDocument {
public:
    explicit TextDocument(QObject* parent = nullptr) : QTextDocument(parent) {}

protected:
    QTextObject* createObject(const QTextFormat& format) override;
};

} // namespace rtf
