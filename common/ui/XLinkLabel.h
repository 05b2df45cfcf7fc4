#pragma once
// One line of text drawn as a web link: colour and underline change while the
// mouse is over it, and a click opens its address through the shared opener.
#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class XLinkLabel : public QWidget {
    Q_OBJECT
public:
    // A new control: ambient colours and font of the parent, its own name as caption.
    explicit XLinkLabel(QWidget* parent = nullptr, const QString& name = QStringLiteral("XLinkLabel1"));

    // Colours are 0x00BBGGRR.
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 c);
    qint32 NormTextColor() const { return m_normColor; }
    void setNormTextColor(qint32 c);
    qint32 HoverTextColor() const { return m_hoverColor; }
    void setHoverTextColor(qint32 c);
    bool NormUnderline() const { return m_normUnderline; }
    void setNormUnderline(bool on);
    bool HoverUnderline() const { return m_hoverUnderline; }
    void setHoverUnderline(bool on);
    QFont Font() const { return m_font; }
    void setFont(const QFont& f);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString URL() const { return m_url; }
    void setURL(const QString& u);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // The property bag of the form: names and values. Writing leaves out values
    // equal to their default; reading skips an entry that does not fit.
    using PropertyBag = QVariantMap;
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

    // Drawn now: the colour and the underline of the text.
    qint32 currentTextColor() const { return m_currentColor; }
    bool currentUnderline() const { return m_currentFont.underline(); }
    bool isHovered() const { return m_inside; }

    // The address a new control has: the WebSite setting, else the product's page.
    static QString DefaultURL();

Q_SIGNALS:
    void PropertyChanged(const QString& name);
    void HoverChanged(bool inside);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void setInside(bool inside);
    qint32 ambientBack() const;
    qint32 ambientFore() const;
    QFont ambientFont() const;

    qint32 m_backColor = 0, m_normColor = 0, m_hoverColor = 0, m_currentColor = 0;
    bool m_normUnderline = false, m_hoverUnderline = true;
    QFont m_font, m_currentFont;
    QString m_caption, m_url;
    bool m_enabled = true;
    bool m_inside = false;
};
