// The property browser: the selected control's properties (the form's when
// nothing is selected), alphabetical or by the type library's categories,
// each with an editor for its type and its help string below. Every change
// goes through the control's own put; the answer says whether the control
// took it, refused it (nothing stored) or raised an error, and the row says
// so beside the property.

import { api, problem, Latest } from "./api.js";
import { store, on, classInfo, enumInfo, flatten } from "./store.js";
import { change, select } from "./document.js";
import { colorText, colorSwatch, fontText, pictureText, openColorEditor, openFontEditor, pickPicture } from "./editors.js";

const grid = document.getElementById("props");
const target = document.getElementById("props-target");
const note = document.getElementById("props-note");
const helpName = document.getElementById("help-name");
const helpText = document.getElementById("help-text");
const alphaButton = document.getElementById("order-alpha");
const categoryButton = document.getElementById("order-category");

let described = null; // the selected control as GET /api/controls/NAME gives it
let order = "category";
const collapsed = new Set();
const outcomes = new Map(); // row key -> { kind, text }
let focusedKey = null;
let editing = false; // an editor holds text not yet committed
let stale = false;

const ROW_HELP = {
  "(Name)": "The control's name: the designer, the form file and a script find the control by it.",
  Left: "The distance of the control's left edge from its container's, in pixels.",
  Top: "The distance of the control's top edge from its container's, in pixels.",
  Width: "The control's width in pixels; the control hears Resize.",
  Height: "The control's height in pixels; the control hears Resize.",
};

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

function controlRows() {
  const info = classInfo(described.class);
  const path = "/api/controls/" + encodeURIComponent(described.name);
  const geometry = (key, label) => ({
    key: label, name: label, category: "Position", help: ROW_HELP[label], type: { kind: "integer", name: "Long" },
    settable: true, value: described[key], text: String(described[key]),
    apply: (v) => change("PATCH", path, { [key]: v }),
  });
  const rows = [
    { key: "(Name)", name: "(Name)", category: "Misc", help: ROW_HELP["(Name)"], type: { kind: "string", name: "String" },
      settable: true, value: described.name, text: described.name, apply: (v) => change("PATCH", path, { name: v }) },
    geometry("left", "Left"), geometry("top", "Top"), geometry("width", "Width"), geometry("height", "Height"),
  ];
  for (const p of info ? info.properties : []) {
    if (!p.browsable) continue;
    const shown = described.properties[p.name] || {};
    rows.push({
      key: p.name, name: p.name, category: p.category, help: p.description, accepts: p.accepts, raises: p.raises,
      note: p.note, type: typeOf(p), settable: !p.readOnly, value: shown.value, text: shown.text,
      error: shown.error !== undefined ? shown : null, warning: shown.warning,
      apply: (v) => change("PATCH", path, { properties: { [p.name]: v } }),
    });
  }
  return rows;
}

// How a property is edited: the catalog's kind, and the members of an
// enumeration (the run time's own, such as MousePointerConstants, are in
// the type library's answer beside the classes).
function typeOf(p) {
  const members = p.members || (enumInfo(p.type) || {}).members;
  return { kind: members ? "enumeration" : p.kind, name: p.type, members };
}

// The form's name and size, then its own properties (ScaleMode, BackColor)
// as the type library's answer describes them, shown as a control's are.
function formRows() {
  const form = store.state.form;
  const geometry = (key, type, help) => ({
    key: "form." + key, name: key, category: key === "name" ? "Misc" : "Position", help,
    type: { kind: type, name: type === "string" ? "String" : "Long" }, settable: true, value: form[key],
    text: String(form[key]), apply: (v) => change("PATCH", "/api/form", { [key]: v }),
  });
  const rows = [
    geometry("name", "string", "The form's name; render names its picture after it."),
    geometry("width", "integer", "The width of the form's client area, in pixels."),
    geometry("height", "integer", "The height of the form's client area, in pixels."),
  ];
  for (const p of store.typelib.form) {
    const shown = form.properties[p.name] || {};
    rows.push({
      key: "form." + p.name, name: p.name, category: p.category, help: p.description, accepts: p.accepts,
      raises: p.raises, type: typeOf(p), settable: true, value: shown.value, text: shown.text,
      apply: (v) => change("PATCH", "/api/form", { properties: { [p.name]: v } }),
    });
  }
  return rows;
}

