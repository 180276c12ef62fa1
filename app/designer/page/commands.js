// The designer's commands, in one table: each has its label, its usual
// shortcut, whether it can run now, and what it does. The toolbar's
// buttons, the menus (the context menu, the layout menu, the folded
// toolbar's) and the keyboard all run them from here, and every button's
// tooltip names its shortcut.

import { api, problem, Latest } from "./api.js";
import { store, on, emit, find, isContainerClass, parentOf } from "./store.js";
import { change, select, selectMany } from "./document.js";
import { align, distribute, sameSize, outermost } from "./layout.js";
import { clipOf, readClip, clipText, pasteOffset } from "./clip.js";
import { nudgeSelection } from "./canvas.js";

const table = new Map();
const say = (text, kind = "ok") => emit("message", { text, kind });
const design = () => store.mode === "design";
const some = (n = 1) => design() && store.selection.length >= n;

export function command(id, spec) {
  table.set(id, { id, enabled: design, ...spec });
}

export function commandInfo(id) {
  return table.get(id);
}

export function canRun(id) {
  const c = table.get(id);
  return Boolean(c && c.enabled());
}

export async function run(id, ...args) {
  const c = table.get(id);
  if (!c || !c.enabled()) return false;
  await c.run(...args);
  return true;
}

// "Copy (Ctrl+C)" for a tooltip.
export function tooltip(id) {
  const c = table.get(id);
  return c ? c.label + (c.keys ? " (" + c.keys + ")" : "") : "";
}

// The command a key press stands for, from the table's shortcuts.
export function commandForKey(event) {
  const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
  const combo =
    (event.ctrlKey || event.metaKey ? "Ctrl+" : "") +
    (event.shiftKey ? "Shift+" : "") +
    (event.altKey ? "Alt+" : "") +
    (key === "+" || key === "=" ? "Plus" : key === "-" || key === "_" ? "Minus" : key);
  for (const c of table.values()) if (c.keys && c.keys.split(", ").includes(combo)) return c.id;
  return null;
}

// ---------------------------------------------------------------------------
// The selection and its controls
// ---------------------------------------------------------------------------

function selectedControls() {
  return store.selection.map((n) => find(n)).filter(Boolean);
}

// The primary one first: the layout tools follow it.
function withPrimaryFirst() {
  const all = selectedControls();
  const primary = all.find((c) => c.name === store.selected);
  return primary ? [primary, ...all.filter((c) => c !== primary)] : all;
}

function labelFor(verb, controls) {
  return verb + " " + (controls.length === 1 ? controls[0].name : controls.length + " controls");
}

// New rectangles (in form pixels) for the controls, as one step.
async function applyRects(verb, done, controls, rects) {
  const requests = controls.map((c, i) => ({
    op: "patch",
    name: c.name,
    left: c.left + rects[i].x - c.rect.x,
    top: c.top + rects[i].y - c.rect.y,
    width: rects[i].w,
    height: rects[i].h,
  }));
  const answer = await change("POST", "/api/batch", { label: labelFor(verb, controls), requests });
  if (answer.ok) say(labelFor(done, controls));
}

async function removeSelection() {
  const names = outermost(store.selection, parentOf);
  if (!names.length) return;
  const container = parentOf(names[0]);
  select(container);
  const answer = await change("POST", "/api/batch", {
    label: names.length === 1 ? "Delete " + names[0] : "Delete " + names.length + " controls",
    requests: names.map((name) => ({ op: "delete", name })),
  });
  if (answer.ok) say(names.length === 1 ? "Deleted " + names[0] : "Deleted " + names.length + " controls");
  else selectMany(names);
}

// ---------------------------------------------------------------------------
// The clipboard
// ---------------------------------------------------------------------------

// The page keeps the last clip too, for a paste that cannot read the
// system's clipboard (a menu's Paste without the permission to read it).
let lastClip = null;
let pastes = { text: "", count: 0 };

