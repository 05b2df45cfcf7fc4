#pragma once
// A short rich-text document of titles, paragraphs and bullet lists, put into a
// rich-text box. Texts are taken as RTF: callers escape plain text with EscapeRTF.
#include <QString>

namespace rtf { class RichTextModel; }

class RTFBuilder {
public:
    RTFBuilder();

    void ReinitializeRTF();
    void InsertTitle(const QString& text);
    void InsertListItem(const QString& text);
    void EndList();
    void InsertParagraph(const QString& text);
    // The document, closed, into the box, caret at the start; the document stays open.
    void DisplayRTF(rtf::RichTextModel& box) const;

    int CurFontSize() const { return m_curFontSize; }
    void setCurFontSize(int points) { m_curFontSize = points; }

    QString document() const { return m_doc; }
    bool inList() const { return m_inList; }

private:
    QString m_doc;
    int m_curFontSize = 12;
    bool m_inList = false;
};
