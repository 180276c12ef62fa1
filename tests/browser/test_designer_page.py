"""The designer's page in headless Chromium, as a person uses it: place a
panel from the toolbox, make it a gradient in the property browser and see
the canvas change, resize it with a handle, click it in run mode and see
Click among the events, undo, save; and the rest of the tool: drops into a
panel, nudges, refusals and errors beside their properties, the keyboard
focus. No test leaves a console error behind."""

import json
import os
import time
import unittest

from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException, TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from designer_harness import Browser, Designer, canvas_pixel, png_pixel, test_folder, EXAMPLES

BUTTON_FACE = 0xC0C0C0


class DesignerPage(unittest.TestCase):
    form = None  # an example to copy into the test's folder, or a new form
    form_text = None  # or the text of a form.json of the test's own

    def setUp(self):
        self.folder = test_folder(self.id().split(".")[-1])
        if self.form_text:
            with open(os.path.join(self.folder, "form.json"), "w") as own:
                own.write(self.form_text)
        if self.form:
            with open(os.path.join(EXAMPLES, self.form), "rb") as source:
                with open(os.path.join(self.folder, self.form), "wb") as copy:
                    copy.write(source.read())
        self.prepare()
        self.designer = Designer(self.folder, self.form or "form.json")
        self.browser = Browser()
        self.d = self.browser.driver
        self.d.get(self.designer.url)
        self.browser.wait(lambda d: d.execute_script(
            "const i = document.getElementById('picture'); return i.complete && i.naturalWidth > 0"),
            what="the form's picture")

    def tearDown(self):
        try:
            self.assertEqual(self.browser.errors(), [], "the page's console has errors")
        finally:
            self.browser.quit()
            status, errors = self.designer.stop()
            self.assertEqual(status, 0, errors)
            self.assertNotIn("GDI objects were left", errors)

    def prepare(self):
        """What a test puts into its folder before the designer starts."""

    # ---- helpers ----

    def el(self, css):
        return self.d.find_element(By.CSS_SELECTOR, css)

    def row(self, key, part=""):
        """The property's row, or the part of it that each comma-separated selector names."""
        prefix = '#props [data-key="%s"] ' % key
        return self.el(", ".join(prefix + p.strip() for p in part.split(",")) if part else prefix.strip())

    def control(self, name):
        return self.designer.get("/api/controls/" + name)

    def wait_for(self, condition, what):
        try:
            return self.browser.wait(lambda d: condition(), what=what)
        except TimeoutException:
            # What the page showed, for whoever looks into the failure.
            self.d.save_screenshot(os.path.join(self.folder, "failure.png"))
            with open(os.path.join(self.folder, "failure.html"), "w") as page:
                page.write(self.d.page_source)
            raise

    def revision(self):
        return self.designer.get("/api/state")["revision"]

    def wait_picture_of(self, revision):
        """Until the canvas shows the picture of the revision or a later one."""
        self.wait_for(lambda: int(self.el("#picture").get_attribute("data-revision") or 0) >= revision,
                      "the picture of revision %d" % revision)

    def at(self, x, y):
        """Actions at form pixel (x, y) of the canvas, at 100 %."""
        overlay = self.el("#overlay")
        return ActionChains(self.d).move_to_element_with_offset(
            overlay, x - overlay.size["width"] // 2, y - overlay.size["height"] // 2)

    def select_control(self, name):
        Select(self.el("#props-target")).select_by_value(name)
        self.wait_for(lambda: self.d.execute_script(
            "return document.querySelector('#props [data-key=\"(Name)\"] input')?.value") == name, "the properties of " + name)

    def settled(self, action, tries=20):
        """Does the action on elements that the page may just be redrawing."""
        for attempt in range(tries):
            try:
                return action()
            except (StaleElementReferenceException, NoSuchElementException):
                if attempt == tries - 1:
                    raise
                time.sleep(0.1)

    def type_into(self, key, text):
        def typing():
            field = self.row(key, ".value input, .value textarea")
            field.click()
            field.send_keys(Keys.CONTROL, "a")
            field.send_keys(text, Keys.ENTER)
        self.settled(typing)


class NewPanelToSavedForm(DesignerPage):
    def test_place_gradient_resize_run_click_undo_save(self):
        # Place a panel from the toolbox; it comes selected.
        self.el('.tool[data-class="Sheenframe"]').click()
        self.wait_for(lambda: self.el("#props-target").get_attribute("value") == "Sheenframe1", "the new panel")
        panel = self.control("Sheenframe1")
        x, y = panel["left"] + panel["width"] // 2, panel["top"] + panel["height"] // 2
        self.wait_picture_of(self.revision())
        self.assertEqual(canvas_pixel(self.d, x, y - 10), BUTTON_FACE)

        # A first colour from the palette, then the gradient style by name.
        self.row("GradientColor1", ".value-button").click()
        self.el("#popover .tabs button:first-child").click()
        hex_field = self.el('#popover input[type="text"]')
        hex_field.clear()
        hex_field.send_keys("#FF8000", Keys.ENTER)
        self.wait_for(lambda: self.control("Sheenframe1")["properties"]["GradientColor1"]["value"] == "#FF8000",
                      "GradientColor1")
        self.wait_for(lambda: self.row("GradientColor1", ".value-button").text == "#FF8000", "the colour shown")
        self.settled(lambda: Select(self.row("Style", "select")).select_by_visible_text("1 - sfsGradient"))
        self.wait_for(lambda: self.control("Sheenframe1")["properties"]["Style"]["value"] == "sfsGradient",
                      "the gradient style")
        self.wait_picture_of(self.revision())
        shown = canvas_pixel(self.d, x, y - 10)
        self.assertNotEqual(shown, BUTTON_FACE, "the canvas changed")
        _, picture = self.designer.request("GET", "/api/render.png?mode=design")
        for px, py in ((x, y - 10), (panel["left"] + 3, y), (panel["left"] + panel["width"] - 4, y)):
            self.assertEqual(canvas_pixel(self.d, px, py), png_pixel(picture, px, py), (px, py))
        start = png_pixel(picture, panel["left"] + 3, y)
        self.assertTrue(start >> 16 > 0xF0 and start & 0xFF < 0x30, "the gradient starts near GradientColor1: %06X" % start)

        # Resize with the bottom-right handle.
        corner = (panel["left"] + panel["width"], panel["top"] + panel["height"])
        self.at(*corner).click_and_hold().move_by_offset(20, 10).move_by_offset(20, 10).release().perform()
        self.wait_for(lambda: self.control("Sheenframe1")["width"] == panel["width"] + 40, "the resized panel")
        self.assertEqual(self.control("Sheenframe1")["height"], panel["height"] + 20)

        # Run mode: a click on the panel is its Click, in the events panel.
        self.el("#mode-run").click()
        self.wait_for(lambda: self.el("#events-toggle").get_attribute("aria-expanded") == "true", "the events")
        time.sleep(0.3)
        self.at(x, y).click().perform()
        self.wait_for(lambda: any(
            r.find_element(By.CSS_SELECTOR, ".e").text == "Click" and r.find_element(By.CSS_SELECTOR, ".c").text == "Sheenframe1"
            for r in self.d.find_elements(By.CSS_SELECTOR, "#events-list .event")), "Click in the events panel")

        # Back in design mode, undo takes the resize back.
        self.el("#mode-design").click()
        self.el("#cmd-undo").click()
        self.wait_for(lambda: self.control("Sheenframe1")["width"] == panel["width"], "the resize undone")

        # Save writes the form the designer holds.
        self.el("#cmd-save").click()
        path = os.path.join(self.folder, "form.json")
        self.wait_for(lambda: os.path.exists(path) and not self.designer.get("/api/state")["modified"], "the save")
        _, form = self.designer.request("GET", "/api/form", raw=True)
        with open(path, "rb") as saved:
            self.assertEqual(saved.read(), form)
        self.wait_for(lambda: "Saved form.json" in self.el("#status-message").text, "the page saying it saved")


class EditingTheToolbar(DesignerPage):
    form = "toolbar.json"

    def test_a_box_dragged_from_the_toolbox_into_a_panel_becomes_its_child(self):
        tool = self.el('.tool[data-class="Box"]')
        overlay = self.el("#overlay")
        ActionChains(self.d).click_and_hold(tool).move_by_offset(30, 0).move_to_element_with_offset(
            overlay, 178 - overlay.size["width"] // 2, 15 - overlay.size["height"] // 2).release().perform()
        self.wait_for(lambda: self.el("#props-target").get_attribute("value") == "Box1", "the new box")
        box = self.control("Box1")
        self.assertEqual(box["parent"], "Toolbar")
        self.assertEqual((box["left"], box["top"]), (178, 15))

        # Nudges: three to the right, one by the grid's eight down (Ctrl),
        # one wider (Shift resizes): one step of the history.
        self.d.execute_script("document.getElementById('viewport').focus()")
        width = box["width"]
        actions = ActionChains(self.d)
        for _ in range(3):
            actions.send_keys(Keys.ARROW_RIGHT)
        actions.key_down(Keys.CONTROL).send_keys(Keys.ARROW_DOWN).key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: (self.control("Box1")["left"], self.control("Box1")["top"]) == (181, 23), "the nudges")
        self.assertEqual(self.designer.get("/api/state")["undo"], "Move Box1")
        ActionChains(self.d).key_down(Keys.SHIFT).send_keys(Keys.ARROW_RIGHT).key_up(Keys.SHIFT).perform()
        self.wait_for(lambda: self.control("Box1")["width"] == width + 1, "Shift+Right making it wider")
        self.assertEqual(self.designer.get("/api/state")["undo"], "Resize Box1")
        self.el("#cmd-undo").click()
        self.el("#cmd-undo").click()
        self.wait_for(lambda: (self.control("Box1")["left"], self.control("Box1")["top"], self.control("Box1")["width"]) ==
                      (178, 15, width), "two undos")

        # Delete removes it.
        self.d.execute_script("document.getElementById('viewport').focus()")
        ActionChains(self.d).send_keys(Keys.DELETE).perform()
        self.wait_for(lambda: self.designer.request("GET", "/api/controls/Box1")[0] == 404, "the box deleted")

    def test_a_control_dragged_out_of_its_panel_says_so_in_the_status_bar(self):
        tool = self.el('.tool[data-class="Box"]')
        overlay = self.el("#overlay")
        ActionChains(self.d).click_and_hold(tool).move_by_offset(30, 0).move_to_element_with_offset(
            overlay, 178 - overlay.size["width"] // 2, 15 - overlay.size["height"] // 2).release().perform()
        self.wait_for(lambda: self.el("#status-message").text == "Placed Box1 in Toolbar", "the placing said")
        self.wait_picture_of(self.revision())
        # Pressed beside the Logo panel, so that the box alone is under the
        # pointer, and let go over the bare form.
        self.at(179, 20).click_and_hold().move_by_offset(0, 20).move_by_offset(0, 40).move_by_offset(
            0, 40).release().perform()
        self.wait_for(lambda: self.control("Box1")["parent"] is None, "the box out on the form")
        self.wait_for(lambda: self.el("#status-message").text == "Moved Box1 out of Toolbar onto the form",
                      "the move said")

    def test_a_refused_value_and_a_malformed_one_are_shown_beside_their_property(self):
        self.select_control("StatusBar")
        self.type_into("AlignmentCushion", "-1")
        self.wait_for(lambda: "Refused" in self.row("AlignmentCushion", ".outcome").text, "the refusal")
        self.assertEqual(self.control("StatusBar")["properties"]["AlignmentCushion"]["value"], 3)
        self.type_into("GradientAngle", "twelve")
        self.wait_for(lambda: "number" in self.row("GradientAngle", ".outcome").text, "the malformed number")
        self.assertEqual(self.control("StatusBar")["properties"]["GradientAngle"]["value"], 0)
        # A picture that is none: the control's error with its number.
        bad = os.path.join(self.folder, "broken.bmp")
        with open(bad, "wb") as f:
            f.write(b"BM not a bitmap")
        self.row("Picture", ".value button").click()
        self.el("#file-picture").send_keys(bad)
        self.wait_for(lambda: "Error 481" in self.row("Picture", ".outcome").text, "the picture's error")

    def test_selection_by_clicking_nested_controls_and_the_keyboard_focus_shows(self):
        self.at(130, 7).click().perform()
        self.wait_for(lambda: self.el("#props-target").get_attribute("value") == "Sheenframe3", "the nested panel")
        for _ in range(4):
            ActionChains(self.d).send_keys(Keys.TAB).perform()
            outline = self.d.execute_script(
                "const s = getComputedStyle(document.activeElement); return s.outlineStyle + ' ' + s.outlineWidth")
            self.assertNotIn("none", outline, "the focused element shows its focus")


class AFaceThatIsNotInstalled(DesignerPage):
    # No machine has the face, so its text is drawn in DejaVu Sans.
    form_text = json.dumps({
        "format": "sheenframe-form", "version": 2, "form": {"name": "Faces", "width": 200, "height": 60},
        "controls": [{"class": "Sheenframe", "name": "P", "left": 10, "top": 10, "width": 120, "height": 30,
                      "properties": {"Caption": "Hello", "Font": "Nonesuch Grotesque,12"}}]})

    def test_its_row_names_the_face_drawn_instead_and_the_help_of_style_names_the_gradient_colours(self):
        self.select_control("P")
        self.wait_for(lambda: self.row("Font", ".outcome.warning").text ==
                      "The face 'Nonesuch Grotesque' is not installed: its text is drawn in DejaVu Sans.",
                      "the face's warning in its row")
        self.settled(lambda: self.row("Style", ".name").click())
        self.wait_for(lambda: "are both system:ButtonFace, so sfsGradient shows no change" in self.el("#help-text").text,
                      "the note in Style's help")
        self.settled(lambda: self.row("BackColor", ".name").click())
        self.wait_for(lambda: "Raises error 380 (Invalid property value) for any other colour." in
                      self.el("#help-text").text, "what BackColor raises, in its help")


if __name__ == "__main__":
    unittest.main()
