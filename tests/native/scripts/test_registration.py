"""Registration of sheenframe.dll as the system's own tools see it:
regsvr32 registers and unregisters, reg reads the registry back.

- MachineRegistration: the keys that `regsvr32 sheenframe.dll` wrote (the
  fixture of the native tests registers the server for the machine).
- Unregistration: `regsvr32 /u` removes exactly what registration wrote,
  compared over full exports of the classes before and after.
- UserRegistration: `regsvr32 /n /i:user` writes the same keys under
  HKCU\\Software\\Classes and nothing for the machine, and its /u removes
  them.
- UserObjects: a script creates the objects while only the user's
  registration exists.

Each test that takes the machine's registration away puts it back, so that
the other native tests find the server registered. The identifiers are
those that our own platform's type library prints (`sheenframe typelib`).
"""

import re
import subprocess
import unittest

import wine_registry as wine

MACHINE = "HKCR"
USER = "HKCU\\Software\\Classes"
MACHINE_CLASSES = "HKLM\\Software\\Classes"

# The component category of controls, under which containers list what they
# can insert.
CONTROL_CATEGORY = "{40FC6ED4-2438-11CF-A3DB-080036F12502}"

# The OLEMISC status of the panel's content: what a container must know of
# a visible control that draws itself and holds other controls.
MISC_STATUS_REQUIRED = {
    0x00001: "RECOMPOSEONRESIZE: it redraws itself when resized",
    0x00010: "CANTLINKINSIDE: it is no source of links",
    0x00080: "INSIDEOUT: it is active in place whenever it shows",
    0x00100: "ACTIVATEWHENVISIBLE: it is active whenever it is visible",
    0x10000: "SIMPLEFRAME: it holds other controls of its container",
    0x20000: "SETCLIENTSITEFIRST: it reads the ambient properties when it starts",
}
MISC_STATUS_FORBIDDEN = {
    0x00002: "ONLYICONIC",
    0x00008: "STATIC",
    0x00040: "ISLINKOBJECT",
    0x00400: "INVISIBLEATRUNTIME: it shows at run time",
    0x01000: "ACTSLIKEBUTTON",
    0x02000: "ACTSLIKELABEL",
    0x04000: "NOUIACTIVATE",
    0x80000: "IGNOREACTIVATEWHENVISIBLE",
}


class Library:
    """The type library's identifiers, from `sheenframe typelib`."""

    GUID = r"(\{[0-9A-Fa-f-]{36}\})"

    def __init__(self, text):
        lines = text.splitlines()
        self.classes = []  # (name, clsid, help, control)
        self.interfaces = []  # (name, iid)
        for i, line in enumerate(lines):
            help_text = lines[i + 1].strip().strip('"') if i + 1 < len(lines) else ""
            if m := re.match(r"^library (\w+) (\d+)\.(\d+) %s$" % self.GUID, line):
                self.name, self.major, self.minor, self.libid = m.group(1), m.group(2), m.group(3), m.group(4)
                self.help = help_text
            elif m := re.match(r"^(?:event )?interface (\w+) %s" % self.GUID, line):
                self.interfaces.append((m.group(1), m.group(2)))
            elif m := re.match(r"^class (\w+) %s(.*)$" % self.GUID, line):
                self.classes.append((m.group(1), m.group(2), help_text, "(control)" in m.group(3)))
        if not self.classes or not self.interfaces:
            raise AssertionError("no classes or interfaces in `sheenframe typelib`:\n" + text)

    @property
    def version(self):
        return "%s.%s" % (self.major, self.minor)

    def prog_ids(self, name):
        """The version-independent and the versioned ProgID of a class."""
        independent = "%s.%s" % (self.name, name)
        return independent, "%s.%s" % (independent, self.major)

    def identifiers(self):
        """Everything that names something of ours in the registry."""
        names = [self.libid] + [iid for _, iid in self.interfaces]
        for name, clsid, _, _ in self.classes:
            names += [clsid, *self.prog_ids(name)]
        return names + [wine.windows_path(wine.SERVER)]


