/*
 * Carries DDE-style conversations over a local socket, with a blocking client and a server that
 * runs on its own thread. Every client operation goes through exchange, which sends one frame and
 * waits for one answer; the server collects bytes per connection, cuts them into frames with
 * takeFrame, calls the matching handler and replies. Both sides derive the socket path from
 * service and topic and compare user ids before any frame is handled. A client must initiate
 * before it requests, pokes or executes.
 */
#include "platform/DdeLink.h"

#include "platform/VLError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform::dde {

namespace {

// The limit applies to the length field, which also counts the kind byte, so the largest payload
// accepted is 1,048,575 bytes.
constexpr int kMaxFrame = 1 << 20;

// Different names can fold into one: "my-topic" and "MY TOPIC" both give "MY_TOPIC" and so share a
// socket.
QString part(const QString& s)
{
    QString out = s.toUpper();
    for (QChar& c : out)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            c = u'_';
    return out;
}

[[noreturn]] void raise(int number)
{
    QString text;
    switch (number) {
    case kNoAnswer: text = QStringLiteral("No foreign application responded to a DDE initiate"); break;
    case kRefused: text = QStringLiteral("Foreign application won't perform DDE method or operation"); break;
    case kTimeout: text = QStringLiteral("Timeout occurred while waiting for DDE response"); break;
    default: text = QStringLiteral("DDE method invoked with no channel open"); break;
    }
    throw vb::VLError(number, QStringLiteral("DDE"), text);
}

// The length covers kind and payload but not itself: kind 'R' with payload "abc" gives length 4
// and 8 bytes in all.
QByteArray frame(char kind, const QByteArray& payload)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size() + 1), out.data());
    out.append(kind);
    out.append(payload);
    return out;
}

// One whole frame from the buffer, or false while it is incomplete; a bad length
// empties the buffer and gives kind 0.
bool takeFrame(QByteArray& buffer, char& kind, QByteArray& payload)
{
    if (buffer.size() < 4)
        return false;
    const quint32 n = qFromBigEndian<quint32>(buffer.constData());
    // Checked before waiting for the rest, so a senseless length can't make the buffer grow
    // without end. Kind 0 matches no known kind: the client treats it as a refusal and the server
    // aborts the connection.
    if (n < 1 || n > quint32(kMaxFrame)) {
        buffer.clear();
        kind = 0;
        return true;
    }
    if (buffer.size() < qsizetype(4 + n))
        return false;
    kind = buffer.at(4);
    payload = buffer.mid(5, n - 1);
    // Bytes of a following frame stay in the buffer for the next call.
    buffer.remove(0, 4 + n);
    return true;
}

// A failed lookup gives -1, which doesn't match the user's own id, so an unknown peer is turned
// away.
bool samePeer(qintptr fd) { return peerUid(fd) == long(::getuid()); }

} // namespace

QString socketPath(const QString& service, const QString& topic)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("vts-dde-%1-%2-%3").arg(::getuid()).arg(part(service), part(topic)));
}

long peerUid(qintptr socketDescriptor)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (socketDescriptor < 0 || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return long(cred.uid);
}

// ---- client ------------------------------------------------------------------------------------------

Client::Client() = default;
Client::~Client() { terminate(); }

bool Client::isOpen() const { return m_socket && m_socket->state() == QLocalSocket::ConnectedState; }

void Client::terminate()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

// Ends any earlier conversation first. The timeout applies once to connecting and again to the
// first exchange, so 1000 ms can take about two seconds in total.
void Client::initiate(const QString& service, const QString& topic, int timeoutMs)
{
    terminate();
    const QString path = socketPath(service, topic);
    auto s = std::make_unique<QLocalSocket>();
    s->connectToServer(path);
    if (!s->waitForConnected(qMax(timeoutMs, 1)))
        raise(kNoAnswer);
    // The conversation is for this user only.
    if (!samePeer(s->socketDescriptor())) {
        s->abort();
        raise(kNoAnswer);
    }
    // The socket is stored before the topic is accepted because exchange works on m_socket; any
    // error from it therefore has to close the conversation again.
    m_socket = std::move(s);
    try {
        exchange('I', topic.toUtf8(), timeoutMs);
    } catch (const vb::VLError& e) {
        terminate();
        // To the caller, a server that refuses the topic looks the same as no server at all. Other
        // errors keep their number.
        if (e.Number() == kRefused)
            raise(kNoAnswer);
        throw;
    }
}

QByteArray Client::exchange(char kind, const QByteArray& payload, int timeoutMs)
{
    if (!isOpen())
        raise(kNotOpen);
    m_socket->write(frame(kind, payload));
    // One deadline covers both sending and waiting for the answer. The minimum of 1 ms matters
    // because Qt takes a negative timeout as waiting forever.
    QDeadlineTimer deadline(qMax(timeoutMs, 1));
    while (m_socket->bytesToWrite() > 0)
        if (!m_socket->waitForBytesWritten(int(qMax<qint64>(deadline.remainingTime(), 1))) || deadline.hasExpired()) {
            if (!isOpen())
                raise(kNotOpen);
            raise(kTimeout);
        }
    QByteArray buffer;
    for (;;) {
        char k = 0;
        QByteArray answer;
        if (takeFrame(buffer, k, answer)) {
            if (k == 'A')
                return answer;
            raise(kRefused);
        }
        if (deadline.hasExpired())
            raise(kTimeout);
        // A failed wait is not yet an error: while the connection is up and time is left, the loop
        // simply tries again.
        if (!m_socket->waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            if (!isOpen()) {
                terminate();
                raise(kNotOpen);
            }
            if (deadline.hasExpired())
                raise(kTimeout);
        }
        buffer += m_socket->readAll();
    }
}

