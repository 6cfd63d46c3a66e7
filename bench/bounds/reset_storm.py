#!/usr/bin/env python3
"""The reset storm: rounds of 1,000 clients at a time, each sending one batch of 200 fetches of
an operator with 3,000 days and then resetting (SO_LINGER 0). Reports the server's peak
resident memory (VmHWM) and how long after the storm's end a real client is served.

Goal: peak at most 1 GiB, a real client served within 3 s of the storm's end.
"""

import argparse
import socket
import struct
import threading
import time

import kovbench


def storm_round(server, clients, batch, pause):
    sockets = []
    for _ in range(clients):
        try:
            s = socket.create_connection(("127.0.0.1", server.port), timeout=5)
        except OSError:
            continue
        s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        sockets.append(s)
    for s in sockets:
        try:
            s.sendall(batch)
        except OSError:
            pass
    time.sleep(pause)
    for s in sockets:
        s.close()  # a reset: SO_LINGER with a zero time
    return len(sockets)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=kovbench.default_binary())
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--clients", type=int, default=1000)
    parser.add_argument("--fetches", type=int, default=200)
    parser.add_argument("--days", type=int, default=3000)
    parser.add_argument("--pause", type=float, default=0.3,
                        help="seconds between a round's sends and its resets")
    parser.add_argument("server_arguments", nargs="*")
    options = parser.parse_args()
    kovbench.raise_open_files()
    code = kovbench.operator(1)
    with kovbench.Server(options.binary, options.server_arguments) as server:
        kovbench.seed(server, code, options.days)
        idle = server.resident()
        batch = ("[" + ",".join(kovbench.fetch_line(i, code).decode().strip()
                                for i in range(options.fetches)) + "]\n").encode()
        peak = [idle]
        sampling = [True]

        def sample():
            while sampling[0]:
                try:
                    peak[0] = max(peak[0], server.resident())
                except OSError:
                    return
                time.sleep(0.02)

        sampler = threading.Thread(target=sample)
        sampler.start()
        started = time.monotonic()
        sent = 0
        for _ in range(options.rounds):
            sent += storm_round(server, options.clients, batch, options.pause)
        storm = time.monotonic() - started
        served = kovbench.served_within(server, 30, code)
        time.sleep(2)
        sampling[0] = False
        sampler.join()
        alive = server.process.poll() is None
        print("load before/after: %.1f %.1f %.1f" % kovbench.load_line())
        print("clients: %d in %d round(s) over %.1f s, batch of %d fetches of %d days "
              "(%d bytes)" % (sent, options.rounds, storm, options.fetches, options.days,
                              len(batch)))
        print("server resident: idle %.0f MiB, peak sampled %.0f MiB, VmHWM %.0f MiB, "
              "2 s after %.0f MiB" % (kovbench.mib(idle), kovbench.mib(peak[0]),
                                      kovbench.mib(server.peak_resident()),
                                      kovbench.mib(server.resident())))
        print("real client after the storm: %s" %
              ("%.3f s" % served if served is not None else "NOT served within 30 s"))
        print("server still running: %s" % alive)
        log = server.log()
        print("log: %d bytes; %d connections evicted by the memory budget; %d dropped as gone"
              % (len(log), log.count("evicted by the memory budget"),
                 log.count("the client is gone")))


if __name__ == "__main__":
    main()
