#pragma once
// The statements that make the engine refuse a new subject of one name, so that a
// test can fail an import part-way through.
#include "tests/support/DbFixture.h"

#include <QString>
#include <QStringList>

namespace vts::test {

inline QStringList RefuseTopicStatements(DbEngine engine, const QString& name)
{
    switch (engine) {
    case DbEngine::SQLite:
        return {QStringLiteral("CREATE TRIGGER refuse_topic BEFORE INSERT ON topics WHEN NEW.topic_name = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(name)};
    case DbEngine::PostgreSQL:
        return {QStringLiteral("CREATE FUNCTION refuse_topic() RETURNS trigger AS $$ BEGIN IF NEW.topic_name = '%1' THEN RAISE EXCEPTION 'refused'; "
                               "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                    .arg(name),
                QStringLiteral("CREATE TRIGGER refuse_topic BEFORE INSERT ON topics FOR EACH ROW EXECUTE FUNCTION refuse_topic()")};
    case DbEngine::MySQL:
        return {QStringLiteral("CREATE TRIGGER refuse_topic BEFORE INSERT ON topics FOR EACH ROW BEGIN IF NEW.topic_name = '%1' THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                    .arg(name)};
    }
    return {};
}

} // namespace vts::test
