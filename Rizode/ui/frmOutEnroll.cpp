/*
 * Collects a new taker's details in a modal dialog and passes them to modEnrol::Enrol, together
 * with the login ID and password the caller put in the public fields. A message in the result
 * keeps the dialog open for another try; without one, the stored ID and taker number go into ID1
 * and newTaID and the dialog accepts.
 */
#include "Rizode/ui/frmOutEnroll.h"
#include "Rizode/CSession.h"
#include "Rizode/modEnrol.h"
#include "common/modErrors.h"
#include "platform/Prompt.h"
#include "platform/VB.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rizode {

// CustomizeWindowHint with just the title hint leaves out the close box. Escape still arrives
// through the reject() override, which runs the Cancel path.
frmOutEnroll::frmOutEnroll(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmOutEnroll"));
    setWindowTitle(QStringLiteral("Auto Enroll"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto box = [this, form](const char* name, const char* label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(QString::fromLatin1(label), e);
        return e;
    };
    tboxLN = box("tboxLN", "Last Name:");
    tboxFN = box("tboxFN", "First Name:");
    tBoxMI = box("tBoxMI", "Middle Initial:");
    txtBoxID1 = box("txtBoxID1", "Primary ID:");
    tBoxEmail = box("tBoxEmail", "E-Mail:");
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &frmOutEnroll::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmOutEnroll::btnCancel_Click);
    // ID1 follows the box on each change, trimmed, so an ID set by disableID reaches it as well.
    connect(txtBoxID1, &QLineEdit::textChanged, this, [this](const QString& t) { ID1 = vb::Trim(t); });
}

void frmOutEnroll::disableID(const QString& id)
{
    txtBoxID1->setText(id);
    txtBoxID1->setReadOnly(true);
}

void frmOutEnroll::btnOK_Click()
{
    modEnrol::NewTaker t;
    t.lastName = tboxLN->text();
    t.firstName = tboxFN->text();
    t.middleInitial = tBoxMI->text();
    t.email = tBoxEmail->text();
    t.primaryID = txtBoxID1->text();
    t.userName = sUserLoginID;
    t.password = sPassword;
    t.resetPassword = network;
    try {
        const modEnrol::EnrolResult r = modEnrol::Enrol(*Session().vldb(), t);
        if (!r.message.isEmpty()) {
            platform::MsgBox(r.message, r.icon, QString(), this);
            return;
        }
        ID1 = r.ID1;
        newTaID = r.taId;
        accept();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
}

void frmOutEnroll::btnCancel_Click()
{
    // Emptied so that the caller finds no login or ID after a cancel. QDialog::reject is called by
    // its qualified name because the override calls this method and would recurse.
    sUserLoginID.clear();
    ID1.clear();
    QDialog::reject();
}

} // namespace rizode
