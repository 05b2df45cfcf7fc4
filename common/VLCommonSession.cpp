#include "common/VLCommonSession.h"
#include "platform/FileWriting.h"
#include "common/modCache.h"
#include "common/modRegistry.h"
#include "platform/VB.h"

VLCommonSession::VLCommonSession(CDAC_ADO_Params* params)
    : m_params(params), m_created(vb::Now())
{
}

VLCommonSession::~VLCommonSession()
{
    if (m_lock) {
        try {
            m_lock->DropLock();
        } catch (...) {
            // The database may no longer answer; the row is then left to the locks panel.
            // Nothing leaves a destructor.
        }
        m_lock->setDB(nullptr);
    }
    m_lock.reset();
    m_vldb.reset();
}

bool VLCommonSession::StartUp()
{
    platform::RemoveStaleParts();   // what a killed export of an earlier run left
    m_vldb = std::make_unique<VLDatabase>(m_params);
    if (m_vldb->Database().OpenResult() != 0)
        return false;
    const QString key = modRegistry::SuiteKey();
    m_path = modRegistry::GetHKLMValue(key, QStringLiteral("path")).toString();
    m_myPath = modRegistry::GetHKLMValue(key, QStringLiteral("myPath")).toString();
    modCache::RemoveStaleImportFiles(m_path);   // media files of an import killed in an earlier run
    m_lock = std::make_unique<VLLock>();
    m_lock->setDB(m_vldb.get());
    setSComputerName(modRegistry::GetHKLMValue(key, QStringLiteral("Computer Name")).toString());
    return true;
}

QString VLCommonSession::dtCreateDate() const
{
    return vb::Format(m_created, QStringLiteral("General Date"));
}

void VLCommonSession::setSComputerName(const QString& name)
{
    m_computer = name;
    if (m_lock)
        m_lock->setComputerName(name);
}

void VLCommonSession::Log(const QString& message, int32_t logType, int32_t userId)
{
    m_vldb->Log(message, logType, userId, m_computer);
}