// ---------------------------------------------------------------------------
// Editors
// ---------------------------------------------------------------------------

// Members by name, as the codec writes them; a value that is no member
// shows as its number.
function enumEditor(row) {
  const select = document.createElement("select");
  const members = row.type.members || [];
  if (row.key === "form.ScaleMode") select.append(new Option("(none)", ""));
  for (const m of members) select.append(new Option(m.value + " - " + m.name, m.name));
  const current = row.value === null || row.value === undefined ? "" : String(row.value);
  if (![...select.options].some((o) => o.value === current)) select.append(new Option(current, current));
  select.value = current;
  select.addEventListener("change", () => commit(row, select.value === "" ? null : select.value));
  return select;
}

function booleanEditor(row) {
  const select = document.createElement("select");
  select.append(new Option("True", "true"), new Option("False", "false"));
  select.value = row.value ? "true" : "false";
  select.addEventListener("change", () => commit(row, select.value === "true"));
  return select;
}

// Text is committed with Enter (Shift+Enter breaks a caption's line) or by
// leaving the field, and Escape puts the value back.
function textEditor(row, multiline) {
  const field = document.createElement(multiline ? "textarea" : "input");
  const shown = row.type.kind === "string" ? String(row.value ?? "").replace(/\r\n/g, "\n") : row.text ?? "";
  field.value = shown;
  field.spellcheck = false;
  if (multiline) {
    field.rows = 1;
    const fit = () => {
      field.style.height = "auto";
      field.style.height = field.scrollHeight + "px";
    };
    requestAnimationFrame(fit);
    field.addEventListener("input", fit);
  }
  field.addEventListener("input", () => (editing = true));
  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && !(multiline && event.shiftKey)) {
      event.preventDefault();
      field.blur();
    } else if (event.key === "Escape") {
      field.value = shown;
      editing = false;
      field.blur();
    }
  });
  field.addEventListener("blur", () => {
    const wasEditing = editing;
    editing = false;
    if (wasEditing && field.value !== shown) commitText(row, field.value);
    else if (stale) refresh();
  });
  return field;
}

