// Must not compile: the core libraries do not see Qt Widgets.
#include <QWidget>
QWidget* probe() { return nullptr; }
