// The property browser's editors that need more room than a row: colours
// (a palette, any colour, and the system's colours by name), fonts, and
// pictures from files; and a colour's swatch in a row (how the values read
// is values.js's).

import { store, emit } from "./store.js";
import { SYSTEM, systemEntry, isSystem, cssColor } from "./values.js";

const popover = document.getElementById("popover");
const pictureInput = document.getElementById("file-picture");

// ---------------------------------------------------------------------------
// A colour's swatch
// ---------------------------------------------------------------------------

export function colorSwatch(value) {
  const swatch = document.createElement("span");
  swatch.className = "swatch";
  swatch.style.background = cssColor(value) ?? "transparent";
  return swatch;
}

// ---------------------------------------------------------------------------
// The popover
// ---------------------------------------------------------------------------

let closeCurrent = null;

function openPopover(anchor, build) {
  if (closeCurrent) closeCurrent();
  popover.replaceChildren();
  const close = () => {
    popover.hidden = true;
    document.removeEventListener("pointerdown", outside, true);
    popover.removeEventListener("keydown", escape);
    closeCurrent = null;
    anchor.focus({ preventScroll: true });
  };
  const outside = (event) => {
    if (!popover.contains(event.target) && event.target !== anchor) close();
  };
  const escape = (event) => {
    if (event.key === "Escape") {
      event.stopPropagation();
      close();
    }
  };
  build(popover, close);
  popover.hidden = false;
  const box = anchor.getBoundingClientRect();
  const height = popover.offsetHeight;
  const top = box.bottom + 4 + height > window.innerHeight ? Math.max(8, box.top - height - 4) : box.bottom + 4;
  popover.style.top = top + "px";
  popover.style.left = Math.max(8, Math.min(box.left, window.innerWidth - popover.offsetWidth - 8)) + "px";
  document.addEventListener("pointerdown", outside, true);
  popover.addEventListener("keydown", escape);
  closeCurrent = close;
  const first = popover.querySelector("[aria-pressed='true'], input, button");
  if (first) first.focus();
}

