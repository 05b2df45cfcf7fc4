/*
 * Replaces target files in one step and manages the part files that programs work on first. The
 * byte-array and copying forms of whole-file writing pass a callback to the one that owns the
 * QSaveFile. Part file names carry the process id and hostMark(), and RemoveStaleParts() reads
 * both back to decide what may go, so the name format and its pattern must change together.
 * Creation and cleaning both go through PartFolder(), which checks the folder on each call.
 */
#include "platform/FileWriting.h"
#include "platform/VLError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kSource = QStringLiteral("platform/FileWriting");

// A short, file-name-safe mark of this host: part folders may be shared.
QString hostMark()
{
    static const QString mark = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return mark;
}

// Being noreturn, this lets CreatePartFile() end without a return statement after its last
// attempt.
[[noreturn]] void cannot(const QString& what, const QString& why)
{
    vb::Raise(75, kSource, what + QStringLiteral(": ") + why);
}

} // namespace

QString PartFolder()
{
    // The effective user id in the name gives each user a folder of their own under the shared
    // temp path.
    const QString folder = QDir::tempPath() + QStringLiteral("/vts-parts-") + QString::number(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is no failure, but it says nothing about what exists there, so the checks below run
    // in either case.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        cannot(QStringLiteral("The folder for temporary files cannot be made"), QString::fromLocal8Bit(strerror(errno)));
    struct stat st {};
    // lstat() looks at a link itself, so a link to a good folder still fails S_ISDIR. The mask 077
    // covers group and others: mode 0755 leaves 055 and is refused, 0700 leaves 0.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        cannot(QStringLiteral("The folder for temporary files is not private"), folder);
    return folder;
}

QString CreatePartFile(const QString& target)
{
    QString name = QFileInfo(target).fileName();
    // Keeps the target's name recognisable but plain: "Fall 2.db" becomes "Fall_2.db".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString folder = PartFolder();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Gives vts-pid-random-host-name.part, with the random number padded to the eight hex
        // digits the cleaning pattern expects. The name is cut to 80 characters to bound the
        // length.
        const QString path = QStringLiteral("%1/vts-%2-%3-%4-%5.part")
                                 .arg(folder)
                                 .arg(getpid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                 .arg(hostMark(), name.left(80));
        // O_EXCL makes the check and the creation one step, so two processes cannot both get the
        // same name.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another try; a full disk or missing rights would fail again
        // each time.
        if (errno != EEXIST)
            cannot(QStringLiteral("The file '") + target + QStringLiteral("' cannot be written"), QString::fromLocal8Bit(strerror(errno)));
    }
    cannot(QStringLiteral("The file '") + target + QStringLiteral("' cannot be written"), QStringLiteral("no free temporary name"));
}

void RemovePartFile(const QString& part)
{
    // The suffixes are those of SQLite's side files. Results are ignored, so files that do not
    // exist do no harm.
    for (const char* tail : {"", "-journal", "-wal", "-shm"})
        QFile::remove(part + QLatin1String(tail));
}

int RemoveStaleParts()
{
    QString folder;
    try {
        folder = PartFolder();
    } catch (const vb::VLError&) {
        return 0;
    }
    // There is no end anchor, so journals, which add their suffix after ".part", match as well.
    static const QRegularExpression ours(QStringLiteral("^vts-(\\d+)-[0-9a-f]{8}-([0-9a-f]{8})-"));
    int removed = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
        const QRegularExpressionMatch m = ours.match(n);
        if (!m.hasMatch() || m.captured(2) != hostMark())
            continue;
        // Digits too large for the conversion give 0, which the next test skips. Zero and negative
        // ids must not reach kill(), where they stand for process groups.
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        // Signal 0 only probes. ESRCH alone proves that the process is gone; EPERM, for instance,
        // means that it runs under another user.
        if (pid <= 0 || (::kill(pid, 0) == 0 || errno != ESRCH))
            continue;   // its program still runs (or cannot be told apart)
        if (QFile::remove(folder + u'/' + n))
            ++removed;
    }
    return removed;
}

bool WriteFileWhole(const QString& target, const std::function<bool(QIODevice&)>& write, QString* error)
{
    QSaveFile out(target);
    const auto fail = [&](const QString& why) {
        out.cancelWriting();
        if (error)
            *error = why;
        return false;
    };
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    // When the device has no error of its own, the callback gave up for another reason and the
    // general text is used.
    if (!write(out))
        return fail(out.error() != QFileDevice::NoError ? out.errorString() : QStringLiteral("the data could not be written"));
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool WriteFileWhole(const QString& target, const QByteArray& data, QString* error)
{
    return WriteFileWhole(
        target, [&data](QIODevice& out) { return out.write(data) == data.size(); }, error);
}

bool CopyFileWhole(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    return WriteFileWhole(
        target,
        [&in](QIODevice& out) {
            // Copies in pieces of 1 MiB, so memory use does not grow with the file. The buffer may
            // start uninitialized because just the n bytes read are written.
            QByteArray buf(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(buf.data(), buf.size());
                if (n < 0)
                    return false;
                if (n == 0)
                    return true;
                if (out.write(buf.constData(), n) != n)
                    return false;
            }
        },
        error);
}

} // namespace platform
