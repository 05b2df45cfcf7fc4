/*
 * Date and time picker over QDateTimeEdit that translates the runtime's format pictures into Qt's
 * and separates edits from values set in code. Both go through Qt's dateTimeChanged; a flag raised
 * by setValue decides whether Change follows.
 */
#include "platform/ui/DTPicker.h"

#include <QLocale>

namespace platform::ui {

DTPicker::DTPicker(QWidget* parent, const QString& name, int format) : QDateTimeEdit(parent)
{
    setObjectName(name);
    setCalendarPopup(true);
    setFormat(format);
    // Connected after the format is applied, so setting up the display raises no Change.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_inCode)
            Q_EMIT Change();
    });
}

void DTPicker::setValue(const QDateTime& value)
{
    // setDateTime signals before it returns, so the flag must be up around the call.
    m_inCode = true;
    setDateTime(value);
    m_inCode = false;
}

void DTPicker::setFormat(int format)
{
    m_format = format;
    const QLocale locale;
    switch (format) {
    case dtpLongDate: setDisplayFormat(locale.dateFormat(QLocale::LongFormat)); break;
    // Qt's long time format ends in a time zone mark, " t", which is cut out here.
    case dtpTime: setDisplayFormat(locale.timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t"))); break;
    case dtpCustom: setDisplayFormat(QtFormat(m_custom)); break;
    default: setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    }
    setCalendarPopup(format != dtpTime);
}

void DTPicker::setCustomFormat(const QString& format)
{
    m_custom = format;
    if (m_format == dtpCustom)
        setDisplayFormat(QtFormat(format));
}

// For example "hh:mm tt" becomes "hh:mm AP"; other characters pass unchanged.
QString DTPicker::QtFormat(const QString& vb)
{
    QString out;
    for (int i = 0; i < vb.size();) {
        if (vb.mid(i, 2) == QStringLiteral("tt")) {
            out += QStringLiteral("AP");
            i += 2;
        } else if (vb[i] == u't') {
            out += u'A';
            ++i;
        } else if (vb[i] == u'H' || vb[i] == u'h') {
            // The runtime's "H" is the 24-hour clock, "h" the 12-hour clock; Qt's "h"
            // becomes 12-hour once AP stands in the format.
            out += vb[i] == u'H' ? u'H' : u'h';
            ++i;
        } else {
            out += vb[i];
            ++i;
        }
    }
    return out;
}

} // namespace platform::ui
