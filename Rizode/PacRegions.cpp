/*
 * Turns answer texts into pixel regions and tells whether a click falls in one of them. build
 * parses the texts and converts their twips to pixels; inside converts a click by its own rounding
 * and asks the regions, up to the number built. pacArea reads a recorded click text and passes it
 * to inside, so both go through one hit test.
 */
#include "Rizode/PacRegions.h"

#include "platform/VB.h"
#include "platform/VLError.h"
#include "platform/rtf/RichTextModel.h"

#include <algorithm>

namespace rizode {

bool PacRegion::contains(int x, int y) const
{
    // Also keeps the ellipse's half axes above zero for the divisions below.
    if (right <= left || bottom <= top)
        return false;
    if (letter == u'R')
        return x >= left && x < right && y >= top && y < bottom;
    if (letter == u'C') {
        // The ellipse inscribed in the rectangle, tested at the pixel's centre.
        const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
        // In a 10 by 10 box at the origin, pixel (0, 5) gives 0.81 + 0.01 and hits, while (0, 0)
        // gives 0.81 + 0.81 and misses.
        const double dx = (x + 0.5 - (left + rx)) / rx, dy = (y + 0.5 - (top + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    return false;
}

// At 15 twips per pixel "R150,150,600,150,600,450," gives left 10, top 10, right 40, bottom 30.
// The corners run top left, top right, bottom right; further ones are parsed but not used.
PacRegion PacRegions::parseRegion(const QString& s, double tppX, double tppY)
{
    PacRegion r;
    r.letter = s.isEmpty() ? QChar() : s[0];
    const QString rest = s.mid(1);
    int xs[10] = {}, ys[10] = {};
    int k = 0, pos = 0;
    while (true) {
        const int c1 = int(rest.indexOf(u',', pos));
        if (c1 < 0)
            break;
        if (k == 10)
            vb::RaiseRuntime(9);
        const int c2 = int(rest.indexOf(u',', c1 + 1));
        if (c2 < 0)
            vb::RaiseRuntime(5);   // a coordinate without its comma
        xs[k] = int(vb::Round(vb::CDbl(rest.mid(pos, c1 - pos).trimmed()) / tppX));
        ys[k] = int(vb::Round(vb::CDbl(rest.mid(c1 + 1, c2 - c1 - 1).trimmed()) / tppY));
        ++k;
        pos = c2 + 1;
    }
    if (r.letter != u'C' && r.letter != u'R')
        return PacRegion{QChar(u'?')};
    if (k < 3)
        vb::RaiseRuntime(5);
    r.left = xs[0];
    r.top = ys[0];
    r.right = xs[1];
    r.bottom = ys[2];
    return r;
}

void PacRegions::build(const QStringList& answerTexts, int n, rtf::RichTextModel& rtbTmp)
{
    m_count = std::clamp(n, 0, 10);
    for (int i = 1; i <= m_count; ++i) {
        rtbTmp.setTextRTF(answerTexts.value(i - 1));
        m_slots[i - 1] = parseRegion(rtbTmp.Text().trimmed(), m_tppX, m_tppY);
    }
}

bool PacRegions::inside(int noa, int x, int y) const
{
    // Columns are rounded, rows truncated, as the window always converted them.
    const int px = int(vb::Round(x / m_tppX));
    // At 15 twips per pixel, 29 is column 2 but row 1; the minimum of 1 prevents a division by
    // zero.
    const int tppY = std::max(1, int(vb::Round(m_tppY)));
    const int py = y / tppY;
    for (int i = 1; i <= std::min(noa, m_count); ++i)
        if (m_slots[i - 1].contains(px, py))
            return true;
    return false;
}

int PacRegions::pacArea(const QString& click) const
{
    if (click.isEmpty())
        return 0;
    const int comma = int(click.indexOf(u','));
    if (comma < 0)
        vb::RaiseRuntime(13);
    const int x = vb::CLng(vb::CDbl(click.left(comma)));
    const int y = vb::CLng(vb::CDbl(click.mid(comma + 1)));
    return inside(m_count, x, y) ? 1 : 0;
}

} // namespace rizode