QByteArray Client::request(const QString& item, int timeoutMs) { return exchange('R', item.toUtf8(), timeoutMs); }

void Client::poke(const QString& item, const QByteArray& data, int timeoutMs)
{
    // The server splits at the first NUL, so the item must not contain one, while the data may.
    exchange('P', item.toUtf8() + '\0' + data, timeoutMs);
}

void Client::execute(const QString& command, int timeoutMs) { exchange('E', command.toUtf8(), timeoutMs); }

// ---- server ------------------------------------------------------------------------------------------

struct Server::Impl {
    QString service, topic;
    Handlers handlers;
    QThread thread;
    QLocalServer* server = nullptr;   // lives on the thread
};

Server::Server(const QString& service, const QString& topic, Handlers handlers) : d(std::make_unique<Impl>())
{
    d->service = service;
    d->topic = topic;
    d->handlers = std::move(handlers);
}

Server::~Server() { close(); }

// Starts the thread and builds the server on it, since a QLocalServer has to live on the thread
// whose event loop serves it. Calling it again while listening changes nothing and returns true.
bool Server::listen()
{
    if (d->server)
        return true;
    d->thread.start();
    bool ok = false;
    Impl* impl = d.get();
    // Created without a parent, as moveToThread requires. It gives the blocking calls a target on
    // the server's thread and owns the QLocalServer, so deleting it deletes the server too.
    auto* holder = new QObject;
    holder->moveToThread(&d->thread);
    // The blocking call keeps ok, a local captured by reference, alive until the lambda has
    // finished.
    QMetaObject::invokeMethod(
        holder,
        [impl, &ok, holder] {
            const QString path = socketPath(impl->service, impl->topic);
            // A socket left by a program that ended is taken over; a live one is not.
            {
                // The probe has to come before removeServer, which would otherwise take the path
                // away from a server that is still running.
                QLocalSocket probe;
                probe.connectToServer(path);
                if (probe.waitForConnected(200)) {
                    probe.abort();
                    return;
                }
            }
            QLocalServer::removeServer(path);
            auto* server = new QLocalServer(holder);
            server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!server->listen(path)) {
                delete server;
                return;
            }
            QObject::connect(server, &QLocalServer::newConnection, server, [impl, server] {
                while (QLocalSocket* c = server->nextPendingConnection()) {
                    if (!samePeer(c->socketDescriptor())) {
                        c->abort();
                        c->deleteLater();
                        continue;
                    }
                    // Each connection has its own buffer, kept alive by the lambda that captures
                    // it, so a frame arriving in pieces is completed over several readyRead
                    // signals.
                    auto buffer = std::make_shared<QByteArray>();
                    QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
                    QObject::connect(c, &QLocalSocket::readyRead, c, [impl, c, buffer] {
                        *buffer += c->readAll();
                        char kind = 0;
                        QByteArray payload;
                        // One read may bring several frames; they are answered in the order they
                        // came.
                        while (takeFrame(*buffer, kind, payload)) {
                            const Handlers& h = impl->handlers;
                            bool ok = false;
                            QByteArray answer;
                            switch (kind) {
                            case 'I': ok = !h.initiate || h.initiate(QString::fromUtf8(payload)); break;
                            case 'R':
                                ok = true;
                                // QByteArray("") is empty but not null, so an unset handler sends
                                // an empty answer and the conversation goes on.
                                answer = h.request ? h.request(QString::fromUtf8(payload)) : QByteArray("");
                                // A null answer ends the conversation (a peer that went away).
                                if (answer.isNull()) {
                                    c->disconnectFromServer();
                                    return;
                                }
                                break;
                            case 'P': {
                                const qsizetype nul = payload.indexOf('\0');
                                // A poke without a NUL is refused even when no handler is set.
                                ok = nul >= 0 && (!h.poke || h.poke(QString::fromUtf8(payload.left(nul)), payload.mid(nul + 1)));
                                break;
                            }
                            case 'E': ok = h.execute && h.execute(QString::fromUtf8(payload)); break;
                            default: c->abort(); return;
                            }
                            c->write(frame(ok ? 'A' : 'N', answer));
                        }
                    });
                }
            });
            impl->server = server;
            ok = true;
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        // The holder must be deleted on its own thread, and before quit, because the blocking call
        // needs a running event loop to return.
        QMetaObject::invokeMethod(holder, [holder] { delete holder; }, Qt::BlockingQueuedConnection);
        d->thread.quit();
        d->thread.wait();
        return false;
    }
    return true;
}

// Must not be called from a handler: a blocking call to the thread it runs on would deadlock.
// After a failed listen or an earlier close the thread is no longer running, and the call does
// nothing.
void Server::close()
{
    if (!d || !d->thread.isRunning())
        return;
    if (QLocalServer* s = d->server) {
        QObject* holder = s->parent();
        // Deleting the holder takes the server and its accepted sockets with it, since Qt makes
        // those sockets children of the server.
        QMetaObject::invokeMethod(holder, [holder] { delete holder; }, Qt::BlockingQueuedConnection);
        // Cleared so that a later listen builds a new server and doesn't report the old one as
        // still listening.
        d->server = nullptr;
    }
    d->thread.quit();
    d->thread.wait();
}

} // namespace platform::dde
