/*
 * Grows one RTF string from a fixed header whose outer group stays open. DisplayRTF adds the
 * closing brace, and an open list's ending, only to the copy it hands over, so insertions can
 * continue afterwards.
 */
#include "common/RTFBuilder.h"

#include "platform/rtf/RichTextModel.h"

namespace {
const QString kHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
    "\\viewkind4\\uc1 ");
}

RTFBuilder::RTFBuilder() : m_doc(kHeader) {}

void RTFBuilder::ReinitializeRTF() { m_doc = kHeader; }

void RTFBuilder::InsertTitle(const QString& text)
{
    // \fs counts half-points, so size 12 gives \fs36 (18 pt) for the title and \fs24 (12 pt) for
    // the text after it.
    m_doc += QStringLiteral("\\pard\\cf1\\f0\\fs") + QString::number(qint64(3) * m_curFontSize) + QLatin1Char(' ') + text
             + QStringLiteral("\\cf0\\f1\\fs") + QString::number(qint64(2) * m_curFontSize) + QStringLiteral("\\par\r\n\\pard");
}

void RTFBuilder::InsertListItem(const QString& text)
{
    if (!m_inList) {
        // Only the first item carries the bullet definition and indents; paragraph formatting
        // lasts until \pard, so later items need just their \pntext.
        m_doc += QStringLiteral("{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 ")
                 + text + QStringLiteral("\\par");
        m_inList = true;
    } else {
        m_doc += QStringLiteral("{\\pntext\\f2\\'B7\\tab}") + text + QStringLiteral("\\par");
    }
}

void RTFBuilder::EndList()
{
    if (m_inList) {
        m_doc += QStringLiteral("\\pard ");
        m_inList = false;
    }
}

void RTFBuilder::InsertParagraph(const QString& text)
{
    EndList();
    m_doc += text + QStringLiteral("\\par ");
}

void RTFBuilder::DisplayRTF(rtf::RichTextModel& box) const
{
    box.setTextRTF(m_doc + (m_inList ? QStringLiteral("\\pard ") : QString()) + QLatin1Char('}'));
    box.select(0, 0);
}
