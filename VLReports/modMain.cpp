/*
 * Keeps the process's one session and its program values, and takes the decisions of the program
 * start. Session() creates the session on first use, but vldb() stays null until StartUp() has
 * built the common session, so the look-ups here need a started session. TakeHandoff checks the
 * two words, reads the user's row, fills Program() and then calls loadCurrentUserName, which
 * relies on the id just stored.
 */
#include "VLReports/modMain.h"
#include "common/CMD5.h"
#include "common/HTMLHelp.h"
#include "common/modSuiteKeys.h"
#include "platform/VB.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vlreports {

CSession::CSession() : dtCreateDate(vb::Now()) {}

CSession::~CSession()
{
    m_common.reset();
    AppHelp().HHClose();
    QCoreApplication::processEvents();
}

bool CSession::StartUp()
{
    // Destroys the old common session before the new one is constructed; with the assignment alone
    // both would exist for a moment.
    m_common.reset();
    m_common = std::make_unique<VLCommonSession>(params);
    return m_common->StartUp();
}

namespace {
std::unique_ptr<CSession>& sessionStore()
{
    static std::unique_ptr<CSession> s;
    return s;
}

bool flagSet(const QVariant& v)
{
    // A Null flag reads as false.
    return !v.isNull() && v.toInt() != 0;
}
} // namespace

CSession& Session()
{
    auto& s = sessionStore();
    if (!s)
        s = std::make_unique<CSession>();
    return *s;
}

bool HasSession() { return sessionStore() != nullptr; }

void NewSession(CDAC_ADO_Params* params)
{
    // The new session is constructed before the old one is destroyed, whose destructor closes the
    // help and processes events. params is a bare pointer that the session does not delete;
    // StartUp() reads it, so it has to be set before that.
    sessionStore() = std::make_unique<CSession>();
    sessionStore()->params = params;
}

void ReleaseSession() { sessionStore().reset(); }

ProgramValues& Program()
{
    static ProgramValues values;
    return values;
}

QStringList SplitCommandLine(const QString& commandLine)
{
    // split would turn an empty text into one empty word. Two blanks in a row do give an empty
    // word, so "7  x" has three words and is no hand-off.
    if (commandLine.isEmpty())
        return {};
    return commandLine.split(u' ');
}

QString JoinArguments(const QStringList& arguments) { return arguments.join(u' '); }

QString HandoffToken(const QString& firstWord) { return CMD5().md5(modSuiteKeys::HandoffText() + firstWord); }

Handoff TakeHandoff(const QStringList& words)
{
    if (words.size() != 2)
        return Handoff::ShowLogin;
    // The token belongs to the word as typed: "7" and "+7" name the same user but need different
    // tokens.
    if (!modSuiteKeys::ConstantTimeEquals(words.at(1), HandoffToken(words.at(0))))
        return Handoff::ShowLogin;
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(words.at(0)).hasMatch())
        return Handoff::ShowLogin;
    bool ok = false;
    const int32_t id = words.at(0).toInt(&ok);
    // The pattern sets no length limit; 2147483648 matches it and is stopped here as too large.
    if (!ok)
        return Handoff::ShowLogin;
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select ta_id, ta_usertype, ta_isdisabled, ta_logindisabled from takers where ta_usertype <> 3 and ta_id = ")
            + QString::number(id),
        0, 1, 1);
    Handoff result = Handoff::ShowLogin;
    if (!rs->Eof()) {
        const int32_t type = rs->value(1).toInt();
        if ((type == 1 || type == 2) && !flagSet(rs->value(2)) && !flagSet(rs->value(3))) {
            Program().CurrentUserID = rs->value(0).toInt();
            Program().CurrentUserType = type;
            result = Handoff::LoggedIn;
        }
    }
    rs->Close();
    // Runs only once CurrentUserID is set, because the name query reads it from there.
    if (result == Handoff::LoggedIn)
        loadCurrentUserName();
    return result;
}

void loadCurrentUserName()
{
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("select ta_last, ta_first from takers where ta_id = ") + QString::number(CurrentUserID()), 0, 1, 1);
    Program().CurrentUserFirstName.clear();
    Program().CurrentUserLastName.clear();
    if (!rs->Eof()) {
        Program().CurrentUserFirstName = rs->value(1).toString();
        Program().CurrentUserLastName = rs->value(0).toString();
    }
    rs->Close();
}

QString getUserClassList()
{
    RecordsetPtr rs = Session().vldb()->Database().RunSQLReturnRS(
        QStringLiteral("SELECT cl_id from takers_classes where takers_classes.ta_id =") + QString::number(CurrentUserID()), 0, 1, 1);
    // The leading -1 keeps "IN (...)" valid for a user without classes; classes 4 and 9 give
    // "-1,4,9".
    QString list = QStringLiteral("-1");
    while (!rs->Eof()) {
        // Ids reach the statements as integers only.
        list += u',' + QString::number(rs->value(0).toLongLong());
        rs->MoveNext();
    }
    rs->Close();
    return list;
}

SingleInstance::SingleInstance(const QString& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // An abstract-namespace name: no file, gone when the process ends.
    const QByteArray n = name.toUtf8().left(int(sizeof(addr.sun_path)) - 2);
    memcpy(addr.sun_path + 1, n.constData(), size_t(n.size()));
    // An abstract name is delimited by this length, not by a zero byte; with the whole structure's
    // size the trailing zeros would become part of the name.
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SingleInstance::defaultName()
{
    // One per user; the user's runtime folder tells sessions with folders of their own apart.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString name = QStringLiteral("vts-vlreports-%1").arg(::getuid());
    if (!runtime.isEmpty())
        name += u'-' + QString::fromLatin1(QCryptographicHash::hash(runtime, QCryptographicHash::Sha1).toHex().left(16));
    return name;
}

} // namespace vlreports
