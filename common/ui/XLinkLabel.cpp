/*
 * Draws a caption in its own colours and font and opens an address when it is clicked. The normal
 * and hover settings are kept apart from m_currentColor and m_currentFont, which are what
 * paintEvent uses; setInside switches the current pair when the mouse enters or leaves. Setters
 * store a value and emit PropertyChanged, even when the value is the same as before.
 * WriteProperties and ReadProperties save and restore the settings, and must agree on names and
 * defaults because a value equal to its default is not written.
 */
#include "common/ui/XLinkLabel.h"

#include "common/modRegistry.h"
#include "common/ui/modURL_RTF.h"
#include "platform/rtf/RichTextModel.h"

#include <QMouseEvent>
#include <QPainter>

XLinkLabel::XLinkLabel(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_backColor = ambientBack();
    m_normColor = m_hoverColor = m_currentColor = ambientFore();
    m_font = m_currentFont = ambientFont();
    m_caption = name;
    m_url = DefaultURL();
    // The base setter is called directly, since the class's own setFont would also emit
    // PropertyChanged.
    QWidget::setFont(m_font);
}

QString XLinkLabel::DefaultURL()
{
    // The setting is read on every call, so what WriteProperties takes as the default address
    // follows the setting at that moment.
    const QString url = modRegistry::GetHKLMValue(modRegistry::SuiteKey(), QStringLiteral("WebSite")).toString();
    return url.isEmpty() ? QStringLiteral("https://www.veltora.example/") : url;
}

qint32 XLinkLabel::ambientBack() const
{
    return rtf::toBgr((parentWidget() ? parentWidget()->palette() : palette()).color(QPalette::Window));
}

qint32 XLinkLabel::ambientFore() const
{
    return rtf::toBgr((parentWidget() ? parentWidget()->palette() : palette()).color(QPalette::WindowText));
}

QFont XLinkLabel::ambientFont() const { return parentWidget() ? parentWidget()->font() : QWidget::font(); }

void XLinkLabel::setBackColor(qint32 c)
{
    m_backColor = c;
    update();
    Q_EMIT PropertyChanged(QStringLiteral("BackColor"));
}

void XLinkLabel::setNormTextColor(qint32 c)
{
    m_normColor = c;
    m_currentColor = c;
    update();
    Q_EMIT PropertyChanged(QStringLiteral("NormTextColor"));
}

void XLinkLabel::setHoverTextColor(qint32 c)
{
    // Only the stored colour changes; the drawn one picks it up the next time setInside sees the
    // mouse enter.
    m_hoverColor = c;
    update();
    Q_EMIT PropertyChanged(QStringLiteral("HoverTextColor"));
}

void XLinkLabel::setNormUnderline(bool on)
{
    m_normUnderline = on;
    m_currentFont.setUnderline(on);
    update();
    Q_EMIT PropertyChanged(QStringLiteral("NormUnderline"));
}

void XLinkLabel::setHoverUnderline(bool on)
{
    m_hoverUnderline = on;
    update();
    Q_EMIT PropertyChanged(QStringLiteral("HoverUnderline"));
}

void XLinkLabel::setFont(const QFont& f)
{
    m_font = f;
    // The underline belongs to the hover state and not to the new font, so the one now drawn is
    // carried over: a plain font set while the text is underlined still shows underlined.
    const bool underline = m_currentFont.underline();
    m_currentFont = f;
    m_currentFont.setUnderline(underline);
    QWidget::setFont(f);
    update();
    Q_EMIT PropertyChanged(QStringLiteral("Font"));
}

void XLinkLabel::setCaption(const QString& c)
{
    m_caption = c;
    update();
    Q_EMIT PropertyChanged(QStringLiteral("Caption"));
}

void XLinkLabel::setURL(const QString& u)
{
    m_url = u;
    Q_EMIT PropertyChanged(QStringLiteral("URL"));
}

void XLinkLabel::setEnabled(bool on)
{
    m_enabled = on;
    // QWidget::setEnabled is not virtual, so a call through a QWidget pointer bypasses this method
    // and leaves m_enabled as it was.
    QWidget::setEnabled(on);
    update();
    Q_EMIT PropertyChanged(QStringLiteral("Enabled"));
}

