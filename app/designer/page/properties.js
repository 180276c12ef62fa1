// The property browser: the selected control's properties (the form's when
// nothing is selected; those they share when several are, a change going
// to all of them as one step), alphabetical or by the type library's
// categories, filtered by what the filter box holds, each with an editor
// for its type and its help string below. A value that is not the one a
// form file leaves out shows its name in bold, with a button that resets
// it. Every change goes through the control's own put; the answer says
// whether the control took it, refused it (nothing stored: the text typed
// stays, with what the property takes) or raised an error (after storing
// it, when its repaint raised: the value is the control's then), and the
// row says so beside the property. Enter commits and goes to the next row.

import { api, problem, Latest } from "./api.js";
import { store, on, emit, classInfo, flatten, saveSettings } from "./store.js";
import { change, select } from "./document.js";
import { colorSwatch, openColorEditor, openFontEditor, pickPicture } from "./editors.js";
import { colorText, fontText, pictureText, typeOf, isDefault, resetValue, readTyped, outcomeOf } from "./values.js";

const grid = document.getElementById("props");
const target = document.getElementById("props-target");
const note = document.getElementById("props-note");
const helpName = document.getElementById("help-name");
const helpText = document.getElementById("help-text");
const alphaButton = document.getElementById("order-alpha");
const categoryButton = document.getElementById("order-category");

let described = null; // the selected control as GET /api/controls/NAME gives it
let group = []; // every selected control's description, when several are
const filterBox = document.getElementById("props-filter");
let focusNext = null; // the row whose editor takes the focus once the grid is built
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
    key: label,
    name: label,
    category: "Position",
    help: ROW_HELP[label],
    type: { kind: "integer", name: "Long" },
    settable: true,
    value: described[key],
    text: String(described[key]),
    apply: (v) => change("PATCH", path, { [key]: v }),
  });
  const rows = [
    {
      key: "(Name)",
      name: "(Name)",
      category: "Misc",
      help: ROW_HELP["(Name)"],
      type: { kind: "string", name: "String" },
      settable: true,
      value: described.name,
      text: described.name,
      apply: (v) => change("PATCH", path, { name: v }),
    },
    geometry("left", "Left"),
    geometry("top", "Top"),
    geometry("width", "Width"),
    geometry("height", "Height"),
  ];
  for (const p of info ? info.properties : []) {
    if (!p.browsable) continue;
    const shown = described.properties[p.name] || {};
    rows.push({
      key: p.name,
      name: p.name,
      category: p.category,
      help: p.description,
      accepts: p.accepts,
      raises: p.raises,
      note: p.note,
      type: typeOf(p),
      settable: !p.readOnly,
      value: shown.value,
      text: shown.text,
      error: shown.error !== undefined ? shown : null,
      warning: shown.warning,
      fileDefault: p.fileDefault,
      apply: (v) => change("PATCH", path, { properties: { [p.name]: v } }),
    });
  }
  return rows;
}

// The properties that every selected control has, with the value they
// share (none when they differ); a change goes to every one of them.
function groupRows() {
  const infos = group.map((d) => classInfo(d.class));
  if (infos.some((i) => !i)) return [];
  const rows = [];
  for (const p of infos[0].properties) {
    if (!p.browsable || p.readOnly || !infos.every((i) => i.properties.some((q) => q.name === p.name))) continue;
    const values = group.map((d) => (d.properties[p.name] || {}).value);
    const same = values.every((v) => JSON.stringify(v) === JSON.stringify(values[0]));
    const shown = same ? group[0].properties[p.name] || {} : {};
    rows.push({
      key: p.name,
      name: p.name,
      category: p.category,
      help: p.description,
      accepts: p.accepts,
      raises: p.raises,
      type: typeOf(p),
      settable: true,
      value: shown.value,
      text: same ? shown.text : "",
      mixed: !same,
      fileDefault: p.fileDefault,
      apply: (v) =>
        change("POST", "/api/batch", {
          label: "Set " + p.name + " of " + group.length + " controls",
          requests: group.map((d) => ({ op: "patch", name: d.name, properties: { [p.name]: v } })),
        }),
    });
  }
  return rows;
}

