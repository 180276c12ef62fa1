"""`sheenframe design` against hostile local clients: every process on the
machine can reach a loopback port, so none of them may lock the person out,
grow the server without bound or keep it from stopping.

Each case runs against a live designer on a free port, is bounded in what
it sends and how long it takes, and checks its bounds: the person's
requests answered within a second, the server's memory (its resident size
from /proc) grown by at most a few tens of MiB, the connection closed long
before the hostile input ends.
"""

import json
import os
import signal
import socket
import stat
import subprocess
import threading
import time
import unittest

from designer_harness import EXE, EXAMPLES, Designer, test_folder

MIB = 1 << 20
# What a hostile case may grow the server by: a few buffers and at most one
# body of 32 MiB as it is read (with the sanitizers' own keeping of freed
# memory), never the hostile input itself, which runs to gigabytes.
MEMORY_BOUND = 256 * MIB


def copy_example(folder, name):
    with open(os.path.join(EXAMPLES, name), "rb") as source, open(os.path.join(folder, name), "wb") as copy:
        copy.write(source.read())


def resident(process):
    """The process's resident memory in bytes."""
    with open("/proc/%d/status" % process.pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmRSS for %d" % process.pid)


def connect(designer, timeout=5):
    host, port = designer.base[len("http://"):].rsplit(":", 1)
    return socket.create_connection((host, int(port)), timeout=timeout)


def host_of(designer):
    return designer.base[len("http://"):]


def send_until_closed(sock, pieces, limit_seconds):
    """Sends the pieces until the server closes the connection or the time
    is up; the bytes it took."""
    sent, started = 0, time.monotonic()
    try:
        for piece in pieces:
            if time.monotonic() - started > limit_seconds:
                break
            sock.sendall(piece)
            sent += len(piece)
    except (BrokenPipeError, ConnectionResetError, socket.timeout):
        pass
    return sent


def answer_of(sock, limit=1 << 16):
    """What the server answered on the socket before closing it (at most
    limit bytes), or b"" when it only closed it."""
    data = b""
    try:
        while len(data) < limit:
            piece = sock.recv(65536)
            if not piece:
                break
            data += piece
    except (ConnectionResetError, socket.timeout):
        pass
    return data


def status_of(answer):
    return int(answer.split(b" ", 2)[1]) if answer.startswith(b"HTTP/1.1 ") else None


class Slowloris:
    """count connections that each send a request's headers one line at a
    time, a line every interval seconds, for as long as they are open."""

    def __init__(self, designer, count, interval):
        self.stop = threading.Event()
        self.sockets = []
        for _ in range(count):
            s = connect(designer)
            s.sendall((b"GET / HTTP/1.1\r\nHost: %s\r\n" % host_of(designer).encode()))
            self.sockets.append(s)
        self.thread = threading.Thread(target=self._drip, args=(interval,), daemon=True)
        self.thread.start()

    def _drip(self, interval):
        n = 0
        while not self.stop.wait(interval):
            n += 1
            for s in self.sockets:
                try:
                    s.sendall(b"X-Slow-%d: %d\r\n" % (n, n))
                except OSError:
                    pass

    def close(self):
        self.stop.set()
        self.thread.join()
        for s in self.sockets:
            s.close()


class HostileClients(unittest.TestCase):
    def setUp(self):
        self.folder = test_folder("hostile-" + self._testMethodName)
        copy_example(self.folder, "toolbar.json")
        self.designer = Designer(self.folder, "toolbar.json")
        self.designer.get("/api/state")
        self.baseline = resident(self.designer.process)

    def tearDown(self):
        if self.designer.process.poll() is None:
            self.designer.stop()

    def assert_memory_bounded(self):
        grown = resident(self.designer.process) - self.baseline
        self.assertLess(grown, MEMORY_BOUND, "the server grew by %d MiB" % (grown // MIB))

    def assert_answers_within_a_second(self, times=5):
        for _ in range(times):
            started = time.monotonic()
            status, _ = self.designer.request("GET", "/api/state")
            took = time.monotonic() - started
            self.assertEqual(status, 200)
            self.assertLess(took, 1.0, "the person's request took %.2f s" % took)

    def test_slow_headers_do_not_starve_the_person(self):
        drip = Slowloris(self.designer, 80, 0.5)
        try:
            time.sleep(1.0)
            self.assert_answers_within_a_second()
            status, page = self.designer.request("GET", "/", token=False, raw=True)
            self.assertEqual(status, 200)
            # The connections that never finish their headers are closed by
            # their deadline.
            time.sleep(6.0)
            closed = sum(1 for s in drip.sockets if answer_of_nonblocking(s) is not None)
            self.assertEqual(closed, len(drip.sockets))
            self.assert_answers_within_a_second()
        finally:
            drip.close()

    def test_many_idle_connections_are_capped(self):
        held = []
        try:
            for _ in range(400):
                try:
                    held.append(connect(self.designer, timeout=2))
                except OSError:
                    break
            time.sleep(0.3)
            self.assert_answers_within_a_second()
            descriptors = len(os.listdir("/proc/%d/fd" % self.designer.process.pid))
            self.assertLess(descriptors, 300, "the server holds %d descriptors" % descriptors)
        finally:
            for s in held:
                s.close()

    def test_a_flood_of_headers_is_cut_short(self):
        with connect(self.designer) as s:
            line = b"X-Flood: " + b"a" * 1000 + b"\r\n"
            sent = send_until_closed(s, [b"GET / HTTP/1.1\r\nHost: %s\r\n" % host_of(self.designer).encode()] + [line * 64] * 1024, 10)
            answer = answer_of(s)
        self.assertLess(sent, 8 * MIB, "the server took %d MiB of headers" % (sent // MIB))
        self.assertIn(status_of(answer), (431, None))
        # Many small fields are counted too.
        with connect(self.designer) as s:
            s.sendall(b"GET / HTTP/1.1\r\nHost: %s\r\n%s\r\n"
                      % (host_of(self.designer).encode(), b"".join(b"X-%d: 1\r\n" % i for i in range(150))))
            self.assertEqual(status_of(answer_of(s)), 431)
        self.assert_memory_bounded()
        self.assert_answers_within_a_second()

    def test_a_chunked_body_counts_against_the_limit(self):
        with connect(self.designer, timeout=10) as s:
            head = ("PUT /api/form HTTP/1.1\r\nHost: %s\r\nX-Sheenframe-Token: %s\r\n"
                    "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                    % (host_of(self.designer), self.designer.token))
            chunk = b"%x\r\n%s\r\n" % (MIB, b" " * MIB)
            sent = send_until_closed(s, [head.encode()] + [chunk] * 64, 20)
            answer = answer_of(s)
        self.assertLess(sent, 40 * MIB, "the server took %d MiB of a chunked body" % (sent // MIB))
        self.assertEqual(status_of(answer), 413, answer[:200])
        self.assertIn(b"32 MiB", answer)
        self.assert_memory_bounded()

    def test_a_declared_body_over_the_limit_is_refused_at_once(self):
        with connect(self.designer) as s:
            s.sendall(("PUT /api/form HTTP/1.1\r\nHost: %s\r\nX-Sheenframe-Token: %s\r\n"
                       "Content-Length: %d\r\n\r\n" % (host_of(self.designer), self.designer.token, 64 * MIB)).encode())
            self.assertEqual(status_of(answer_of(s)), 413)

    def test_ranges_are_not_multiplied(self):
        status, whole = self.designer.request("GET", "/app.js", token=False, raw=True)
        self.assertEqual(status, 200)
        ranges = ",".join(["0-"] * 1500)
        with connect(self.designer) as s:
            s.sendall(("GET /app.js HTTP/1.1\r\nHost: %s\r\nRange: bytes=%s\r\nConnection: close\r\n\r\n"
                       % (host_of(self.designer), ranges)).encode())
            answer = answer_of(s, limit=64 * MIB)
        self.assertIn(status_of(answer), (200, 416, 431))
        self.assertLessEqual(len(answer), len(whole) + 4096)

    def test_malformed_requests_get_an_answer_and_change_nothing(self):
        before = self.designer.get("/api/form")
        host = host_of(self.designer).encode()
        for request in (b"NONSENSE\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n", b"\x00\x01\x02\r\n\r\n",
                        b"GET / HTTP/1.1\r\nHost: %s\r\nContent-Length: -5\r\n\r\n" % host,
                        b"PUT /api/form HTTP/1.1\r\nHost: %s\r\nContent-Length: 3\r\n"
                        b"Transfer-Encoding: chunked\r\n\r\nabc" % host):
            with connect(self.designer) as s:
                s.sendall(request)
                self.assertIn(status_of(answer_of(s)), (400, 403, 404, 405, 501, None), request)
        self.assertEqual(self.designer.get("/api/form"), before)

    def test_stop_signals_end_it_within_a_second_under_load(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig):
                if self.designer.process.poll() is not None:
                    self.designer = Designer(self.folder, "toolbar.json")
                status, _ = self.designer.request("PATCH", "/api/controls/StatusBar",
                                                  {"properties": {"Caption": "Unsaved %d" % sig}})
                self.assertEqual(status, 200)
                drip = Slowloris(self.designer, 32, 0.2)
                try:
                    started = time.monotonic()
                    self.designer.process.send_signal(sig)
                    self.designer.process.wait(timeout=10)
                    took = time.monotonic() - started
                finally:
                    drip.close()
                self.assertLess(took, 1.0, "it took %.2f s to stop" % took)
                errors = self.designer.process.stderr.read()
                self.assertIn("the changes that were not saved are in ", errors)
                recovered = errors.split("the changes that were not saved are in ")[1].split("\n")[0]
                with open(recovered) as f:
                    self.assertIn("Unsaved %d" % sig, f.read())
                self.assertEqual(stat.S_IMODE(os.stat(recovered).st_mode), 0o600)


def answer_of_nonblocking(sock):
    """None while the server keeps the connection open; what it sent
    before closing it otherwise."""
    sock.setblocking(False)
    try:
        data = sock.recv(65536)
        return data
    except BlockingIOError:
        return None
    except OSError:
        return b""
    finally:
        sock.setblocking(True)


class PortAndBrowser(unittest.TestCase):
    def test_a_second_designer_on_the_same_port_is_refused(self):
        folder = test_folder("hostile-port")
        first = Designer(folder)
        try:
            port = int(first.base.rsplit(":", 1)[1])
            run = subprocess.run([EXE, "design", "--port", str(port)], cwd=folder, capture_output=True, text=True,
                                 timeout=60)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertIn("cannot listen on 127.0.0.1:%d" % port, run.stderr)
            self.assertEqual(first.get("/api/state")["file"], None)
        finally:
            first.stop()

    def test_open_puts_no_token_on_a_command_line(self):
        folder = test_folder("hostile-open")
        seen = os.path.join(folder, "browser-arguments.json")
        browser = os.path.join(folder, "browser")
        with open(browser, "w") as f:
            f.write("#!/usr/bin/python3\nimport json, sys\njson.dump(sys.argv[1:], open(%r, 'w'))\n" % seen)
        os.chmod(browser, 0o755)
        env = dict(os.environ, BROWSER=browser)
        designer = Designer(folder, extra=["--open"], env=env)
        try:
            for _ in range(100):
                if os.path.exists(seen) and os.path.getsize(seen) > 0:
                    break
                time.sleep(0.05)
            with open(seen) as f:
                arguments = json.load(f)
            self.assertEqual(len(arguments), 1)
            self.assertNotIn(designer.token, arguments[0])
            page = arguments[0][len("file://"):] if arguments[0].startswith("file://") else arguments[0]
            self.assertEqual(stat.S_IMODE(os.stat(page).st_mode), 0o600)
            with open(page) as f:
                self.assertIn(designer.url, f.read())
        finally:
            designer.stop()
        self.assertFalse(os.path.exists(page), "the page with the token goes when the designer stops")


if __name__ == "__main__":
    unittest.main()
