#pragma once
// The user matcher of the imports: one match window, made on first use and
// unloaded with the matcher.
#include "common/UserMatcher.h"

#include <memory>

class frmMatchUser;

class VLUserMatcher : public UserMatcher {
public:
    VLUserMatcher();
    ~VLUserMatcher() override;
    int32_t MatchExistingUser(const QString& UserDescription, VLDatabase& rootdb, QObject* OwnerForm) override;
    // Makes the scores-file reader use this matcher when its caller gives none.
    static void RegisterForScoresFiles();
    // The window once it was made, for tests; nullptr before.
    frmMatchUser* window() const { return m_window.get(); }

private:
    std::unique_ptr<frmMatchUser> m_window;
};
