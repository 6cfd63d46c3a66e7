#!/usr/bin/env python3
"""TLS has the bounds of plain TCP, measured with Python's ssl module:

1. a client that sends 1,200 fetches and never reads: how much the server grows, and whether it
   is closed after the message timeout (goal: at most 64 MB, closed);
2. SIGTERM with 30 answers pending: how many arrive whole (goal: 30 of 30);
3. a handshake that never starts: closed after the token's time limit, with or without a token.

Each runs over TLS and over plain TCP, for comparison.
"""

import argparse
import json
import re
import socket
import time

import kovbench

NOT_READING = 64 * 1024


def never_reads(binary, tls, timeout):
    code = kovbench.operator(1)
    with kovbench.Server(binary, ["--message-timeout", str(timeout)], tls=tls) as server:
        kovbench.seed(server, code, 3000)
        idle = server.resident()
        client = server.connect(timeout=2, receive_buffer=NOT_READING)
        lines = b"".join(kovbench.fetch_line(i, code) for i in range(1200))
        sent = 0
        try:
            while sent < len(lines):
                sent += client.send(lines[sent:sent + 65536])
        except (socket.timeout, OSError):
            pass
        peak = idle
        started = time.monotonic()
        closed_after = None
        while time.monotonic() - started < timeout + 10:
            peak = max(peak, server.resident())
            if re.search(r"connection 2 closed after \d+ message\(s\): (answers not read|"
                         r"message not complete) within", server.log()):
                closed_after = time.monotonic() - started
                break
            time.sleep(0.05)
        client.close()
        return {"sent_bytes": sent, "growth_mib": kovbench.mib(peak - idle),
                "closed_after_s": closed_after}


def pending_at_sigterm(binary, tls, answers=30, days=10000):
    """The client's receive buffer is small and it reads nothing for a second, so that most of
    the answers (30 of some 370 KB, more than the system's buffers take) wait in the server when
    the signal comes; the bound on unsent answers is raised so that all 30 have run by then."""
    code = kovbench.operator(1)
    with kovbench.Server(binary, ["--max-unsent-bytes", str(64 << 20)], tls=tls) as server:
        kovbench.seed(server, code, days)
        client = server.connect(timeout=10, receive_buffer=NOT_READING)
        client.sendall(b"".join(kovbench.fetch_line(i, code) for i in range(answers)))
        time.sleep(0.5)  # the answers are queued; the client has read none of them
        server.process.terminate()
        time.sleep(0.5)
        received = b""
        try:
            while True:
                chunk = client.recv(1 << 20)
                if not chunk:
                    break
                received += chunk
        except (OSError, socket.timeout) as error:
            received += b""
            print("  (read ended with %s)" % type(error).__name__)
        whole = 0
        for line in received.split(b"\n"):
            try:
                if json.loads(line)["result"]["status"]["ok"]:
                    whole += 1
            except (ValueError, KeyError, TypeError):
                pass
        server.process.wait(30)
        return {"whole_answers": whole, "of": answers, "exit_code": server.process.returncode}


def silent_handshake(binary, token_timeout):
    with kovbench.Server(binary, ["--token-timeout", str(token_timeout)], tls=True) as server:
        raw = socket.create_connection(("127.0.0.1", server.port))
        raw.settimeout(token_timeout + 10)
        started = time.monotonic()
        try:
            data = raw.recv(1)
        except OSError:
            data = b""
        elapsed = time.monotonic() - started
        raw.close()
        return {"closed_after_s": round(elapsed, 2), "bytes": len(data),
                "logged": "TLS handshake not complete" in server.log()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=kovbench.default_binary())
    parser.add_argument("--message-timeout", type=int, default=5)
    options = parser.parse_args()
    print("load: %.1f %.1f %.1f" % kovbench.load_line())
    for tls in (False, True):
        name = "TLS" if tls else "TCP"
        print("%s, never reads: %s" % (name, never_reads(options.binary, tls,
                                                         options.message_timeout)))
        print("%s, SIGTERM with answers pending: %s" % (name,
                                                        pending_at_sigterm(options.binary, tls)))
    print("TLS, silent handshake, no token required: %s" % silent_handshake(options.binary, 2))
    print("load: %.1f %.1f %.1f" % kovbench.load_line())


if __name__ == "__main__":
    main()
