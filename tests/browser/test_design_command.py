"""`sheenframe design` as a program: it prints its address and serves its
page there; a stop by Ctrl-C or SIGTERM keeps unsaved changes in a
recovery copy beside the form, and a start after that says so; a taken
port is a clear error; a form that does not exist yet is a new one that
Save writes there."""

import json
import os
import signal
import socket
import subprocess
import unittest

from designer_harness import EXE, EXAMPLES, Designer, test_folder


def copy_example(folder, name):
    with open(os.path.join(EXAMPLES, name), "rb") as source, open(os.path.join(folder, name), "wb") as copy:
        copy.write(source.read())


class DesignCommand(unittest.TestCase):
    def test_it_serves_the_page_at_the_address_it_prints(self):
        folder = test_folder("serves")
        copy_example(folder, "gallery.json")
        designer = Designer(folder, "gallery.json")
        try:
            self.assertRegex(designer.url, r"^http://127\.0\.0\.1:\d+/\?token=[0-9a-f]{64}$")
            status, page = designer.request("GET", "/", token=False, raw=True)
            self.assertEqual(status, 200)
            self.assertIn(b"Sheenframe Designer", page)
            state = designer.get("/api/state")
            self.assertEqual((state["file"], state["form"]["width"], state["form"]["height"]), ("gallery.json", 960, 916))
        finally:
            status, errors = designer.stop()
        self.assertEqual((status, errors), (0, ""))

    def test_unsaved_changes_go_to_a_recovery_copy_on_sigterm_and_ctrl_c(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            folder = test_folder("recovery-%d" % sig)
            copy_example(folder, "toolbar.json")
            designer = Designer(folder, "toolbar.json")
            status, _ = designer.request("PATCH", "/api/controls/StatusBar", {"properties": {"Caption": "Unsaved"}})
            self.assertEqual(status, 200)
            form = designer.get("/api/form")
            status, errors = designer.stop(sig)
            self.assertEqual(status, 0, errors)
            recovery = os.path.join(folder, "toolbar.recovered.json")
            self.assertIn("the changes that were not saved are in " + recovery, errors)
            with open(recovery) as f:
                self.assertEqual(json.load(f), form)
            with open(os.path.join(folder, "toolbar.json"), "rb") as f, open(os.path.join(EXAMPLES, "toolbar.json"), "rb") as g:
                self.assertEqual(f.read(), g.read(), "the form itself is as it was")
            # The next start says where the changes are.
            again = Designer(folder, "toolbar.json")
            status, errors = again.stop()
            self.assertEqual(status, 0)
            self.assertIn("toolbar.recovered.json holds changes that were not saved", errors)

    def test_an_earlier_or_read_only_copy_is_kept_and_the_changes_go_to_another(self):
        folder = test_folder("recovery-kept")
        copy_example(folder, "toolbar.json")
        earlier = os.path.join(folder, "toolbar.recovered.json")
        with open(earlier, "w") as f:
            f.write("an earlier session's changes")
        os.chmod(earlier, 0o444)
        designer = Designer(folder, "toolbar.json")
        status, _ = designer.request("PATCH", "/api/controls/StatusBar", {"properties": {"Caption": "Mine"}})
        self.assertEqual(status, 200)
        status, errors = designer.stop()
        self.assertEqual(status, 0, errors)
        mine = os.path.join(folder, "toolbar.recovered-2.json")
        self.assertIn("the changes that were not saved are in " + mine, errors)
        with open(earlier) as f:
            self.assertEqual(f.read(), "an earlier session's changes")
        with open(mine) as f:
            self.assertIn("Mine", f.read())
        # The next start offers both.
        again = Designer(folder, "toolbar.json")
        status, errors = again.stop()
        self.assertIn("toolbar.recovered-2.json holds changes", errors)
        self.assertIn("toolbar.recovered.json holds changes", errors)

    def test_a_saved_form_leaves_no_recovery_copy(self):
        folder = test_folder("saved")
        designer = Designer(folder, "new.json")
        designer.request("POST", "/api/controls", {"class": "Sheenframe"})
        status, answer = designer.request("POST", "/api/save", {})
        self.assertEqual(status, 200, answer)
        status, errors = designer.stop()
        self.assertEqual((status, errors), (0, ""))
        self.assertEqual(sorted(os.listdir(folder)), ["new.json"])

    def test_a_new_form_without_a_file_recovers_as_untitled(self):
        folder = test_folder("untitled")
        designer = Designer(folder)
        designer.request("POST", "/api/controls", {"class": "Label"})
        status, errors = designer.stop()
        self.assertEqual(status, 0)
        self.assertTrue(os.path.exists(os.path.join(folder, "Untitled.recovered.json")), errors)

    def test_a_port_in_use_is_a_clear_error(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            folder = test_folder("port")
            run = subprocess.run([EXE, "design", "--port", str(port)], cwd=folder, capture_output=True, text=True,
                                 timeout=60)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertIn("cannot listen on 127.0.0.1:%d" % port, run.stderr)
        self.assertIn("--port 0", run.stderr)

    def test_bad_arguments_are_usage_errors(self):
        for args in (["--port", "70000"], ["--port"], ["--colour"], ["a.json", "b.json"]):
            run = subprocess.run([EXE, "design"] + args, capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 2, args)
            self.assertIn("sheenframe design: error: ", run.stderr)


if __name__ == "__main__":
    unittest.main()
