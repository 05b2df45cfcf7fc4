/*
 * Collects what a mail object reports through its signals and turns a received message into JSON
 * that can be compared field by field. A test owns an Events, makeMail connects it to a new sender
 * preset for a plain text message, and the signals then fill the lists as they arrive. The
 * received bytes go separately through parseWithPython, so the result is judged by a parser that
 * shares no code with the sender.
 */
#pragma once
// What the mail tests share: a mail object with its signals collected, the local
// test addresses, and Python's email package reading a received message.
#include "common/mail/clsSendMail.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTimeZone>
#include <memory>

#include <gtest/gtest.h>

namespace mailtest {

struct Events {
    QStringList status, failed;
    QList<int> progress;
    int succeeded = 0;
};

// The four lambdas hold ev by reference, so it must outlive the returned object. The connections
// end when that object, their sender, is destroyed.
inline std::unique_ptr<clsSendMail> makeMail(Events& ev, int port, const QString& host = QStringLiteral("127.0.0.1"))
{
    auto m = std::make_unique<clsSendMail>(nullptr, QTimeZone(QByteArrayLiteral("UTC")));
    QObject::connect(m.get(), &clsSendMail::Status, [&ev](const QString& s) { ev.status << s; });
    QObject::connect(m.get(), &clsSendMail::SendFailed, [&ev](const QString& s) { ev.failed << s; });
    QObject::connect(m.get(), &clsSendMail::SendSuccesful, [&ev] { ++ev.succeeded; });
    QObject::connect(m.get(), &clsSendMail::Progress, [&ev](int p) { ev.progress << p; });
    m->setSMTPHost(host);
    m->setSMTPPort(port);
    m->setFrom(QStringLiteral("sender@example.com"));
    m->setRecipient(QStringLiteral("rcpt@example.com"));
    m->setSubject(QStringLiteral("Test subject"));
    m->setMessage(QStringLiteral("Hello there."));
    m->setAsHTML(false);
    m->setConnectTimeout(10);
    m->setConnectRetry(1);
    m->setMessageTimeout(20);
    return m;
}

// Python's email package (default policy) reading the message: headers, and per
// leaf part its type, file name, Content-ID, length, SHA-256 and (for text) its text.
inline QJsonObject parseWithPython(const QByteArray& message)
{
    // Containers are skipped, so parts lists only leaves, in walk order. Length and hash are taken
    // after the transfer encoding is undone. Latin-1 maps each byte to one character and cannot
    // fail, so a UTF-8 letter of two bytes appears as two characters.
    static const char script[] = R"PY(
import email, hashlib, json, sys
from email import policy
m = email.message_from_bytes(sys.stdin.buffer.read(), policy=policy.default)
out = {k: str(m[k]) for k in ("subject", "from", "to", "cc", "reply-to", "date", "message-id", "x-priority", "x-msmail-priority") if m[k] is not None}
out["defects"] = len(m.defects)
out["content-type"] = m.get_content_type()
parts = []
for p in m.walk():
    if p.is_multipart():
        continue
    data = p.get_payload(decode=True) or b""
    parts.append({"type": p.get_content_type(), "filename": p.get_filename() or "", "cid": str(p["Content-ID"] or ""),
                  "len": len(data), "sha": hashlib.sha256(data).hexdigest(),
                  "text": data.decode("latin-1") if p.get_content_maintype() == "text" else ""})
out["parts"] = parts
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    p.write(message);
    // Python reads standard input up to its end; without this close it would wait until the
    // timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    // A failed script is recorded but does not stop the function; output that is not JSON then
    // gives an empty object.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

} // namespace mailtest
