#!/usr/bin/env python3
"""The server's resident memory before, during and after bursts of idle connections, read from
/proc by a client that shares no code with the server: it starts kov_appserver on a fresh
SQLite file, opens CONNECTIONS connections that send nothing (over TLS with --tls: each one's
handshake done, with a throwaway certificate made by the openssl command), closes them, and
waits.

With --at-most=PERCENT it exits 1 when a burst leaves the server above PERCENT of its memory
before them, and 77 (skipped) when the system allows too few descriptors for the burst.

usage: idle_connections.py KOV_APPSERVER [CONNECTIONS] [BURSTS] [--tls] [--at-most=PERCENT]
"""
import os
import resource
import socket
import ssl
import subprocess
import sys
import tempfile
import time

import fresh_server


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def certificate(folder):
    """A self-signed certificate for 127.0.0.1; gives the server's options and the client's
    context."""
    key, pem = os.path.join(folder, "server.key"), os.path.join(folder, "server.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", pem,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
    os.chmod(key, 0o600)
    return ["--tls-cert", pem, "--tls-key", key], ssl.create_default_context(cafile=pem)


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    tls = "--tls" in sys.argv
    limits = [float(a.split("=", 1)[1]) for a in sys.argv if a.startswith("--at-most=")]
    server = arguments[0]
    count = int(arguments[1]) if len(arguments) > 1 else 4000
    bursts = int(arguments[2]) if len(arguments) > 2 else 3
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < count + 64:
        print("only %d descriptors allowed, %d connections asked for" % (hard, count))
        return 77
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    folder = tempfile.mkdtemp()
    options, context = certificate(folder) if tls else ([], None)
    worst = 0.0
    with fresh_server.started(server, folder,
                              ["--max-connections", str(count + 16)] + options) as (process, port):
        time.sleep(1)
        before = rss_mb(process.pid)
        print("load average %.2f %.2f %.2f; %s" % (os.getloadavg() + ("TLS" if tls else "TCP",)))
        print("before: %.1f MB" % before)
        for burst in range(bursts):
            sockets = []
            for _ in range(count):
                connection = socket.create_connection(("127.0.0.1", port))
                if context:
                    connection = context.wrap_socket(connection, server_hostname="127.0.0.1")
                sockets.append(connection)
            time.sleep(1.5)
            during = rss_mb(process.pid)
            for s in sockets:
                s.close()
            time.sleep(3)
            after = rss_mb(process.pid)
            share = 100 * after / before
            print("burst %d: %d idle connections %.1f MB, 3 s after they closed %.1f MB (%.0f%% of "
                  "before)" % (burst + 1, count, during, after, share))
            worst = max(worst, share)
    if limits and worst > limits[0]:
        print("FALHA: %.0f%% da memória de antes, no máximo %.0f%%" % (worst, limits[0]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
