#pragma once
// Pieces the option pages of the test properties detail window share: option
// arrays named "name(i)", headings, the "tick" picture of the test lists, and the
// session's database.
#include <QList>
#include <QString>

class QBoxLayout;
class QLabel;
class QPixmap;
class QRadioButton;
class QWidget;
class VLDatabase;

namespace TestOptionParts {

// Options captioned in order, named "name(0)", "name(1)" ... and added to the layout
// (when given) in the order of shownOrder, or in their own order.
QList<QRadioButton*> MakeOptions(QWidget* parent, QBoxLayout* layout, const QString& name, const QStringList& captions,
                                 const QList<int>& shownOrder = {});
// Selects the option of that index alone; an index outside the array selects none.
void ChooseOnly(const QList<QRadioButton*>& options, int index);
// The selected option's index, -1 when none is.
int Chosen(const QList<QRadioButton*>& options);
void SetEnabled(const QList<QRadioButton*>& options, bool enabled);
bool AllDisabled(const QList<QRadioButton*>& options);

// A bold heading label.
QLabel* Heading(QWidget* parent, const QString& name, const QString& caption);
// A label that wraps its text.
QLabel* Text(QWidget* parent, const QString& name, const QString& caption);

QPixmap TickPicture();

// The program's database, or nullptr without a session.
VLDatabase* Database();

} // namespace TestOptionParts
