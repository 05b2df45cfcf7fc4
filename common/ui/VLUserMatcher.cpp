/*
 * Hands match requests to a frmMatchUser window that is made once and then reused, and offers
 * itself to VLScoresFile through a factory.
 */
#include "common/ui/VLUserMatcher.h"

#include "common/ui/frmMatchUser.h"
#include "common/VLScoresFile.h"

VLUserMatcher::VLUserMatcher() = default;
// Defined here because destroying the unique_ptr needs the complete frmMatchUser type.
VLUserMatcher::~VLUserMatcher() = default;

int32_t VLUserMatcher::MatchExistingUser(const QString& UserDescription, VLDatabase& rootdb, QObject* OwnerForm)
{
    if (!m_window)
        m_window = std::make_unique<frmMatchUser>();
    return m_window->MatchExistingUser(UserDescription, rootdb, OwnerForm);
}

void VLUserMatcher::RegisterForScoresFiles()
{
    VLScoresFile::SetMatcherMaker([] { return std::unique_ptr<UserMatcher>(new VLUserMatcher); });
}
