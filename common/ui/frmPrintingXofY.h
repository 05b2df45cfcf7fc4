#pragma once
// "Printing Records": the progress of printing several documents, and a way to stop.
#include <QDialog>

class QLabel;

class frmPrintingXofY : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintingXofY(QWidget* parent = nullptr);
    void XofY(const QString& strMsg);
    bool isCanceled() const { return m_cancel; }

private:
    QLabel* m_label;
    bool m_cancel = false;
};
