"""The designer's everyday tools in headless Chromium, on a form of boxes
and a panel holding a label: the rubber band and a group's move as one
step, align and distribute, snapping with its guide, copy and paste with
children and new names (and into another designer's tab through the
system's clipboard), Tab from the canvas into the properties, the filter,
bold and reset of the property grid, a put that raises after storing,
Save As, the recovery banner, and a designer that stops and starts again."""

import json
import os
import signal
import socket
import unittest

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from designer_harness import Browser, Designer, test_folder
from test_designer_page import DesignerPage

FORM = {
    "format": "sheenframe-form", "version": 2, "form": {"name": "Tools", "width": 320, "height": 200},
    "controls": [
        {"class": "Box", "name": "Box1", "left": 20, "top": 20, "width": 40, "height": 30},
        {"class": "Box", "name": "Box2", "left": 90, "top": 40, "width": 40, "height": 30},
        {"class": "Box", "name": "Box3", "left": 200, "top": 30, "width": 30, "height": 30},
        {"class": "Sheenframe", "name": "Header", "left": 20, "top": 120, "width": 150, "height": 60,
         "properties": {"Style": "sfsGradient", "Caption": "Header"},
         "controls": [{"class": "Label", "name": "Title", "left": 8, "top": 8, "width": 60, "height": 16}]},
    ]}