def load_library():
    try:
        done = subprocess.run([wine.SHEENFRAME_EXE, "typelib"], capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise AssertionError("our own platform's `sheenframe typelib` (%s) did not run (make build builds it): %s"
                             % (wine.SHEENFRAME_EXE, e))
    return Library(done.stdout)


def class_keys(library, root):
    """The keys that registration writes for every class, with all their
    values: {path: {value name: data}}; "@" is the default value."""
    server = wine.windows_path(wine.SERVER)
    keys = {}
    for name, clsid, help_text, control in library.classes:
        independent, versioned = library.prog_ids(name)
        key = "%s\\CLSID\\%s" % (root, clsid)
        keys[key] = {"@": help_text}
        keys[key + "\\InprocServer32"] = {"@": server, "ThreadingModel": "Apartment"}
        keys[key + "\\ProgID"] = {"@": versioned}
        keys[key + "\\VersionIndependentProgID"] = {"@": independent}
        keys[key + "\\TypeLib"] = {"@": library.libid}
        keys[key + "\\Version"] = {"@": library.version}
        keys[key + "\\Programmable"] = {}
        if control:
            keys[key + "\\Control"] = {}
            keys[key + "\\ToolboxBitmap32"] = {"@": server + ", 1"}
            keys[key + "\\MiscStatus"] = {"@": "0"}
            keys[key + "\\MiscStatus\\1"] = None  # checked by its bits
            keys[key + "\\Implemented Categories"] = {}
            keys[key + "\\Implemented Categories\\" + CONTROL_CATEGORY] = {}
        keys["%s\\%s" % (root, independent)] = {"@": help_text}
        keys["%s\\%s\\CLSID" % (root, independent)] = {"@": clsid}
        keys["%s\\%s\\CurVer" % (root, independent)] = {"@": versioned}
        keys["%s\\%s" % (root, versioned)] = {"@": help_text}
        keys["%s\\%s\\CLSID" % (root, versioned)] = {"@": clsid}
    return keys


def class_roots(library, root):
    """The keys under which registration writes a class's keys, and
    nothing else: each is the class's own."""
    roots = []
    for name, clsid, _, _ in library.classes:
        roots += ["%s\\CLSID\\%s" % (root, clsid)] + ["%s\\%s" % (root, p) for p in library.prog_ids(name)]
    return roots


def misc_status_problems(data):
    try:
        status = int(data)
    except (TypeError, ValueError):
        return ["MiscStatus\\1 is %r, not a number" % (data,)]
    problems = ["MiscStatus\\1 (%d) lacks %s" % (status, m) for bit, m in MISC_STATUS_REQUIRED.items()
                if not status & bit]
    return problems + ["MiscStatus\\1 (%d) has %s" % (status, m) for bit, m in MISC_STATUS_FORBIDDEN.items()
                       if status & bit]


def class_key_problems(library, root):
    """What differs between the registry and the keys of every class under
    root, read back with reg: missing and unexpected keys and values."""
    expected = class_keys(library, root)
    problems = []
    for top in class_roots(library, root):
        hive = wine.export(top)
        if not hive.has(top):
            problems.append("%s is missing" % top)
            continue
        wanted = [k for k in expected if k.lower() == top.lower() or k.lower().startswith(top.lower() + "\\")]
        known = {k.lower() for k in wanted}
        problems += ["unexpected key %s" % path for path, _ in hive.keys.values() if path.lower() not in known]
        for key in sorted(wanted):
            values = hive.values(key)
            if values is None:
                problems.append("%s is missing" % key)
            elif expected[key] is None:
                problems += misc_status_problems(values.get("@"))
            elif values != expected[key]:
                problems.append("%s holds %r, expected %r" % (key, values, expected[key]))
    return problems


def value_problem(hive, key, name, expected):
    """What is wrong with one value of an export, or None."""
    values = hive.values(key)
    if values is None:
        return "%s is missing" % key
    if values.get(name) != expected:
        return "%s holds %r, expected %s = %r" % (key, values, name, expected)
    return None


def type_library_problems(library, root):
    """The type library's registration, which the system writes from the
    library in the server: its version, its file for this architecture,
    and every interface's key naming the library."""
    version_key = "%s\\TypeLib\\%s\\%s" % (root, library.libid, library.version)
    hive = wine.export(version_key)
    problems = [value_problem(hive, version_key, "@", library.help),
                value_problem(hive, version_key + "\\0\\" + wine.ARCH, "@", wine.windows_path(wine.SERVER))]
    for name, iid in library.interfaces:
        key = "%s\\Interface\\%s" % (root, iid)
        itf = wine.export(key)
        if not itf.has(key):
            problems.append("%s is missing" % key)
            continue
        problems += [value_problem(itf, key, "@", name),
                     value_problem(itf, key + "\\TypeLib", "@", library.libid),
                     value_problem(itf, key + "\\TypeLib", "Version", library.version),
                     None if itf.has(key + "\\ProxyStubClsid32") else "%s\\ProxyStubClsid32 is missing" % key]
    return list(dict.fromkeys(p for p in problems if p))


def difference(before, after, ignore=lambda kind, path, values: False):
    """The keys in which two exports differ, one line each: a key only
    the second holds ("added"), only the first ("removed"), each with the
    count of the keys under it that went with it, or whose values differ
    ("changed"); except those that ignore(kind, path, values) lets pass."""
    changes = {}  # lower-case path -> [kind, path, values]
    for key in sorted(set(before.keys) | set(after.keys)):
        path = (after.keys.get(key) or before.keys[key])[0]
        old, new = before.values(path), after.values(path)
        if old is None and not ignore("added", path, new):
            changes[key] = ["added", path, new]
        elif new is None and not ignore("removed", path, old):
            changes[key] = ["removed", path, old]
        elif old is not None and new is not None and old != new:
            changes[key] = ["changed", path, "%s -> %s" % (old, new)]
    lines = []
    for key, (kind, path, values) in changes.items():
        parent = key.rsplit("\\", 1)[0]
        if kind != "changed" and changes.get(parent, [None])[0] == kind:
            continue  # told with its parent
        under = sum(1 for k in changes if k.startswith(key + "\\") and changes[k][0] == kind)
        lines.append("%-7s %s %s%s" % (kind, path, values or "", " and %d keys under it" % under if under else ""))
    return lines


def ours(library, hive):
    """The lines of an export that name something of ours."""
    names = [n.lower() for n in library.identifiers()]
    return sorted(line for line in hive.lines() if any(n in line.lower() for n in names))


class RegistrationTest(unittest.TestCase):
    library = None

    @classmethod
    def setUpClass(cls):
        cls.library = load_library()

    def assertNoProblems(self, problems):
        if problems:
            self.fail("\n" + "\n".join(problems))

    def restore_machine_registration(self):
        # The other native tests need the server registered for the machine.
        self.addCleanup(wine.register_machine)


class MachineRegistration(RegistrationTest):
    def test_every_class_has_its_keys_and_only_those(self):
        problems = class_key_problems(self.library, MACHINE)
        self.assertNoProblems(problems)

    def test_the_type_library_and_its_interfaces_are_registered(self):
        problems = type_library_problems(self.library, MACHINE)
        self.assertNoProblems(problems)


class Unregistration(RegistrationTest):
    def test_unregistering_removes_exactly_what_registering_wrote(self):
        self.restore_machine_registration()
        wine.unregister_machine()
        before = [wine.export(MACHINE), wine.export(USER)]
        self.assertNoProblems(["left by an unregistration: " + line
                               for hive in before for line in ours(self.library, hive)])
        wine.register_machine()
        for _, clsid, _, _ in self.library.classes:
            key = "%s\\CLSID\\%s" % (MACHINE, clsid)
            self.assertTrue(wine.export(key).has(key), "registration wrote no %s" % key)
        wine.unregister_machine()
        after = [wine.export(MACHINE), wine.export(USER)]
        # Nothing else runs while this test runs, and the system writes
        # nothing into the classes on its own: the two exports must agree
        # line by line.
        problems = difference(before[0], after[0]) + difference(before[1], after[1])
        self.assertNoProblems(problems)


# The keys that a user's registration may leave behind: the containers of
# the user's classes, which hold the classes of every program.
USER_CONTAINERS = {USER.lower()} | {("%s\\%s" % (USER, k)).lower() for k in ("CLSID", "TypeLib", "Interface")}


def left_container(kind, path, values):
    return kind == "added" and path.lower() in USER_CONTAINERS and not values


class UserRegistration(RegistrationTest):
    def test_the_user_registration_writes_only_the_users_classes(self):
        self.restore_machine_registration()
        wine.unregister_machine()
        machine_before, user_before = wine.export(MACHINE_CLASSES), wine.export(USER)
        self.assertNoProblems(["in the user's classes already: " + line for line in ours(self.library, user_before)])
        wine.register_user()
        self.addCleanup(wine.unregister_user)
        machine_after = wine.export(MACHINE_CLASSES)
        problems = class_key_problems(self.library, USER) + type_library_problems(self.library, USER)
        problems += ["for the machine: " + line for line in difference(machine_before, machine_after)]
        self.assertNoProblems(problems)

    def test_the_user_unregistration_removes_the_users_classes(self):
        self.restore_machine_registration()
        wine.unregister_machine()
        user_before = wine.export(USER)
        wine.register_user()
        wine.unregister_user()
        user_after = wine.export(USER)
        problems = difference(user_before, user_after, ignore=left_container)
        self.assertNoProblems(problems)


PROBE_PROG_ID = "SheenframeTest.UserProbe"
PROG_IDS = ["Sheenframe.Gradient", "Sheenframe.Gradient.1", "Sheenframe.Sheenframe", "Sheenframe.Sheenframe.1"]


class UserObjects(RegistrationTest):
    def system_reads_users_classes(self):
        """Whether the system's COM finds a class registered for the user
        alone at all: a ProgID of ours for a class of the system's own
        (the script runtime's dictionary), written under the user's
        classes, must create that class."""
        dictionary = wine.export(MACHINE + "\\Scripting.Dictionary\\CLSID")
        clsid = (dictionary.values(MACHINE + "\\Scripting.Dictionary\\CLSID") or {}).get("@")
        self.assertIsNotNone(clsid, "the system's Scripting.Dictionary is not registered")
        probe = "%s\\%s" % (USER, PROBE_PROG_ID)
        wine.reg("add", probe + "\\CLSID", "/ve", "/d", clsid, "/f")
        try:
            return wine.cscript("creatable.vbs", PROBE_PROG_ID).returncode == 0
        finally:
            wine.reg("delete", probe, "/f")

    def test_a_script_creates_the_objects_of_the_users_registration(self):
        self.restore_machine_registration()
        wine.unregister_machine()
        wine.register_user()
        self.addCleanup(wine.unregister_user)
        if not self.system_reads_users_classes():
            self.skipTest("the system's COM does not read classes registered for the user alone: a ProgID "
                          "of a system class under %s is not found either" % USER)
        done = wine.cscript("creatable.vbs", *PROG_IDS)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("created %d" % len(PROG_IDS), done.stdout)


if __name__ == "__main__":
    unittest.main()
