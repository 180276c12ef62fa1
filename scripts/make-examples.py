#!/usr/bin/env python3
"""Writes the example forms into examples/: the gallery (every look of the
panel in one form) and the forms a user would start from.

    gallery.json            every style, appearance, alignment, caption
                            style, gradient and picture mode, and
                            transparency over a patterned form
    toolbar.json            a strip of button-like panels
    dialog_header.json      a dialog's gradient header with a drop-shadow
                            caption
    picture_panel.json      a panel that takes its picture's size
    transparent_panel.json  a see-through panel with controls inside

The pictures come from examples/pictures/ (scripts/make-example-pictures.py
draws them) and are embedded in the forms, as a saved form carries them.
Run this script again after changing it; the forms are committed as it
writes them.
"""

import base64
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLES = os.path.join(ROOT, "examples")

# ---------------------------------------------------------------------------
# Values as a form file writes them
# ---------------------------------------------------------------------------


def rgb(r, g, b):
    """An OLE_COLOR of an RGB colour: 0x00BBGGRR."""
    return r | (g << 8) | (b << 16)


def system_colour(index):
    """An OLE_COLOR naming a system colour, written as the Long it is."""
    return (0x80000000 | index) - (1 << 32)


BUTTON_FACE = system_colour(15)
WHITE = rgb(255, 255, 255)
BLACK = rgb(0, 0, 0)
NAVY = rgb(16, 32, 80)
# The check that transparent panels lie over, and the key colour they use:
# one between the check's two, so that the edges of antialiased caption
# text, which blend with the key colour, blend into the check too.
CHECK_LIGHT = rgb(250, 230, 160)
CHECK_DARK = rgb(210, 150, 70)
CHECK_MIDDLE = rgb(230, 190, 115)


def font(name="MS Sans Serif", size=8.25, bold=False, italic=False):
    return {"type": "font", "name": name, "size": size, "bold": bold, "italic": italic,
            "underline": False, "strikethrough": False}


_pictures = {}


def picture(file_name):
    if file_name not in _pictures:
        with open(os.path.join(EXAMPLES, "pictures", file_name), "rb") as f:
            data = f.read()
        _pictures[file_name] = {"type": "picture", "format": file_name.rsplit(".", 1)[1],
                                "data": base64.b64encode(data).decode("ascii")}
    return _pictures[file_name]


# The enumerations, by the names the panel's interface gives them.
STYLE = {"standard": 0, "gradient": 1, "picture": 2, "transparent": 3}
APPEARANCES = ["sfaNone", "sfaFlatRaised", "sfaFlatInset", "sfa3DRaised", "sfa3DInset", "sfaEtched",
               "sfaBevelRaised", "sfaBevelInset"]
ALIGNMENTS = ["LeftTop", "LeftMiddle", "LeftBottom", "RightTop", "RightMiddle", "RightBottom", "CenterTop",
              "CenterMiddle", "CenterBottom"]
CAPTION_STYLES = ["Standard", "InsetLight", "InsetHeavy", "RaisedLight", "RaisedHeavy", "DropShadow"]
GRADIENT_TYPES = ["Normal", "Elliptical", "Rectangular"]
NONE_APPEARANCE, ETCHED, BEVEL_RAISED, BEVEL_INSET, INSET_3D, RAISED_3D = 0, 5, 6, 7, 4, 3

# ---------------------------------------------------------------------------
# Controls
# ---------------------------------------------------------------------------


class Counter:
    def __init__(self):
        self.counts = {}

    def name(self, prefix):
        self.counts[prefix] = self.counts.get(prefix, 0) + 1
        return "%s%d" % (prefix, self.counts[prefix])


names = Counter()


def control(cls, name, left, top, width, height, properties, children=None):
    c = {"class": cls, "name": name, "left": left, "top": top, "width": width, "height": height,
         "properties": properties}
    if children:
        c["controls"] = children
    return c


def panel(left, top, width, height, caption="", children=None, name=None, **properties):
    # Caption first, as a person reads a form; the font is left out where
    # the panel reads the container's (ambient) font.
    properties = dict({"Caption": caption}, **properties)
    return control("Sheenframe", name or names.name("Sheenframe"), left, top, width, height, properties, children)


