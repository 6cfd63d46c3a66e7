#!/usr/bin/env python3
"""A plain client of the calendar server, written against docs/protocol.md alone: N one-day
saves of consecutive days in a row, each SetFeriOper line sent with its idempotency key (as the
desktop client sends its saves) and its answer line read before the next. Prints the seconds.

usage: plain_saves.py PORT FIRST_DAY DAYS [OPERATOR]   (FIRST_DAY as YYYY-MM-DD)
"""
import datetime
import json
import socket
import sys
import time
import uuid

FIELDS = [{"name": "CDOPERADOR", "type": "string", "size": 12},
          {"name": "DTFERIOPER", "type": "datetime"},
          {"name": "DSFERIOPER", "type": "string", "size": 40}]
EPOCH = datetime.date(1899, 12, 30)


def main():
    port, first, days = int(sys.argv[1]), datetime.date.fromisoformat(sys.argv[2]), int(sys.argv[3])
    operator = sys.argv[4] if len(sys.argv) > 4 else "000000000002"
    sock = socket.create_connection(("127.0.0.1", port))
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    reader = sock.makefile("rb")
    lines = []
    for n in range(days):
        day = (first + datetime.timedelta(days=n) - EPOCH).days
        log = {"fields": FIELDS, "changes": [{"kind": "insert", "new": [operator, day, "Recesso"]}]}
        lines.append(json.dumps({"jsonrpc": "2.0", "id": n + 1,
                                 "method": "KOV13000.rdmCalendOper.SetFeriOper",
                                 "params": [log, str(uuid.uuid4())]}).encode() + b"\n")
    start = time.monotonic()
    for line in lines:
        sock.sendall(line)
        answer = json.loads(reader.readline())
        if not answer.get("result", {}).get("status", {}).get("ok"):
            sys.exit("save failed: %r" % answer)
    print("%.3f" % (time.monotonic() - start))


if __name__ == "__main__":
    main()
