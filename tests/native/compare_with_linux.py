#!/usr/bin/env python3
"""Compares what the native server draws and saves with what our own
platform's build draws and saves for the same properties.

  compare_with_linux.py gradients NATIVE_PROBE LINUX_SHEENFRAME
  compare_with_linux.py bags NATIVE_PROBE LINUX_SHEENFRAME

gradients: each case is drawn by `sheenframe gradient` (our platform) and
by the native probe (a Gradient of the registered DLL drawing a DIB under
Wine); the pictures must be identical, pixel for pixel, except where the
real platform's ellipse rule is known to differ from ours: in elliptical
gradients of areas taller than wide, the narrowest rings may differ in
their middle columns. Any other difference fails and prints the case.

bags: each case sets properties on a new panel in both builds and saves
it; the property bags must hold the same entries with the same values and
types. A font goes into the platform's bag as the platform's own font
object, which names its face as the platform does: where a face is not
installed, by the face that stands in for it.

gallery: examples/gallery.json rendered by the native host
(sheenframe-host render, the panels in-place active in its window) and by
`sheenframe render` (our platform): every pixel away from the caption
text must be identical, and each caption's text must lie where ours does,
in its ForeColor (its pixel nearest to it within TEXT_COLOUR_SLACK),
as the captions comparison has it. Labels and panels are
rendered again with their captions emptied; what a caption changes is its
text, and the text of each control is compared by its box. One named
platform rule explains differences: StretchBlt's nearest source pixel at a
tie. Where a destination pixel's centre falls exactly on the boundary of
two source pixels (a picture stretched to its control), the platform takes
the earlier source pixel and ours the later, so that such a column or row
of the platform's shows what ours shows one column (or row) before. The
share of identical pixels outside the text is printed.

  compare_with_linux.py gallery NATIVE_HOST LINUX_SHEENFRAME

Runs under scripts/run-native-tests (Wine, its prefix and display); the
probe runs through tests/native/wine-program.
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# (width, height, Color1, Color2, Angle, Repetitions, GradientType, BlendMode)
GRADIENTS = [
    (64, 48, 0x000000FF, 0x00FF0000, 0, 1, 0, 0),
    (64, 48, 0x000000FF, 0x00FF0000, 45, 1, 0, 0),
    (64, 48, 0x0000FF00, 0x00800080, 30, 3, 0, 0),
    (50, 80, 0x00FFFFFF, 0x00000000, 90, 1, 0, 0),
    (97, 31, 0x000080FF, 0x00FF8000, 135, 2, 0, 1),
    (40, 40, 0x00C0C0C0, 0x00404040, 200, 1, 0, 0),
    (120, 20, 0x000000FF, 0x0000FF00, 300, 1.5, 0, 1),
    (3, 3, 0x00000000, 0x00FFFFFF, 10, 1, 0, 0),
    (64, 48, 0x000000FF, 0x00FF0000, 0, 1, 1, 0),
    (80, 80, 0x0000FFFF, 0x00FF00FF, 0, 2, 1, 1),
    (100, 40, 0x00000000, 0x00FFFFFF, 0, 1, 1, 0),
    (40, 100, 0x00000000, 0x00FFFFFF, 0, 1, 1, 0),
    (64, 48, 0x000000FF, 0x00FF0000, 0, 1, 2, 0),
    (33, 77, 0x00FF0000, 0x0000FF00, 0, 3, 2, 1),
]

# Each case: the properties set on a new panel, by name, as a script sets
# them. Caption is always set: the two builds' ambient display names
# differ (ours names the instance, a panel without a container has none).
BAGS = [
    {"Caption": "Plain"},
    {"Caption": "Header", "Style": 1, "GradientAngle": 45, "GradientColor1": 0x00FF8000,
     "GradientColor2": -2147483633, "GradientRepetitions": 3, "GradientType": 1, "GradientBlendMode": 1},
    {"Caption": "Bevel", "Appearance": 6, "BevelWidth": 9, "BevelIntensity": 30, "UseClassicBorders": True,
     "BorderColor": 0x00123456},
    {"Caption": "Text", "Alignment": 5, "AlignmentCushion": 7, "CaptionStyle": 5, "ForeColor": 0x000000FF,
     "BackColor": 0x00FFFFFF, "FontName": "Arial", "FontSize": 12, "FontBold": True, "FontItalic": True},
    {"Caption": "Runtime", "Enabled": False, "MousePointer": 11, "OLEDropMode": 1, "AutoSize": 1},
    {"Caption": "", "Style": 3, "FontUnderline": True, "FontStrikethrough": True},
]

# Each case: the panel's size and the properties set on it, as in BAGS. A
# panel placed by the platform's container must show, on the screen and
# through IViewObject::Draw, what our own platform's container shows.
PANELS = [
    (120, 60, {"Caption": "", "Style": 1, "GradientColor1": 0x000000FF, "GradientColor2": 0x00FF0000}),
    (100, 50, {"Caption": ""}),
    (90, 40, {"Caption": "", "UseClassicBorders": True}),
    (130, 70, {"Caption": "", "Style": 1, "GradientType": 1, "GradientColor1": 0x0000FFFF,
               "GradientColor2": 0x00800000, "Appearance": 6, "BevelWidth": 6, "BevelIntensity": 40}),
    (80, 80, {"Caption": "", "Style": 1, "GradientType": 2, "GradientBlendMode": 1, "GradientRepetitions": 2,
              "GradientColor1": 0x00FF00FF, "GradientColor2": 0x0000FF00, "Appearance": 7}),
    (150, 45, {"Caption": "", "Style": 1, "GradientAngle": 45, "GradientColor1": 0x00FFFFFF,
               "GradientColor2": 0x00000000, "Appearance": 3}),
    # See-through where the finished picture has BackColor.
    (120, 60, {"Caption": "", "Style": 3, "BackColor": 0x00FF0000}),
    (100, 60, {"Caption": "", "Style": 3, "BackColor": 0x00FFFFFF, "Appearance": 0}),
] + [(64, 32, {"Caption": "", "Appearance": a, "UseClassicBorders": classic, "BackColor": 0x00C08040})
     for a in range(8) for classic in (False, True)]

# Captions: the platform's font renderer draws glyphs its own way, so a
# caption is compared by where its text lies and in what colour, and every
# pixel away from the text exactly. Each case is drawn with its caption and
# without it; the text is what changes.
CAPTIONS = [(140, 60, {"Caption": "Sheenframe", "Alignment": alignment, "CaptionStyle": style,
                       "ForeColor": 0x000000FF, "BackColor": 0x00C0C0C0, "AlignmentCushion": 4})
            for alignment in range(9) for style in (0, 5)]
# How far from its ForeColor the text's pixel nearest to it may be, in each
# channel: both builds smooth the edges of small text, and a thin caption
# may have no pixel that its glyphs cover whole.
TEXT_COLOUR_SLACK = 64
# How far the text's edge may lie from ours: the faces differ in their
# widths and in the height of their cells.
TEXT_EDGE_SLACK = 6

WINE_PROGRAM = os.environ.get("SHEEN_WINE_PROGRAM", os.path.join(os.path.dirname(__file__), "wine-program"))
ARCH = os.environ.get("SHEEN_NATIVE_ARCH", "win32")


def native(probe, *args):
    return subprocess.run([WINE_PROGRAM, ARCH, probe, *args], check=True, capture_output=True, text=True).stdout


def read_png(path, alpha=False):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b), or of
    (r, g, b, a) with alpha."""
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.setdefault(kind, []).append(data[pos + 8:pos + 8 + length])
        pos += 12 + length
    width, height, depth, color = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
    assert depth == 8 and color in (2, 6), "an 8-bit RGB or RGBA picture"
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upper_left)) & 0xFF
        take = 4 if alpha and channels == 4 else 3
        rows.append([tuple(line[x * channels:x * channels + take]) + ((255,) if alpha and channels == 3 else ())
                     for x in range(width)])
        previous = line
    return rows


