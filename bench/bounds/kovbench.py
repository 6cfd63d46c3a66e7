"""Shared parts of the resource-bound measurements: the real kov_appserver on a fresh SQLite
database, plain JSON Lines clients over TCP or TLS (Python's socket and ssl, not our code),
certificates made by the openssl command, and the server's memory from /proc."""

import json
import os
import re
import resource
import socket
import ssl
import subprocess
import tempfile
import time

MODULE = "KOV13000.rdmCalendOper"
FIELDS = [
    {"name": "CDOPERADOR", "type": "string", "size": 12},
    {"name": "DTFERIOPER", "type": "datetime"},
    {"name": "DSFERIOPER", "type": "string", "size": 40},
]
FIRST_DAY = 40000  # 2009-07-06, as an OLE day number


def default_binary():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "build", "release", "bin", "kov_appserver")


def raise_open_files():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    return hard


def load_line():
    return os.getloadavg()


def request(id_, method, params):
    return (json.dumps({"jsonrpc": "2.0", "id": id_, "method": method, "params": params},
                       separators=(",", ":")) + "\n").encode()


def qualified(method):
    return MODULE + "." + method


def operator(n):
    return "%012d" % n


def fetch_line(id_, code):
    return request(id_, qualified("GetFeriOper"), [code])


class Certificates:
    """A throwaway authority and a server certificate for 127.0.0.1 and localhost."""

    def __init__(self, folder):
        self.folder = folder
        self.run("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                 "-nodes", "-keyout", self.path("ca.key"), "-out", self.path("ca.pem"),
                 "-days", "2", "-subj", "/CN=Autoridade de medida")
        with open(self.path("server.ext"), "w") as ext:
            ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
        self.run("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", self.path("server.key"), "-out", self.path("server.csr"),
                 "-subj", "/CN=localhost")
        self.run("x509", "-req", "-in", self.path("server.csr"), "-CA", self.path("ca.pem"),
                 "-CAkey", self.path("ca.key"), "-CAcreateserial", "-out",
                 self.path("server.pem"), "-days", "2", "-extfile", self.path("server.ext"))
        os.chmod(self.path("server.key"), 0o600)

    def path(self, name):
        return os.path.join(self.folder, name)

    def run(self, *args):
        subprocess.run(["openssl", *args], check=True, capture_output=True)

    def server_arguments(self):
        return ["--tls-cert", self.path("server.pem"), "--tls-key", self.path("server.key")]

    def client_context(self):
        context = ssl.create_default_context(cafile=self.path("ca.pem"))
        return context


class Server:
    """kov_appserver on a free loopback port with a fresh database; its log goes to a file."""

    def __init__(self, binary=None, arguments=(), tls=False, open_files=None):
        self.folder = tempfile.TemporaryDirectory(prefix="kov-bounds-")
        self.certificates = Certificates(self.folder.name) if tls else None
        self.log_path = os.path.join(self.folder.name, "server.log")
        command = [binary or default_binary(), "--port", "0", "--create-schema",
                   "--database", "sqlite:" + os.path.join(self.folder.name, "db.sqlite"),
                   *arguments]
        if self.certificates:
            command += self.certificates.server_arguments()
        limit = None
        if open_files:
            limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))
        self.log_file = open(self.log_path, "wb")
        self.process = subprocess.Popen(command, stdout=self.log_file, stderr=subprocess.STDOUT,
                                        preexec_fn=limit)
        self.port = self.wait_for_port()

    def wait_for_port(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            match = re.search(r"listening on \S+:(\d+)", self.log())
            if match:
                return int(match.group(1))
            if self.process.poll() is not None:
                raise RuntimeError("the server did not start:\n" + self.log())
            time.sleep(0.05)
        raise RuntimeError("the server did not listen in time:\n" + self.log())

    def log(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")

    def status(self, field):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) * 1024
        return 0

    def resident(self):
        return self.status("VmRSS")

    def peak_resident(self):
        return self.status("VmHWM")

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def connect(self, tls=None, timeout=10, source=None, receive_buffer=None):
        """A connection (over TLS when the server speaks it, unless `tls` says otherwise), from
        `source` when given; a small `receive_buffer` keeps what a client does not read with the
        server."""
        raw = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        raw.settimeout(timeout)
        if receive_buffer:
            raw.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        if source:
            raw.bind((source, 0))
        raw.connect(("127.0.0.1", self.port))
        raw.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if tls if tls is not None else self.certificates is not None:
            return self.certificates.client_context().wrap_socket(raw,
                                                                  server_hostname="127.0.0.1")
        return raw

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log_file.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        self.folder.cleanup()


class LineClient:
    """One connection; sends lines and reads whole answer lines."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""
        self.next_id = 1

    def send(self, data):
        self.sock.sendall(data)

    def read_line(self):
        while b"\n" not in self.buffer:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise EOFError("the server closed the connection")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def call(self, method, params):
        id_ = self.next_id
        self.next_id += 1
        self.send(request(id_, method, params))
        return self.read_line()

    def close(self):
        self.sock.close()


def seed(server, code, days):
    """Gives the operator `days` days through the protocol, on a connection of its own."""
    client = LineClient(server.connect(timeout=600))
    insert_days(client, code, days)
    client.close()


def insert_days(client, code, count, first=FIRST_DAY, per_call=5000):
    """Gives the operator `count` consecutive days, `per_call` changes in each SetFeriOper."""
    for start in range(0, count, per_call):
        changes = [{"kind": "insert", "new": [code, first + day, "Dia de medida"]}
                   for day in range(start, min(count, start + per_call))]
        answer = client.call(qualified("SetFeriOper"), [{"fields": FIELDS, "changes": changes}])
        status = answer.get("result", {}).get("status", {})
        if not status.get("ok"):
            raise RuntimeError("seeding failed: %s" % answer)


def served_within(server, seconds, code, tls=None):
    """Time for a fresh client to connect and fetch the operator's days; None when it is not
    served within `seconds`."""
    started = time.monotonic()
    try:
        client = LineClient(server.connect(tls=tls, timeout=seconds))
        answer = client.call(qualified("GetFeriOper"), [code])
        client.close()
    except (OSError, EOFError, ValueError):
        return None
    elapsed = time.monotonic() - started
    ok = answer.get("result", {}).get("status", {}).get("ok")
    return elapsed if ok and elapsed <= seconds else None


def mib(n):
    return n / (1024 * 1024)
