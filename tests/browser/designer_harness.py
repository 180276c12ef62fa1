"""What the designer's end-to-end tests share: a `sheenframe design`
process on a free port in a folder of the test's own, its API, and a
headless Chromium driven by Selenium, at 1280 x 800, whose console the
tests read.

The build tells the tests where things are through the environment:
SHEENFRAME_EXE (the program), SHEEN_EXAMPLES_DIR (the example forms) and
SHEEN_TEST_OUTPUT (where a test keeps its files).
"""

import json
import os
import selectors
import shutil
import signal
import subprocess
import tempfile
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

EXE = os.environ.get("SHEENFRAME_EXE", "sheenframe")
EXAMPLES = os.environ.get("SHEEN_EXAMPLES_DIR", "examples")
OUTPUT = os.environ.get("SHEEN_TEST_OUTPUT", tempfile.gettempdir())
WIDTH, HEIGHT = 1280, 800
# Where the designers of the tests keep their folders' tokens, rather than
# the home of whoever runs the tests.
STATE = os.path.join(OUTPUT, "browser", "state")


def test_folder(name):
    """An emptied folder of the build's test output for one test."""
    folder = os.path.join(OUTPUT, "browser", name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


class Designer:
    """`sheenframe design [FORM] --port 0`, started in folder."""

    def __init__(self, folder, form=None, extra=(), env=None):
        args = [EXE, "design"] + ([form] if form else []) + ([] if "--port" in extra else ["--port", "0"]) + list(extra)
        env = dict(env if env is not None else os.environ)
        env.setdefault("XDG_STATE_HOME", STATE)
        self.process = subprocess.Popen(args, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                        env=env)
        line = self._first_line(timeout=60)
        prefix = "Designer at "
        if not line.startswith(prefix):
            self.process.kill()
            raise AssertionError("the designer printed %r, stderr: %s" % (line, self.process.stderr.read()))
        self.url = line[len(prefix):].strip()
        self.base, self.token = self.url.split("/?token=")

    def _first_line(self, timeout):
        selector = selectors.DefaultSelector()
        selector.register(self.process.stdout, selectors.EVENT_READ)
        if not selector.select(timeout):
            self.process.kill()
            raise AssertionError("the designer printed no address within %d s" % timeout)
        return self.process.stdout.readline()

    def request(self, method, path, body=None, token=True, raw=False):
        """(status, answer): JSON as Python values, pictures as bytes."""
        data = None if body is None else (body if isinstance(body, bytes) else json.dumps(body).encode())
        request = urllib.request.Request(self.base + path, data=data, method=method)
        if token:
            request.add_header("X-Sheenframe-Token", self.token)
        if data is not None:
            request.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                status, payload, kind = response.status, response.read(), response.headers.get("Content-Type", "")
        except urllib.error.HTTPError as error:
            status, payload, kind = error.code, error.read(), error.headers.get("Content-Type", "")
        if raw or not kind.startswith("application/json"):
            return status, payload
        return status, json.loads(payload)

    def get(self, path):
        status, answer = self.request("GET", path)
        assert status == 200, "GET %s: %s %s" % (path, status, answer)
        return answer

    def stop(self, sig=signal.SIGTERM):
        """Stops it by its process id; (exit status, standard error)."""
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("the designer did not stop within 60 s of its signal")
        return self.process.returncode, self.process.stderr.read()


class Browser:
    """Debian's Chromium, headless, with a profile of its own."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="sheenframe-chromium-")
        options = Options()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--window-size=%d,%d" % (WIDTH, HEIGHT), "--user-data-dir=" + self.profile):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        # The page itself gets exactly the size a person's screen gives it.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
        self.messages = []

    def console(self):
        """What the page wrote on its console since the last call."""
        self.messages += self.driver.get_log("browser")
        return self.messages

    def errors(self):
        return [m for m in self.console() if m["level"] == "SEVERE"]

    def wait(self, condition, timeout=30, what="the page"):
        # The page redraws parts of itself as answers come: an element found
        # a moment ago may be gone, and is looked for again.
        return WebDriverWait(self.driver, timeout, poll_frequency=0.05,
                             ignored_exceptions=(StaleElementReferenceException, NoSuchElementException)).until(
            lambda d: condition(d), message="waiting for " + what)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


# The picture the canvas shows, read back through a canvas of the page:
# 0xRRGGBB at a form pixel.
PIXEL_SCRIPT = """
const img = document.getElementById('picture');
const c = document.createElement('canvas');
c.width = img.naturalWidth; c.height = img.naturalHeight;
const g = c.getContext('2d');
g.drawImage(img, 0, 0);
const d = g.getImageData(arguments[0], arguments[1], 1, 1).data;
return (d[0] << 16) | (d[1] << 8) | d[2];
"""


def canvas_pixel(driver, x, y):
    return driver.execute_script(PIXEL_SCRIPT, x, y)


def png_pixel(png, x, y):
    """0xRRGGBB of a PNG's pixel, decoded with the standard library alone."""
    import struct
    import zlib
    assert png[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, width, height, kind = 8, b"", 0, 0, 0
    while at < len(png):
        length, tag = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6)
        elif tag == b"IDAT":
            chunks += body
        at += 12 + length
    channels = 3 if kind == 2 else 4
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for row in range(height):
        filter_type = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 0xFF
            elif filter_type == 2:
                line[i] = (line[i] + up) & 0xFF
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif filter_type == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(line)
        previous = line
    pixel = rows[y][x * channels:x * channels + 3]
    return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2]