// A copy event's clipboard is filled before its handler returns, which a
// request cannot: the page keeps the form file of the current revision
// while something is selected, fetched a moment after each change.
let formFile = { revision: -1, data: null };
const fetchForm = new Latest(async () => {
  if (!store.selection.length || store.mode !== "design" || !store.state) return;
  const revision = store.state.revision;
  if (formFile.revision === revision) return;
  const answer = await api("GET", "/api/form");
  if (answer.ok) formFile = { revision, data: answer.data };
});
let fetchTimer = null;
const fetchSoon = () => {
  clearTimeout(fetchTimer);
  fetchTimer = setTimeout(() => fetchForm.request(), 150);
};
on("selection", fetchSoon);
on("changed", fetchSoon);

function keepClip(form, names) {
  lastClip = clipText(clipOf(form, names));
  pastes = { text: lastClip, count: 0 };
  say(names.length === 1 ? "Copied " + names[0] : "Copied " + names.length + " controls");
  return lastClip;
}

// Copies into the copy event's own clipboard when the form file at hand is
// the current one; false when it is not.
export function copyInto(event) {
  const names = outermost(store.selection, parentOf);
  if (!names.length || !store.state || formFile.revision !== store.state.revision) return false;
  event.clipboardData.setData("text/plain", keepClip(formFile.data, names));
  return true;
}

async function copySelection() {
  const names = outermost(store.selection, parentOf);
  if (!names.length) return null;
  const form = await api("GET", "/api/form");
  if (!form.ok) return say(problem(form), "error");
  const text = keepClip(form.data, names);
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // This tab's designer still pastes it.
  }
  return names;
}

// Where a paste goes: into the selected panel (unless it is one of the
// copied controls, whose copy goes beside it), else into the selection's
// container, else onto the form.
function pasteTarget(clip) {
  const c = store.selected ? find(store.selected) : null;
  if (!c) return null;
  const copied = clip.controls.some((e) => String(e.name).toLowerCase() === c.name.toLowerCase());
  if (store.selection.length === 1 && isContainerClass(c.class) && !copied) return c.name;
  return c.parent || null;
}

export async function pasteText(text) {
  const clip = readClip(text) || readClip(lastClip);
  if (!clip) return say("The clipboard holds no controls.", "error");
  const parent = pasteTarget(clip);
  const sameText = text === pastes.text || (!readClip(text) && lastClip === pastes.text);
  pastes = { text: sameText ? pastes.text : text, count: sameText ? pastes.count + 1 : 1 };
  const copiedHere = clip.controls.every((c) => {
    const existing = find(c.name);
    return existing && (existing.parent || null) === parent;
  });
  const offset = pasteOffset(pastes.count, copiedHere);
  const answer = await change("POST", "/api/paste", { parent, form: clip, dx: offset, dy: offset });
  if (!answer.ok) return;
  const names = answer.data.names;
  // The outline follows the answer; the selection waits for it.
  store.pendingSelection = names;
  say(
    (names.length === 1 ? "Pasted " + names[0] : "Pasted " + names.length + " controls") +
      (parent ? " into " + parent : ""),
  );
}

async function pasteFromClipboard() {
  let text = "";
  try {
    text = await navigator.clipboard.readText();
  } catch {
    text = lastClip || "";
  }
  await pasteText(text);
}

async function duplicate() {
  const names = await copySelection();
  if (names) await pasteText(lastClip);
}

// ---------------------------------------------------------------------------
// Order
// ---------------------------------------------------------------------------

async function reorder(front) {
  const controls = outermost(store.selection, parentOf)
    .map((n) => find(n))
    .filter(Boolean);
  if (!controls.length) return;
  const requests = controls.map((c) => ({ op: "patch", name: c.name, index: front ? 1e6 : 0 }));
  if (!front) requests.reverse();
  const answer = await change("POST", "/api/batch", {
    label: labelFor(front ? "Bring to Front" : "Send to Back", controls),
    requests,
  });
  if (answer.ok)
    say((front ? "Brought to the front: " : "Sent to the back: ") + controls.map((c) => c.name).join(", "));
}

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

