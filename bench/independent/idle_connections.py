#!/usr/bin/env python3
"""The server's resident memory before, during and after bursts of idle connections, read from
/proc by a client that shares no code with the server: it starts kov_appserver on a fresh
SQLite file, opens CONNECTIONS plain TCP connections that send nothing, closes them, and waits.

usage: idle_connections.py KOV_APPSERVER [CONNECTIONS] [BURSTS]
"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import time


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    server = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 4000
    bursts = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    folder = tempfile.mkdtemp()
    log = open(os.path.join(folder, "server.log"), "w+")
    process = subprocess.Popen([server, "--port", "0", "--database",
                                "sqlite:" + os.path.join(folder, "days.db"), "--create-schema",
                                "--max-connections", str(count + 16)], stderr=log)
    try:
        port = None
        while port is None:
            time.sleep(0.05)
            log.seek(0)
            found = re.search(r"listening on [^\s:]+:(\d+)", log.read())
            port = found and int(found.group(1))
        time.sleep(1)
        before = rss_mb(process.pid)
        print("before: %.1f MB" % before)
        for burst in range(bursts):
            sockets = [socket.create_connection(("127.0.0.1", port)) for _ in range(count)]
            time.sleep(1.5)
            during = rss_mb(process.pid)
            for s in sockets:
                s.close()
            time.sleep(3)
            after = rss_mb(process.pid)
            print("burst %d: %d idle connections %.1f MB, 3 s after they closed %.1f MB (%.0f%% of "
                  "before)" % (burst + 1, count, during, after, 100 * after / before))
    finally:
        process.terminate()
        process.wait()


if __name__ == "__main__":
    main()
