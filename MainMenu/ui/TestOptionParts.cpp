/*
 * Builds and reads the small widget groups that the option pages share. An option array is a plain
 * list in which a button's position is its value: MakeOptions fixes the numbering, and ChooseOnly
 * and Chosen work with the same indexes. The functions keep no state of their own, and the created
 * widgets belong to the parent they are given.
 */
#include "MainMenu/ui/TestOptionParts.h"

#include "MainMenu/CSession.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>

namespace TestOptionParts {

QList<QRadioButton*> MakeOptions(QWidget* parent, QBoxLayout* layout, const QString& name, const QStringList& captions,
                                 const QList<int>& shownOrder)
{
    QList<QRadioButton*> options;
    for (int i = 0; i < captions.size(); ++i) {
        // Qt makes radio buttons under one parent exclude one another, so two arrays with the same
        // parent would act as a single group.
        auto* o = new QRadioButton(captions.at(i), parent);
        o->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        options << o;
    }
    if (layout) {
        // With {2, 0, 1} the third option is shown first but keeps index 2. Each index must lie
        // within captions, and one left out gets no place in the layout.
        QList<int> order = shownOrder;
        if (order.isEmpty())
            for (int i = 0; i < options.size(); ++i)
                order << i;
        for (int i : order)
            layout->addWidget(options.at(i));
    }
    return options;
}

void ChooseOnly(const QList<QRadioButton*>& options, int index)
{
    // Clearing every option of an exclusive group needs the exclusivity off meanwhile.
    for (int i = 0; i < options.size(); ++i) {
        QRadioButton* o = options.at(i);
        // Going from option 2 to 0, both are checked until the loop reaches 2 and clears it.
        o->setAutoExclusive(false);
        o->setChecked(i == index);
        o->setAutoExclusive(true);
    }
}

int Chosen(const QList<QRadioButton*>& options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options.at(i)->isChecked())
            return i;
    return -1;
}

void SetEnabled(const QList<QRadioButton*>& options, bool enabled)
{
    for (QRadioButton* o : options)
        o->setEnabled(enabled);
}

bool AllDisabled(const QList<QRadioButton*>& options)
{
    // An empty list counts as all disabled.
    for (QRadioButton* o : options)
        if (o->isEnabled())
            return false;
    return true;
}

QLabel* Heading(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* Text(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QPixmap TickPicture()
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 128, 0), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPainterPath path;
    path.moveTo(3, 8.5);
    path.lineTo(6.5, 12);
    path.lineTo(13, 4);
    p.drawPath(path);
    return pm;
}

VLDatabase* Database() { return HasSession() ? Session().vldb() : nullptr; }

} // namespace TestOptionParts
