#pragma once
// The statements that make every update of a detail row fail on an engine, and
// that undo it: a save that fails half-way, for the tests of the progress save.
#include "tests/support/DbFixture.h"

#include <QStringList>

namespace vts::test {

inline QStringList refuseDetailUpdatesSql(DbEngine engine, bool on)
{
    switch (engine) {
    case DbEngine::SQLite:
        return {on ? QStringLiteral("CREATE TRIGGER detail_refuse BEFORE UPDATE ON detail BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   : QStringLiteral("DROP TRIGGER detail_refuse")};
    case DbEngine::PostgreSQL:
        if (on)
            return {QStringLiteral("CREATE FUNCTION vts_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"),
                    QStringLiteral("CREATE TRIGGER detail_refuse BEFORE UPDATE ON detail FOR EACH ROW EXECUTE PROCEDURE vts_refuse()")};
        return {QStringLiteral("DROP TRIGGER detail_refuse ON detail")};
    case DbEngine::MySQL:
        return {on ? QStringLiteral("CREATE TRIGGER detail_refuse BEFORE UPDATE ON detail FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                   : QStringLiteral("DROP TRIGGER detail_refuse")};
    }
    return {};
}

} // namespace vts::test