def label(left, top, width, height, caption, size=8.25, bold=False, fore=BLACK, back=None, name=None):
    properties = {"Caption": caption, "ForeColor": fore, "Font": font(size=size, bold=bold)}
    if back is None:
        properties["BackStyle"] = 0
    else:
        properties["BackStyle"] = 1
        properties["BackColor"] = back
    return control("Label", name or names.name("Label"), left, top, width, height, properties)


def box(left, top, width, height, fill, name=None):
    return control("Box", name or names.name("Box"), left, top, width, height, {"FillColor": fill})


# The examples name the schema that editors check them against.
SCHEMA = "../schema/sheenframe-form.schema.json"


def form(name, width, height, controls, back=BUTTON_FACE):
    return {"$schema": SCHEMA, "format": "sheenframe-form", "version": 2,
            "form": {"name": name, "width": width, "height": height,
                     "properties": {"ScaleMode": 1, "BackColor": back}},
            "controls": controls}


def checkerboard(left, top, width, height, size, light, dark):
    """Boxes of size x size covering width x height, the last column and row
    cut to fit."""
    boxes = []
    for y in range(0, height, size):
        for x in range(0, width, size):
            colour = light if (x // size + y // size) % 2 == 0 else dark
            boxes.append(box(left + x, top + y, min(size, width - x), min(size, height - y), colour))
    return boxes


# ---------------------------------------------------------------------------
# The gallery
# ---------------------------------------------------------------------------

GALLERY_WIDTH = 960
MARGIN = 20
GAP = 8


def row(count, width=GALLERY_WIDTH - 2 * MARGIN, gap=GAP):
    """The left edges and the width of count cells across width."""
    cell = (width - (count - 1) * gap) // count
    return [MARGIN + i * (cell + gap) for i in range(count)], cell


class Gallery:
    def __init__(self):
        self.controls = []
        self.y = 0

    def heading(self, text, note=""):
        self.controls.append(label(MARGIN, self.y, 600, 18, text, size=9.75, bold=True, fore=rgb(32, 48, 96)))
        if note:
            self.controls.append(label(MARGIN + 260, self.y + 2, 660, 16, note, fore=rgb(80, 80, 80)))
        self.y += 20

    def header(self):
        self.controls.append(panel(
            0, 0, GALLERY_WIDTH, 56, "Sheenframe gallery \u2014 every look of the panel",
            Style=STYLE["gradient"], Appearance=NONE_APPEARANCE, GradientColor1=WHITE,
            GradientColor2=rgb(120, 165, 230), GradientAngle=0.0, Alignment=1, AlignmentCushion=16,
            CaptionStyle=5, ForeColor=NAVY, Font=font("Arial", 14.25, bold=True), name="Header"))
        self.y = 68

    def styles(self):
        self.heading("Styles", "Standard, Gradient, Picture and Transparent (over a check of boxes)")
        lefts, cell = row(4)
        h = 60
        cells = [
            panel(lefts[0], self.y, cell, h, "sfsStandard"),
            panel(lefts[1], self.y, cell, h, "sfsGradient", Style=STYLE["gradient"],
                  GradientColor1=rgb(255, 200, 60), GradientColor2=rgb(200, 60, 40), GradientAngle=90.0),
            panel(lefts[2], self.y, cell, h, "sfsPicture", Style=STYLE["picture"], AutoSize=1,
                  Picture=picture("landscape.bmp"), ForeColor=WHITE, Alignment=2),
        ]
        # The transparent cell lies over a check of boxes, which shows
        # through its face; its border and caption stay.
        cells += checkerboard(lefts[3], self.y, cell, h, 12, CHECK_LIGHT, CHECK_DARK)
        cells.append(panel(lefts[3], self.y, cell, h, "sfsTransparent", Style=STYLE["transparent"],
                           BackColor=CHECK_MIDDLE, Appearance=BEVEL_RAISED, Font=font(bold=True)))
        self.controls += cells
        self.y += h + 12

    def appearances(self, classic):
        scheme = "classic" if classic else "blended"
        note = ("solid lines in the four border colours (UseClassicBorders)" if classic
                else "every border pixel the face made lighter or darker")
        self.heading("Appearances, %s" % scheme, note)
        lefts, cell = row(8)
        for value, name in enumerate(APPEARANCES):
            self.controls.append(panel(lefts[value], self.y, cell, 44, name, Appearance=value,
                                       UseClassicBorders=classic, BackColor=rgb(200, 212, 228)))
        self.y += 44 + 12

    def alignments(self):
        self.heading("Alignments", "the nine places of the caption, 3 pixels from the edge")
        lefts, cell = row(9)
        for value, name in enumerate(ALIGNMENTS):
            self.controls.append(panel(lefts[value], self.y, cell, 52, name, Alignment=value,
                                       BackColor=rgb(236, 236, 228)))
        self.y += 52 + 12

    def caption_styles(self):
        self.heading("Caption styles", "the copies under the text: white or the text colour + 60")
        lefts, cell = row(6)
        for value, name in enumerate(CAPTION_STYLES):
            self.controls.append(panel(lefts[value], self.y, cell, 52, name, CaptionStyle=value,
                                       BackColor=rgb(150, 160, 176), ForeColor=rgb(24, 32, 64),
                                       Font=font("Arial", 14.25, bold=True)))
        self.y += 52 + 12

    def gradients(self):
        self.heading("Gradients", "three types blended in RGB and in HSL; angles and repetitions")
        lefts, cell = row(6)
        h = 60
        for i, kind in enumerate(GRADIENT_TYPES):
            for blend in (0, 1):
                self.controls.append(panel(
                    lefts[2 * i + blend], self.y, cell, h, "%s %s" % (kind, "HSL" if blend else "RGB"),
                    Style=STYLE["gradient"], GradientType=i, GradientBlendMode=blend,
                    GradientColor1=rgb(230, 40, 40), GradientColor2=rgb(40, 60, 230), ForeColor=WHITE,
                    Appearance=NONE_APPEARANCE))
        self.y += h + GAP
        variations = [
            ("Angle 0", 0, 0.0, 1.0, 0), ("Angle 45", 0, 45.0, 1.0, 0), ("Angle 90", 0, 90.0, 1.0, 0),
            ("Angle 135 \u00d7 3", 0, 135.0, 3.0, 0), ("Angle 200 \u00d7 2", 0, 200.0, 2.0, 0),
            ("Normal \u00d7 5", 0, 0.0, 5.0, 0), ("Elliptical \u00d7 3", 1, 0.0, 3.0, 0),
            ("Rectangular \u00d7 4", 2, 0.0, 4.0, 0),
        ]
        lefts, cell = row(len(variations))
        for i, (caption, kind, angle, repetitions, blend) in enumerate(variations):
            self.controls.append(panel(
                lefts[i], self.y, cell, h, caption, Style=STYLE["gradient"], GradientType=kind,
                GradientAngle=angle, GradientRepetitions=repetitions, GradientBlendMode=blend,
                GradientColor1=rgb(255, 250, 210), GradientColor2=rgb(20, 110, 90), Appearance=INSET_3D,
                Alignment=8))
        self.y += h + 12

    def pictures(self):
        self.heading("Pictures", "AutoSize: none, picture to control, control to picture; an icon's see-through parts")
        cells = [
            ("bitmap, sfasNone", "landscape.bmp", 0, 150, rgb(236, 236, 228)),
            ("bitmap, sfasPictureToControl", "landscape.bmp", 1, 150, rgb(236, 236, 228)),
            ("bitmap, sfasControlToPicture", "landscape.bmp", 2, 150, rgb(236, 236, 228)),
            ("icon, sfasNone", "badge.ico", 0, 120, rgb(255, 236, 150)),
            ("icon, sfasPictureToControl", "badge.ico", 1, 120, rgb(255, 236, 150)),
        ]
        h = 80
        x = MARGIN
        for caption, file_name, mode, width, back in cells:
            self.controls.append(panel(x, self.y, width, h, "", Style=STYLE["picture"], AutoSize=mode,
                                       Picture=picture(file_name), BackColor=back))
            self.controls.append(label(x, self.y + h + 2, width + GAP + 40, 16, caption))
            x += width + 32
        self.y += h + 20 + 12

    def transparency(self):
        self.heading("Transparency", "the face is see-through where it has its BackColor; contained controls stay")
        h = 110
        width = GALLERY_WIDTH - 2 * MARGIN
        # The pattern: a check of boxes on the left, a striped gradient panel
        # on the right, both under the transparent panels.
        self.controls += checkerboard(MARGIN, self.y, 384, h, 16, CHECK_LIGHT, CHECK_DARK)
        self.controls.append(panel(MARGIN + 384, self.y, width - 384, h, "", Style=STYLE["gradient"],
                                   GradientRepetitions=9.0, GradientAngle=60.0, Appearance=NONE_APPEARANCE,
                                   GradientColor1=rgb(120, 200, 240), GradientColor2=rgb(30, 70, 150)))
        top = self.y + 10
        self.controls.append(panel(MARGIN + 12, top, 200, 90, "Etched, caption on top", Style=STYLE["transparent"],
                                   BackColor=CHECK_MIDDLE, ForeColor=rgb(64, 32, 0),
                                   Font=font(size=9.75, bold=True), Alignment=6))
        inner = [
            label(10, 24, 120, 18, " A label inside ", back=rgb(255, 255, 255), bold=True),
            box(10, 50, 40, 24, rgb(200, 40, 40)),
            box(56, 50, 40, 24, rgb(40, 160, 60)),
            panel(140, 22, 150, 56, "A panel inside", Appearance=BEVEL_INSET, BackColor=rgb(236, 236, 228)),
        ]
        self.controls.append(panel(MARGIN + 236, top, 310, 90, "Contained controls stay opaque",
                                   Style=STYLE["transparent"], BackColor=CHECK_MIDDLE, Appearance=RAISED_3D,
                                   Alignment=0, ForeColor=rgb(64, 32, 0), Font=font(bold=True), children=inner))
        self.controls.append(panel(MARGIN + 570, top, 340, 90, "Bevel over stripes", Style=STYLE["transparent"],
                                   BackColor=rgb(0, 0, 0), Appearance=BEVEL_RAISED, BevelWidth=6,
                                   ForeColor=WHITE, CaptionStyle=2, Font=font("Arial", 14.25, bold=True)))
        self.y += h + 14

    def build(self):
        self.header()
        self.styles()
        self.appearances(classic=False)
        self.appearances(classic=True)
        self.alignments()
        self.caption_styles()
        self.gradients()
        self.pictures()
        self.transparency()
        return form("Gallery", GALLERY_WIDTH, self.y, self.controls, back=rgb(246, 246, 242))


# ---------------------------------------------------------------------------
# The starting points
# ---------------------------------------------------------------------------


def toolbar():
    buttons = []
    x = 4
    for i, caption in enumerate(["New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "Help"]):
        if caption == "|":
            # A separator: a thin etched panel.
            buttons.append(panel(x + 2, 4, 2, 24, "", Appearance=ETCHED))
            x += 8
            continue
        pressed = caption == "Save"
        buttons.append(panel(x, 3, 56, 26, caption, Appearance=BEVEL_INSET if pressed else BEVEL_RAISED,
                             BevelWidth=2, BevelIntensity=30, Font=font(bold=pressed)))
        x += 58
    strip = panel(0, 0, 420, 32, "", Appearance=RAISED_3D, children=buttons, name="Toolbar")
    status = panel(0, 172, 420, 20, "Ready", Appearance=2, Alignment=1, name="StatusBar")
    page = label(12, 48, 396, 100, "A toolbar is a strip of raised panels holding smaller bevelled ones; "
                 "the pressed one is bevelled inward.", back=WHITE, name="Page")
    return form("Toolbar", 420, 192, [strip, page, status])


def dialog_header():
    # The drop shadow is the text colour made 60 lighter, one pixel down and
    # right: dark text on a light gradient shows it best.
    header = panel(0, 0, 400, 64, "Connection settings", Style=STYLE["gradient"], Appearance=NONE_APPEARANCE,
                   GradientColor1=WHITE, GradientColor2=rgb(140, 175, 230), GradientAngle=0.0,
                   Alignment=1, AlignmentCushion=14, CaptionStyle=5, ForeColor=BLACK,
                   Font=font("Arial", 15.75, bold=True), name="Header")
    rule = panel(0, 64, 400, 2, "", Appearance=ETCHED, name="Rule")
    # The icon's see-through corners show the panel's BackColor, which is
    # the form's, so only the badge shows.
    badge = panel(16, 82, 32, 32, "", Style=STYLE["picture"], AutoSize=2, Picture=picture("badge.ico"),
                  Appearance=NONE_APPEARANCE, BackColor=BUTTON_FACE, name="Badge")
    body = label(60, 82, 324, 60, "Choose how this computer reaches the server. The header is a gradient "
                 "panel; its caption has a drop shadow.", name="Body")
    ok = panel(224, 160, 76, 26, "OK", Appearance=BEVEL_RAISED, BevelWidth=2, name="OK")
    cancel = panel(308, 160, 76, 26, "Cancel", Appearance=BEVEL_RAISED, BevelWidth=2, name="Cancel")
    return form("DialogHeader", 400, 200, [header, rule, badge, body, ok, cancel])


def picture_panel():
    photo = panel(16, 16, 200, 150, "", Style=STYLE["picture"], AutoSize=2, Picture=picture("landscape.bmp"),
                  Appearance=NONE_APPEARANCE, name="Photo")
    note = label(124, 16, 200, 64, "Placed at 200 x 150 pixels, the panel takes its picture's 96 x 60 "
                 "(AutoSize sfasControlToPicture).", name="Note")
    return form("PicturePanel", 340, 92, [photo, note])


def transparent_panel():
    pattern = checkerboard(0, 0, 320, 160, 16, CHECK_LIGHT, CHECK_DARK)
    inside = [
        label(12, 28, 136, 18, " Name: Sheenframe ", back=WHITE, name="NameLabel"),
        box(12, 54, 136, 4, rgb(40, 90, 200), name="Underline"),
        panel(160, 26, 100, 48, "Opaque", Appearance=BEVEL_RAISED, BackColor=rgb(236, 236, 228),
              name="Inner"),
    ]
    glass = panel(24, 24, 272, 112, "Transparent panel", Style=STYLE["transparent"], BackColor=CHECK_MIDDLE,
                  ForeColor=rgb(64, 32, 0), Alignment=6, Font=font(bold=True), Appearance=ETCHED, name="Glass",
                  children=inside)
    return form("TransparentPanel", 320, 160, pattern + [glass])


def compact(value):
    return json.dumps(value, ensure_ascii=False)


def controls_text(controls, indent):
    """One control a line, the controls inside it indented below it."""
    lines = []
    for c in controls:
        own = {k: v for k, v in c.items() if k != "controls"}
        text = compact(own)
        if "controls" in c:
            text = text[:-1] + ', "controls": ' + controls_text(c["controls"], indent + "  ") + "}"
        lines.append(indent + "  " + text)
    return "[\n" + ",\n".join(lines) + "\n" + indent + "]"


def write(name, data):
    path = os.path.join(EXAMPLES, name)
    text = ('{\n  "$schema": %s,\n  "format": %s,\n  "version": %s,\n  "form": %s,\n  "controls": %s\n}\n'
            % (compact(data["$schema"]), compact(data["format"]), compact(data["version"]), compact(data["form"]),
               controls_text(data["controls"], "  ")))
    json.loads(text)  # what is written must be JSON
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(os.path.join("examples", name))


def main():
    forms = [("gallery.json", lambda: Gallery().build()), ("toolbar.json", toolbar),
             ("dialog_header.json", dialog_header), ("picture_panel.json", picture_panel),
             ("transparent_panel.json", transparent_panel)]
    for file_name, build in forms:
        # Each form numbers its controls from 1.
        names.counts.clear()
        write(file_name, build())
    return 0


if __name__ == "__main__":
    sys.exit(main())
