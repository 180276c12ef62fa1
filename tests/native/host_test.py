#!/usr/bin/env python3
"""The native host's answers to what it is given, case by case: a form it
renders (a panel with a picture and a font, a panel inside it, a label and
a box) leaves no GDI or USER object alive and writes a PNG of the form's
size; a missing form file, a file that is not JSON, a file that is not a
form and bad arguments get their message and exit status, never a crash.

  host_test.py NATIVE_HOST

Runs under scripts/run-native-tests (Wine, its prefix and display); the
host runs through tests/native/wine-program.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

from compare_with_linux import ARCH, WINE_PROGRAM, read_png, windows_path

# A 2 x 2 24-bit BMP: red, green over blue, white.
PICTURE = ("Qk1GAAAAAAAAADYAAAAoAAAAAgAAAAIAAAABABgAAAAAABAAAAAAAAAAAAAAAAAAAAAAAAAA"
           "/wAAAP8AAAD/AAAA////AAA=")

FORM = {
    "format": "sheenframe-form", "version": 2,
    "form": {"name": "Small", "width": 200, "height": 120, "properties": {"ScaleMode": 3, "BackColor": 0x00F0F0F0}},
    "controls": [
        {"class": "Box", "name": "Box1", "left": 4, "top": 4, "width": 40, "height": 40,
         "properties": {"FillColor": 0x000000FF}},
        {"class": "Sheenframe", "name": "Panel1", "left": 10, "top": 10, "width": 150, "height": 90,
         "properties": {"Caption": "Panel", "Style": 2, "AutoSize": 1,
                        "Picture": {"type": "picture", "format": "bmp", "data": PICTURE},
                        "Font": {"type": "font", "name": "Arial", "size": 12, "bold": True, "italic": False,
                                 "underline": False, "strikethrough": False}},
         "controls": [
             {"class": "Sheenframe", "name": "Inner", "left": 20, "top": 20, "width": 60, "height": 30,
              "properties": {"Style": 3, "BackColor": 0x00C0C0C0}},
             {"class": "Label", "name": "Label1", "left": 90, "top": 60, "width": 50, "height": 16,
              "properties": {"Caption": "Label", "BackStyle": 0}},
         ]},
    ],
}

# (name, arguments with {form}, {json} and {out} for the files, the exit
# status, a pattern the standard error must hold, whether the PNG is written)
CASES = [
    ("renders without leaking", ["render", "{form}", "-o", "{out}", "--count-objects"], 0,
     r"objects left alive: 0 GDI and 0 windows of the host's own; the platform counts 0 GDI and 0 USER objects",
     True),
    ("a missing form", ["render", "{missing}", "-o", "{out}"], 1,
     r"^sheenframe-host render: error: cannot read the form '.*missing\.json': ", False),
    ("a file that is not JSON", ["render", "{json}", "-o", "{out}"], 1,
     r"^.*broken\.json:2:\d+: error: .*\nsheenframe-host render: error: .*broken\.json: 1 error$", False),
    ("a file that is not a form", ["render", "{notform}", "-o", "{out}"], 1,
     r"^sheenframe-host render: error: .*notform\.json", False),
    ("no form", ["render"], 2, r"^sheenframe-host render: error: the form file is missing", False),
    ("an unknown option", ["render", "{form}", "--frobnicate"], 2,
     r"^sheenframe-host render: error: unknown option '--frobnicate'", False),
    ("an unknown command", ["paint", "{form}"], 2, r"^sheenframe-host: error: unknown command 'paint'", False),
]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    host = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        files = {"form": os.path.join(work, "small.json"), "json": os.path.join(work, "broken.json"),
                 "notform": os.path.join(work, "notform.json"), "missing": os.path.join(work, "missing.json"),
                 "out": os.path.join(work, "out.png")}
        json.dump(FORM, open(files["form"], "w"))
        open(files["json"], "w").write('{"format": "sheenframe-form",\n "version": }\n')
        json.dump({"format": "something else"}, open(files["notform"], "w"))
        for name, args, status, pattern, writes in CASES:
            if os.path.exists(files["out"]):
                os.remove(files["out"])
            argv = [windows_path(files[a[1:-1]]) if a.startswith("{") else a for a in args]
            run = subprocess.run([WINE_PROGRAM, ARCH, host, *argv], capture_output=True, text=True, timeout=100)
            problems = []
            if run.returncode != status:
                problems.append(f"exit status {run.returncode}, expected {status}")
            if not re.search(pattern, run.stderr, re.MULTILINE):
                problems.append(f"standard error does not say /{pattern}/")
            if writes:
                if not os.path.exists(files["out"]):
                    problems.append("no picture written")
                else:
                    rows = read_png(files["out"])
                    size = (len(rows[0]), len(rows))
                    if size != (FORM["form"]["width"], FORM["form"]["height"]):
                        problems.append(f"the picture is {size}, not the form's size")
                    elif rows[2][2] != (0xF0, 0xF0, 0xF0) or rows[6][6] != (0xFF, 0x00, 0x00):
                        problems.append(f"the form's colour or the box's is not where it is: {rows[2][2]}, {rows[6][6]}")
            elif os.path.exists(files["out"]):
                problems.append("a picture was written")
            if problems:
                failures += 1
                print(f"{name}: " + "; ".join(problems) + f"\n  standard error: {run.stderr.strip()}")
            else:
                print(f"{name}: as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
