#!/usr/bin/env python3
"""Out of file descriptors: the server runs with an open-file limit of 1,024 (soft and hard) and
more clients than that connect and stay. Reports the server's processor use while it is out of
descriptors, what the clients beyond the limit get (the -32005 line, a bare close, or nothing:
they hang), and whether a real client is served once some connections have closed.

Goal: no busy loop (processor use near zero while out), every client beyond the limit answered
-32005 within a second, a real client served once descriptors are free again.
"""

import argparse
import json
import socket
import time

import kovbench


def outcome(sock, timeout):
    sock.settimeout(timeout)
    try:
        data = sock.recv(65536)
    except socket.timeout:
        return "hangs"
    except OSError:
        return "reset"
    if not data:
        return "closed unanswered"
    try:
        code = json.loads(data.split(b"\n")[0])["error"]["code"]
        return "answered %d" % code
    except (ValueError, KeyError, TypeError):
        return "other answer"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=kovbench.default_binary())
    parser.add_argument("--limit", type=int, default=1024)
    parser.add_argument("--clients", type=int, default=1100)
    parser.add_argument("--extra", type=int, default=20, help="clients tried once out")
    options = parser.parse_args()
    kovbench.raise_open_files()
    code = kovbench.operator(1)
    print("load: %.1f %.1f %.1f" % kovbench.load_line())
    with kovbench.Server(options.binary, [], open_files=options.limit) as server:
        held = []
        for _ in range(options.clients):
            try:
                held.append(socket.create_connection(("127.0.0.1", server.port), timeout=5))
            except OSError:
                break
        time.sleep(1.5)
        cpu_before = server.cpu_seconds()
        time.sleep(3)
        cpu_share = (server.cpu_seconds() - cpu_before) / 3
        extra = []
        for _ in range(options.extra):
            extra.append(socket.create_connection(("127.0.0.1", server.port), timeout=5))
        started = time.monotonic()
        outcomes = {}
        for s in extra:
            result = outcome(s, max(0.1, 1 - (time.monotonic() - started)))
            outcomes[result] = outcomes.get(result, 0) + 1
        answered_within = time.monotonic() - started
        beyond = {}
        for s in held[-(options.clients - options.limit + 50):]:
            result = outcome(s, 0.05)
            beyond[result] = beyond.get(result, 0) + 1
        for s in held[:200]:
            s.close()
        time.sleep(0.5)
        served = kovbench.served_within(server, 5, code)
        print("server: open-file limit %d, %d clients held" % (options.limit, len(held)))
        print("processor use while out of descriptors: %.0f%% of one processor" %
              (100 * cpu_share))
        print("last %d held clients: %s" % (sum(beyond.values()), beyond))
        print("%d clients tried while out, within %.2f s: %s" % (len(extra), answered_within,
                                                                  outcomes))
        print("a real client after 200 closed: %s" %
              ("%.3f s" % served if served is not None else "NOT served within 5 s"))
        log = server.log()
        print("log lines about descriptors: %d" % sum(
            1 for line in log.splitlines() if "descriptor" in line or "accepting failed" in line))
        for s in held[200:] + extra:
            s.close()
    print("load: %.1f %.1f %.1f" % kovbench.load_line())


if __name__ == "__main__":
    main()
