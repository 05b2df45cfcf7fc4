// The database session: quoting, connection strings, the custom connection and
// the errors that need no database.
#include "common/CDAC_ADO.h"
#include "platform/db/ConnectionString.h"
#include "platform/Registry.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <gtest/gtest.h>

using vts::test::prompts;

namespace {

// One session with its settings. ado is given the address of params, so a test can change a
// setting later and the next call sees it. For the same reason a Session must stay where it was
// built: a copy's ado would still point at the first one's params. Members are destroyed in
// reverse order, so params outlives ado.
struct Session {
    // Engine 1 works on files: each logical database has its own path, and there is no server or
    // login. The other numbers use one database name for all four and get a server, user and
    // password.
    explicit Session(int engine)
    {
        params.setLDBType(engine);
        params.setSPath(QStringLiteral("/data/vl"));
        params.setSMyPath(QStringLiteral("/opt/vl"));
        params.setSDBName(engine == 1 ? QStringLiteral("/data/vl/Veltora.MDB") : QStringLiteral("vldb"));
        params.setSDBNameMedia(engine == 1 ? QStringLiteral("/data/vl/Media.MDB") : QStringLiteral("vldb"));
        params.setSDBNameQB(engine == 1 ? QStringLiteral("/data/vl/QBank.MDB") : QStringLiteral("vldb"));
        params.setSDBNameEssay(engine == 1 ? QStringLiteral("/data/vl/Essay.MDB") : QStringLiteral("vldb"));
        params.setSDBServer(engine == 1 ? QString() : QStringLiteral("db.example"));
        params.setSDBUserName(engine == 1 ? QString() : QStringLiteral("vluser"));
        params.setSDBPassword(engine == 1 ? QString() : QStringLiteral("secret"));
        ado.setGDBParams(&params);
    }
    CDAC_ADO_Params params;
    CDAC_ADO ado;
};

// Gives 0 when f raises no VLError; other exceptions pass through and fail the test. source and
// description are written only when an error is caught, so a string used for several calls keeps
// the text of the last error.
int errorNumber(const std::function<void()>& f, QString* source = nullptr, QString* description = nullptr)
{
    try {
        f();
    } catch (const vb::VLError& e) {
        if (source)
            *source = e.Source();
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}

// Engines 10 and 15 also double the backslash, since it can act as an escape character inside
// their string literals; on the others doubling it would change the stored text. The quote is
// doubled everywhere. EscapeSQLDB_Force takes the engine as an argument, so its result is the same
// in each round, whatever the session.
TEST(CdacQuoting, EscapeSqlDoublesQuotesAndOnTwoServersBackslashes)
{
    for (int engine : {1, 5, 10, 15, 25}) {
        Session s(engine);
        const bool doubled = engine == 10 || engine == 15;
        EXPECT_EQ(s.ado.EscapeSQL(QStringLiteral("O'Neil")), QStringLiteral("O''Neil")) << engine;
        EXPECT_EQ(s.ado.EscapeSQL(QStringLiteral("a\\b'c")), doubled ? QStringLiteral("a\\\\b''c") : QStringLiteral("a\\b''c")) << engine;
        EXPECT_EQ(CDAC_ADO::EscapeSQLDB_Force(QStringLiteral("x\\'"), 10), QStringLiteral("x\\\\''"));
    }
}

// The delimiters belong to the result, so the caller must not add quotes: engine 1 uses hash
// signs, engine 5 puts a T between date and time, and engine 25 needs the TIMESTAMP keyword in
// front.
TEST(CdacQuoting, DateLiteralsPerEngine)
{
    const QDateTime d(QDate(2010, 3, 5), QTime(14, 7, 9));
    const QList<QPair<int, QString>> cases = {
        {1, QStringLiteral("#2010-03-05 14:07:09#")},
        {5, QStringLiteral("'2010-03-05T14:07:09'")},
        {10, QStringLiteral("'2010-03-05 14:07:09'")},
        {15, QStringLiteral("'2010-03-05 14:07:09'")},
        {25, QStringLiteral("TIMESTAMP '2010-03-05 14:07:09'")},
    };
    for (const auto& c : cases) {
        Session s(c.first);
        EXPECT_EQ(s.ado.EscapeDateDB(d), c.second) << c.first;
    }
    // Midnight keeps its time part and is not shortened to a bare date.
    Session s(1);
    EXPECT_EQ(s.ado.EscapeDateDB(QDateTime(QDate(2009, 12, 31), QTime(0, 0, 0))), QStringLiteral("#2009-12-31 00:00:00#"));
}

// inl is the second argument of EscapeBoolDB. Of the engines tried with both values, only 15
// changes its answer, from a bare 1 to a quoted '1'. True is -1 on engines 10 and 25 but 1 on
// engine 5, so SQL text must not spell out the number itself.
TEST(CdacQuoting, BooleanLiteralsPerEngine)
{
    struct Case { int engine; bool inl; const char* t; const char* f; };
    const Case cases[] = {
        {1, false, "true", "false"}, {1, true, "true", "false"}, {5, false, "1", "0"}, {5, true, "1", "0"},
        {10, true, "-1", "0"}, {15, false, "1", "0"}, {15, true, "'1'", "'0'"}, {25, true, "-1", "0"},
    };
    for (const Case& c : cases) {
        Session s(c.engine);
        // Flags can arrive as a bool, a number or text in any of these forms, and each must give
        // the same literal.
        for (const QVariant& t : {QVariant(true), QVariant(-1), QVariant(QStringLiteral("True")), QVariant(QStringLiteral("1"))})
            EXPECT_EQ(s.ado.EscapeBoolDB(t, c.inl), QLatin1String(c.t)) << c.engine << " " << t.toString().toStdString();
        for (const QVariant& f : {QVariant(false), QVariant(0), QVariant(QStringLiteral("false"))})
            EXPECT_EQ(s.ado.EscapeBoolDB(f, c.inl), QLatin1String(c.f)) << c.engine;
    }
    Session s(15);
    // Null and text that is neither true nor false raise error 13; they are not taken as false.
    EXPECT_EQ(errorNumber([&] { s.ado.EscapeBoolDB(QVariant(), true); }), 13);
    EXPECT_EQ(errorNumber([&] { s.ado.EscapeBoolDB(QStringLiteral("maybe"), true); }), 13);
}

// The result depends on the function: upper comes back as a full call around the column, while
// substr gives only the engine's name for it (mid, substr or substring) and leaves the arguments
// to the caller.
TEST(CdacQuoting, MapFunctionNamesPerEngine)
{
    Session sql(5), access(1), oracle(25), pg(15);
    // Passed as a variable, the name is also rewritten in place, from UPPER to upper.
    QString name = QStringLiteral("UPPER");
    EXPECT_EQ(sql.ado.MapFunction(name, QStringLiteral("ta_last")), QStringLiteral("upper(ta_last)"));
    EXPECT_EQ(name, QStringLiteral("upper"));
    EXPECT_EQ(access.ado.MapFunction(QStringLiteral("Upper"), QStringLiteral("ta_last")), QStringLiteral("ucase(ta_last)"));
    EXPECT_EQ(access.ado.MapFunction(QStringLiteral("substr"), QStringLiteral("x")), QStringLiteral("mid"));
    EXPECT_EQ(oracle.ado.MapFunction(QStringLiteral("SUBSTR"), QStringLiteral("x")), QStringLiteral("substr"));
    EXPECT_EQ(pg.ado.MapFunction(QStringLiteral("substr"), QStringLiteral("x")), QStringLiteral("substring"));
    // Here lower is not applied at all: the second argument comes back as it was given.
    EXPECT_EQ(pg.ado.MapFunction(QStringLiteral("lower"), QStringLiteral("unchanged")), QStringLiteral("unchanged"));
}

// The first argument picks the logical database: on engine 1, 2 leads to the media file and 3 to
// the question bank. Most strings are compared whole, so the order of the options and the closing
// semicolon count too.
TEST(CdacConnectionStrings, EachEngineAsTheSessionBuildsIt)
{
    bool ok = false;
    Session access(1);
    EXPECT_EQ(access.ado.BuildConnectionString(2, &ok),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;User ID=;Password=;Data Source=/data/vl/Media.MDB;Persist Security Info=False;"
                             "Jet OLEDB:System database=/opt/vl/SYSTEM.MDW;"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(access.ado.BuildConnectionString(3, &ok).contains(QStringLiteral("Data Source=/data/vl/QBank.MDB;")));

    Session sql(5);
    EXPECT_EQ(sql.ado.BuildConnectionString(1, &ok),
              QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=vluser;Password=secret;Initial Catalog=vldb;"
                             "Network Library=DBMSSOCN;Trusted_Connection=NO;Data Source=db.example;"));
    // Set after the session was built, and still seen by the next call. SQL Server takes the port
    // after a comma in Data Source, whereas MySQL below gets a PORT option of its own.
    sql.params.setSDBPort(QStringLiteral("1433"));
    EXPECT_TRUE(sql.ado.BuildConnectionString(1, &ok).endsWith(QStringLiteral("Data Source=db.example,1433;")));

    Session my(10);
    EXPECT_EQ(my.ado.BuildConnectionString(1, &ok),
              QStringLiteral("Driver={MySQL ODBC 3.51 Driver};SERVER=db.example;DATABASE=vldb;UID=vluser;PWD=secret;OPTION=4212779;"));
    // The MySQL driver name depends on the registry's list of installed ODBC drivers: without this
    // entry the string above names 3.51, and with it the next one names 5.1. The check above
    // therefore has to come before this step.
    platform::Registry::createKey(platform::Hive::LocalMachine, QStringLiteral("Software\\ODBC\\ODBCINST.INI\\ODBC Drivers"));
    platform::Registry::setString(platform::Hive::LocalMachine, QStringLiteral("Software\\ODBC\\ODBCINST.INI\\ODBC Drivers"),
                                  QStringLiteral("MySQL ODBC 5.1 Driver"), QStringLiteral("Installed"));
    my.params.setSDBPort(QStringLiteral("3307"));
    EXPECT_EQ(my.ado.BuildConnectionString(1, &ok),
              QStringLiteral("Driver={MySQL ODBC 5.1 Driver};SERVER=db.example;DATABASE=vldb;UID=vluser;PWD=secret;OPTION=4212779;PORT=3307;"));

    Session pg(15);
    EXPECT_EQ(pg.ado.BuildConnectionString(1, &ok),
              QStringLiteral("Driver={PostgreSQL Legacy};DATABASE=vldb;SERVER=db.example;UID=vluser;PWD=secret;"));

    Session ora(25);
    EXPECT_EQ(ora.ado.BuildConnectionString(1, &ok),
              QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=vldb;User ID=vluser;Password=secret;PLSQLRSet=1;"));

    // An engine number that is not known gives an empty string and sets ok to false, where the
    // earlier calls had left it true.
    Session other(7);
    EXPECT_EQ(other.ado.BuildConnectionString(1, &ok), QString());
    EXPECT_FALSE(ok);
}

// The string is built and then parsed back, so the check is on the values and not on how they are
// quoted. The semicolon and braces in the password must stay inside PWD, SERVER must keep its
// configured value, and the spaces around the user name must survive.
TEST(CdacConnectionStrings, ValuesCannotAddOptions)
{
    Session pg(15);
    pg.params.setSDBPassword(QStringLiteral("pw;SERVER=evil.example;{x}"));
    pg.params.setSDBUserName(QStringLiteral(" spaced "));
    bool ok = false;
    const auto cs = platform::db::ConnectionString::parse(pg.ado.BuildConnectionString(1, &ok));
    EXPECT_EQ(cs.value(QStringLiteral("PWD")), QStringLiteral("pw;SERVER=evil.example;{x}"));
    EXPECT_EQ(cs.value(QStringLiteral("SERVER")), QStringLiteral("db.example"));
    EXPECT_EQ(cs.value(QStringLiteral("UID")), QStringLiteral(" spaced "));
}

// Engine 1 shows its folder as the location; engine 5 shows the server, with the port in brackets
// once one is set.
TEST(CdacDisplay, EngineLocationAndName)
{
    Session access(1), sql(5), other(3);
    EXPECT_EQ(access.ado.getDBTypeString(), QStringLiteral("MS Access 2000"));
    EXPECT_EQ(access.ado.getDBLocationString(), QStringLiteral("/data/vl"));
    EXPECT_EQ(access.ado.getDBNameString(), QStringLiteral("Veltora.mdb"));
    EXPECT_EQ(sql.ado.getDBTypeString(), QStringLiteral("MS SQL Server"));
    EXPECT_EQ(sql.ado.getDBLocationString(), QStringLiteral("db.example"));
    sql.params.setSDBPort(QStringLiteral("1433"));
    EXPECT_EQ(sql.ado.getDBLocationString(), QStringLiteral("db.example (1433)"));
    EXPECT_EQ(sql.ado.getDBNameString(), QStringLiteral("vldb"));
    EXPECT_EQ(other.ado.getDBTypeString(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(sql.ado.DatabaseEngineType(), 5);
}

// The steps follow the states of the custom connection, so their order matters: no object gives
// 1001, an object that is not open gives 1002, and closing leads back to 1001.
TEST(CdacCustomConnection, ErrorsBeforeAndAfterItIsOpen)
{
    Session s(1);
    QString source, description;
    EXPECT_EQ(errorNumber([&] { s.ado.GetCustomConnection(); }, &source, &description), vb::vbObjectError + 1001);
    EXPECT_EQ(source, QStringLiteral("CDAC_ADO/RunSQLReturnRS"));
    EXPECT_EQ(description, QStringLiteral("The Custom Connection Object Has Not Been Instantiated\r\n"
                                          "You Must Do This With the OpenCustomConnection Method Before You Can Use It (1001)"));
    // A statement on it with errors ignored leaves the error readable.
    s.ado.RunSQL(QStringLiteral("select 1"), 5, true);
    EXPECT_EQ(s.ado.LastError().Number(), vb::vbObjectError + 1001);
    // Each level that passes an error on adds a plus sign and its own name to the source, so only
    // the end of it is compared.
    EXPECT_TRUE(s.ado.LastError().Source().endsWith(QStringLiteral("+CDAC_ADO/RunSQL")));

    // Oracle has no client here: the open fails with a clear message and the
    // connection object exists but is not open.
    EXPECT_NE(errorNumber([&] { s.ado.OpenCustomConnection(QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=x;User ID=a;Password=b;PLSQLRSet=1;")); },
                          &source, &description), 0);
    EXPECT_TRUE(source.endsWith(QStringLiteral("+CDAC_ADO/OpenCustomConnection")));
    EXPECT_TRUE(description.contains(QStringLiteral("no Oracle client")));
    EXPECT_EQ(errorNumber([&] { s.ado.GetCustomConnection(); }, &source, &description), vb::vbObjectError + 1002);
    EXPECT_EQ(description, QStringLiteral("The Custom Connection Object Is Not Opened\r\n"
                                          "You Must Do This With the OpenCustomConnection Method Before You Can Use It (1002)"));
    // Closing removes the object even though it never opened, which is why the number changes from
    // 1002 back to 1001.
    s.ado.CloseCustomConnection();
    EXPECT_EQ(errorNumber([&] { s.ado.GetCustomConnection(); }), vb::vbObjectError + 1001);
    s.ado.CloseCustomConnection();   // nothing happens without one

    // Jet's text and spreadsheet drivers are not there yet.
    EXPECT_NE(errorNumber([&] { s.ado.OpenCustomConnection(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/tmp;Extended Properties=\"text;HDR=Yes;FMT=Delimited\";")); },
                          &source, &description), 0);
    EXPECT_TRUE(description.contains(QStringLiteral("Text and spreadsheet files")));
}

TEST(CdacOpening, NoEngineChosenShowsTheMessage)
{
    Session s(0);
    // The answer has to be set up before OpenDBs, because the message appears during that call.
    // Its text also tells this case, engine 0, from the unknown engine in the next test.
    prompts().answer(vb::vbOK, QStringLiteral("ERROR - Unable to determine the database to connect to.  Please run the database select utility and try again."));
    s.ado.OpenDBs(false);
    EXPECT_EQ(s.ado.OpenResult(), -1);
}

TEST(CdacOpening, UnknownEngineReportsAConnectionError)
{
    Session s(7);
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred connecting to the database."));
    s.ado.OpenDBs(true);
    EXPECT_EQ(s.ado.OpenResult(), -1);
    // Statements on it now fail instead of doing nothing.
    QString source, description;
    // A second answer is needed because the statement shows the connection message once more
    // before it raises error 60.
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred connecting to the database."));
    EXPECT_EQ(errorNumber([&] { s.ado.RunSQL(QStringLiteral("delete from takers"), 1); }, &source, &description), vb::AppError(60));
    EXPECT_EQ(description, QStringLiteral("The database connection is not open."));
    EXPECT_TRUE(source.endsWith(QStringLiteral("+CDAC_ADO/RunSQL")));
}

// The missing key must raise an error: a 0 handed back instead could be stored in other rows as if
// it were a real ID. The source here is plain CDAC, without the chain of method names.
TEST(CdacKeys, MissingKeyAfterStoringRaises557)
{
    // A recordset that is not open cannot give a key either.
    Session s(10);
    platform::db::Recordset rs;
    QString source, description;
    EXPECT_EQ(errorNumber([&] { s.ado.RetrieveLastInsertID(rs, QStringLiteral("takers"), QStringLiteral("ta_id")); }, &source, &description),
              vb::vbObjectError + 557);
    EXPECT_EQ(source, QStringLiteral("CDAC"));
    EXPECT_EQ(description, QStringLiteral("An error occurred - should have gotten the recently inserted ID."));
}

} // namespace

TEST(CdacOpening, TransactionsWithoutAConnectionFailAsStatementsDo)
{
    Session s(7);
    prompts().answer(vb::vbOK, QStringLiteral("An error occurred connecting to the database."));
    s.ado.OpenDBs(true);
    // Both steps must fail in the same way, differing only in the method name that ends the
    // source. Each round sets up its own answer, as the connection message comes again each time.
    for (const char* step : {"BeginTrans", "CommitTrans"}) {
        SCOPED_TRACE(step);
        QString source, description;
        prompts().answer(vb::vbOK, QStringLiteral("An error occurred connecting to the database."));
        const bool begin = qstrcmp(step, "BeginTrans") == 0;
        EXPECT_EQ(errorNumber([&] { begin ? s.ado.BeginTrans(1) : s.ado.CommitTrans(1); }, &source, &description), vb::AppError(60));
        EXPECT_EQ(description, QStringLiteral("The database connection is not open."));
        EXPECT_TRUE(source.endsWith(QStringLiteral("+CDAC_ADO/") + QLatin1String(step))) << source.toStdString();
    }
    // No logical database of that number at all.
    Session jet(1);
    // The engine is a known one here, so the bad database number alone causes error 60, and no
    // message has to be answered.
    EXPECT_EQ(errorNumber([&] { jet.ado.BeginTrans(9); }), vb::AppError(60));
    EXPECT_EQ(errorNumber([&] { jet.ado.CommitTrans(0); }), vb::AppError(60));
    // Rolling back stays silent, so code that cleans up after a failed step can call it without
    // replacing the first error with a new one.
    EXPECT_NO_THROW(jet.ado.RollbackTrans(9));   // nothing to undo
}
