#!/usr/bin/env python3
"""An independent check of kov_bench's concurrency cell "SQLite, 64 clients saving", written
against docs/protocol.md and Python's own sqlite3 module, sharing no code with kov_bench.

It starts kov_appserver on a fresh SQLite file, then alternates, REPEATS times: N processes that
each commit one new day a time straight into the file (WAL, synchronous=FULL, as the server's
connections are set up), and N processes that each save one new day a time through the server
(SetFeriOper, answer line read before the next). Every side counts the calls that ended within
the same window of SECONDS, and gives calls per second; the ratio is server / plain.

usage: concurrent_saves.py KOV_APPSERVER [CLIENTS] [SECONDS] [REPEATS]
"""
import json
import os
import socket
import sqlite3
import statistics
import sys
import tempfile
import time

import fresh_server

FIELDS = [{"name": "CDOPERADOR", "type": "string", "size": 12},
          {"name": "DTFERIOPER", "type": "datetime"},
          {"name": "DSFERIOPER", "type": "string", "size": 40}]
FIRST_DAY = 36526  # 1 January 2000


def iso(ole_day):
    return time.strftime("%Y-%m-%d", time.gmtime((ole_day - 25569) * 86400))


def plain_writer(path, code, start, end, counts):
    db = sqlite3.connect(path, isolation_level=None, timeout=60)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("PRAGMA synchronous=FULL")
    done, day = 0, FIRST_DAY
    while time.monotonic() < start:
        pass
    while time.monotonic() < end:
        db.execute("INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?)",
                   (code, iso(day), "Dia"))
        day += 1
        if time.monotonic() <= end:
            done += 1
    counts.put(done)


def server_client(port, code, start, end, counts):
    sock = socket.create_connection(("127.0.0.1", port))
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    reader = sock.makefile("rb")
    done, day = 0, FIRST_DAY
    while time.monotonic() < start:
        pass
    while time.monotonic() < end:
        log = {"fields": FIELDS, "changes": [{"kind": "insert", "new": [code, day, "Dia"]}]}
        sock.sendall(json.dumps({"jsonrpc": "2.0", "id": day, "method":
                                 "KOV13000.rdmCalendOper.SetFeriOper",
                                 "params": [log]}).encode() + b"\n")
        if b'"ok":true' not in reader.readline():
            sys.exit("a save failed")
        day += 1
        if time.monotonic() <= end:
            done += 1
    counts.put(done)


def codes(first, clients):
    return [("%012d" % (first + i),) for i in range(clients)]


def main():
    server = sys.argv[1]
    clients = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    repeats = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "days.db")
    with fresh_server.started(server, folder) as (process, port):
        print("backend calls clients   server/s    plain/s  ratio")
        ratios, code = [], 1
        for _ in range(repeats):
            plain = fresh_server.calls_per_second(
                plain_writer, [(path,) + own for own in codes(code, clients)], seconds)
            code += clients
            real = fresh_server.calls_per_second(
                server_client, [(port,) + own for own in codes(code, clients)], seconds)
            code += clients
            ratios.append(real / plain)
            print("SQLite  save  %7d %10.0f %10.0f %6.3f" % (clients, real, plain, real / plain))
        print("median ratio %.3f" % statistics.median(ratios))


if __name__ == "__main__":
    main()
