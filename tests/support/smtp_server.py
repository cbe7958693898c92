#!/usr/bin/env python3
"""A loopback SMTP server for the mail tests (aiosmtpd).

Offers STARTTLS with --cert/--key and then requires it (no AUTH or mail before it); without
--cert it offers no TLS at all. Accepts AUTH PLAIN/LOGIN for --user/--password only. Each
message is written to --out as N.eml; the port goes to --port-file once it listens.
"""
import argparse, os, ssl, sys, time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--port-file", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    a = p.parse_args()

    class Handler:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            tmp = os.path.join(a.out, "%d.eml.tmp" % Handler.count)
            with open(tmp, "wb") as f:
                f.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
                f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
                f.write(envelope.original_content or envelope.content)
            os.rename(tmp, os.path.join(a.out, "%d.eml" % Handler.count))
            return "250 OK"

    def auth(server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and data.login.decode() == a.user and data.password.decode() == a.password
        return AuthResult(success=ok)

    kw = {}
    if a.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.cert, a.key)
        kw = dict(tls_context=ctx, require_starttls=True, auth_require_tls=True)
    else:
        kw = dict(auth_require_tls=False)
    import socket
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    c = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=auth, auth_required=True, **kw)
    c.start()
    tmp = a.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.rename(tmp, a.port_file)
    try:
        while True:
            time.sleep(3600)
    finally:
        c.stop()


if __name__ == "__main__":
    main()
