/*
 * Declares a bar built from labels and a progress bar that takes fractional values. The collection
 * inside the bar owns its panels, while each panel holds plain pointers back to the bar and to the
 * label that shows it. Panels are made through the collection, since their constructor is private,
 * and friendship lets the three classes reach each other's state. Signals hand out the panel
 * concerned as a plain pointer, good for as long as the collection keeps that panel.
 */
#pragma once
// The status bar with keyed panels and the progress bar. Conventions: see Controls.h.
#include "platform/ui/Controls.h"

#include <QLabel>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace platform::ui {

class StatusBar;

class Panel {
public:
    enum Style { sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrIns = 3, sbrScrl = 4, sbrTime = 5, sbrDate = 6 };
    enum AutoSize { sbrNoAutoSize = 0, sbrSpring = 1, sbrContents = 2 };
    QString Key() const { return m_key; }
    QString Text() const;
    void setText(const QString& text);
    int Width() const { return m_width; }   // twips
    void setWidth(int twips);
    int Alignment() const { return m_alignment; }
    void setAlignment(int a);   // 0 left, 1 centre, 2 right
    int AutoSize() const { return m_autoSize; }
    void setAutoSize(int a);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    int PanelStyle() const { return m_style; }
    void setStyle(int s);
    // The label alone keeps the tooltip, so there is no second copy in the panel to fall out of
    // step.
    QString ToolTipText() const { return m_label->toolTip(); }
    void setToolTipText(const QString& t) { m_label->setToolTip(t); }
    void setPicture(const QPixmap& pm);
    int Index() const;
    QLabel* label() const { return m_label; }

private:
    friend class PanelCollection;
    friend class StatusBar;
    Panel(StatusBar* bar, QLabel* label) : m_bar(bar), m_label(label) {}
    void refresh();
    StatusBar* m_bar;
    QLabel* m_label;
    QString m_key, m_text;
    // Widths are in twips, 1440 to the inch, so a new panel starts one inch wide, or 96 pixels at
    // 96 dots per inch.
    int m_width = 1440, m_alignment = 0, m_autoSize = sbrNoAutoSize, m_style = sbrText;
    bool m_visible = true;
};

class PanelCollection {
public:
    explicit PanelCollection(StatusBar* bar) : m_bar(bar) {}
    Panel* Add(int index = 0, const QString& key = QString(), const QString& text = QString(), int style = 0);
    int Count() const { return int(m_panels.size()); }
    Panel* Item(const QVariant& keyOrIndex) const;
    void Remove(const QVariant& keyOrIndex);
    void Clear();

private:
    friend class StatusBar;
    friend class Panel;
    StatusBar* m_bar;
    // Owning pointers keep a Panel at a fixed address while the vector grows or shifts, so a
    // Panel* already handed out survives the adding of others.
    std::vector<std::unique_ptr<Panel>> m_panels;
};

class StatusBar : public QWidget {
    Q_OBJECT
public:
    enum Style { sbrNormal = 0, sbrSimple = 1 };
    explicit StatusBar(QWidget* parent = nullptr, const QString& name = QString());
    ~StatusBar() override;

    PanelCollection& Panels() { return m_panels; }
    int BarStyle() const { return m_style; }
    void setStyle(int style);
    QString SimpleText() const { return m_simple->text(); }
    void setSimpleText(const QString& t) { m_simple->setText(t); }

Q_SIGNALS:
    void PanelClick(platform::ui::Panel* panel);
    void PanelDblClick(platform::ui::Panel* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* e) override;

private:
    friend class PanelCollection;
    friend class Panel;
    void relayout();
    PanelCollection m_panels;
    QHBoxLayout* m_layout;
    QLabel* m_simple;
    int m_style = sbrNormal;
    int m_clock = 0;
};

// The progress bar: values are single-precision numbers between Min and Max.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr, const QString& name = QString());
    double Min() const { return m_min; }
    void setMin(double v);
    double Max() const { return m_max; }
    void setMax(double v);
    // A value outside Min..Max raises 380.
    double Value() const { return m_value; }
    void setValue(double v);

private:
    void apply();
    // QProgressBar counts in int, so range and value are held here as doubles; 12.5 would lose its
    // fraction in the base class.
    double m_min = 0, m_max = 100, m_value = 0;
};

} // namespace platform::ui

// Lets a Panel* travel inside a QVariant; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(platform::ui::Panel*)
