/*
 * Runs one splitter drag through calls in a fixed order: mouse down grabs the mouse and shows the
 * ghost, mouse moves reposition it, and mouse up releases the grab, hides the ghost and moves the
 * control. The move and up calls do nothing unless a mouse down has set m_dragging. Positions are
 * worked out in container coordinates and kept within limits() less the margins. The control,
 * container and ghost sit in QPointers, which turn null when Qt destroys the widget, hence the
 * null tests.
 */
#include "platform/ui/cSplitDDC.h"
#include "platform/ui/Controls.h"

#include <QFrame>
#include <QPainter>

namespace platform::ui {

namespace {

// The ghost: a halftone bar that lets mouse events through.
class GhostBar : public QWidget {
public:
    explicit GhostBar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("splitterGhost"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt erases no background here, so the container shows through the gaps of the Dense4
        // pattern.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(palette().color(QPalette::WindowText), Qt::Dense4Pattern));
    }
};

} // namespace

cSplitDDC::cSplitDDC(QObject* parent) : QObject(parent) {}

// A drag may still be running, and without the release the container would keep the mouse. The
// ghost is a child of the container, not of this object, so it is deleted by hand; if the
// container went first, m_ghost is already null.
cSplitDDC::~cSplitDDC()
{
    if (m_dragging && m_container)
        m_container->releaseMouse();
    delete m_ghost;
}

void cSplitDDC::applyCursor()
{
    // A horizontal bar lies flat and moves up and down, so it takes the vertical sizing arrow.
    if (m_split)
        m_split->setCursor(m_orientation == espHorizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void cSplitDDC::setSplitObject(QWidget* control)
{
    m_split = control;
    if (!control)
        return;
    if (auto* frame = qobject_cast<QFrame*>(control)) {
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
    }
    applyCursor();
}

// Call this after setSplitObject and before setBorder: without a control only the orientation is
// stored, and with one the margins set earlier are overwritten.
void cSplitDDC::setOrientation(int orientation)
{
    m_orientation = orientation;
    if (!m_split)
        return;
    applyCursor();
    if (orientation == espHorizontal) {
        m_left = 0;
        m_right = 0;
        m_top = 64;
        m_bottom = 64;
    } else {
        m_left = 64;
        m_right = 64;
        m_top = 0;
        m_bottom = 0;
    }
}

int cSplitDDC::Border(int type) const
{
    switch (type) {
    case espbLeft: return m_left;
    case espbTop: return m_top;
    case espbRight: return m_right;
    case espbBottom: return m_bottom;
    default: RaiseControlError(errInvalidProperty, QStringLiteral("cSplitDDC"));
    }
}

void cSplitDDC::setBorder(int type, int pixels)
{
    switch (type) {
    case espbLeft: m_left = pixels; break;
    case espbTop: m_top = pixels; break;
    case espbRight: m_right = pixels; break;
    case espbBottom: m_bottom = pixels; break;
    default: RaiseControlError(errInvalidProperty, QStringLiteral("cSplitDDC"));
    }
}

QRect cSplitDDC::limits() const { return m_container ? m_container->rect() : QRect(); }

void cSplitDDC::SplitterMouseDown(QWidget* container, float x, float y)
{
    if (!container)
        return;
    m_container = container;
    container->grabMouse(m_orientation == espHorizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    m_dragging = true;
    m_lastGhost = QRect();
    // The ghost is kept between drags and rebuilt only for another container, since its geometry
    // is relative to its parent.
    if (!m_ghost || m_ghost->parentWidget() != container) {
        delete m_ghost;
        m_ghost = new GhostBar(container);
    }
    // The position is inside the splitter; the ghost works in the container.
    QPoint pos(TwipsToPixels(x), TwipsToPixels(y));
    // A splitter at x = 200 pressed 3 pixels in gives 203. mapTo needs the container to be an
    // ancestor of the splitter.
    if (m_split)
        pos = m_split->mapTo(container, pos);
    drawGhost(pos);
}

void cSplitDDC::SplitterFormMouseMove(float x, float y)
{
    if (!m_dragging)
        return;
    drawGhost(QPoint(TwipsToPixels(x), TwipsToPixels(y)));
}

void cSplitDDC::drawGhost(const QPoint& pos)
{
    const QRect lim = limits();
    // QRect's right() and bottom() stand one pixel inside; the original's edges did not.
    const int limLeft = lim.left(), limTop = lim.top(), limRight = lim.left() + lim.width(),
              limBottom = lim.top() + lim.height();
    QRect r;
    if (m_orientation == espHorizontal) {
        int top = pos.y() - 2, bottom = pos.y() + 2;
        if (pos.y() < limTop + m_top) {
            top = limTop + m_top - 2;
            bottom = limTop + m_top + 3;
        } else if (pos.y() >= limBottom - m_bottom) {
            top = limBottom - m_bottom - 2;
            bottom = limBottom - m_bottom + 3;
        }
        // The limits are exclusive but QRect's corner points are inclusive, hence the -1. With y =
        // 300 well inside the margins, top is 298 and bottom 302, so the ghost covers rows 298 to
        // 301.
        r = QRect(QPoint(limLeft + m_left, top), QPoint(limRight - m_right - 1, bottom - 1));
    } else {
        int left = pos.x() - 2, right = pos.x() + 2;
        if (pos.x() < limLeft + m_left) {
            left = limLeft + m_left - 2;
            right = limLeft + m_left + 3;
        } else if (pos.x() > limRight - m_right) {
            left = limRight - m_right - 2;
            right = limRight - m_right + 3;
        }
        r = QRect(QPoint(left, limTop + m_top), QPoint(right - 1, limBottom - m_bottom - 1));
    }
    m_lastGhost = r;
    if (m_ghost) {
        m_ghost->setGeometry(r);
        m_ghost->show();
        m_ghost->raise();
    }
}

bool cSplitDDC::SplitterFormMouseUp(float x, float y)
{
    if (!m_dragging)
        return false;
    m_dragging = false;
    if (m_container)
        m_container->releaseMouse();
    if (m_ghost)
        m_ghost->hide();
    m_lastGhost = QRect();
    const QRect lim = limits();
    const int limRight = lim.left() + lim.width(), limBottom = lim.top() + lim.height();
    // std::clamp needs its upper bound no lower than its lower one. In a container 100 wide with
    // margins of 64, the upper bound of 36 is raised to 64.
    const int px = std::clamp(TwipsToPixels(x), lim.left() + m_left, std::max(lim.left() + m_left, limRight - m_right));
    const int py = std::clamp(TwipsToPixels(y), lim.top() + m_top, std::max(lim.top() + m_top, limBottom - m_bottom));
    if (m_split) {
        if (m_orientation == espHorizontal)
            m_split->move(m_split->x(), py - 2);
        else
            m_split->move(px - 2, m_split->y());
    }
    return true;
}

} // namespace platform::ui
