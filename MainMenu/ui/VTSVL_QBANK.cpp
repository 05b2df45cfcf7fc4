#include "MainMenu/ui/VTSVL_QBANK.h"

#include "MainMenu/CSession.h"
#include "MainMenu/Module1.h"
#include "common/CDAC_ADO.h"
#include "common/VLDatabase.h"
#include "platform/Prompt.h"
#include "platform/VLError.h"
#include "platform/db/Recordset.h"

namespace {
constexpr int kMaxSubjectName = 255;
const QString kLf = QStringLiteral("\n");
} // namespace

VTSVL_QBANK::VTSVL_QBANK(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ucQuestionBank")); }

QString VTSVL_QBANK::addNewTopic(int32_t parentTopicID)
{
    const QString limit = QStringLiteral("Subject names are limited to ") + QString::number(kMaxSubjectName) +
                          QStringLiteral(" characters.");
    const QString name = platform::InputBox(QStringLiteral("Enter the name of the new Subject:") + kLf + kLf + limit,
                                            QStringLiteral("New Subject"))
                             .trimmed();
    if (name.isEmpty())
        return QString();
    if (name.size() > kMaxSubjectName) {
        platform::MsgBox(limit + kLf + kLf + QStringLiteral("Use a shorter name."), vb::vbInformation);
        return QString();
    }
    return addNewTopicNamed(parentTopicID, name);
}

QString VTSVL_QBANK::addNewTopicNamed(int32_t parentTopicID, const QString& name)
{
    try {
        CDAC_ADO& db = Session().vldb()->Database();
        auto rs = db.RunSQLReturnRS(QStringLiteral("select * from topics where 1 = 0"), 1, 3, 1);
        rs->AddNew();
        db.SetNextInsertID(*rs, QStringLiteral("topics"), QStringLiteral("topic_id"));
        rs->Fields(QStringLiteral("topic_name")) = name.left(kMaxSubjectName);
        rs->Fields(QStringLiteral("parent_topic")) = parentTopicID;
        rs->Update();
        uc_topic_id = db.RetrieveLastInsertID(*rs, QStringLiteral("topics"), QStringLiteral("topic_id"));
        rs->Close();
        Session().Log(name, 50, CurrentUser().ID);
        return name;
    } catch (const vb::VLError& e) {
        platform::MsgBox(QStringLiteral("An error has occurred. The text of the error is:  ") + kLf + e.Description(), vb::vbOKOnly);
        return QString();
    }
}
