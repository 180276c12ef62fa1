#!/usr/bin/python3
"""Draws docs/designer.png: `sheenframe design` on the gallery in headless
Chromium at 1280 x 800 (zoomed to fit, the picture drawn smoothly), three
panels selected and being dragged, the grid and the snaplines shown.

    scripts/designer-screenshot.py [build/bin/sheenframe] [docs/designer.png]

It uses the browser tests' harness (Debian's chromium, chromium-driver and
python3-selenium, through /usr/bin/python3) and writes nothing else.
"""

import os
import shutil
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "browser"))
os.environ["SHEENFRAME_EXE"] = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/bin/sheenframe"))
work = tempfile.mkdtemp(prefix="sheenframe-screenshot-")
os.environ["SHEEN_TEST_OUTPUT"] = work

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

from designer_harness import Browser, Designer  # noqa: E402

OUTPUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "designer.png")
PANELS = [(20, 88, 224, 60), (252, 88, 224, 60), (484, 88, 224, 60)]  # Sheenframe1 to 3 of the gallery


def main():
    folder = os.path.join(work, "gallery")
    os.makedirs(folder)
    shutil.copy(os.path.join(ROOT, "examples", "gallery.json"), folder)
    shutil.copytree(os.path.join(ROOT, "examples", "pictures"), os.path.join(folder, "pictures"))
    designer = Designer(folder, "gallery.json")
    browser = Browser()
    d = browser.driver
    try:
        d.get(designer.url)
        browser.wait(lambda d: d.execute_script(
            "const i = document.getElementById('picture'); return i.complete && i.naturalWidth > 0"))
        d.find_element(By.CSS_SELECTOR, "#zoom option[value='fit']").click()
        time.sleep(0.3)
        overlay = d.find_element(By.ID, "overlay")
        scale = overlay.size["width"] / 960

        def at(x, y):
            return ActionChains(d).move_to_element_with_offset(
                overlay, round(x * scale - overlay.size["width"] / 2), round(y * scale - overlay.size["height"] / 2))

        for i, (x, y, w, h) in enumerate(PANELS):
            actions = at(x + w // 2, y + h // 2)
            (actions.key_down(Keys.SHIFT).click().key_up(Keys.SHIFT) if i else actions.click()).perform()
        browser.wait(lambda d: d.find_element(By.ID, "status-selection").text == "3 controls selected")
        # The group held 3 pixels right of where it was: the snaplines of
        # the lefts it comes back to show.
        x, y, w, h = PANELS[1]
        at(x + w // 2, y + h // 2).click_and_hold().move_by_offset(8, 0).move_by_offset(-6, 0).perform()
        browser.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#overlay .guide"))
        time.sleep(0.5)
        d.save_screenshot(OUTPUT)
        ActionChains(d).release().perform()
        print(OUTPUT)
    finally:
        browser.quit()
        designer.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