// The form's name and size, then its own properties (ScaleMode, BackColor)
// as the type library's answer describes them, shown as a control's are.
function formRows() {
  const form = store.state.form;
  const geometry = (key, type, help) => ({
    key: "form." + key,
    name: key,
    category: key === "name" ? "Misc" : "Position",
    help,
    type: { kind: type, name: type === "string" ? "String" : "Long" },
    settable: true,
    value: form[key],
    text: String(form[key]),
    apply: (v) => change("PATCH", "/api/form", { [key]: v }),
  });
  const rows = [
    geometry("name", "string", "The form's name; render names its picture after it."),
    geometry("width", "integer", "The width of the form's client area, in pixels."),
    geometry("height", "integer", "The height of the form's client area, in pixels."),
  ];
  for (const p of store.typelib.form) {
    const shown = form.properties[p.name] || {};
    rows.push({
      key: "form." + p.name,
      name: p.name,
      category: p.category,
      help: p.description,
      accepts: p.accepts,
      raises: p.raises,
      type: typeOf(p),
      settable: true,
      value: shown.value,
      text: shown.text,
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

// Text is committed with Enter (which then goes to the next row) or by
// leaving the field, and Escape puts the value back. A caption is drawn on
// one line, so its field has one line too. A refused value's text stays
// in the field, to be put right.
function textEditor(row, multiline) {
  const field = document.createElement(multiline ? "textarea" : "input");
  const shown = row.type.kind === "string" ? String(row.value ?? "").replace(/\r\n/g, "\n") : (row.text ?? "");
  const kept = outcomes.get(row.key)?.typed;
  field.value = kept ?? shown;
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
    if (event.key === "Enter") {
      event.preventDefault();
      focusNext = nextRowKey(row.key);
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
    else if (stale || focusNext) refresh();
  });
  return field;
}

// A row's typed text, looked at first (values.js says how) so that a slip
// of the keyboard is said at once, without a refused request.
function commitText(row, text) {
  const read = readTyped(row, text);
  if ("problem" in read) return showOutcome(row.key, { kind: "error", text: read.problem, typed: text });
  return commit(row, read.value, text);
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
    case "enumeration":
      return enumEditor(row);
    case "boolean":
      return booleanEditor(row);
    case "color":
      return buttonEditor(row, colorText(row.value), colorSwatch(row.value), (anchor) =>
        openColorEditor(anchor, row.value, (v) => commit(row, v)),
      );
    case "font":
      return buttonEditor(row, fontText(row.value), null, (anchor) =>
        openFontEditor(anchor, row.value, (v) => commit(row, v)),
      );
    case "picture":
      return pictureEditor(row);
    case "string":
      return textEditor(row, false);
    default:
      return textEditor(row, false);
  }
}

// ---------------------------------------------------------------------------
// Outcomes
// ---------------------------------------------------------------------------

async function commit(row, value, typed = null) {
  outcomes.delete(row.key);
  const answer = await row.apply(value);
  if (!answer.ok) {
    showOutcome(row.key, { kind: "error", text: problem(answer), typed });
  } else {
    const outcome = outcomeOf(answer.data, row);
    // A value the control stored is the control's now: the field shows it,
    // not what was typed.
    if (outcome.kind === "ok") outcomes.set(row.key, outcome);
    else showOutcome(row.key, outcome.stored ? outcome : { ...outcome, typed });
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
  const grip = document.createElement("div");
  grip.className = "name-grip";
  grip.addEventListener("pointerdown", dragColumn);
  name.append(grip);
  if (!isDefault(row)) element.classList.add("changed");
  const value = document.createElement("div");
  value.className = "value";
  value.setAttribute("role", "gridcell");
  value.append(editorFor(row));
  if (!isDefault(row) && row.settable && !row.error) {
    const reset = document.createElement("button");
    reset.type = "button";
    reset.className = "mini reset";
    reset.textContent = "↺";
    reset.title = "Reset " + row.name + " to " + (row.fileDefault.text ?? String(row.fileDefault.value));
    reset.setAttribute("aria-label", "Reset " + row.name + " to its default");
    reset.addEventListener("click", () => commit(row, resetValue(row)));
    value.append(reset);
  }
  if (store.mode !== "design")
    for (const control of value.querySelectorAll("input, select, textarea, button")) control.disabled = true;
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
  if (row.warning)
    element.append(outcomeLine("warning", row.warning.charAt(0).toUpperCase() + row.warning.slice(1) + ".", "status"));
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
  if (group.length > 1) {
    helpName.textContent = group.length + " controls";
    helpText.textContent = "The properties they share; a change goes to every one of them, as one step of Undo.";
    return;
  }
  helpName.textContent = described
    ? described.name + "  (" + described.class + ")"
    : store.state.form.name + "  (form)";
  helpText.textContent = info
    ? info.description
    : "The form: its size, its scale and its colour. Select a control to see its properties.";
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
  const active = focusNext || (document.activeElement && grid.contains(document.activeElement) ? focusedKey : null);
  focusNext = null;
  const wanted = filterBox.value.trim().toLowerCase();
  const all = group.length > 1 ? groupRows() : described ? controlRows() : formRows();
  const rows = wanted ? all.filter((r) => r.name.toLowerCase().includes(wanted)) : all;
  grid.replaceChildren();
  grid.classList.toggle("readonly", store.mode !== "design");
  if (order === "alpha") {
    const sorted = [...rows].sort((a, b) => a.name.replace(/[()]/g, "").localeCompare(b.name.replace(/[()]/g, "")));
    for (const row of sorted) grid.append(rowElement(row));
  } else {
    const categories = [...new Set(rows.map((r) => r.category))].sort();
    for (const category of categories) {
      grid.append(categoryHeader(category));
      if (collapsed.has(category) && !wanted) continue;
      for (const row of rows.filter((r) => r.category === category)) grid.append(rowElement(row));
    }
  }
  const current = rows.find((r) => r.key === focusedKey);
  if (current) showHelp(current, grid.querySelector('[data-key="' + CSS.escape(current.key) + '"]'));
  else showSubject();
  if (active) {
    const again = grid.querySelector(
      '[data-key="' +
        CSS.escape(active) +
        '"] .value input, [data-key="' +
        CSS.escape(active) +
        '"] .value select, [data-key="' +
        CSS.escape(active) +
        '"] .value textarea, [data-key="' +
        CSS.escape(active) +
        '"] .value button',
    );
    if (again) again.focus({ preventScroll: true });
  }
}

const values = new Latest(async () => {
  const name = store.selected;
  const names = [...store.selection];
  if (!name) {
    described = null;
    group = [];
  } else {
    const answers = await Promise.all(
      (names.length > 1 ? names : [name]).map((n) => api("GET", "/api/controls/" + encodeURIComponent(n))),
    );
    if (store.selected !== name) return;
    // A designer that does not answer leaves the rows as they were.
    if (answers.some((a) => a.status === 0)) return;
    const ok = answers.filter((a) => a.ok).map((a) => a.data);
    group = names.length > 1 ? ok : [];
    described = ok.find((d) => d.name.toLowerCase() === name.toLowerCase()) || null;
  }
  store.described = described;
  emit("described");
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
filterBox.addEventListener("input", () => build());
filterBox.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && filterBox.value) {
    event.stopPropagation();
    filterBox.value = "";
    build();
  }
});
on("focus-properties", () => {
  const first = grid.querySelector(".value input, .value select, .value textarea, .value button");
  (first || filterBox).focus();
});
on("reconnected", () => refresh());

// The row after the key's, whose editor Enter goes on to.
function nextRowKey(key) {
  const keys = [...grid.querySelectorAll(".row")].map((r) => r.dataset.key);
  const at = keys.indexOf(key);
  return at >= 0 && at + 1 < keys.length ? keys[at + 1] : key;
}

// The name column is as wide as the person drags its edge.
function dragColumn(event) {
  event.preventDefault();
  event.stopPropagation();
  const box = grid.getBoundingClientRect();
  const move = (e) => {
    const share = Math.max(20, Math.min(80, ((e.clientX - box.left) / box.width) * 100));
    store.settings.nameColumn = share;
    grid.style.setProperty("--name-col", share + "%");
  };
  const up = () => {
    document.removeEventListener("pointermove", move);
    document.removeEventListener("pointerup", up);
    saveSettings();
  };
  document.addEventListener("pointermove", move);
  document.addEventListener("pointerup", up);
}
if (store.settings.nameColumn) grid.style.setProperty("--name-col", store.settings.nameColumn + "%");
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
