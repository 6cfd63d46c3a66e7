#!/usr/bin/env python3
"""An independent check of kov_bench's concurrency cell "SQLite, 64 clients fetching", written
against docs/protocol.md and Python's own sqlite3 module, sharing no code with kov_bench.

It starts kov_appserver on a fresh SQLite file holding OPERATORS operators of 3,000 days each
(day after day, loaded straight into the file), then alternates, REPEATS times: N processes that
each read the first operator's days straight from the file again and again (the select that the
server runs, every row stepped through), and N processes that each fetch them through the server
(GetFeriOper, the answer line read whole, not parsed). Every side counts the calls that ended
within the same window of SECONDS, and gives calls per second; the ratio is server / plain.
Beside them, the processor time that the server's process spent on each fetch (from /proc).

Python's own rows weigh on the plain side: its sqlite3 module makes a tuple of three strings for
every row it steps through, which costs about three times what the select costs SQLite, while a
client of the server only takes the answer's bytes. So this ratio is no measure of the server
against the plain database; what it checks is kov_bench's server side: its fetches a second and
the server's processor time per fetch, by a client that shares nothing with it.

usage: concurrent_fetches.py KOV_APPSERVER [CLIENTS] [SECONDS] [REPEATS] [OPERATORS]
"""
import datetime
import os
import socket
import sqlite3
import statistics
import sys
import tempfile
import time

import fresh_server

DAYS = 3000
FIRST_DAY = datetime.date(2000, 1, 1)
DESCRIPTIONS = ["Férias", "Licença médica", "Feriado municipal", "Folga compensatória",
                "Confraternização Universal", "Natal", "Treinamento externo"]
SELECT = ("SELECT CDOPERADOR, DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? "
          "ORDER BY DTFERIOPER")
FETCHED = "%012d" % 1


def load(path, operators):
    db = sqlite3.connect(path, isolation_level=None, timeout=60)
    db.execute("BEGIN")
    for n in range(operators):
        code = "%012d" % (n + 1)
        db.executemany("INSERT INTO FERIOPER (CDOPERADOR, DTFERIOPER, DSFERIOPER) VALUES (?, ?, ?)",
                       [(code, (FIRST_DAY + datetime.timedelta(days=d)).isoformat(),
                         DESCRIPTIONS[d % len(DESCRIPTIONS)]) for d in range(DAYS)])
    db.execute("COMMIT")
    db.close()


def plain_reader(path, start, end, counts):
    db = sqlite3.connect(path, isolation_level=None, timeout=60)
    db.execute("PRAGMA journal_mode=WAL")
    done = 0
    while time.monotonic() < start:
        pass
    while time.monotonic() < end:
        if len(db.execute(SELECT, (FETCHED,)).fetchall()) != DAYS:
            sys.exit("a select read the wrong rows")
        if time.monotonic() <= end:
            done += 1
    counts.put(done)


def server_client(port, start, end, counts):
    sock = socket.create_connection(("127.0.0.1", port))
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    line = ('{"jsonrpc":"2.0","id":1,"method":"KOV13000.rdmCalendOper.GetFeriOper",'
            '"params":["%s"]}\n' % FETCHED).encode()
    buffer = bytearray(1 << 20)
    view = memoryview(buffer)
    done = 0
    while time.monotonic() < start:
        pass
    while time.monotonic() < end:
        sock.sendall(line)
        size = 0
        while size == 0 or buffer[size - 1] != 10:  # one answer at a time: it ends the bytes
            got = sock.recv_into(view[size:])
            if got == 0:
                sys.exit("the server closed the connection")
            size += got
        if size < 100000:
            sys.exit("a fetch was answered without its days: %r" % bytes(buffer[:200]))
        if time.monotonic() <= end:
            done += 1
    counts.put(done)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    server = sys.argv[1]
    clients = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    repeats = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    operators = int(sys.argv[5]) if len(sys.argv) > 5 else 100
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "days.db")
    with fresh_server.started(server, folder) as (process, port):
        load(path, operators)
        print("load average before: %.2f %.2f %.2f" % os.getloadavg())
        print("backend calls clients   server/s    plain/s  ratio  server CPU per fetch")
        ratios = []
        for _ in range(repeats):
            plain = fresh_server.calls_per_second(plain_reader, [(path,)] * clients, seconds)
            before = cpu_seconds(process.pid)
            real = fresh_server.calls_per_second(server_client, [(port,)] * clients, seconds)
            # The processes' start and end fall outside the window, but inside this time.
            per_fetch = (cpu_seconds(process.pid) - before) / (real * seconds)
            ratios.append(real / plain)
            print("SQLite  fetch %7d %10.0f %10.0f %6.3f  %.0f us" %
                  (clients, real, plain, real / plain, per_fetch * 1e6))
        print("median ratio %.3f" % statistics.median(ratios))
        print("load average after: %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
