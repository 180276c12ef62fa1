"""The system's own programs that the registration tests run, under the
test run's Wine for one architecture: regsvr32, reg and cscript, each the
architecture's own (a 32-bit process sees the 32-bit view of the
registry), through tests/native/wine-program; and the exports of reg read
back.

The build tells the tests where things are through the environment:
SHEEN_NATIVE_ARCH (win32 or win64), SHEEN_WINE_PROGRAM (wine-program),
SHEEN_SERVER (sheenframe.dll) and SHEENFRAME_EXE (our own platform's
sheenframe, which prints the type library).
"""

import os
import re
import subprocess
import tempfile

ARCH = os.environ.get("SHEEN_NATIVE_ARCH", "win32")
WINE_PROGRAM = os.environ.get("SHEEN_WINE_PROGRAM", "wine-program")
SERVER = os.environ.get("SHEEN_SERVER", "sheenframe.dll")
SHEENFRAME_EXE = os.environ.get("SHEENFRAME_EXE", "sheenframe")
SCRIPTS = os.path.dirname(os.path.abspath(__file__))


def windows_path(path):
    """The path of a file of this machine on Wine's Z: drive, as
    wine-program gives it to the programs (which register the server under
    that path)."""
    return "Z:" + os.path.realpath(path).replace("/", "\\")


def run(*args, check=True):
    """Runs one of the system's programs (or a program of ours) under Wine
    and answers its exit status and output."""
    # The output goes to files, not pipes: a Wine server that the program
    # starts keeps the program's descriptors open until it stops, seconds
    # later, and reading a pipe would wait for it.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run([WINE_PROGRAM, ARCH] + list(args), stdin=subprocess.DEVNULL, stdout=out,
                                stderr=err, timeout=120).returncode
        out.seek(0)
        err.seek(0)
        done = subprocess.CompletedProcess(args, status, out.read().decode(errors="replace"),
                                           err.read().decode(errors="replace"))
    if check and done.returncode != 0:
        raise AssertionError("%s exited with %d: %s%s" % (" ".join(args), done.returncode, done.stdout, done.stderr))
    return done


def regsvr32(*options):
    """`regsvr32 /s OPTIONS sheenframe.dll`: silent, its status is the
    result."""
    run("regsvr32", "/s", *options, SERVER)


def register_machine():
    regsvr32()


def unregister_machine():
    regsvr32("/u")


def register_user():
    regsvr32("/n", "/i:user")


def unregister_user():
    regsvr32("/u", "/n", "/i:user")


def cscript(script, *args):
    """The system's script host on one of the scripts beside this file."""
    return run("cscript", "//nologo", os.path.join(SCRIPTS, script), *args, check=False)


def reg(*args, check=True):
    return run("reg", *args, check=check)


class Hive:
    """A registry subtree as `reg export` writes it: every key with its
    values, each value as the export spells its data. Names of keys and
    values are compared in any case, as the registry compares them."""

    def __init__(self):
        self.keys = {}  # lower-case path -> (path, {lower-case name: (name, data)})

    def add_key(self, path):
        return self.keys.setdefault(path.lower(), (path, {}))[1]

    def has(self, path):
        return path.lower() in self.keys

    def values(self, path):
        """The values of a key as {name: data}, the default value under
        the name "@"; None when the key is not there."""
        entry = self.keys.get(path.lower())
        return None if entry is None else {name: data for name, data in entry[1].values()}

    def subkeys(self, path):
        """The names of the key's direct subkeys, in lower case."""
        prefix = path.lower() + "\\"
        return sorted({k[len(prefix):].split("\\")[0] for k in self.keys if k.startswith(prefix)})

    def lines(self):
        """Every key and value as one line each: what two exports are
        compared by."""
        out = set()
        for path, values in self.keys.values():
            out.add("[%s]" % path.lower())
            for name, data in values.values():
                out.add("[%s] %s=%s" % (path.lower(), name.lower(), data))
        return out


# The roots as the tests name them; an export spells them out.
_ROOTS = {"HKEY_CLASSES_ROOT": "HKCR", "HKEY_CURRENT_USER": "HKCU", "HKEY_LOCAL_MACHINE": "HKLM"}

_STRING = re.compile(r'^"((?:[^"\\]|\\.)*)"$')
_VALUE = re.compile(r'^(@|"(?:[^"\\]|\\.)*")=(.*)$')


def _unquote(text):
    """A quoted name or string of an export, without its escapes."""
    match = _STRING.match(text)
    if not match:
        return text
    return re.sub(r"\\(.)", r"\1", match.group(1))


def parse_export(text):
    """The Hive of the text of a `reg export` file."""
    hive = Hive()
    values = None
    logical = ""
    for raw in text.splitlines():
        logical += raw.strip() if logical else raw
        if logical.endswith("\\") and not logical.startswith("["):
            logical = logical[:-1]  # the data goes on on the next line
            continue
        line, logical = logical, ""
        if line.startswith("[") and line.endswith("]"):
            root, _, rest = line[1:-1].partition("\\")
            values = hive.add_key(_ROOTS.get(root, root) + ("\\" + rest if rest else ""))
        elif values is not None and _VALUE.match(line):
            name, data = _VALUE.match(line).groups()
            name = "@" if name == "@" else _unquote(name)
            values[name.lower()] = (name, _unquote(data) if data.startswith('"') else data)
    return hive


def export(key):
    """`reg export KEY`: the Hive of a key and everything under it; empty
    when the key is not there."""
    with tempfile.TemporaryDirectory(prefix="sheen-reg-") as folder:
        path = os.path.join(folder, "export.reg")
        done = reg("export", key, windows_path(folder) + "\\export.reg", "/y", check=False)
        if done.returncode != 0:
            if "Unable to find" in done.stdout + done.stderr:
                return Hive()
            raise AssertionError("reg export %s failed: %s%s" % (key, done.stdout, done.stderr))
        with open(path, "rb") as f:
            data = f.read()
    # The system's reg writes UTF-16 with a byte-order mark.
    text = data.decode("utf-16") if data[:2] in (b"\xff\xfe", b"\xfe\xff") else data.decode("utf-8")
    return parse_export(text)
