#pragma once
// Test exchange files: one test with its sections, questions, messages, class,
// subjects and media, written into a database file of the local engine and read
// back into any database of the same schema version under new ids.
#include "common/modCache.h"

#include <QHash>
#include <QString>
#include <cstdint>

class VLDatabase;
class ProgressSink;

namespace platform::db {
class Recordset;
}

namespace modVLTests {

// Writes test testId for class classId into fileName: into a temporary file beside
// it, renamed into place only when complete. True when written; false after an
// error, which has been shown, with an existing file of that name left as it was.
bool ExportTestFile(VLDatabase& db, const modCache::CacheSession& cache, const QString& fileName, int32_t testId,
                    int32_t classId, ProgressSink* progress);

// Reads an exchange file into the database in one transaction, everything under new
// ids; the test and its sections belong to importingUser. True when imported and
// committed; false when refused or failed (the user has been told why) with nothing
// of the file stored.
bool ImportTestFile(VLDatabase& db, const modCache::CacheSession& cache, ProgressSink* progress, const QString& fileName,
                    bool standalone, int32_t importingUser);

// Copies every remaining source row into dest, column by column by name; Null stays
// Null. A value that cannot be stored raises. A start below 0 reports no progress.
void CopyRecords(platform::db::Recordset& source, platform::db::Recordset& dest, ProgressSink* progress, float start,
                 float span);

// Replaces the subject ids at the odd positions of a bank string (the second, fourth,
// ... element) that equal oldId by newId.
QString RemapBankTopicID(const QString& bank, int32_t newId, int32_t oldId);
// The same for many subjects at once: each element is mapped once, so a new id that
// equals another old id is not mapped again.
QString RemapBankTopicIDs(const QString& bank, const QHash<int32_t, int32_t>& newByOld);

} // namespace modVLTests