function button(label, onClick, className) {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = label;
  if (className) b.className = className;
  b.addEventListener("click", onClick);
  return b;
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

const PALETTE = [
  "#FFFFFF",
  "#FFC0C0",
  "#FFE0C0",
  "#FFFFC0",
  "#C0FFC0",
  "#C0FFFF",
  "#C0C0FF",
  "#FFC0FF",
  "#E0E0E0",
  "#FF8080",
  "#FFC080",
  "#FFFF80",
  "#80FF80",
  "#80FFFF",
  "#8080FF",
  "#FF80FF",
  "#C0C0C0",
  "#FF0000",
  "#FF8000",
  "#FFFF00",
  "#00FF00",
  "#00FFFF",
  "#0000FF",
  "#FF00FF",
  "#808080",
  "#C00000",
  "#C04000",
  "#C0C000",
  "#00C000",
  "#00C0C0",
  "#0000C0",
  "#C000C0",
  "#404040",
  "#800000",
  "#804000",
  "#808000",
  "#008000",
  "#008080",
  "#000080",
  "#800080",
  "#000000",
  "#400000",
  "#402000",
  "#404000",
  "#004000",
  "#004040",
  "#000040",
  "#400040",
];

function palettePage(value, pick) {
  const page = document.createElement("div");
  const palette = document.createElement("div");
  palette.className = "palette";
  for (const css of PALETTE) {
    const swatch = button("", () => pick(css));
    swatch.style.background = css;
    swatch.title = css;
    swatch.setAttribute("aria-label", css);
    swatch.setAttribute("aria-pressed", String(!isSystem(value) && cssColor(value) === css));
    palette.append(swatch);
  }
  const custom = document.createElement("div");
  custom.className = "custom-color";
  const picker = document.createElement("input");
  picker.type = "color";
  const own = isSystem(value) ? null : cssColor(value);
  picker.value = own ? own.toLowerCase() : "#808080";
  picker.setAttribute("aria-label", "Any colour");
  const text = document.createElement("input");
  text.type = "text";
  text.value = isSystem(value) ? "" : String(value ?? "");
  text.placeholder = "#RRGGBB, orange, rgb(255, 128, 0)";
  text.setAttribute("aria-label", "Colour as #RRGGBB, a name or rgb(R, G, B)");
  picker.addEventListener("input", () => (text.value = picker.value.toUpperCase()));
  // The designer reads every spelling of a colour and says what it cannot.
  const apply = button(
    "Apply",
    () => {
      if (text.value.trim() === "")
        emit("message", { text: "Write a colour: #RRGGBB, a name or rgb(R, G, B).", kind: "error" });
      else pick(text.value.trim());
    },
    "primary",
  );
  text.addEventListener("keydown", (e) => e.key === "Enter" && (e.preventDefault(), apply.click()));
  custom.append(picker, text, apply);
  page.append(palette, custom);
  return page;
}

function systemPage(value, pick) {
  const page = document.createElement("div");
  page.className = "system-list";
  for (const c of store.typelib.systemColors) {
    const entry = button("", () => pick(SYSTEM + c.name));
    const swatch = document.createElement("span");
    swatch.className = "swatch";
    swatch.style.background = c.rgb;
    entry.append(swatch, document.createTextNode(c.name));
    entry.setAttribute("aria-pressed", String(isSystem(value) && systemEntry(value) === c));
    page.append(entry);
  }
  return page;
}

// A palette with any colour besides, and the system's colours by name, on
// two tabs; the one the value is of shows first.
export function openColorEditor(anchor, value, onPick) {
  openPopover(anchor, (root, close) => {
    const pick = (v) => {
      close();
      onPick(v);
    };
    const pages = [palettePage(value, pick), systemPage(value, pick)];
    const tabs = document.createElement("div");
    tabs.className = "segmented small tabs";
    tabs.setAttribute("role", "group");
    const tabButtons = ["Palette", "System"].map((label, i) => button(label, () => showTab(i)));
    const showTab = (shown) => {
      pages.forEach((page, i) => (page.hidden = i !== shown));
      tabButtons.forEach((b, i) => b.setAttribute("aria-pressed", String(i === shown)));
    };
    tabs.append(...tabButtons);
    root.append(tabs, ...pages);
    showTab(isSystem(value) ? 1 : 0);
  });
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

const FONT_NAMES = [
  "MS Sans Serif",
  "Arial",
  "Tahoma",
  "Verdana",
  "Times New Roman",
  "Courier New",
  "DejaVu Sans",
  "DejaVu Serif",
  "DejaVu Sans Mono",
];

function labelled(text, field) {
  const label = document.createElement("label");
  label.textContent = text;
  label.htmlFor = field.id;
  return label;
}

function input(id, value, attributes = {}) {
  const field = document.createElement("input");
  field.id = id;
  field.value = value;
  for (const [key, v] of Object.entries(attributes)) field.setAttribute(key, v);
  return field;
}

// The font's name (with the usual ones to choose from), size and styles.
export function openFontEditor(anchor, font, onApply) {
  const current = font || { name: "MS Sans Serif", size: 8.25 };
  openPopover(anchor, (root, close) => {
    const rows = document.createElement("div");
    rows.className = "form-rows";
    const list = document.createElement("datalist");
    list.id = "font-names";
    for (const n of FONT_NAMES) list.append(new Option(n));
    const name = input("font-name", current.name, { list: "font-names" });
    const size = input("font-size", current.size, { type: "number", min: "1", step: "0.25" });
    const checks = document.createElement("div");
    checks.className = "checks";
    const boxes = {};
    for (const key of ["bold", "italic", "underline", "strikethrough"]) {
      const wrap = document.createElement("label");
      wrap.className = "check";
      boxes[key] = input("font-" + key, "", { type: "checkbox" });
      boxes[key].checked = Boolean(current[key]);
      wrap.append(boxes[key], document.createTextNode(key[0].toUpperCase() + key.slice(1)));
      checks.append(wrap);
    }
    rows.append(labelled("Name", name), name, labelled("Size", size), size, checks, list);
    const apply = () => {
      const chosen = { name: name.value.trim(), size: Number(size.value) };
      for (const [key, box] of Object.entries(boxes)) chosen[key] = box.checked;
      close();
      onApply(chosen);
    };
    const buttons = document.createElement("div");
    buttons.className = "popover-buttons";
    buttons.append(button("Cancel", close), button("Apply", apply, "primary"));
    root.append(rows, buttons);
  });
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

// Room for the file in base64 within the designer's 32 MiB for a request.
const MAX_PICTURE_BYTES = 24 * 1024 * 1024;

function base64(buffer) {
  const bytes = new Uint8Array(buffer);
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

// A BMP, ICO or PNG file the person picks, as the value of a picture
// property; nothing when they pick none.
export function pickPicture() {
  return new Promise((resolve) => {
    pictureInput.value = "";
    pictureInput.onchange = async () => {
      const file = pictureInput.files[0];
      if (!file) return resolve(null);
      if (file.size > MAX_PICTURE_BYTES) {
        emit("message", { text: file.name + " is larger than a picture may be (24 MiB).", kind: "error" });
        return resolve(null);
      }
      resolve({ data: base64(await file.arrayBuffer()) });
    };
    pictureInput.click();
  });
}
