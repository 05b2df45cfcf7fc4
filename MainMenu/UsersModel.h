#pragma once
// The database work on users and user folders that the tree and the user panel ask
// for: new users, their deletion, folders created, renamed, moved and deleted, and
// users moved between folders. Every statement goes to the main database; ids reach
// SQL only as integers.
#include <QString>
#include <cstdint>
#include <optional>

class CDAC_ADO;

namespace UsersModel {

inline constexpr int kMaxUserNameLength = 16;

// The check of a new user name as typed: trimmed, then empty, too long, or taken by
// another user in any letter case.
enum class NameProblem { None, Empty, TooLong, Taken };
struct NameCheck {
    QString name;
    NameProblem problem = NameProblem::None;
};
NameCheck CheckNewUserName(CDAC_ADO& db, const QString& typed);
// Whether another user than exceptId holds the name in any letter case.
bool UserNameTaken(CDAC_ADO& db, const QString& name, int32_t exceptId);

// Whether another user than exceptId holds the primary id (ta_id1) in any letter case.
bool PrimaryIdTaken(CDAC_ADO& db, const QString& primaryId, int32_t exceptId);

// Adds the user (flags left Null, permissions "NNNNN") and returns its id.
int32_t InsertUser(CDAC_ADO& db, const QString& name, int32_t userType, int32_t folderId);
// The user, its class memberships and test enrolments, in one transaction.
void DeleteUser(CDAC_ADO& db, int32_t userId);

// Adds the folder and returns its id.
int32_t InsertFolder(CDAC_ADO& db, const QString& name, int32_t parentId, int32_t userType);
void RenameFolder(CDAC_ADO& db, int32_t folderId, const QString& name);

// A move's destination: a folder id, or minus the user type for the root of that type
// (folder 0). Anything else is refused (nullopt).
std::optional<int32_t> DestinationFolder(const QString& destination, int32_t userType);

// Moves the user into the folder; false when nothing was to be done (already there,
// a refused destination, or a folder of another user type).
bool MoveUser(CDAC_ADO& db, int32_t userId, int32_t folderId, int32_t userType);
// Moves the folder under the other one; false when nothing was to be done (onto
// itself, already there, into its own descendant, or across user types).
bool MoveFolder(CDAC_ADO& db, int32_t folderId, int32_t destinationId, int32_t userType);

// Deletes the folder in one transaction: its users and sub-folders move to its parent.
// Returns that parent's id.
int32_t DeleteFolder(CDAC_ADO& db, int32_t folderId);

// The folder's parent id, nullopt when there is no such folder.
std::optional<int32_t> ParentOf(CDAC_ADO& db, int32_t folderId);

// Statements run by these routines since the program started (for the benchmarks).
uint64_t StatementCount();

} // namespace UsersModel
