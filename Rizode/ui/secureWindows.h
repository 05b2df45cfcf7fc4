#pragma once
// The window side of secure mode: the backdrop under the Rizode's windows, the
// topmost placing, and the keyboard grab by the active window while the mode lasts.
#include <QWidget>

namespace rizode {

// "Secure Rizode": full screen, on top, without controls; no code of its own.
class frmSecureBG : public QWidget {
    Q_OBJECT
public:
    explicit frmSecureBG(QWidget* parent = nullptr);
};

void MakeTopmost(QWidget* form);
// Unless the mode has ended: no minimise or maximise box, topmost, repainted.
void LockWindowStyle(QWidget* form);
// Lets secure mode grab the keyboard for the active window (called once by the program).
void InstallSecureKeyboardGrab();

} // namespace rizode
