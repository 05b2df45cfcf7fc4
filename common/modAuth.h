#pragma once
// The two login checks: against the suite's own users (MD5 digests) and against
// the directory services listed in table authentication.
#include <QString>
#include <cstdint>

class VLDatabase;

namespace modAuth {

// The user's type when accepted, else 0; uid and disabledReport are set only on acceptance.
int32_t VerifyUserLogin(VLDatabase& vldb, const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport);
int32_t CheckLocalLogin(VLDatabase& vldb, const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport);
// One authentication row.
int32_t CheckLogin(VLDatabase& vldb, int32_t dirType, const QString& url, const QString& connUser, const QString& connPassword,
                   const QString& userName, const QString& pw, int32_t& uid, bool& disabledReport);

} // namespace modAuth
