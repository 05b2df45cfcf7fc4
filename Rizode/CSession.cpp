/*
 * Keeps the program's one session, its running test and its section list in function-local statics
 * and hands them out by reference. Main creates the session, which takes the single-copy lock,
 * then fills in makeForms and params, which StartUp reads while it brings up the common session
 * and shows the login. Teardown goes the other way: forms, common session, help, and the lock
 * last. Test and sections live apart from the session, so releasing it does not clear them;
 * ResetCurrentTest does.
 */
#include "Rizode/CSession.h"
#include "common/HTMLHelp.h"
#include "common/VLSection.h"
#include "common/VLTest.h"
#include "common/modErrors.h"
#include "common/modVLCommon.h"
#include "platform/Registry.h"
#include "platform/VB.h"
#include "platform/VLError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rizode {

InstanceLock::InstanceLock(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // A leading NUL puts the name in the abstract namespace: no file, gone with the process.
    const size_t len = std::min(bytes.size(), qsizetype(sizeof(addr.sun_path) - 1));
    std::memcpy(addr.sun_path + 1, bytes.constData(), len);
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;   // no socket at all: nothing to guard with, the program runs
    // The length counts the leading NUL and the name only; with the whole structure's size the
    // zero padding would become part of the abstract name.
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + len)) != 0) {
        // errno is copied first because close() may change it. The close has to happen here, since
        // a constructor that raises does not get its destructor run.
        const int err = errno;
        ::close(m_fd);
        m_fd = -1;
        if (err == EADDRINUSE)
            vb::Raise(vb::AppError(22), modVLCommon::GetErrorSource(),
                      QStringLiteral("Another copy of Rizode is already running on this computer."));
    }
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString InstanceLock::DefaultName()
{
    // One copy per machine hive: the installation's registry folder names the lock.
    const QByteArray folder = QDir(platform::Registry::directory()).absolutePath().toUtf8();
    // 16 hex digits after the prefix make 27 bytes, short enough that the constructor does not cut
    // a default name.
    return QStringLiteral("vts-rizode-")
         + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

CSession::CSession(const QString& lockName)
    : m_instance(std::make_unique<InstanceLock>(lockName.isEmpty() ? InstanceLock::DefaultName() : lockName))
{
    timeStart = vb::Now();
}

CSession::~CSession()
{
    m_forms.reset();
    m_common.reset();   // drops the lock row; its errors stay inside
    AppHelp().HHClose();
    QCoreApplication::processEvents();
}

bool CSession::StartUp()
{
    // Dropped first, because make_unique would otherwise build the new common session while the
    // old one is still alive.
    m_common.reset();
    m_common = std::make_unique<VLCommonSession>(params);
    if (!m_common->StartUp())
        return false;
    m_forms.reset();
    ResetFont();
    if (makeForms)
        m_forms = makeForms();
    if (m_forms)
        m_forms->ShowLogin();
    return true;
}

void CSession::ResetFont()
{
    const int16_t table[6] = {-4, -2, 0, 2, 6, 12};
    std::copy(std::begin(table), std::end(table), m_boost);
    m_boostIndex = 2;
    m_baseFont = 12;
}

// From the reset state the real size runs 12, 14, 18, 24, then wraps to 8 and 10 before 12
// returns.
void CSession::CycleFont()
{
    if (++m_boostIndex > 5)
        m_boostIndex = 0;
}

void CSession::ResetSession()
{
    userPersonalName.clear();
    fn.clear();
    MN.clear();
    LN.clear();
    ID1.clear();
    ID2.clear();
    email.clear();
    ResetFont();
    currQuestion = currSection = TotQuestions = TotSections = 0;
    suID = 0;
    timeStart = vb::Now();
    UserType = 0;
    ResetSplitter();
    m_inReview = false;
}

namespace {
std::unique_ptr<CSession>& sessionStore()
{
    static std::unique_ptr<CSession> s;
    return s;
}
std::unique_ptr<VLTest>& testStore()
{
    static std::unique_ptr<VLTest> t;
    return t;
}
std::vector<VLSection>& sectionStore()
{
    // Starts with the unused element 0, so section n sits at index n.
    static std::vector<VLSection> s(1);
    return s;
}
} // namespace

CSession& Session()
{
    auto& s = sessionStore();
    if (!s)
        vb::RaiseRuntime(91);
    return *s;
}

bool HasSession() { return sessionStore() != nullptr; }

CSession& CreateSession(const QString& lockName)
{
    // The old session must go first: its lock would make the new one's bind fail when both use the
    // same name. If the constructor raises, no session is left.
    sessionStore().reset();
    sessionStore() = std::make_unique<CSession>(lockName);
    return *sessionStore();
}

void ReleaseSession() { sessionStore().reset(); }

VLTest& CurrentTest()
{
    auto& t = testStore();
    if (!t)
        t = std::make_unique<VLTest>();
    return *t;
}

std::vector<VLSection>& CurrentSections() { return sectionStore(); }

void ResetCurrentTest()
{
    // References from CurrentTest() or into the sections are dead after this; the next
    // CurrentTest() call makes a fresh test.
    testStore().reset();
    sectionStore().assign(1, VLSection());
}

bool Main(std::function<std::unique_ptr<FormManager>()> makeForms, CDAC_ADO_Params* params, const QString& lockName)
{
    try {
        CSession& s = CreateSession(lockName);
        s.makeForms = std::move(makeForms);
        s.params = params;
        AppHelp().ProgramFolder = QCoreApplication::applicationDirPath();
        AppHelp().CHMFile = QCoreApplication::applicationDirPath() + QStringLiteral("/RIZODE.HLP");
        return s.StartUp();
    } catch (const vb::VLError& e) {
        modErrors::ShowAppError(e);
    } catch (const std::exception& e) {
        modErrors::ShowAppError(e);
    }
    return false;
}

} // namespace rizode
