/*
 * Keeps the keys and values of a hive in a text file and reads that file afresh for each call, so
 * no hive data stays in memory between calls. Readers call load(), look the key up by its
 * lower-case path and answer from that copy. Writers hand a small change function to modify(),
 * which takes the lock file, loads the hive, applies the change and saves only when the change
 * reports success. Readers take no lock: save() replaces the file in one step, so they see the old
 * hive or the new one, not a mixture.
 */
#include "platform/Registry.h"
#include "platform/VB.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>
#include <cstring>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <chrono>
#include <functional>
#include <thread>

namespace platform {

namespace {

// How long a writer keeps trying for the hive's lock before it reports failure.
constexpr qint64 kLockWaitMs = 30000;

// The name keeps the spelling of the latest write, since setValue() replaces the whole entry. The
// data are the raw bytes, not the escaped or hex form they have in the file.
struct Value {
    QString name;
    int type = REG_SZ;
    QByteArray data;
};

// Parents and children are separate entries of one flat map, tied together only by their paths.
// That is why createKey() adds the missing parents and deleteKey() has to search for the children.
struct Key {
    QString path;                 // as first created
    QMap<QString, Value> values;  // by lower-case name
};

// The whole hive: keys by their lower-case path.
using HiveData = QMap<QString, Key>;

// Brings a path to one form, with backslashes only and none at either end: "/Software/VTS/"
// becomes "Software\VTS". Doubled separators inside the path stay, and createKey() refuses them.
QString normalise(const QString& path)
{
    QString p = path;
    p.replace(u'/', u'\\');
    while (p.startsWith(u'\\'))
        p.remove(0, 1);
    while (p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

QString keyOf(const QString& path) { return normalise(path).toLower(); }

// %XX escapes for anything outside printable ASCII and for the characters that
// structure the file.
QByteArray escape(const QByteArray& bytes, const char* special)
{
    // The caller passes in special the characters that would end its field early: brackets for key
    // lines, '=' and the blank for value names. '%' itself is escaped too, so plain text is not
    // mistaken for an escape on reading. A value named "a=b" is written as "a%3Db".
    QByteArray out;
    for (char ch : bytes) {
        const auto c = uint8_t(ch);
        if (c < 0x20 || c > 0x7E || c == '%' || std::strchr(special, ch)) {
            out += '%';
            out += QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
        } else {
            out += ch;
        }
    }
    return out;
}

QByteArray unescape(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '%' with fewer than two characters after it, or with two that do not parse as hex, is
        // kept as ordinary text.
        if (text[i] == '%' && i + 2 < text.size()) {
            bool ok = false;
            const int v = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The hive's keys; a missing file is an empty hive. ok (when given) is false when
// the file is there but could not be read, so a writer never replaces it with nothing.
HiveData load(Hive hive, bool* ok = nullptr)
{
    HiveData data;
    if (ok)
        *ok = true;
    QFile f(Registry::hiveFile(hive));
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = !f.exists();
        return data;
    }
    Key* current = nullptr;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        QByteArray line = raw;
        // A carriage return inside a name or text is stored as %0D, so one found here belongs to
        // the line ending.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString path = vb::FromCp1252(unescape(line.mid(1, line.size() - 2)));
            // A key listed twice is merged into one entry. The pointer kept in current stays valid
            // while further keys are added, because a QMap does not move its entries on insertion.
            Key& k = data[keyOf(path)];
            k.path = normalise(path);
            current = &k;
            continue;
        }
        // A value line before the first key line has no owner and is dropped.
        if (!current)
            continue;
        // <type> <name>=<data>
        const qsizetype sp = line.indexOf(' ');
        // The first '=' after the blank ends the name, because save() escapes both characters in
        // names. In "sz Path=a=b" the name is "Path" and the data are "a=b".
        const qsizetype eq = line.indexOf('=', sp + 1);
        if (sp < 0 || eq < 0)
            continue;
        Value v;
        const QByteArray type = line.left(sp);
        v.name = vb::FromCp1252(unescape(line.mid(sp + 1, eq - sp - 1)));
        const QByteArray payload = line.mid(eq + 1);
        if (type == "sz") {
            v.type = REG_SZ;
            v.data = unescape(payload);
        } else if (type == "dword") {
            v.type = REG_DWORD;
            // The bytes are laid out little-endian whatever the machine, so "0000000a" becomes 0A
            // 00 00 00. A payload that is not a hex number gives 0.
            const uint32_t n = payload.toUInt(nullptr, 16);
            v.data.resize(4);
            qToLittleEndian(n, v.data.data());
        } else if (type == "binary") {
            v.type = REG_BINARY;
            v.data = QByteArray::fromHex(payload);
        } else {
            bool ok = false;
            // save() writes types without a word of their own as a decimal number with hex data,
            // so such a value survives a load and save unchanged.
            v.type = type.toInt(&ok);
            if (!ok)
                continue;
            v.data = QByteArray::fromHex(payload);
        }
        // When a name occurs twice under one key, the later line wins.
        current->values[v.name.toLower()] = v;
    }
    return data;
}

bool save(Hive hive, const HiveData& data)
{
    QDir().mkpath(Registry::directory());
    QSaveFile f(Registry::hiveFile(hive));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = "# registry hive of the VTS suite; edited by its programs\n";
    for (const Key& k : data) {
        out += '[' + escape(vb::ToCp1252(k.path), "[]") + "]\n";
        for (const Value& v : k.values) {
            const QByteArray name = escape(vb::ToCp1252(v.name), "= ");
            switch (v.type) {
            case REG_SZ:
                // Text needs no special characters escaped, since the reader takes everything
                // after the first '=' as data.
                out += "sz " + name + '=' + escape(v.data, "") + '\n';
                break;
            case REG_DWORD:
                out += "dword " + name + '=' + QByteArray::number(qFromLittleEndian<uint32_t>(v.data.constData()), 16).rightJustified(8, '0') + '\n';
                break;
            case REG_BINARY:
                out += "binary " + name + '=' + v.data.toHex() + '\n';
                break;
            default:
                out += QByteArray::number(v.type) + ' ' + name + '=' + v.data.toHex() + '\n';
            }
        }
    }
    f.write(out);
    // QSaveFile remembers a failed write and then refuses to commit, so write() needs no check of
    // its own. The previous file stays in place in that case.
    if (!f.commit())
        return false;
    // The machine hive holds key texts: its owner and group only.
    QFile::setPermissions(Registry::hiveFile(hive),
        hive == Hive::LocalMachine ? (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)
                                   : (QFile::ReadOwner | QFile::WriteOwner));
    return true;
}

// Runs a read-modify-write under the hive's lock file.
long modify(Hive hive, const std::function<long(HiveData&)>& change)
{
    // The lock file lies in the hive folder, so the folder must exist before the first try.
    QDir().mkpath(Registry::directory());
    QLockFile lock(Registry::hiveFile(hive) + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    // Short tries with a growing, jittered pause: QLockFile's own wait backs off to
    // seconds between looks and lets a busy writer starve behind the others.
    QElapsedTimer waited;
    waited.start();
    int pauseUs = 200;
    while (!lock.tryLock(0)) {
        // Waiting helps only while another writer holds the lock. Other errors, such as a folder
        // that cannot be written, end the attempt at once.
        if (lock.error() != QLockFile::LockFailedError || waited.elapsed() >= kLockWaitMs)
            return ERROR_ACCESS_DENIED;
        // The pause lies between half and one and a half times pauseUs: 100 to 299 microseconds at
        // first, and 10 to just under 30 milliseconds once the doubling reaches its cap. The
        // random part keeps waiting writers from retrying in step.
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs / 2 + QRandomGenerator::global()->bounded(pauseUs)));
        pauseUs = std::min(pauseUs * 2, 20000);
    }
    bool readable = true;
    // The hive must be loaded after the lock is taken; otherwise a change saved by another process
    // in between would be overwritten. The lock is held until this function returns, and so covers
    // save() as well.
    HiveData data = load(hive, &readable);
    if (!readable)
        return ERROR_ACCESS_DENIED;
    const long status = change(data);
    if (status != ERROR_SUCCESS)
        return status;
    return save(hive, data) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

bool isChildOf(const QString& childLower, const QString& parentLower)
{
    if (parentLower.isEmpty())
        return !childLower.isEmpty();
    // Accepts descendants at any depth. The test for the separator keeps "software\vts2" from
    // passing as a child of "software\vts".
    return childLower.size() > parentLower.size() && childLower.startsWith(parentLower)
        && childLower[parentLower.size()] == u'\\';
}

} // namespace

QString Registry::directory()
{
    // Read on each call, so changing the variable redirects later calls. An empty variable counts
    // as unset.
    const QByteArray env = qgetenv("VTS_REGISTRY_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QDir::homePath() + QStringLiteral("/.config/VTS");
}

QString Registry::hiveFile(Hive hive)
{
    return directory() + (hive == Hive::LocalMachine ? QStringLiteral("/HKEY_LOCAL_MACHINE.reg")
                                                     : QStringLiteral("/HKEY_CURRENT_USER.reg"));
}

bool Registry::keyExists(Hive hive, const QString& path)
{
    return load(hive).contains(keyOf(path));
}

long Registry::openKey(Hive hive, const QString& path, RegKey* key)
{
    bool readable = true;
    // A file that cannot be read also yields an empty map, so the flag is needed to tell a missing
    // key from a failed look-up.
    if (!load(hive, &readable).contains(keyOf(path)))
        return readable ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    // The caller may pass null just to test for the key. On failure the structure is left
    // untouched.
    if (key) {
        key->hive = hive;
        key->path = normalise(path);
        key->open = true;
    }
    return ERROR_SUCCESS;
}

long Registry::createKey(Hive hive, const QString& path)
{
    const QString p = normalise(path);
    // A doubled separator would split into an empty part, that is, a key without a name.
    if (p.isEmpty() || p.contains(QStringLiteral("\\\\")))
        return ERROR_INVALID_PARAMETER;
    return modify(hive, [&](HiveData& data) {
        const QStringList parts = p.split(u'\\');
        QString sofar;
        for (const QString& part : parts) {
            // For "Software\VTS\Users" this visits "Software", "Software\VTS" and then the full
            // path. A key that already exists keeps its values and its first spelling.
            sofar = sofar.isEmpty() ? part : sofar + u'\\' + part;
            Key& k = data[sofar.toLower()];
            if (k.path.isEmpty())
                k.path = sofar;
        }
        return ERROR_SUCCESS;
    });
}

long Registry::deleteKey(Hive hive, const QString& path)
{
    const QString lower = keyOf(path);
    return modify(hive, [&](HiveData& data) {
        if (!data.contains(lower))
            return ERROR_FILE_NOT_FOUND;
        for (auto it = data.begin(); it != data.end();) {
            // The children are not next to the key for certain: "a b" sorts between "a" and "a\c".
            // So the whole map is walked.
            if (it.key() == lower || isChildOf(it.key(), lower))
                it = data.erase(it);
            else
                ++it;
        }
        return ERROR_SUCCESS;
    });
}

long Registry::setValue(Hive hive, const QString& path, const QString& name, int type, const QByteArray& bytes)
{
    const QString lower = keyOf(path);
    return modify(hive, [&](HiveData& data) {
        auto it = data.find(lower);
        if (it == data.end())
            return ERROR_FILE_NOT_FOUND;
        // A fresh entry replaces the old one completely, so a value may change its type as well as
        // its data.
        Value v;
        v.name = name;
        v.type = type;
        v.data = bytes;
        it->values[name.toLower()] = v;
        return ERROR_SUCCESS;
    });
}

long Registry::queryValue(Hive hive, const QString& path, const QString& name, int* type, QByteArray* bytes)
{
    const HiveData data = load(hive);
    auto it = data.constFind(keyOf(path));
    if (it == data.constEnd())
        return ERROR_FILE_NOT_FOUND;
    auto v = it->values.constFind(name.toLower());
    if (v == it->values.constEnd())
        return ERROR_FILE_NOT_FOUND;
    // Either output may be null when the caller does not need it; both stay unchanged when the
    // value is missing.
    if (type)
        *type = v->type;
    if (bytes)
        *bytes = v->data;
    return ERROR_SUCCESS;
}

long Registry::deleteValue(Hive hive, const QString& path, const QString& name)
{
    const QString lower = keyOf(path);
    return modify(hive, [&](HiveData& data) {
        auto it = data.find(lower);
        if (it == data.end())
            return ERROR_FILE_NOT_FOUND;
        if (it->values.remove(name.toLower()) == 0)
            return ERROR_FILE_NOT_FOUND;
        return ERROR_SUCCESS;
    });
}

QStringList Registry::subKeys(Hive hive, const QString& path)
{
    const HiveData data = load(hive);
    const QString lower = keyOf(path);
    QStringList out;
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
        if (!isChildOf(it.key(), lower))
            continue;
        // Cuts off the parent and its separator but keeps the stored spelling: with
        // "software\vts", the path "SOFTWARE\VTS\Users" gives "Users". A deeper key still holds a
        // separator and is left out. An empty path lists the top-level keys.
        const QString rest = lower.isEmpty() ? it->path : it->path.mid(lower.size() + 1);
        if (!rest.contains(u'\\'))
            out << rest;
    }
    return out;
}

QStringList Registry::valueNames(Hive hive, const QString& path)
{
    const HiveData data = load(hive);
    auto it = data.constFind(keyOf(path));
    QStringList out;
    if (it != data.constEnd())
        for (const Value& v : it->values)
            out << v.name;
    return out;
}

long Registry::setString(Hive hive, const QString& path, const QString& name, const QString& value)
{
    return setValue(hive, path, name, REG_SZ, vb::ToCp1252(value));
}

QString Registry::getString(Hive hive, const QString& path, const QString& name, const QString& def)
{
    int type = 0;
    QByteArray data;
    // A value of another type counts as missing, so a number written by setDword() gives def here.
    // A stored empty text is returned as empty, not replaced by def.
    if (queryValue(hive, path, name, &type, &data) != ERROR_SUCCESS || type != REG_SZ)
        return def;
    return vb::FromCp1252(data);
}

long Registry::setDword(Hive hive, const QString& path, const QString& name, uint32_t value)
{
    QByteArray data(4, '\0');
    qToLittleEndian(value, data.data());
    return setValue(hive, path, name, REG_DWORD, data);
}

} // namespace platform
