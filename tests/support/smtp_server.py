"""A local SMTP server for the mail client's tests (aiosmtpd).

Usage: smtp_server.py PORT OUTDIR [--user U --password P] [--cert CERT --key KEY]
Each message is written to OUTDIR/msg-N.eml with its envelope in OUTDIR/msg-N.json;
every login attempt is appended to OUTDIR/auth.log. Prints READY once it listens and
runs until its standard input closes.
"""
import argparse
import json
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Saver:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.outdir, "msg-%d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos}, f)
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("port", type=int)
    p.add_argument("outdir")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--cert")
    p.add_argument("--key")
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and a.user is not None
              and auth_data.login.decode() == a.user and auth_data.password.decode() == a.password)
        with open(os.path.join(a.outdir, "auth.log"), "a") as f:
            f.write("%s %s %s\n" % (mechanism, auth_data.login.decode() if isinstance(auth_data, LoginPassword) else "?",
                                    "ok" if ok else "refused"))
        return AuthResult(success=ok)

    kwargs = {}
    if a.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(a.cert, a.key)
        kwargs["tls_context"] = ctx
    if a.user is not None:
        kwargs["authenticator"] = authenticator
        kwargs["auth_require_tls"] = bool(a.cert)
        kwargs["auth_exclude_mechanism"] = ["PLAIN"]
    c = Controller(Saver(a.outdir), hostname="127.0.0.1", port=a.port, server_hostname="mail.example.test", **kwargs)
    c.start()
    print("READY", flush=True)
    try:
        sys.stdin.read()
    finally:
        c.stop()


if __name__ == "__main__":
    main()