class Tools(DesignerPage):
    form_text = json.dumps(FORM)

    def left_of(self, name):
        return self.control(name)["left"]

    def click_at(self, x, y, shift=False):
        actions = self.at(x, y)
        if shift:
            actions.key_down(Keys.SHIFT).click().key_up(Keys.SHIFT)
        else:
            actions.click()
        actions.perform()

    def selection(self):
        return self.d.execute_script("return document.getElementById('status-selection').textContent")

    def layout(self, command):
        self.el("#cmd-layout").click()
        self.el('#menu [data-command="%s"]' % command).click()

    def test_rubber_band_group_move_one_undo_distribute_and_align(self):
        self.at(5, 5).click_and_hold().move_by_offset(60, 30).move_by_offset(75, 45).release().perform()
        self.wait_for(lambda: self.selection() == "2 controls selected", "the band's selection")
        # A drag of either moves both (Alt: no snapping), one step of Undo.
        self.at(30, 30).key_down(Keys.ALT).click_and_hold().move_by_offset(10, 5).move_by_offset(10, 5).release() \
            .key_up(Keys.ALT).perform()
        self.wait_for(lambda: (self.left_of("Box1"), self.left_of("Box2")) == (40, 110), "the group moved")
        self.assertEqual(self.control("Box2")["top"], 50)
        self.wait_for(lambda: self.designer.get("/api/state")["undo"] == "Move 2 controls", "the step's label")
        self.el("#cmd-undo").click()
        self.wait_for(lambda: (self.left_of("Box1"), self.left_of("Box2")) == (20, 90), "one undo for both")

        # Three boxes spread evenly, then lined up on the last one chosen.
        self.wait_picture_of(self.revision())
        self.click_at(30, 30)
        self.click_at(100, 50, shift=True)
        self.click_at(210, 40, shift=True)
        self.wait_for(lambda: self.selection() == "3 controls selected", "three selected")
        self.layout("distribute-horizontal")
        self.wait_for(lambda: [self.left_of(n) for n in ("Box1", "Box2", "Box3")] == [20, 110, 200], "distributed")
        self.layout("align-lefts")
        self.wait_for(lambda: [self.left_of(n) for n in ("Box1", "Box2", "Box3")] == [200, 200, 200], "aligned")
        self.assertEqual(self.designer.get("/api/state")["undo"], "Align 3 controls")

    def test_a_drag_snaps_to_another_controls_edge_and_shows_the_guide(self):
        self.wait_picture_of(self.revision())
        # Box3's left edge is at 200: Box2 (at 90) let go 2 pixels short.
        self.at(100, 50).click_and_hold().move_by_offset(50, 0).move_by_offset(58, 0).perform()
        self.wait_for(lambda: self.d.find_elements(By.CSS_SELECTOR, "#overlay .guide.x"), "the guide")
        guide = self.el("#overlay .guide.x")
        self.assertEqual(guide.value_of_css_property("left"), "200px")
        ActionChains(self.d).release().perform()
        self.wait_for(lambda: self.left_of("Box2") == 200, "the snapped box")

    def test_copy_and_paste_with_children_and_new_names_also_in_another_designers_tab(self):
        self.d.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.designer.base, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.wait_picture_of(self.revision())
        self.click_at(150, 170)  # the panel, beside its label
        self.wait_for(lambda: self.el("#props-target").get_attribute("value") == "Header", "the panel selected")
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: self.el("#status-message").text == "Copied Header", "the copy")
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: self.designer.request("GET", "/api/controls/Header1")[0] == 200, "the pasted panel")
        copy = self.control("Header1")
        self.assertEqual((copy["left"], copy["top"]), (28, 128))
        self.assertEqual(self.control("Title1")["parent"], "Header1")
        self.assertEqual(self.designer.get("/api/state")["undo"], "Paste Header1")
        # Ctrl+D: another copy, a step further.
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("d").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: self.designer.request("GET", "/api/controls/Header2")[0] == 200, "the duplicate")

        # Another designer, in another tab of the browser, pastes what the
        # duplicate copied (Header1, with its Title1) from the system's
        # clipboard, under the names it had.
        # A folder of its own, emptied: a recovery copy from an earlier run
        # would show its notice, and the page pastes nothing while it does.
        other_folder = test_folder(self.id().split(".")[-1] + "-other")
        other = Designer(other_folder)
        try:
            self.d.switch_to.new_window("tab")
            self.d.get(other.url)
            self.browser.wait(lambda d: d.execute_script(
                "const i = document.getElementById('picture'); return i.complete && i.naturalWidth > 0"),
                what="the other designer's page")
            # Its properties list the form once it has the form's state.
            self.browser.wait(lambda d: d.execute_script(
                "return document.getElementById('props-target').options.length > 0"),
                what="the other designer's form")
            self.d.execute_script("document.getElementById('viewport').focus()")
            ActionChains(self.d).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
            try:
                self.browser.wait(lambda d: other.request("GET", "/api/controls/Header1")[0] == 200,
                                  what="the panel pasted in the other designer")
            except TimeoutException:
                focus, status = self.d.execute_script(
                    "return [document.hasFocus(), document.getElementById('status-message').textContent]")
                self.fail("nothing pasted in the other designer (its page focused: %s, it said: %r)" % (focus, status))
            self.assertEqual(other.get("/api/controls/Title1")["parent"], "Header1")
        finally:
            # The tab goes before its designer, which it would look for.
            self.d.close()
            self.d.switch_to.window(self.d.window_handles[0])
            status, errors = other.stop()
            self.assertEqual(status, 0, errors)

    def test_tab_goes_from_the_canvas_into_the_properties_whose_grid_filters_bolds_and_resets(self):
        self.wait_picture_of(self.revision())
        self.click_at(150, 170)
        self.wait_for(lambda: self.el("#props-target").get_attribute("value") == "Header", "the panel selected")
        ActionChains(self.d).send_keys(Keys.TAB).perform()
        self.assertTrue(self.d.execute_script(
            "return document.getElementById('pane-right').contains(document.activeElement)"), "Tab left the canvas")
        self.el("#props-filter").send_keys("gradient")
        self.wait_for(lambda: {r.get_attribute("data-key") for r in self.d.find_elements(By.CSS_SELECTOR, "#props .row")} ==
                      {"GradientAngle", "GradientBlendMode", "GradientColor1", "GradientColor2", "GradientRepetitions",
                       "GradientType"}, "the filtered rows")
        self.el("#props-filter").clear()
        self.el("#props-filter").send_keys("style")
        # Style is not its default; CaptionStyle is.
        self.wait_for(lambda: "changed" in self.row("Style").get_attribute("class"), "Style in bold")
        self.assertEqual(self.row("Style", ".name").value_of_css_property("font-weight"), "600")
        self.assertNotIn("changed", self.row("CaptionStyle").get_attribute("class"))
        self.row("Style", ".reset").click()
        self.wait_for(lambda: self.control("Header")["properties"]["Style"]["value"] == "sfsStandard", "Style reset")
        self.wait_for(lambda: "changed" not in self.row("Style").get_attribute("class"), "Style no longer bold")

        # Enter commits a value and goes on to the next row's editor.
        self.el("#props-filter").clear()
        self.el("#props-filter").send_keys("gradient")
        self.type_into("GradientAngle", "30")
        self.wait_for(lambda: self.d.execute_script(
            "return document.activeElement.closest('.row')?.dataset.key") == "GradientBlendMode", "the next row")

    def test_a_put_that_raises_after_storing_marks_the_form_changed_and_undoes(self):
        self.select_control("Header")
        self.type_into("GradientAngle", "NaN")
        self.wait_for(lambda: "Error 6" in self.row("GradientAngle", ".outcome").text, "the error beside it")
        state = self.designer.get("/api/state")
        self.assertTrue(state["modified"])
        self.assertEqual(state["undo"], "Set GradientAngle of Header")
        self.wait_for(lambda: self.el("#doc-modified").is_displayed(), "the form shown as changed")
        self.el("#cmd-undo").click()
        self.wait_for(lambda: self.control("Header")["properties"]["GradientAngle"]["value"] == 0, "the undo")

        # A refused value keeps its text, and the message says what it takes.
        self.type_into("GradientRepetitions", "99")
        self.wait_for(lambda: "from 1 to 45" in self.row("GradientRepetitions", ".outcome").text, "the range")
        self.assertEqual(self.row("GradientRepetitions", ".value input").get_attribute("value"), "99")

    def test_save_as_names_the_document_and_the_file_reopens(self):
        self.el("#cmd-saveas").click()
        field = self.wait_for(lambda: self.el("#dialog[open] input"), "the Save As dialog")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("mine", Keys.ENTER)
        path = os.path.join(self.folder, "mine.json")
        self.wait_for(lambda: os.path.exists(path), "mine.json")
        self.wait_for(lambda: self.el("#doc-name").text == "mine.json", "the document's new name")
        self.assertEqual(self.designer.get("/api/state")["file"], "mine.json")
        self.el("#cmd-recent").click()
        self.wait_for(lambda: "mine.json" in self.el("#menu").text, "mine.json among the recent forms")
        self.el("#menu button").click()
        self.wait_for(lambda: self.el("#status-message").text == "Opened mine.json", "reopened")
        with open(path) as saved:
            self.assertEqual(len(json.load(saved)["controls"]), 4)


