// vts-createdb: creates an empty database of the current schema version.
//   vts-createdb --engine sqlite|mysql|postgresql [--folder DIR]
//                [--host H --port P --database D --user U] [--admin-password-file F]
// The initial administrator's password comes from the file F ("-" or no option: standard
// input), never from the command line; the server password from VTS_DB_PASSWORD.
#include "schema/CreateDatabase.h"

#include "platform/Registry.h"
#include "platform/VLError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Maps the --engine text to the engine number, ignoring case. Aliases and the bare numbers are
// accepted, so "MariaDB" and "10" both give 10. Anything else gives 0, including the empty text of
// an omitted option, and main refuses that.
int engineOf(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("sqlite") || n == QLatin1String("access") || n == QLatin1String("1"))
        return 1;
    if (n == QLatin1String("mysql") || n == QLatin1String("mariadb") || n == QLatin1String("10"))
        return 10;
    if (n == QLatin1String("postgresql") || n == QLatin1String("postgres") || n == QLatin1String("15"))
        return 15;
    return 0;
}

// The first line of the text, without its line end.
QString firstLineOf(const QByteArray& bytes)
{
    QString s = QString::fromUtf8(bytes);
    // Serves whole files as well as a single input line: "pw\r\nrest" is cut at the line feed to
    // "pw\r", then loses the carriage return and gives "pw". Blanks are kept, since they may
    // belong to the password.
    const qsizetype nl = s.indexOf(u'\n');
    if (nl >= 0)
        s.truncate(nl);
    if (s.endsWith(u'\r'))
        s.chop(1);
    return s;
}

// Prompts only when standard input is a terminal; a pipe or a redirected file is read silently.
// The prompt goes to stderr, which leaves stdout to the result message.
QString readPasswordFromStdin()
{
    const bool tty = isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fputs("Password for the administrator \"admin\": ", stderr);
        std::fflush(stderr);
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            // Echo is switched off in a copy, so that saved keeps the settings to put back once
            // the line is read.
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
    }
    QFile in;
    QByteArray line;
    // Input that is closed or already at its end leaves line empty; the result is then an empty
    // password, not an error.
    if (in.open(stdin, QIODevice::ReadOnly))
        line = in.readLine();
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the cursor still stands on the prompt's line.
        std::fputs("\n", stderr);
    }
    return firstLineOf(line);
}

// Shared by registerLocal, which writes the key, and the --is-configured check, which reads it;
// both must use the same path.
const QString kSuiteKey = QStringLiteral("SOFTWARE\\VTS\\Veltora II");

// The connection settings of a local (sqlite) database in the machine hive.
bool registerLocal(const QString& dataFolder, const QString& programFolder)
{
    using platform::Hive;
    using platform::Registry;
    // The key has to exist before its values are set. The chain stops at the first call that
    // returns something other than 0, and values written before that stay in place.
    return Registry::createKey(Hive::LocalMachine, kSuiteKey) == 0
        && Registry::setString(Hive::LocalMachine, kSuiteKey, QStringLiteral("DBType"), QStringLiteral("1")) == 0
        && Registry::setString(Hive::LocalMachine, kSuiteKey, QStringLiteral("path"), dataFolder) == 0
        && Registry::setString(Hive::LocalMachine, kSuiteKey, QStringLiteral("myPath"), programFolder) == 0;
}

