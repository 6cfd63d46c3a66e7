"""What the independent clients of this folder share, and all they share: a kov_appserver of
their own on a fresh SQLite file, and the count of calls that many processes end within one
window."""
import contextlib
import multiprocessing
import os
import re
import subprocess
import sys
import time


@contextlib.contextmanager
def started(program, folder, options=()):
    """kov_appserver on a fresh SQLite file, FOLDER/days.db, its log in FOLDER/server.log: yields
    the process and the port it listens on, and stops it on the way out."""
    log = open(os.path.join(folder, "server.log"), "w+")
    process = subprocess.Popen([program, "--port", "0", "--database",
                                "sqlite:" + os.path.join(folder, "days.db"), "--create-schema"]
                               + list(options), stderr=log)
    try:
        port = None
        while port is None:
            time.sleep(0.05)
            log.seek(0)
            text = log.read()
            if process.poll() is not None:
                sys.exit("kov_appserver ended before listening:\n" + text)
            found = re.search(r"listening on [^\s:]+:(\d+)", text)
            port = found and int(found.group(1))
        yield process, port
    finally:
        process.terminate()
        process.wait()
        log.close()


def calls_per_second(target, arguments, seconds):
    """One process for each tuple of ARGUMENTS, each running TARGET(*arguments, start, end,
    counts), which puts in COUNTS the calls it ended between start and end; gives their sum per
    second of the window. The window opens a second from now, when every process is ready."""
    counts = multiprocessing.Queue()
    start = time.monotonic() + 1.0
    end = start + seconds
    workers = [multiprocessing.Process(target=target, args=tuple(own) + (start, end, counts))
               for own in arguments]
    for worker in workers:
        worker.start()
    total = sum(counts.get() for _ in workers)
    for worker in workers:
        worker.join()
    return total / seconds
