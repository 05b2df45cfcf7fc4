/*
 * Turns a caught error into text and shows it in a message box. The suite's own error numbers get
 * a report that leads with the description, others one that leads with the number, and standard
 * exceptions are first wrapped as a VLError so that both kinds take the same path.
 */
#include "common/modErrors.h"
#include "common/modVLCommon.h"
#include "platform/Prompt.h"

namespace modErrors {

// Own errors occupy 1024 numbers, which the report shows as 1 to 1024: vbObjectError + 612 appears
// as "VTS Error: 100".
bool IsAppErrorNumber(int32_t number)
{
    return number >= vb::vbObjectError + 513 && number <= vb::vbObjectError + 1536;
}

QString AppErrorText(const vb::VLError& err)
{
    const QString crlf = QStringLiteral("\r\n");
    if (IsAppErrorNumber(err.Number())) {
        return err.Description() + crlf + crlf + QStringLiteral("[ VTS Error: ")
             + QString::number(qint64(err.Number()) - vb::vbObjectError - 512) + QStringLiteral(" ]") + crlf
             + QStringLiteral("Application Error: ") + QString::number(err.Number()) + crlf
             + QStringLiteral("Thrown by: ") + err.Source() + crlf;
    }
    return QStringLiteral("Application Error: ") + QString::number(err.Number()) + crlf
         + QStringLiteral("Thrown by: ") + err.Source() + crlf
         + QStringLiteral("Description: ") + err.Description() + crlf;
}

void ShowErrorMessage(const QString& text, int style, const vb::VLError& err)
{
    platform::MsgBox(text + u'\n' + u'#' + QString::number(err.Number()) + QStringLiteral(": ") + err.Description(), style);
}

void ShowAppError(const vb::VLError& err)
{
    platform::MsgBox(AppErrorText(err), vb::vbOKOnly);
}

void ShowAppError(const std::exception& err)
{
    // A VLError caught through its base class keeps its number and source this way.
    if (auto* vl = dynamic_cast<const vb::VLError*>(&err)) {
        ShowAppError(*vl);
        return;
    }
    // The number -1 lies outside the suite's range, so the report takes the plain form with what()
    // as its description.
    ShowAppError(vb::VLError(-1, modVLCommon::GetErrorSource(), QString::fromLocal8Bit(err.what())));
}

} // namespace modErrors
