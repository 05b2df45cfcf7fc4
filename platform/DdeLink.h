#pragma once
// A stand-in for the dynamic data exchange between programs: a client opens a
// conversation with a service and topic, requests or pokes an item and sends
// execute commands; a server answers them. Conversations run over a local socket
// that only the same operating-system user can reach:
//
//   socket   <runtime>/vts-dde-<uid>-<service>-<topic>  (runtime: $XDG_RUNTIME_DIR,
//            else the temporary folder); service and topic in upper case, each
//            character outside [A-Z0-9_] written as '_'; the socket is 0600.
//   peer     each side reads the other's user id (SO_PEERCRED) right after the
//            connection and drops a peer of another user.
//   frames   4 bytes length (big-endian, the bytes that follow, at most 1 MiB),
//            1 byte kind, payload (UTF-8).
//            client -> server: 'I' initiate (payload: topic), 'R' request (item),
//                              'P' poke (item, NUL, data), 'E' execute (command)
//            server -> client: 'A' acknowledged (request: the item's data),
//                              'N' refused (payload: a reason)
//
// Errors raised (vb::VLError with the runtime's numbers): 282 no application
// answered the initiate (nobody listening, a peer of another user, a refusal);
// 286 timeout while waiting for the answer; 293 a method used with no conversation
// open; 285 the peer refused the request or command.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalSocket;

namespace platform::dde {

constexpr int kNoAnswer = 282;
constexpr int kRefused = 285;
constexpr int kTimeout = 286;
constexpr int kNotOpen = 293;

// The socket path of a service and topic for this user.
QString socketPath(const QString& service, const QString& topic);
// The user id of the peer of a connected local socket, -1 when unknown.
long peerUid(qintptr socketDescriptor);

class Client {
public:
    Client();
    ~Client();
    // Opens the conversation; raises 282 when no one answers, 286 on timeout.
    void initiate(const QString& service, const QString& topic, int timeoutMs);
    bool isOpen() const;
    void terminate();
    QByteArray request(const QString& item, int timeoutMs);
    void poke(const QString& item, const QByteArray& data, int timeoutMs);
    void execute(const QString& command, int timeoutMs);

private:
    QByteArray exchange(char kind, const QByteArray& payload, int timeoutMs);
    std::unique_ptr<QLocalSocket> m_socket;
};

// The answering side, on a thread of its own so that a client in the same process
// can wait for it. The handlers run on that thread.
class Server {
public:
    struct Handlers {
        std::function<bool(const QString& topic)> initiate;          // unset: every topic
        // unset: empty data; a null QByteArray ends the conversation
        std::function<QByteArray(const QString& item)> request;
        std::function<bool(const QString& item, const QByteArray&)> poke;
        std::function<bool(const QString& command)> execute;         // unset: refused
    };
    Server(const QString& service, const QString& topic, Handlers handlers);
    ~Server();
    // False when the socket could not be made (another server holds it).
    bool listen();
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform::dde