def read_ppm(path):
    data = open(path, "rb").read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    return [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]


def known_ellipse_difference(case, x, y):
    """Whether a differing pixel lies where the platforms' ellipse rules
    are known to part: the middle columns of a tall elliptical gradient."""
    width, height, gradient_type = case[0], case[1], case[6]
    return gradient_type == 1 and height > width and abs(2 * x + 1 - width) <= 2


def compare_gradients(probe, linux, work):
    failures = 0
    for index, case in enumerate(GRADIENTS):
        width, height, color1, color2, angle, repetitions, gradient_type, blend = case
        png = os.path.join(work, f"linux{index}.png")
        ppm = os.path.join(work, f"native{index}.ppm")
        subprocess.run([linux, "gradient", "--size", f"{width}x{height}", "--color1", f"0x{color1:08X}",
                        "--color2", f"0x{color2:08X}", "--angle", str(angle), "--repetitions", str(repetitions),
                        "--type", str(gradient_type), "--blend", str(blend), "-o", png],
                       check=True, capture_output=True)
        native(probe, "gradient", ppm, str(width), str(height), f"Color1={color1}", f"Color2={color2}",
               f"Angle={angle}", f"Repetitions={repetitions}", f"GradientType={gradient_type}",
               f"BlendMode={blend}")
        ours, theirs = read_png(png), read_ppm(ppm)
        differing = [(x, y) for y in range(height) for x in range(width) if ours[y][x] != theirs[y][x]]
        unexplained = [(x, y) for x, y in differing if not known_ellipse_difference(case, x, y)]
        if unexplained:
            failures += 1
            x, y = unexplained[0]
            print(f"gradient case {index} {case}: {len(unexplained)} pixels differ, the first at ({x}, {y}): "
                  f"ours {ours[y][x]}, the platform's {theirs[y][x]}")
        else:
            print(f"gradient case {index}: identical" + (f" but {len(differing)} known" if differing else ""))
    return failures


