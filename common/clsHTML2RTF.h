#pragma once
// A fragment of simple HTML (bold, italic, underline, FONT, background colours,
// breaks, links, tables, character references) made a whole RTF document that a
// rich-text box loads. One pass over the tags: the text between two tags is one
// run with its formatting written in front of it.
#include <QString>
#include <QStringList>

class clsHTML2RTF {
public:
    void setDefaultFontFace(const QString& face) { m_defaultFace = face; }
    void setDefaultFontSize(int halfPoints) { m_defaultSize = halfPoints; }
    // The RTF, or the empty text when the conversion fails.
    QString HTMLtoRTF(const QString& html);

    // The script of a character of 256 and more: its face, character set and code
    // page, or false for none of the six.
    struct Script { QString face; int charset = 0; int codePage = 0; };
    static bool scriptOf(char32_t c, Script& out);
    static double fontSizeHalfPoints(const QString& htmlSize);

private:
    int addFont(const QString& face, int charset);
    int addColour(const QString& hex);
    int colourIndex(const QString& hex) const;
    QString tableRowDefinition(const QString& html, int tagAt, const QString& upperTag) const;
    // The text of a run with its character references decoded, escaped for RTF.
    QString runText(const QString& text);
    QString runPrefix() const;

    QString m_defaultFace = QStringLiteral("Arial");
    int m_defaultSize = 20;
    QStringList m_faces;
    QList<int> m_charsets;
    QStringList m_colours;
    bool m_bold = false, m_italic = false, m_underline = false;
    int m_size = 20;
    bool m_fontReset = false;
    bool m_faceGiven = false;
};