// Hands back the exit code 1, so that main can report an error and leave in one return statement.
int failWith(const QString& text)
{
    QTextStream(stderr) << "vts-createdb: " << text << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vts-createdb"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Creates an empty database of schema version %1.")
                                    .arg(schema::CurrentVersion()));
    p.addHelpOption();
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite, mysql or postgresql."),
                                    QStringLiteral("engine"));
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Data folder (sqlite)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server host."), QStringLiteral("host"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name."),
                                      QStringLiteral("name"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Server user (password in VTS_DB_PASSWORD)."),
                                  QStringLiteral("user"));
    const QCommandLineOption pwFile(QStringLiteral("admin-password-file"),
                                    QStringLiteral("File whose first line is the password of \"admin\" (- for standard input)."),
                                    QStringLiteral("file"));
    const QCommandLineOption registerOpt(QStringLiteral("register"),
                                         QStringLiteral("Write the connection settings of the sqlite folder into the registry."));
    const QCommandLineOption registerOnly(QStringLiteral("register-only"),
                                          QStringLiteral("Only write the settings of an existing sqlite folder."));
    const QCommandLineOption programFolder(QStringLiteral("program-folder"),
                                           QStringLiteral("The installation's program folder (\"myPath\")."), QStringLiteral("dir"));
    const QCommandLineOption isConfigured(QStringLiteral("is-configured"),
                                          QStringLiteral("Exit 0 when a database is configured in the registry, 1 otherwise."));
    p.addOptions({engine, folder, host, port, database, user, pwFile, registerOpt, registerOnly, programFolder, isConfigured});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options that were declared above.
    p.process(app);

    // This query and --register-only are answered before --engine is looked at, so neither needs
    // it, and neither creates a database or asks for a password.
    if (p.isSet(isConfigured)) {
        const QString type = platform::Registry::getString(platform::Hive::LocalMachine, kSuiteKey, QStringLiteral("DBType"));
        // The condition covers both comparisons: an empty DBType or "0" gives exit code 1, and any
        // other text, such as "1" or " 10 ", gives 0.
        return type.trimmed().isEmpty() || type.trimmed() == QLatin1String("0") ? 1 : 0;
    }
    if (p.isSet(registerOnly)) {
        if (!p.isSet(folder) || !p.isSet(programFolder))
            return failWith(QStringLiteral("--register-only needs --folder and --program-folder."));
        return registerLocal(p.value(folder), p.value(programFolder)) ? 0 : failWith(QStringLiteral("The registry could not be written."));
    }

    // The options describing the target are checked before the password is read, so a wrong engine
    // or a missing host ends the run without a prompt.
    schema::Target t;
    t.engine = engineOf(p.value(engine));
    if (t.engine == 0)
        return failWith(QStringLiteral("--engine must be sqlite, mysql or postgresql."));
    if (t.engine == 1) {
        if (!p.isSet(folder))
            return failWith(QStringLiteral("--folder is required for sqlite."));
        t.dataFolder = p.value(folder);
    } else {
        if (!p.isSet(host) || !p.isSet(database) || !p.isSet(user))
            return failWith(QStringLiteral("--host, --database and --user are required for a server."));
        t.host = p.value(host);
        t.database = p.value(database);
        t.user = p.value(user);
        if (p.isSet(port)) {
            bool ok = false;
            t.port = p.value(port).toInt(&ok);
            // The ok flag catches text that is no number, the range check the rest: "abc", "0" and
            // "65536" are refused, "3306" passes. Without --port the field keeps the default of
            // Target.
            if (!ok || t.port <= 0 || t.port > 65535)
                return failWith(QStringLiteral("--port must be a number from 1 to 65535."));
        }
        // An unset variable gives an empty password here and is not reported as an error.
        t.password = qEnvironmentVariable("VTS_DB_PASSWORD");
    }

    QString password;
    const QString file = p.value(pwFile);
    // An omitted option has an empty value, so it takes the same way as "-".
    if (file.isEmpty() || file == QLatin1String("-")) {
        password = readPasswordFromStdin();
    } else {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return failWith(QStringLiteral("Cannot read the password file \"%1\": %2").arg(file, f.errorString()));
        password = firstLineOf(f.readAll());
    }

    try {
        // The administrator's password is passed beside the target, because t.password is the one
        // for logging in to the server.
        schema::CreateEmptyDatabase(t, password);
    } catch (const vb::VLError& e) {
        return failWith(e.Description());
    }
    if (p.isSet(registerOpt)) {
        if (t.engine != 1 || !p.isSet(programFolder))
            return failWith(QStringLiteral("--register is for sqlite and needs --program-folder."));
        // Runs only after the database was created, so that the registry is not pointed at a
        // folder whose creation failed. If the write fails, the exit code is 1 although the
        // database exists.
        if (!registerLocal(t.dataFolder, p.value(programFolder)))
            return failWith(QStringLiteral("The registry could not be written."));
    }
    QTextStream(stdout) << "Created an empty database of version " << schema::CurrentVersion()
                        << (t.engine == 1 ? QStringLiteral(" in ") + t.dataFolder
                                          : QStringLiteral(" named ") + t.database)
                        << Qt::endl;
    return 0;
}
