#!/usr/bin/env python3
"""4,096 idle connections plus a real client, over TCP and over TLS: what each idle connection
costs the server (resident memory over the idle figure, divided by the connections), and how long
the real client then waits to be served. Goal: served within 1 s on both. The server runs with
--max-connections 4200 unless other options are given: at its default of 4096, the real client
would be the 4,097th and get the -32005 answer.
"""

import argparse
import socket
import time

import kovbench


def open_idle(server, count, tls):
    """Opens `count` connections (TLS handshakes done), non-blocking, several at a time."""
    context = server.certificates.client_context() if tls else None
    opened = []
    for _ in range(count):
        raw = socket.create_connection(("127.0.0.1", server.port), timeout=30)
        if context:
            raw = context.wrap_socket(raw, server_hostname="127.0.0.1")
        opened.append(raw)
    return opened


def wait_opened(server, count, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if server.log().count("opened from") >= count:
            return True
        time.sleep(0.1)
    return False


def measure(binary, tls, count, arguments):
    code = kovbench.operator(1)
    with kovbench.Server(binary, arguments, tls=tls) as server:
        kovbench.seed(server, code, 3000)
        time.sleep(0.5)
        before = server.resident()
        started = time.monotonic()
        idle = open_idle(server, count, tls)
        opened_in = time.monotonic() - started
        wait_opened(server, count + 1)
        time.sleep(1)
        during = server.resident()
        served = kovbench.served_within(server, 5, code)
        for s in idle:
            s.close()
        return {
            "connections": count,
            "opened_in_s": round(opened_in, 2),
            "per_idle_kib": round((during - before) / count / 1024, 1),
            "resident_mib": round(kovbench.mib(during), 1),
            "real_client_s": None if served is None else round(served, 4),
        }


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=kovbench.default_binary())
    parser.add_argument("--connections", type=int, default=4096)
    parser.add_argument("server_arguments", nargs="*", default=["--max-connections", "4200"])
    options = parser.parse_args()
    kovbench.raise_open_files()
    print("load: %.1f %.1f %.1f" % kovbench.load_line())
    for tls in (False, True):
        print("%s: %s" % ("TLS" if tls else "TCP",
                          measure(options.binary, tls, options.connections,
                                  options.server_arguments)))
    print("load: %.1f %.1f %.1f" % kovbench.load_line())


if __name__ == "__main__":
    main()
