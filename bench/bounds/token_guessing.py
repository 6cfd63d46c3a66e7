#!/usr/bin/env python3
"""Token guessing from many addresses: 200 clients, each guess from a new 127.x.y.z source
address (the whole of 127/8 is this machine's), each client guessing again as soon as it has its
answer or its close. Reports the guesses answered a second (the wrong-token answer, -32003), the
guesses closed unanswered, and the log's growth; and whether a client with the right token is
served meanwhile.

Goal: answers capped server-wide whatever the number of addresses, one summary line per period
instead of a line per address.
"""

import argparse
import json
import os
import tempfile
import threading
import time

import kovbench

TOKEN = "token-de-medida-" + "x" * 32


def guesser(server, index, deadline, counts, lock):
    n = 0
    while time.monotonic() < deadline:
        n += 1
        source = "127.%d.%d.%d" % (1 + index % 200, (n >> 8) & 255, 1 + n % 250)
        try:
            s = server.connect(timeout=10, source=source)
            s.sendall(kovbench.request(1, "Authenticate", ["palpite-%d-%d" % (index, n)]))
            data = s.recv(4096)
            s.close()
        except OSError:
            data = None
        with lock:
            if data:
                code = json.loads(data.split(b"\n")[0]).get("error", {}).get("code")
                key = "answered %s" % code
            else:
                key = "closed unanswered" if data == b"" else "error"
            counts[key] = counts.get(key, 0) + 1


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default=kovbench.default_binary())
    parser.add_argument("--clients", type=int, default=200)
    parser.add_argument("--seconds", type=float, default=20)
    options = parser.parse_args()
    kovbench.raise_open_files()
    folder = tempfile.TemporaryDirectory()
    token_file = os.path.join(folder.name, "token")
    with open(token_file, "w") as f:
        f.write(TOKEN + "\n")
    os.chmod(token_file, 0o600)
    print("load: %.1f %.1f %.1f" % kovbench.load_line())
    with kovbench.Server(options.binary, ["--token-file", token_file]) as server:
        log_before = len(server.log())
        counts = {}
        lock = threading.Lock()
        deadline = time.monotonic() + options.seconds
        threads = [threading.Thread(target=guesser, args=(server, i, deadline, counts, lock))
                   for i in range(options.clients)]
        for t in threads:
            t.start()
        time.sleep(options.seconds / 2)
        started = time.monotonic()
        office = kovbench.LineClient(server.connect(timeout=10))
        answer = office.call("Authenticate", [TOKEN])
        office_wait = time.monotonic() - started
        office.close()
        for t in threads:
            t.join()
        log = server.log()[log_before:]
        per_second = {k: round(v / options.seconds, 1) for k, v in counts.items()}
        print("%d clients for %.0f s, a new address per guess: %s a second" %
              (options.clients, options.seconds, per_second))
        print("right token meanwhile: %s in %.3f s" % (answer.get("result"), office_wait))
        print("log: %d bytes (%d lines), of which %d 'access denied' lines" %
              (len(log), log.count("\n"), log.count("access denied")))
    print("load: %.1f %.1f %.1f" % kovbench.load_line())


if __name__ == "__main__":
    main()