const ALIGN_LABELS = {
  lefts: "Align Lefts",
  centers: "Align Centers",
  rights: "Align Rights",
  tops: "Align Tops",
  middles: "Align Middles",
  bottoms: "Align Bottoms",
};
for (const [how, label] of Object.entries(ALIGN_LABELS)) {
  command("align-" + how, {
    label,
    enabled: () => some(2),
    run: () => {
      const controls = withPrimaryFirst();
      return applyRects(
        "Align",
        "Aligned",
        controls,
        align(
          controls.map((c) => c.rect),
          how,
        ),
      );
    },
  });
}
for (const [direction, label] of [
  ["horizontal", "Distribute Horizontally"],
  ["vertical", "Distribute Vertically"],
]) {
  command("distribute-" + direction, {
    label,
    enabled: () => some(3),
    run: () => {
      const controls = withPrimaryFirst();
      return applyRects(
        "Distribute",
        "Distributed",
        controls,
        distribute(
          controls.map((c) => c.rect),
          direction,
        ),
      );
    },
  });
}
for (const [which, label] of [
  ["width", "Make Same Width"],
  ["height", "Make Same Height"],
  ["both", "Make Same Size"],
]) {
  command("same-" + which, {
    label,
    enabled: () => some(2),
    run: () => {
      const controls = withPrimaryFirst();
      return applyRects(
        "Resize",
        "Resized",
        controls,
        sameSize(
          controls.map((c) => c.rect),
          which,
        ),
      );
    },
  });
}

command("cut", {
  label: "Cut",
  keys: "Ctrl+X",
  enabled: () => some(),
  run: async (copied) => {
    if (copied || (await copySelection())) await removeSelection();
  },
});
command("copy", { label: "Copy", keys: "Ctrl+C", enabled: () => some(), run: (copied) => copied || copySelection() });
command("paste", { label: "Paste", keys: "Ctrl+V", run: () => pasteFromClipboard() });
command("duplicate", { label: "Duplicate", keys: "Ctrl+D", enabled: () => some(), run: duplicate });
command("delete", { label: "Delete", keys: "Delete", enabled: () => some(), run: removeSelection });
command("select-all", {
  label: "Select All",
  keys: "Ctrl+A",
  run: () => {
    // The controls beside the selection (the form's when none is selected).
    const container = store.selected ? parentOf(store.selected) : null;
    const holder = container ? find(container)?.controls || [] : store.controls;
    selectMany(holder.map((c) => c.name));
  },
});
command("select-container", {
  label: "Select Container",
  keys: "Escape",
  enabled: () => some(),
  run: () => select(parentOf(store.selected)),
});
command("front", { label: "Bring to Front", keys: "Ctrl+Shift+F", enabled: () => some(), run: () => reorder(true) });
command("back", { label: "Send to Back", keys: "Ctrl+Shift+B", enabled: () => some(), run: () => reorder(false) });
command("properties", {
  label: "Properties",
  keys: "F4",
  enabled: () => true,
  run: () => emit("focus-properties"),
});
command("toggle-grid", {
  label: "Show Grid",
  keys: "Ctrl+G",
  enabled: () => true,
  run: () => {
    store.settings.grid = !store.settings.grid;
    emit("settings");
  },
});
command("toggle-snap", {
  label: "Snap to Grid and Edges",
  keys: "Ctrl+Shift+G",
  enabled: () => true,
  run: () => {
    store.settings.snap = !store.settings.snap;
    emit("settings");
  },
});

// Nudging and sizing by the keyboard: arrows move, Shift+arrows resize,
// Ctrl+arrows move by the grid.
const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
export function arrowKey(event) {
  const step = ARROWS[event.key];
  if (!step || !some()) return false;
  const by = event.ctrlKey || event.metaKey ? store.settings.gridSize : 1;
  nudgeSelection(step[0] * by, step[1] * by, event.shiftKey);
  return true;
}