namespace {

template <typename T>
void put(XLinkLabel::PropertyBag& bag, const char* name, const T& value, const T& def)
{
    // A value equal to the default is just not inserted; an entry of that name already in the bag
    // stays, so start with an empty bag.
    if (value != def)
        bag.insert(QLatin1String(name), QVariant::fromValue(value));
}

} // namespace

void XLinkLabel::WriteProperties(PropertyBag& bag) const
{
    // The ambient defaults are the parent's at the time of writing. A control that matches its
    // parent stores no colour, and on reading takes the colour its parent has then.
    put(bag, "BackColor", m_backColor, ambientBack());
    put(bag, "NormTextColor", m_normColor, ambientFore());
    put(bag, "HoverTextColor", m_hoverColor, ambientFore());
    put(bag, "NormUnderline", m_normUnderline, false);
    put(bag, "HoverUnderline", m_hoverUnderline, true);
    put(bag, "Font", m_font, ambientFont());
    put(bag, "Caption", m_caption, QStringLiteral("URL Label"));
    put(bag, "URL", m_url, DefaultURL());
    put(bag, "Enabled", m_enabled, true);
}

void XLinkLabel::ReadProperties(const PropertyBag& bag)
{
    // Each property on its own: one that does not read keeps its default and the rest go on.
    auto colour = [&](const char* name, qint32 def) -> qint32 {
        const QVariant v = bag.value(QLatin1String(name));
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // Accepts 0 to 0xFFFFFF only: 255 is read as pure red, while -1, 0x1000000 or text that is
        // no number gives the default.
        return v.isValid() && ok && n >= 0 && n <= 0xFFFFFF ? qint32(n) : def;
    };
    auto flag = [&](const char* name, bool def) {
        const QVariant v = bag.value(QLatin1String(name));
        return v.isValid() && v.canConvert<bool>() ? v.toBool() : def;
    };
    auto text = [&](const char* name, const QString& def) {
        const QVariant v = bag.value(QLatin1String(name));
        return v.isValid() && v.canConvert<QString>() ? v.toString() : def;
    };
    setBackColor(colour("BackColor", ambientBack()));
    setNormTextColor(colour("NormTextColor", ambientFore()));
    setHoverTextColor(colour("HoverTextColor", ambientFore()));
    setNormUnderline(flag("NormUnderline", false));
    setHoverUnderline(flag("HoverUnderline", true));
    const QVariant f = bag.value(QStringLiteral("Font"));
    setFont(f.isValid() && f.canConvert<QFont>() ? f.value<QFont>() : ambientFont());
    setCaption(text("Caption", QStringLiteral("URL Label")));
    setURL(text("URL", DefaultURL()));
    setEnabled(flag("Enabled", true));
}

void XLinkLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), rtf::fromBgr(m_backColor));
    p.setFont(m_currentFont);
    p.setPen(rtf::fromBgr(m_currentColor));
    // drawText takes the baseline, so moving down by the ascent puts the top of the text at the
    // widget's upper edge.
    p.drawText(QPoint(0, QFontMetrics(m_currentFont).ascent()), m_caption);
}

void XLinkLabel::setInside(bool inside)
{
    // Mouse moves arrive in quick succession; without this test each would repaint and emit
    // HoverChanged again.
    if (inside == m_inside)
        return;
    m_inside = inside;
    m_currentFont.setUnderline(inside ? m_hoverUnderline : m_normUnderline);
    m_currentColor = inside ? m_hoverColor : m_normColor;
    update();
    Q_EMIT HoverChanged(inside);
}

void XLinkLabel::mouseMoveEvent(QMouseEvent* e)
{
    // While a button is held Qt keeps sending moves from outside the widget, so the position has
    // to be tested.
    const QPoint p = e->position().toPoint();
    setInside(p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height());
    QWidget::mouseMoveEvent(e);
}

void XLinkLabel::leaveEvent(QEvent* e)
{
    setInside(false);
    QWidget::leaveEvent(e);
}

void XLinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // A press that is dragged off the label and released elsewhere opens nothing.
    if (m_enabled && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        modURL_RTF::OpenAddress(m_url);
    QWidget::mouseReleaseEvent(e);
}