// Text goes to the control as typed, for the designer reads every spelling
// of a value (value_codec.h) and says what it cannot take. Numbers are
// looked at here first, so that a slip of the keyboard is said at once,
// without a refused request; the name and the pixels of the position rows
// are the page's own fields.
function commitText(row, text) {
  const kind = row.type.kind;
  if (kind === "string") return commit(row, text.replace(/\r?\n/g, "\r\n"));
  const typed = text.trim();
  if (row.category === "Position") {
    const n = Number(typed);
    if (!Number.isInteger(n)) return showOutcome(row.key, { kind: "error", text: "A whole number of pixels." });
    return commit(row, n);
  }
  if (kind === "integer" && !/^[-+]?\d+$/.test(typed))
    return showOutcome(row.key, { kind: "error", text: row.name + " takes a whole number." });
  if (kind === "number" && !/^([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?|nan|inf|-inf)$/i.test(typed))
    return showOutcome(row.key, { kind: "error", text: row.name + " takes a number (or NaN, Inf, -Inf)." });
  return commit(row, typed);
}

function buttonEditor(row, label, swatch, onClick) {
  const button = document.createElement("button");
  button.type = "button";
  button.className = "value-button";
  if (swatch) button.append(swatch);
  const text = document.createElement("span");
  text.textContent = label;
  button.append(text);
  button.addEventListener("click", () => onClick(button));
  return button;
}

function pictureEditor(row) {
  const wrap = document.createDocumentFragment();
  const text = document.createElement("span");
  text.className = "readonly";
  text.textContent = pictureText(row.value);
  text.style.flex = "1";
  const load = document.createElement("button");
  load.type = "button";
  load.className = "mini";
  load.textContent = "Load…";
  load.title = "Load a BMP, ICO or PNG file";
  load.addEventListener("click", async () => {
    const picture = await pickPicture();
    if (picture) commit(row, picture);
  });
  const clear = document.createElement("button");
  clear.type = "button";
  clear.className = "mini";
  clear.textContent = "Clear";
  clear.disabled = row.value === null || row.value === undefined;
  clear.addEventListener("click", () => commit(row, null));
  wrap.append(text, load, clear);
  return wrap;
}

function editorFor(row) {
  if (row.error) {
    const span = document.createElement("span");
    span.className = "readonly";
    span.textContent = "Error " + row.error.error + ": " + row.error.description;
    return span;
  }
  if (!row.settable) {
    const span = document.createElement("span");
    span.className = "readonly";
    span.textContent = row.text ?? "";
    return span;
  }
  switch (row.type.kind) {
    case "enumeration": return enumEditor(row);
    case "boolean": return booleanEditor(row);
    case "color":
      return buttonEditor(row, colorText(row.value), colorSwatch(row.value), (anchor) =>
        openColorEditor(anchor, row.value, (v) => commit(row, v)));
    case "font":
      return buttonEditor(row, fontText(row.value), null, (anchor) =>
        openFontEditor(anchor, row.value, (v) => commit(row, v)));
    case "picture": return pictureEditor(row);
    case "string": return textEditor(row, row.name === "Caption");
    default: return textEditor(row, false);
  }
}

// ---------------------------------------------------------------------------
// Outcomes
// ---------------------------------------------------------------------------

async function commit(row, value) {
  outcomes.delete(row.key);
  const answer = await row.apply(value);
  if (!answer.ok) {
    showOutcome(row.key, { kind: "error", text: problem(answer) });
  } else {
    const outcome = answer.data.properties ? answer.data.properties[row.name] : "ok";
    if (outcome === "refused")
      showOutcome(row.key, { kind: "refused", text: "Refused: the control keeps its value; nothing was stored." });
    else if (outcome && typeof outcome === "object")
      showOutcome(row.key, { kind: "error", text: "Error " + outcome.error + ": " + outcome.description });
    else outcomes.set(row.key, { kind: "ok" });
    if (row.key === "(Name)" && answer.data.name) select(answer.data.name);
  }
  refresh();
}

function outcomeLine(kind, text, role) {
  const line = document.createElement("div");
  line.className = "outcome " + kind;
  line.setAttribute("role", role);
  line.textContent = text;
  return line;
}

function showOutcome(key, outcome) {
  outcomes.set(key, outcome);
  build();
}

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------

function rowElement(row) {
  const element = document.createElement("div");
  element.className = "row";
  element.dataset.key = row.key;
  element.setAttribute("role", "row");
  const name = document.createElement("div");
  name.className = "name";
  name.textContent = row.name;
  name.title = row.name;
  name.setAttribute("role", "rowheader");
  const value = document.createElement("div");
  value.className = "value";
  value.setAttribute("role", "gridcell");
  value.append(editorFor(row));
  if (store.mode !== "design") for (const control of value.querySelectorAll("input, select, textarea, button")) control.disabled = true;
  element.append(name, value);
  const outcome = outcomes.get(row.key);
  if (outcome && outcome.kind !== "ok") {
    element.append(outcomeLine(outcome.kind, outcome.text, "alert"));
  } else if (outcome && outcome.kind === "ok") {
    element.classList.add("flash");
    outcomes.delete(row.key);
  }
  // What the value itself calls for, such as a font whose face is not
  // installed: said for as long as the value is there.
  if (row.warning) element.append(outcomeLine("warning", row.warning.charAt(0).toUpperCase() + row.warning.slice(1) + ".", "status"));
  if (row.key === focusedKey) element.classList.add("current");
  const focus = () => showHelp(row, element);
  element.addEventListener("focusin", focus);
  element.addEventListener("pointerdown", focus);
  return element;
}

function showHelp(row, element) {
  focusedKey = row.key;
  for (const e of grid.querySelectorAll(".row.current")) e.classList.remove("current");
  if (element) element.classList.add("current");
  helpName.textContent = row.name + (row.type && row.type.name ? "  (" + row.type.name + ")" : "");
  const takes = row.accepts && row.settable ? "\nTakes " + row.accepts + "." : "";
  const raises = row.raises && row.settable ? "\nRaises " + row.raises + "." : "";
  helpText.textContent = (row.help || "") + (row.note ? "\n" + row.note : "") + takes + raises;
}

// Before a row is chosen, the help says what is selected.
function showSubject() {
  const info = described ? classInfo(described.class) : null;
  helpName.textContent = described ? described.name + "  (" + described.class + ")" : store.state.form.name + "  (form)";
  helpText.textContent = info ? info.description : "The form: its size, its scale and its colour. Select a control to see its properties.";
}

function categoryHeader(name) {
  const header = document.createElement("button");
  header.type = "button";
  header.className = "category";
  header.textContent = name;
  header.setAttribute("aria-expanded", String(!collapsed.has(name)));
  header.addEventListener("click", () => {
    if (collapsed.has(name)) collapsed.delete(name);
    else collapsed.add(name);
    build();
  });
  return header;
}

function build() {
  if (!store.typelib || !store.state) return;
  if (editing) {
    stale = true;
    return;
  }
  stale = false;
  const active = document.activeElement && grid.contains(document.activeElement) ? focusedKey : null;
  const rows = described ? controlRows() : formRows();
  grid.replaceChildren();
  grid.classList.toggle("readonly", store.mode !== "design");
  if (order === "alpha") {
    const sorted = [...rows].sort((a, b) => a.name.replace(/[()]/g, "").localeCompare(b.name.replace(/[()]/g, "")));
    for (const row of sorted) grid.append(rowElement(row));
  } else {
    const categories = [...new Set(rows.map((r) => r.category))].sort();
    for (const category of categories) {
      grid.append(categoryHeader(category));
      if (collapsed.has(category)) continue;
      for (const row of rows.filter((r) => r.category === category)) grid.append(rowElement(row));
    }
  }
  const current = rows.find((r) => r.key === focusedKey);
  if (current) showHelp(current, grid.querySelector('[data-key="' + CSS.escape(current.key) + '"]'));
  else showSubject();
  if (active) {
    const again = grid.querySelector('[data-key="' + CSS.escape(active) + '"] .value input, [data-key="' +
      CSS.escape(active) + '"] .value select, [data-key="' + CSS.escape(active) + '"] .value textarea, [data-key="' +
      CSS.escape(active) + '"] .value button');
    if (again) again.focus({ preventScroll: true });
  }
}

const values = new Latest(async () => {
  const name = store.selected;
  if (!name) {
    described = null;
  } else {
    const answer = await api("GET", "/api/controls/" + encodeURIComponent(name));
    if (store.selected !== name) return;
    described = answer.ok ? answer.data : null;
  }
  fillTargets();
  build();
});

function refresh() {
  values.request();
}

function fillTargets() {
  const options = [new Option(store.state ? store.state.form.name + " (form)" : "Form", "")];
  for (const c of flatten()) options.push(new Option("\u2003".repeat(depthOf(c)) + c.name + "  " + c.class, c.name));
  target.replaceChildren(...options);
  target.value = store.selected || "";
}

function depthOf(control) {
  let depth = 0;
  for (let p = control.parent; p; p = flatten().find((c) => c.name === p)?.parent) depth++;
  return depth;
}

function setOrder(next) {
  order = next;
  alphaButton.setAttribute("aria-pressed", String(next === "alpha"));
  categoryButton.setAttribute("aria-pressed", String(next === "category"));
  build();
}

export function showModeNote() {
  note.hidden = store.mode === "design";
  note.textContent = "Run mode shows the values the form started with; switch to Design to change them.";
  build();
}

target.addEventListener("change", () => select(target.value || null));
alphaButton.addEventListener("click", () => setOrder("alpha"));
categoryButton.addEventListener("click", () => setOrder("category"));
on("selection", () => {
  outcomes.clear();
  focusedKey = null;
  refresh();
});
// After a change the values are asked for once the outline has come, which
// lets go of a selected control that the change took away (an undone Add,
// say) before anyone asks for its properties.
on("outline", () => {
  fillTargets();
  refresh();
});