def script_value(value):
    if isinstance(value, bool):
        return "True" if value else "False"
    return str(value)


def linux_value(name, value):
    """The value as `sheenframe panel --set` spells it: colours as OLE_COLORs."""
    if isinstance(value, bool):
        return "True" if value else "False"
    if "Color" in name and isinstance(value, int):
        return f"0x{value & 0xFFFFFFFF:08X}"
    return str(value)


def same(a, b):
    """Equal values of the same JSON type (a Long is no Double)."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    return a == b


def platform_font_names(ours, probe):
    """Our fonts' faces as the platform's font objects name them (the face
    they stand in with where a face is not installed)."""
    names = {}
    for value in ours.values():
        if isinstance(value, dict) and value.get("type") == "font" and value["name"] not in names:
            names[value["name"]] = native(probe, "fontname", value["name"]).strip()
    return names


def as_platform_names(ours, names):
    return {k: dict(v, name=names[v["name"]]) if isinstance(v, dict) and v.get("type") == "font" else v
            for k, v in ours.items()}


def compare_bags(probe, linux, work):
    failures = 0
    for index, case in enumerate(BAGS):
        saved = os.path.join(work, f"bag{index}.json")
        args = [linux, "panel"]
        for name, value in case.items():
            args += ["--set", f"{name}={linux_value(name, value)}"]
        subprocess.run(args + ["--save-typed", saved], check=True, capture_output=True)
        ours = json.load(open(saved))["controls"][0]["properties"]
        ours = as_platform_names(ours, platform_font_names(ours, probe))
        theirs = json.loads(native(probe, "bag", *[f"{n}={script_value(v)}" for n, v in case.items()]))
        if ours.keys() != theirs.keys() or not all(same(ours[k], theirs[k]) for k in ours):
            failures += 1
            print(f"bag case {index} {case}:\n  ours       {json.dumps(ours, sort_keys=True)}\n"
                  f"  platform's {json.dumps(theirs, sort_keys=True)}")
        else:
            print(f"bag case {index}: the same {len(ours)} entries")
    return failures


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def compare_panels(probe, linux, work):
    cases = os.path.join(work, "panels.txt")
    with open(cases, "w", encoding="utf-8") as listing:
        for index, (width, height, case) in enumerate(PANELS):
            settings = " ".join(f"{n}={script_value(v)}" for n, v in case.items())
            listing.write(f"{windows_path(os.path.join(work, f'atl{index}'))} {width} {height} {settings}\n")
    native(probe, "atl", cases)
    failures = 0
    for index, (width, height, case) in enumerate(PANELS):
        png = os.path.join(work, f"panel{index}.png")
        args = [linux, "panel", "--size", f"{width}x{height}"]
        for name, value in case.items():
            args += ["--set", f"{name}={linux_value(name, value)}"]
        subprocess.run(args + ["-o", png], check=True, capture_output=True)
        ours = read_png(png, alpha=True)
        frame = read_ppm(os.path.join(work, f"atl{index}.frame.ppm"))
        alike = True
        for view, behind in (("view", lambda x, y: (255, 0, 255)), ("screen", lambda x, y: frame[y][x])):
            theirs = read_ppm(os.path.join(work, f"atl{index}.{view}.ppm"))
            # Where our picture is see-through, what is behind the control
            # shows: the DIB's magenta, or the container's window.
            expected = [[ours[y][x][:3] if ours[y][x][3] else behind(x, y) for x in range(width)]
                        for y in range(height)]
            differing = [(x, y) for y in range(height) for x in range(width) if expected[y][x] != theirs[y][x]]
            if differing:
                alike = False
                x, y = differing[0]
                print(f"panel case {index} {case} ({view}): {len(differing)} pixels differ, the first at ({x}, {y}): "
                      f"ours {expected[y][x]}, the platform's {theirs[y][x]}")
        failures += 0 if alike else 1
        if alike:
            print(f"panel case {index}: identical on the screen and drawn")
    return failures


def text_box(with_text, without):
    """The box (left, top, right, bottom) of the pixels the caption
    changed, and their colours; None when it changed none."""
    changed = [(x, y) for y, row in enumerate(with_text) for x, px in enumerate(row) if px != without[y][x]]
    if not changed:
        return None, set()
    xs = [x for x, _ in changed]
    ys = [y for _, y in changed]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), {with_text[y][x] for x, y in changed}


def anchors(box, alignment):
    """The edges of the box that the alignment fixes: left, right or centre
    across; top, bottom or middle down (the members are left, right, centre
    by threes, top, middle, bottom within each three)."""
    left, top, right, bottom = box
    across = (left, right, (left + right) / 2)[alignment // 3]
    down = (top, (top + bottom) / 2, bottom)[alignment % 3]
    return across, down


def compare_captions(probe, linux, work):
    cases = os.path.join(work, "captions.txt")
    with open(cases, "w", encoding="utf-8") as listing:
        for index, (width, height, case) in enumerate(CAPTIONS):
            for variant, caption in (("text", case["Caption"]), ("bare", "")):
                settings = " ".join(f"{n}={script_value(caption if n == 'Caption' else v)}" for n, v in case.items())
                out = windows_path(os.path.join(work, f"caption{index}.{variant}"))
                listing.write(f"{out} {width} {height} {settings}\n")
    native(probe, "atl", cases)
    failures = 0
    for index, (width, height, case) in enumerate(CAPTIONS):
        ours = {}
        for variant, caption in (("text", case["Caption"]), ("bare", "")):
            png = os.path.join(work, f"caption{index}.{variant}.png")
            args = [linux, "panel", "--size", f"{width}x{height}"]
            for name, value in case.items():
                args += ["--set", f"{name}={linux_value(name, caption if name == 'Caption' else value)}"]
            subprocess.run(args + ["-o", png], check=True, capture_output=True)
            ours[variant] = read_png(png)
        theirs = {v: read_ppm(os.path.join(work, f"caption{index}.{v}.screen.ppm")) for v in ("text", "bare")}
        problems = []
        if theirs["bare"] != ours["bare"]:
            problems.append("the panel without its caption differs")
        our_box, our_colours = text_box(ours["text"], ours["bare"])
        their_box, their_colours = text_box(theirs["text"], theirs["bare"])
        if not our_box or not their_box:
            problems.append(f"no text: ours {our_box}, the platform's {their_box}")
        else:
            ax, ay = anchors(our_box, case["Alignment"])
            bx, by = anchors(their_box, case["Alignment"])
            if abs(ax - bx) > TEXT_EDGE_SLACK or abs(ay - by) > TEXT_EDGE_SLACK:
                problems.append(f"the text lies elsewhere: ours {our_box}, the platform's {their_box}")
            fore = (0xFF, 0x00, 0x00)
            if fore not in our_colours or fore not in their_colours:
                problems.append("the text is not in its ForeColor")
            union = (min(our_box[0], their_box[0]), min(our_box[1], their_box[1]),
                     max(our_box[2], their_box[2]), max(our_box[3], their_box[3]))
            away = [(x, y) for y in range(height) for x in range(width)
                    if not (union[0] <= x < union[2] and union[1] <= y < union[3])
                    and ours["text"][y][x] != theirs["text"][y][x]]
            if away:
                problems.append(f"{len(away)} pixels away from the text differ, the first at {away[0]}")
        if problems:
            failures += 1
            print(f"caption case {index} {case}: " + "; ".join(problems))
        else:
            print(f"caption case {index}: the text at {their_box} (ours {our_box}), the rest identical")
    return failures


# The events of a press and a release, by their dispatch ids.
EVENT_IDS = {"MouseDown": -605, "MouseUp": 2, "Click": -600, "MouseMove": 1, "DblClick": -601}


def single(text):
    """A number as the single it stands for."""
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def linux_events(linux, scale_mode, x, y):
    mode = "none" if scale_mode < 0 else str(scale_mode)
    out = subprocess.run([linux, "panel", "--container-scalemode", mode, "--events", "--mouse-down", f"{x},{y}",
                          "--mouse-up", f"{x},{y}", "--click"], check=True, capture_output=True, text=True).stdout
    events = []
    for line in out.splitlines():
        words = line.split()
        if len(words) >= 2 and words[0] == "Event" and words[1] in EVENT_IDS:
            events.append([EVENT_IDS[words[1]]] + [single(w.split("=", 1)[1]) for w in words[2:]])
    return events


def compare_events(probe, linux, work):
    """A press and release at one pixel, in a container of every scale mode
    (and one without any): the same events with the same singles."""
    failures = 0
    for scale_mode in (-1, 0, 1, 2, 3, 4, 5, 6, 7):
        ours = linux_events(linux, scale_mode, 10, 4)
        theirs = [[int(w[0])] + [single(v) for v in w[1:]]
                  for w in (line.split() for line in native(probe, "events", str(scale_mode), "10", "4").splitlines())]
        if ours != theirs:
            failures += 1
            print(f"scale mode {scale_mode}: ours {ours}, the platform's {theirs}")
        else:
            print(f"scale mode {scale_mode}: the same {len(ours)} events")
    return failures


GALLERY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "gallery.json")
# The colours the controls of the gallery name by their system colour, in
# the classic scheme that the run gives the session.
SYSTEM_COLOURS = {0x80000012: (0x00, 0x00, 0x00), 0x8000000F: (0xC0, 0xC0, 0xC0)}


def rgb(ole_colour):
    if ole_colour & 0x80000000:
        return SYSTEM_COLOURS[ole_colour & 0xFFFFFFFF]
    return (ole_colour & 0xFF, (ole_colour >> 8) & 0xFF, (ole_colour >> 16) & 0xFF)


def placed_controls(controls, left=0, top=0):
    """Every control of the form, in the order in which the form shows them
    (each above those before it), with its box in form pixels."""
    for control in controls:
        x, y = left + control["left"], top + control["top"]
        yield control, (x, y, x + control["width"], y + control["height"])
        yield from placed_controls(control.get("controls", []), x, y)


def captioned(control):
    return control["class"] in ("Sheenframe", "Label") and control.get("properties", {}).get("Caption")


def picture_size(picture):
    """The pixel size of an embedded BMP or ICO (its first image)."""
    import base64
    data = base64.b64decode(picture["data"])
    if picture["format"] == "bmp":
        width, height = struct.unpack("<ii", data[18:26])
        return width, abs(height)
    width, height = data[6] or 256, data[7] or 256
    return width, height


def stretch_ties(control):
    """For a panel whose picture is stretched to it (sfsPicture with
    sfasPictureToControl), the sets of its columns and rows whose pixel
    centres fall exactly between two source pixels; None for any other."""
    props = control.get("properties", {})
    if control["class"] != "Sheenframe" or props.get("Style") != 2 or props.get("AutoSize") != 1:
        return None
    source_width, source_height = picture_size(props["Picture"])
    width, height = control["width"], control["height"]
    columns = {i for i in range(width) if (2 * i + 1) * source_width % (2 * width) == 0}
    rows = {j for j in range(height) if (2 * j + 1) * source_height % (2 * height) == 0}
    return columns, rows


def explained_by_stretch_tie(placed, ours, theirs, x, y):
    """Whether the platform's pixel at (x, y) is ours one column or row
    before, at a tie of a stretched picture."""
    for control, (left, top, right, bottom) in reversed(placed):
        if not (left <= x < right and top <= y < bottom):
            continue
        ties = stretch_ties(control)
        if ties is None:
            return False
        dx = 1 if x - left in ties[0] else 0
        dy = 1 if y - top in ties[1] else 0
        return (dx or dy) and theirs[y][x] == ours[y - dy][x - dx]
    return False


def render_gallery(host, linux, form, work, name):
    """The form as our platform's build and the native host render it."""
    ours = os.path.join(work, f"{name}.linux.png")
    theirs = os.path.join(work, f"{name}.native.png")
    subprocess.run([linux, "render", form, "-o", ours], check=True, capture_output=True)
    native(host, "render", form, "-o", windows_path(theirs))
    return read_png(ours), read_png(theirs)


