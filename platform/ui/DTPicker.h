#pragma once
// The date picker and the time picker (the windows' DTPicker): Change is raised by
// the user's edits only, never by a value set in code. Conventions: see Controls.h.
#include <QDateTimeEdit>

namespace platform::ui {

class DTPicker : public QDateTimeEdit {
    Q_OBJECT
public:
    enum Format { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2, dtpCustom = 3 };

    explicit DTPicker(QWidget* parent = nullptr, const QString& name = QString(), int format = dtpShortDate);

    QDateTime Value() const { return dateTime(); }
    void setValue(const QDateTime& value);
    void setValue(const QDate& value) { setValue(QDateTime(value, time())); }
    int Format() const { return m_format; }
    void setFormat(int format);
    // The runtime's picture: "dd/MM/yyyy", "hh:mm tt" ("tt" is AM/PM).
    QString CustomFormat() const { return m_custom; }
    void setCustomFormat(const QString& format);
    QDate MinDate() const { return minimumDate(); }
    void setMinDate(const QDate& d) { setMinimumDate(d); }
    QDate MaxDate() const { return maximumDate(); }
    void setMaxDate(const QDate& d) { setMaximumDate(d); }
    int Year() const { return date().year(); }
    int Month() const { return date().month(); }
    int Day() const { return date().day(); }
    int Hour() const { return time().hour(); }
    int Minute() const { return time().minute(); }
    int Second() const { return time().second(); }

    // The Qt display format of a runtime picture.
    static QString QtFormat(const QString& vbFormat);

Q_SIGNALS:
    void Change();

private:
    int m_format = dtpShortDate;
    QString m_custom;
    bool m_inCode = false;
};

} // namespace platform::ui