class RecoveryBanner(DesignerPage):
    form_text = json.dumps(FORM)

    def prepare(self):
        # A copy an earlier session left, with a box moved.
        changed = json.loads(json.dumps(FORM))
        changed["controls"][0]["left"] = 77
        with open(os.path.join(self.folder, "form.recovered.json"), "w") as copy:
            json.dump(changed, copy)

    def test_restore_then_save_writes_the_original_file(self):
        self.wait_for(lambda: self.el("#recovery").is_displayed(), "the recovery banner")
        self.assertIn("form.recovered.json", self.el("#recovery-text").text)
        self.el("#recovery-restore").click()
        self.wait_for(lambda: self.control("Box1")["left"] == 77, "the restored changes")
        self.assertEqual(self.el("#doc-name").text, "form.json")
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: not self.designer.get("/api/state")["modified"], "the save")
        with open(os.path.join(self.folder, "form.json")) as saved:
            self.assertEqual(json.load(saved)["controls"][0]["left"], 77)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "form.recovered.json")))
        self.assertFalse(self.el("#recovery").is_displayed())


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class StoppedDesigner(unittest.TestCase):
    def test_the_page_says_the_designer_stopped_and_reconnects_to_its_restart(self):
        folder = test_folder("stopped_designer")
        with open(os.path.join(folder, "form.json"), "w") as own:
            json.dump(FORM, own)
        port = str(free_port())
        designer = Designer(folder, "form.json", extra=["--port", port])
        browser = Browser()
        try:
            browser.driver.get(designer.url)
            browser.wait(lambda d: d.execute_script(
                "const i = document.getElementById('picture'); return i.complete && i.naturalWidth > 0"))
            status, errors = designer.stop(signal.SIGTERM)
            self.assertEqual(status, 0, errors)
            browser.wait(lambda d: d.find_element(By.ID, "stopped").is_displayed(), what="the stopped banner")
            again = Designer(folder, "form.json", extra=["--port", port])
            self.assertEqual(again.token, designer.token, "the folder's token is kept")
            designer = again
            browser.wait(lambda d: not d.find_element(By.ID, "stopped").is_displayed(), what="the page reconnected")
            browser.driver.find_element(By.CSS_SELECTOR, '.tool[data-class="Label"]').click()
            browser.wait(lambda d: designer.request("GET", "/api/controls/Label1")[0] == 200, what="a change after it")
            # The page's errors are those of the requests the stop cut short.
            severe = [m for m in browser.errors() if "ERR_CONNECTION_REFUSED" not in m["message"]
                      and "Failed to load resource" not in m["message"]]
            self.assertEqual(severe, [])
        finally:
            browser.quit()
            designer.stop()


if __name__ == "__main__":
    unittest.main()
