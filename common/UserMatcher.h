#pragma once
// How an import asks the person at the screen which stored user a user of an
// imported file is: 0 when a new user is to be made, otherwise the chosen ta_id.
// Cancelling raises application error 38 "User Canceled Matching User dialog.".
#include <QString>
#include <cstdint>

class QObject;
class VLDatabase;

class UserMatcher {
public:
    virtual ~UserMatcher() = default;
    virtual int32_t MatchExistingUser(const QString& UserDescription, VLDatabase& rootdb, QObject* OwnerForm) = 0;
};
