#!/usr/bin/env python3
"""A plain client of the calendar server, written against docs/protocol.md alone: on one
connection, alternately, a save of one new day and a save of DAYS new consecutive days (one
SetFeriOper each, no idempotency key), each on days no save used before. Prints the median time
of each and their ratio.

usage: long_save.py PORT [DAYS] [REPEATS]
"""
import datetime
import json
import socket
import statistics
import sys
import time

FIELDS = [{"name": "CDOPERADOR", "type": "string", "size": 12},
          {"name": "DTFERIOPER", "type": "datetime"},
          {"name": "DSFERIOPER", "type": "string", "size": 40}]
FIRST = (datetime.date(2030, 1, 1) - datetime.date(1899, 12, 30)).days


def main():
    port = int(sys.argv[1])
    days = int(sys.argv[2]) if len(sys.argv) > 2 else 366
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 41
    sock = socket.create_connection(("127.0.0.1", port))
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    reader = sock.makefile("rb")
    timings = {1: [], days: []}
    for n in range(repeats):
        for count in (1, days):
            operator = "%012d" % (900000 + n * 2 + (count > 1))
            changes = [{"kind": "insert", "new": [operator, FIRST + d, "Recesso"]}
                       for d in range(count)]
            line = json.dumps({"jsonrpc": "2.0", "id": n, "method":
                               "KOV13000.rdmCalendOper.SetFeriOper",
                               "params": [{"fields": FIELDS, "changes": changes}]}).encode() + b"\n"
            start = time.monotonic()
            sock.sendall(line)
            answer = json.loads(reader.readline())
            timings[count].append(time.monotonic() - start)
            if not answer.get("result", {}).get("status", {}).get("ok"):
                sys.exit("save failed: %r" % answer)
    one, many = statistics.median(timings[1]), statistics.median(timings[days])
    print("one day %.3f ms, %d days %.3f ms, ratio %.1fx" % (one * 1e3, days, many * 1e3, many / one))


if __name__ == "__main__":
    main()
