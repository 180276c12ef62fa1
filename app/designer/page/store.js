// What the page knows: the document's state as the designer last reported
// it, the outline of its controls, the type library, and the person's
// choices (selection, mode, zoom). Parts of the page listen for changes by
// name.

// The person's choices that outlive the page, per browser; declared before
// the store, which reads them as it is made.
const SETTINGS_KEY = "sheenframe-designer-settings";
function loadSettings() {
  const defaults = { grid: true, gridSize: 8, snap: true, panes: {}, recent: {} };
  try {
    return { ...defaults, ...JSON.parse(globalThis.localStorage?.getItem(SETTINGS_KEY) || "{}") };
  } catch {
    return defaults;
  }
}

export const store = {
  typelib: null, // GET /api/typelib
  state: null, // the "state" of the last answer
  controls: [], // GET /api/outline, nested
  selected: null, // the primary selection's name, or null for the form
  selection: [], // every selected control's name, the primary among them
  described: null, // the primary selection as GET /api/controls/NAME gave it
  mode: "design",
  zoom: 1, // a factor, "fit" or "fit-selection"
  scale: 1, // the zoom as a factor
  connected: true, // whether the designer answers
  settings: loadSettings(),
};

export function saveSettings() {
  try {
    globalThis.localStorage?.setItem(SETTINGS_KEY, JSON.stringify(store.settings));
  } catch {
    // A browser that keeps nothing keeps the choices for this page alone.
  }
}

export function isSelected(name) {
  const folded = String(name).toLowerCase();
  return store.selection.some((n) => n.toLowerCase() === folded);
}

export function parentOf(name) {
  const c = find(name);
  return c ? c.parent : null;
}

const listeners = new Map();

export function on(topic, listener) {
  if (!listeners.has(topic)) listeners.set(topic, []);
  listeners.get(topic).push(listener);
}

export function emit(topic, detail) {
  for (const listener of listeners.get(topic) || []) listener(detail);
}

// ---- The outline ----

// Every control with its rectangle in form pixels and the rectangle it is
// seen in (its containers clip it), outermost first, in z-order.
export function flatten(controls = store.controls, origin = { x: 0, y: 0 }, clip = null, parent = null, out = []) {
  for (const c of controls) {
    const rect = { x: origin.x + c.left, y: origin.y + c.top, w: c.width, h: c.height };
    const seen = clip ? intersect(rect, clip) : rect;
    const entry = { ...c, parent, rect, seen };
    out.push(entry);
    flatten(c.controls || [], { x: rect.x, y: rect.y }, seen, c.name, out);
  }
  return out;
}

function intersect(a, b) {
  const x = Math.max(a.x, b.x);
  const y = Math.max(a.y, b.y);
  const right = Math.min(a.x + a.w, b.x + b.w);
  const bottom = Math.min(a.y + a.h, b.y + b.h);
  return { x, y, w: Math.max(0, right - x), h: Math.max(0, bottom - y) };
}

export function contains(rect, x, y) {
  return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

// The innermost topmost control under the form pixel that accept takes,
// going into each control it takes, as the run time finds it; skip leaves
// out a control and everything inside it.
function innermostAt(x, y, skip, accept) {
  let found = null;
  const visit = (controls, origin, clip) => {
    for (let i = controls.length - 1; i >= 0; --i) {
      const c = controls[i];
      if (c.name === skip) continue;
      const rect = { x: origin.x + c.left, y: origin.y + c.top, w: c.width, h: c.height };
      const seen = clip ? intersect(rect, clip) : rect;
      if (!contains(seen, x, y)) continue;
      if (accept(c)) {
        found = c;
        visit(c.controls || [], rect, seen);
      }
      return;
    }
  };
  visit(store.controls, { x: 0, y: 0 }, null);
  return found;
}

// The innermost topmost control under the form pixel; skip leaves out a
// control and everything inside it.
export function controlAt(x, y, skip = null) {
  return innermostAt(x, y, skip, () => true);
}

export function find(name) {
  return flatten().find((c) => c.name.toLowerCase() === String(name).toLowerCase()) || null;
}

// The innermost control that may hold others (a library control) under
// the point, leaving out the moving control itself and what is inside it.
export function containerAt(x, y, moving = null) {
  return innermostAt(x, y, moving, (c) => isContainerClass(c.class));
}

// ---- The type library ----

export function classInfo(name) {
  return store.typelib ? store.typelib.classes.find((c) => c.name === name) : null;
}

export function isContainerClass(name) {
  const info = classInfo(name);
  return Boolean(info && info.container);
}

export function enumInfo(name) {
  return store.typelib ? store.typelib.enums.find((e) => e.name === name) : null;
}

export function formSize() {
  const form = store.state ? store.state.form : null;
  return form ? { w: form.width, h: form.height } : { w: 0, h: 0 };
}
