#!/usr/bin/env python3
"""The fetch of a very large operator: an operator with 1,000,000 days and one with 100,000.

For each: the time to seed it through the protocol, then a GetFeriOper from a plain Python
client: time to the whole answer, its bytes, what the server grew by while it built the answer
(resident memory sampled every 5 ms), and what the client's own json.loads of it took.

The other way, streaming, would have the server read the rows in chunks as the client takes them;
its reading side is measured directly on the server's SQLite file (Python's sqlite3, after the
server has stopped): the operator's rows in one statement, and in keyset chunks of 4,096 rows
(WHERE DTFERIOPER > last ORDER BY DTFERIOPER LIMIT 4096), which is how a stream that holds no
statement open between the client's reads has to read them.
"""

import argparse
import json
import os
import sqlite3
import threading
import time

import kovbench


def seed(server, code, days):
    started = time.monotonic()
    kovbench.seed(server, code, days)
    return time.monotonic() - started


def fetch(server, code):
    client = kovbench.LineClient(server.connect(timeout=600))
    before = server.resident()
    peak = [before]
    running = [True]

    def sample():
        while running[0]:
            peak[0] = max(peak[0], server.resident())
            time.sleep(0.005)

    sampler = threading.Thread(target=sample)
    sampler.start()
    started = time.monotonic()
    client.send(kovbench.fetch_line(1, code))
    while b"\n" not in client.buffer:
        chunk = client.sock.recv(1 << 22)
        if not chunk:
            break
        client.buffer += chunk
    elapsed = time.monotonic() - started
    running[0] = False
    sampler.join()
    line = client.buffer.split(b"\n", 1)[0]
    parse_started = time.monotonic()
    answer = json.loads(line)
    parsed = time.monotonic() - parse_started
    client.close()
    result = answer.get("result", {})
    rows = len(result.get("packet", {}).get("rows", []))
    status = result.get("status", {})
    return {"seconds": round(elapsed, 3), "bytes": len(line), "rows": rows,
            "status": status if not status.get("ok") else "ok",
            "server_growth_mib": round(kovbench.mib(peak[0] - before), 1),
            "client_parse_s": round(parsed, 3)}


def direct_reads(path, code, chunk=4096):
    database = sqlite3.connect(path)
    started = time.monotonic()
    whole = database.execute("SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? "
                             "ORDER BY DTFERIOPER", (code,)).fetchall()
    one_statement = time.monotonic() - started
    started = time.monotonic()
    last = ""
    count = 0
    while True:
        rows = database.execute("SELECT DTFERIOPER, DSFERIOPER FROM FERIOPER WHERE CDOPERADOR = ? "
                                "AND DTFERIOPER > ? ORDER BY DTFERIOPER LIMIT ?",
                                (code, last, chunk)).fetchall()
        if not rows:
            break
        count += len(rows)
        last = rows[-1][0]
    chunked = time.monotonic() - started
    database.close()
    return {"rows": len(whole), "one_statement_s": round(one_statement, 3),
            "keyset_chunks_s": round(chunked, 3), "chunked_rows": count}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=kovbench.default_binary())
    parser.add_argument("--large", type=int, default=1000000)
    parser.add_argument("--medium", type=int, default=100000)
    options = parser.parse_args()
    print("load: %.1f %.1f %.1f" % kovbench.load_line())
    operators = [(kovbench.operator(1), options.large), (kovbench.operator(2), options.medium)]
    with kovbench.Server(options.binary, []) as server:
        for code, days in operators:
            print("operator %s: seeded %d days in %.1f s" % (code, days, seed(server, code, days)))
        for code, days in operators:
            print("fetch of %d days: %s" % (days, fetch(server, code)))
        server.stop()
        path = os.path.join(server.folder.name, "db.sqlite")
        for code, days in operators:
            print("direct reading of %d days: %s" % (days, direct_reads(path, code)))
    print("load: %.1f %.1f %.1f" % kovbench.load_line())


if __name__ == "__main__":
    main()