def compare_gallery(host, linux, work):
    form = json.load(open(GALLERY, encoding="utf-8"))
    form.pop("$schema", None)
    with_text = os.path.join(work, "gallery.json")
    json.dump(form, open(with_text, "w", encoding="utf-8"))
    for control, _ in placed_controls(form["controls"]):
        if captioned(control):
            control["properties"]["Caption"] = ""
    bare = os.path.join(work, "bare.json")
    json.dump(form, open(bare, "w", encoding="utf-8"))
    form = json.load(open(with_text, encoding="utf-8"))
    placed = list(placed_controls(form["controls"]))
    ours, theirs = render_gallery(host, linux, with_text, work, "gallery")
    ours_bare, theirs_bare = render_gallery(host, linux, bare, work, "bare")
    height, width = len(ours), len(ours[0])
    if (len(theirs), len(theirs[0])) != (height, width):
        print(f"the native host's picture is {len(theirs[0])} x {len(theirs)}, ours {width} x {height}")
        return 1
    # Each pixel a caption changes belongs to the topmost captioned control
    # over it; each control's text is the box of its pixels.
    owners = {}
    captions = [(control, box) for control, box in placed if captioned(control)]
    for pictures, side in (((ours, ours_bare), 0), ((theirs, theirs_bare), 1)):
        shown, without = pictures
        for control, (left, top, right, bottom) in captions:
            for y in range(max(top, 0), min(bottom, height)):
                for x in range(max(left, 0), min(right, width)):
                    if shown[y][x] != without[y][x]:
                        owners[(x, y, side)] = control["name"]
    failures = 0
    excluded = []
    for control, _ in captions:
        boxes, colours = [], []
        for side, shown in ((0, ours), (1, theirs)):
            pixels = [(x, y) for (x, y, s), name in owners.items() if s == side and name == control["name"]]
            if not pixels:
                boxes.append(None)
                colours.append(set())
                continue
            xs, ys = [p[0] for p in pixels], [p[1] for p in pixels]
            boxes.append((min(xs), min(ys), max(xs) + 1, max(ys) + 1))
            colours.append({shown[y][x] for x, y in pixels})
        problems = []
        if not boxes[0] or not boxes[1]:
            problems.append(f"no text: ours {boxes[0]}, the platform's {boxes[1]}")
        else:
            alignment = control["properties"].get("Alignment", 7) if control["class"] == "Sheenframe" else 0
            (ax, ay), (bx, by) = anchors(boxes[0], alignment), anchors(boxes[1], alignment)
            if abs(ax - bx) > TEXT_EDGE_SLACK or abs(ay - by) > TEXT_EDGE_SLACK:
                problems.append(f"the text lies elsewhere: ours {boxes[0]}, the platform's {boxes[1]}")
            fore = rgb(control["properties"].get("ForeColor", 0x80000012))
            nearest = [min(max(abs(a - b) for a, b in zip(c, fore)) for c in side) for side in colours]
            if max(nearest) > TEXT_COLOUR_SLACK:
                problems.append(f"the text is not in its ForeColor {fore}: the nearest of our pixels is "
                                f"{nearest[0]} off, of the platform's {nearest[1]}")
            excluded.append((min(boxes[0][0], boxes[1][0]), min(boxes[0][1], boxes[1][1]),
                             max(boxes[0][2], boxes[1][2]), max(boxes[0][3], boxes[1][3])))
        if problems:
            failures += 1
            print(f"caption of {control['name']}: " + "; ".join(problems))
    outside = identical = 0
    unexplained, explained = [], 0
    for y in range(height):
        for x in range(width):
            if any(l <= x < r and t <= y < b for l, t, r, b in excluded):
                continue
            outside += 1
            if ours[y][x] == theirs[y][x]:
                identical += 1
            elif explained_by_stretch_tie(placed, ours, theirs, x, y):
                explained += 1
            else:
                unexplained.append((x, y))
    print(f"{len(captions)} captions compared by their text's box and colour; outside the text "
          f"{identical} of {outside} pixels identical ({100.0 * identical / outside:.4f} %), "
          f"{explained} at ties of stretched pictures (StretchBlt's nearest source pixel), "
          f"{len(unexplained)} unexplained")
    if unexplained:
        x, y = unexplained[0]
        print(f"the first unexplained pixel: ({x}, {y}), ours {ours[y][x]}, the platform's {theirs[y][x]}")
        failures += 1
    return failures


COMPARISONS = {"gradients": compare_gradients, "bags": compare_bags, "panels": compare_panels,
               "captions": compare_captions, "events": compare_events, "gallery": compare_gallery}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in COMPARISONS:
        print(__doc__, file=sys.stderr)
        return 2
    what, probe, linux = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        return 1 if COMPARISONS[what](probe, linux, work) else 0


if __name__ == "__main__":
    sys.exit(main())
