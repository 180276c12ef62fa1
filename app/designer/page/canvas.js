// The canvas: the form's picture as the designer composes it, scaled by
// the zoom (smoothly below 100 %, pixel for pixel above), and over it in
// design mode the grid, the selection's outlines and handles, the form's
// own handles, the rubber band and the snaplines.
//
// A press selects the control under it (the innermost, as nested controls
// are seen); Shift or Ctrl+click adds or takes it out; a drag on the bare
// form draws a rubber band that selects the form's controls it touches
// (Shift or Ctrl: with the selection before); a drag of a selected control moves the selection, snapping to the
// grid and to the other controls' edges and centres (Alt: freely), into
// another panel when one control is let go over one; a handle resizes the
// primary control; the form's handles resize the form. A control whose
// AutoSize makes its size follow its picture has no handles.
//
// While a drag goes on, each new position goes to the designer at most one
// request at a time (the latest one waiting), and the controls' pixels as
// they were move with the pointer until the designer's picture catches up.

import { store, on, emit, flatten, controlAt, containerAt, find, formSize, isSelected, parentOf } from "./store.js";
import { change, select, selectMany, toggleSelected, pinPicture, unpinPicture, refreshPicture } from "./document.js";
import { snap, touches, bandRect, bounds, outermost, nextZoom, anchoredScroll } from "./layout.js";

const viewport = document.getElementById("viewport");
const stage = document.getElementById("stage");
const picture = document.getElementById("picture");
const overlay = document.getElementById("overlay");
const ghost = document.getElementById("ghost");

const HANDLES = ["nw", "n", "ne", "e", "se", "s", "sw", "w"];
const FORM_HANDLES = ["e", "se", "s"];
const DRAG_THRESHOLD = 3; // screen pixels before a press becomes a drag
const SNAP_REACH = 4; // screen pixels within which an edge snaps
const MARGIN = 32; // the viewport's padding around the form
let drag = null; // the gesture under way
let dropTarget = null; // the panel a moving control would go into
let gestureCount = 0;
let ghosts = [];

const newGesture = () => "gesture-" + Date.now() + "-" + ++gestureCount;

// ---------------------------------------------------------------------------
// Geometry and zoom
// ---------------------------------------------------------------------------

function fitScale(rect) {
  const room = { w: viewport.clientWidth - 2 * MARGIN, h: viewport.clientHeight - 2 * MARGIN };
  return rect.w && rect.h ? Math.max(0.1, Math.min(room.w / rect.w, room.h / rect.h, 8)) : 1;
}

function selectionBounds() {
  const rects = store.selection
    .map((n) => find(n))
    .filter(Boolean)
    .map((c) => c.rect);
  return rects.length ? bounds(rects) : null;
}

export function applyZoom() {
  const { w, h } = formSize();
  const focus = store.zoom === "fit-selection" ? selectionBounds() : null;
  if (store.zoom === "fit") store.scale = fitScale({ w, h });
  else if (store.zoom === "fit-selection") store.scale = fitScale(focus || { w, h });
  else store.scale = store.zoom;
  const s = store.scale;
  for (const element of [picture, stage]) {
    element.style.width = w * s + "px";
    element.style.height = h * s + "px";
  }
  // Below 100 % the picture is drawn smoothly, so that text stays legible;
  // at 100 % and above every form pixel is a block of screen pixels.
  picture.classList.toggle("smooth", s < 1);
  // Centred in whole pixels, so that a pointer's pixel is the form's.
  const spare = (room, size) => Math.max(0, Math.floor((room - size) / 2)) + "px";
  stage.style.marginLeft = spare(viewport.clientWidth - 2 * MARGIN, w * s);
  stage.style.marginTop = spare(viewport.clientHeight - 2 * MARGIN, h * s);
  if (focus) {
    viewport.scrollLeft = focus.x * s;
    viewport.scrollTop = focus.y * s;
  }
  drawGrid();
  emit("zoom", s);
  drawOverlay();
}

// A zoom of the scale, keeping the form pixel under the pointer (or the
// viewport's centre) where it is.
export function zoomTo(scale, pointer = null) {
  const from = store.scale;
  const box = viewport.getBoundingClientRect();
  const at = pointer || { x: box.left + viewport.clientWidth / 2, y: box.top + viewport.clientHeight / 2 };
  const origin = stage.getBoundingClientRect();
  const offset = { x: origin.left - box.left + viewport.scrollLeft, y: origin.top - box.top + viewport.scrollTop };
  store.zoom = scale;
  applyZoom();
  const after = stage.getBoundingClientRect();
  const newOffset = { x: after.left - box.left + viewport.scrollLeft, y: after.top - box.top + viewport.scrollTop };
  viewport.scrollLeft =
    anchoredScroll(viewport.scrollLeft, at.x - box.left, offset.x, from, scale) +
    newOffset.x -
    (offset.x * scale) / from;
  viewport.scrollTop =
    anchoredScroll(viewport.scrollTop, at.y - box.top, offset.y, from, scale) + newOffset.y - (offset.y * scale) / from;
  emit("zoomed");
}

export function zoomStep(direction, pointer = null) {
  zoomTo(nextZoom(store.scale, direction), pointer);
}

// Ctrl+wheel (and a touchpad's pinch, which the browser sends as one)
// zooms around the pointer.
viewport.addEventListener(
  "wheel",
  (event) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    zoomStep(event.deltaY < 0 ? 1 : -1, { x: event.clientX, y: event.clientY });
  },
  { passive: false },
);

function drawGrid() {
  const size = store.settings.gridSize * store.scale;
  const shown = store.mode === "design" && store.settings.grid && size >= 4;
  overlay.classList.toggle("show-grid", shown);
  overlay.style.backgroundSize = shown ? size + "px " + size + "px" : "";
}

// The form pixel under a pointer event (outside the form too).
export function formPoint(event) {
  const box = overlay.getBoundingClientRect();
  return {
    x: Math.floor((event.clientX - box.left) / store.scale),
    y: Math.floor((event.clientY - box.top) / store.scale),
  };
}

function place(element, rect) {
  const s = store.scale;
  element.style.left = rect.x * s + "px";
  element.style.top = rect.y * s + "px";
  element.style.width = rect.w * s + "px";
  element.style.height = rect.h * s + "px";
}

// Whether the control's size follows its picture (AutoSize
// sfasControlToPicture): it can be moved, not resized.
export function sizeFollowsPicture(name) {
  const d = store.described;
  return Boolean(d && name && d.name.toLowerCase() === name.toLowerCase() && d.properties?.AutoSize?.value === 2);
}

// ---------------------------------------------------------------------------
// The overlay
// ---------------------------------------------------------------------------

function element(className, rect) {
  const e = document.createElement("div");
  e.className = className;
  if (rect) place(e, rect);
  return e;
}

function handleElement(h, at, prefix = "") {
  const handle = document.createElement("div");
  handle.className = "handle" + (prefix ? " form-handle" : "");
  handle.dataset.h = prefix + h;
  handle.style.left = at.x * store.scale + "px";
  handle.style.top = at.y * store.scale + "px";
  return handle;
}

function handlePoint(rect, h) {
  const x = h.includes("w") ? rect.x : h.includes("e") ? rect.x + rect.w : rect.x + rect.w / 2;
  const y = h.includes("n") ? rect.y : h.includes("s") ? rect.y + rect.h : rect.y + rect.h / 2;
  return { x, y };
}

function rectsShown() {
  if (drag && drag.kind === "move" && drag.moved)
    return drag.controls.map((c, i) => ({ name: c.name, rect: drag.rects[i] }));
  if (drag && drag.kind === "resize" && drag.rect) return [{ name: drag.control.name, rect: drag.rect }];
  return store.selection
    .map((n) => find(n))
    .filter(Boolean)
    .map((c) => ({ name: c.name, rect: c.rect }));
}

export function drawOverlay() {
  overlay.replaceChildren();
  if (store.mode !== "design") return;
  if (dropTarget) {
    const target = find(dropTarget);
    if (target) overlay.append(element("selection container-target", target.seen));
  }
  const shown = rectsShown();
  const single = shown.length === 1;
  for (const { name, rect } of shown) {
    const primary = name === store.selected;
    overlay.append(element("selection" + (primary ? " primary" : ""), rect));
    if (!single || sizeFollowsPicture(name)) continue;
    for (const h of HANDLES) overlay.append(handleElement(h, handlePoint(rect, h)));
  }
  if (!shown.length) drawFormHandles();
  for (const guide of drag?.guides || []) drawGuide(guide);
  if (drag && drag.kind === "band" && drag.band) overlay.append(element("band", drag.band));
  drawTip();
}

function drawFormHandles() {
  const size = drag && drag.kind === "form" ? drag.size : formSize();
  const rect = { x: 0, y: 0, w: size.w, h: size.h };
  if (drag && drag.kind === "form") overlay.append(element("selection form-outline", rect));
  for (const h of FORM_HANDLES) overlay.append(handleElement(h, handlePoint(rect, h), "form-"));
}

function drawGuide(guide) {
  const s = store.scale;
  const line = element("guide " + guide.axis);
  if (guide.axis === "x") {
    line.style.left = guide.at * s + "px";
    line.style.top = guide.from * s + "px";
    line.style.height = (guide.to - guide.from) * s + "px";
  } else {
    line.style.top = guide.at * s + "px";
    line.style.left = guide.from * s + "px";
    line.style.width = (guide.to - guide.from) * s + "px";
  }
  overlay.append(line);
}

function drawTip() {
  let text = null;
  let at = null;
  if (drag && drag.kind === "resize" && drag.rect) {
    text = drag.rect.w + " × " + drag.rect.h;
    at = { x: drag.rect.x, y: drag.rect.y + drag.rect.h };
  } else if (drag && drag.kind === "form") {
    text = drag.size.w + " × " + drag.size.h;
    at = { x: 0, y: drag.size.h };
  }
  if (!text) return;
  const tip = element("size-tip");
  tip.textContent = text;
  tip.style.left = at.x * store.scale + "px";
  tip.style.top = at.y * store.scale + "px";
  overlay.append(tip);
}

// ---------------------------------------------------------------------------
// Sending a gesture's positions: the latest one only
// ---------------------------------------------------------------------------

// Sends what push was last given, one request at a time.
class LatestSender {
  constructor(send) {
    this.send = send;
    this.pending = null;
    this.flight = null;
  }

  push(payload) {
    this.pending = payload;
    if (!this.flight) this.flight = this.pump();
    return this.flight;
  }

  async pump() {
    while (this.pending) {
      const payload = this.pending;
      this.pending = null;
      await this.send(payload);
    }
    this.flight = null;
  }

  async finish(payload) {
    if (this.flight) await this.flight;
    if (payload) await this.push(payload);
  }
}

// One control's patches, which follow its new name when one comes back.
function controlSender(name, gesture) {
  const sender = new LatestSender(async (patch) => {
    const answer = await change("PATCH", "/api/controls/" + encodeURIComponent(sender.name), { ...patch, gesture });
    if (answer.ok && answer.data.name) sender.name = answer.data.name;
  });
  sender.name = name;
  return sender;
}

// Several controls' patches as one batch: one step of the history.
export function batchSender(label, gesture) {
  return new LatestSender((requests) => change("POST", "/api/batch", { label, gesture, requests }));
}

// ---------------------------------------------------------------------------
// Pointer gestures in design mode
// ---------------------------------------------------------------------------

function beginPress(event) {
  viewport.focus({ preventScroll: true });
  const point = formPoint(event);
  const handle = event.target.dataset ? event.target.dataset.h : null;
  const current = store.selected ? find(store.selected) : null;
  const base = { start: point, screen: { x: event.clientX, y: event.clientY }, moved: false };
  if (handle && handle.startsWith("form-")) return { ...base, kind: "form", handle: handle.slice(5), size: formSize() };
  if (handle && current) return { ...base, kind: "resize", handle, control: current, rect: { ...current.rect } };
  const hit = event.target === overlay || overlay.contains(event.target) ? controlAt(point.x, point.y) : null;
  const additive = event.shiftKey || event.ctrlKey || event.metaKey;
  if (hit && additive) {
    toggleSelected(hit.name);
    return null;
  }
  if (!hit) {
    if (!additive) select(null);
    return { ...base, kind: "band", additive, keep: [...store.selection] };
  }
  if (!isSelected(hit.name)) select(hit.name);
  else store.selected = hit.name;
  const names = outermost(store.selection, parentOf);
  return { ...base, kind: "move", hit: hit.name, controls: names.map((n) => find(n)).filter(Boolean) };
}

function pressed(event) {
  if (store.mode !== "design" || event.button !== 0) return;
  drag = beginPress(event);
  if (!drag) return;
  viewport.setPointerCapture(event.pointerId);
  event.preventDefault();
  drawOverlay();
}

overlay.addEventListener("pointerdown", pressed);
// A band may start beside the form, on the viewport's margin.
viewport.addEventListener("pointerdown", (event) => {
  if (event.target === viewport || event.target === stage) pressed(event);
});

viewport.addEventListener("pointermove", (event) => {
  const point = formPoint(event);
  emit("pointer", point);
  if (!drag || store.mode !== "design") return;
  if (!drag.moved) {
    const far = Math.hypot(event.clientX - drag.screen.x, event.clientY - drag.screen.y) >= DRAG_THRESHOLD;
    if (!far && drag.kind !== "resize") return;
    beginDrag();
  }
  const dx = point.x - drag.start.x;
  const dy = point.y - drag.start.y;
  if (drag.kind === "move") moveBy(dx, dy, point, event.altKey);
  else if (drag.kind === "resize") resizeBy(dx, dy);
  else if (drag.kind === "form") resizeForm(dx, dy);
  else bandTo(point);
  drawOverlay();
});

viewport.addEventListener("pointerup", async (event) => {
  if (!drag) return;
  const finished = drag;
  drag = null;
  if (viewport.hasPointerCapture(event.pointerId)) viewport.releasePointerCapture(event.pointerId);
  if (!finished.moved) {
    // A click on one of several selected controls makes it the selection.
    if (finished.kind === "move" && finished.controls.length > 1) select(finished.hit);
    return drawOverlay();
  }
  if (finished.kind === "band") return drawOverlay();
  if (finished.kind === "form") return endFormResize(finished);
  await endDrag(finished);
});

function beginDrag() {
  drag.moved = true;
  const gesture = newGesture();
  if (drag.kind === "resize") drag.sender = controlSender(drag.control.name, gesture);
  if (drag.kind !== "move") return;
  drag.sender =
    drag.controls.length === 1
      ? controlSender(drag.controls[0].name, gesture)
      : batchSender("Move " + drag.controls.length + " controls", gesture);
  drag.rects = drag.controls.map((c) => ({ ...c.rect }));
  drag.targets = snapTargets(drag.controls);
  const url = pinPicture();
  const { w, h } = formSize();
  const s = store.scale;
  ghosts = drag.controls.map((c) => {
    const g = document.createElement("div");
    g.className = "ghost";
    g.style.backgroundImage = url ? "url(" + url + ")" : "none";
    g.style.backgroundSize = w * s + "px " + h * s + "px";
    g.style.backgroundPosition = -c.rect.x * s + "px " + -c.rect.y * s + "px";
    place(g, c.rect);
    stage.append(g);
    return g;
  });
}

// What a moving selection snaps to: every other control that is seen and
// not inside a moving one, and the form's own edges.
function snapTargets(moving) {
  const names = new Set(moving.map((c) => c.name));
  const inside = (c) => {
    for (let p = c.parent; p; p = parentOf(p)) if (names.has(p)) return true;
    return false;
  };
  const { w, h } = formSize();
  const others = flatten().filter((c) => !names.has(c.name) && !inside(c) && c.seen.w > 0 && c.seen.h > 0);
  return [{ x: 0, y: 0, w, h }, ...others.map((c) => c.rect)];
}

function moveBy(dx, dy, point, free) {
  const start = bounds(drag.controls.map((c) => c.rect));
  const moved = { ...start, x: start.x + dx, y: start.y + dy };
  const grid = store.settings.grid ? store.settings.gridSize : 0;
  const snapped =
    free || !store.settings.snap
      ? { x: moved.x, y: moved.y, guides: [] }
      : snap(moved, { targets: drag.targets, grid, threshold: SNAP_REACH / Math.min(store.scale, 1) });
  const sx = snapped.x - start.x;
  const sy = snapped.y - start.y;
  drag.guides = snapped.guides;
  drag.rects = drag.controls.map((c) => ({ ...c.rect, x: c.rect.x + sx, y: c.rect.y + sy }));
  drag.rects.forEach((r, i) => place(ghosts[i], r));
  if (drag.controls.length === 1) {
    const c = drag.controls[0];
    const target = containerAt(point.x, point.y, c.name);
    drag.into = target ? target.name : null;
    dropTarget = drag.into !== (c.parent || null) ? drag.into : null;
    drag.sender.push({ left: c.left + sx, top: c.top + sy });
  } else {
    drag.sender.push(drag.controls.map((c) => ({ op: "patch", name: c.name, left: c.left + sx, top: c.top + sy })));
  }
}

function resizeBy(dx, dy) {
  const r = drag.control.rect;
  let { x, y, w, h } = r;
  if (drag.handle.includes("w")) {
    x = Math.min(r.x + dx, r.x + r.w - 1);
    w = r.x + r.w - x;
  }
  if (drag.handle.includes("e")) w = Math.max(1, r.w + dx);
  if (drag.handle.includes("n")) {
    y = Math.min(r.y + dy, r.y + r.h - 1);
    h = r.y + r.h - y;
  }
  if (drag.handle.includes("s")) h = Math.max(1, r.h + dy);
  drag.rect = { x, y, w, h };
  const c = drag.control;
  drag.sender.push({ left: c.left + (x - r.x), top: c.top + (y - r.y), width: w, height: h });
}

function resizeForm(dx, dy) {
  const start = formSize();
  drag.size = {
    w: drag.handle.includes("e") ? Math.max(1, start.w + dx) : start.w,
    h: drag.handle.includes("s") ? Math.max(1, start.h + dy) : start.h,
  };
}

async function endFormResize(finished) {
  const answer = await change("PATCH", "/api/form", { width: finished.size.w, height: finished.size.h });
  if (answer.ok)
    emit("message", { text: "Resized the form to " + finished.size.w + " × " + finished.size.h, kind: "ok" });
  drawOverlay();
}

// The band, which starts on the bare form (or beside it), selects the
// form's own controls that it touches, with what was selected before when
// Shift or Ctrl was held.
function bandTo(point) {
  drag.band = bandRect(drag.start, point);
  const touched = store.controls.map((c) => find(c.name)).filter((c) => touches(drag.band, c.rect));
  selectMany([...(drag.additive ? drag.keep : []), ...touched.map((c) => c.name)]);
}

// A move of one control that ends over another panel (or over the bare
// form, for a control inside a panel) takes the control there.
async function endDrag(finished) {
  let last = null;
  if (finished.kind === "move" && finished.controls.length === 1) {
    const c = finished.controls[0];
    if ((finished.into || null) !== (c.parent || null)) {
      const target = finished.into ? find(finished.into) : null;
      const origin = target ? target.rect : { x: 0, y: 0 };
      last = { parent: finished.into, left: finished.rects[0].x - origin.x, top: finished.rects[0].y - origin.y };
    }
  }
  dropTarget = null;
  await finished.sender.finish(last);
  if (finished.kind === "resize" || finished.controls.length === 1) {
    if (finished.sender.name) select(finished.sender.name);
  }
  emit("message", { text: gestureText(finished, last), kind: "ok" });
  const leaving = ghosts;
  ghosts = [];
  // The ghosts go once the picture shows where the controls went.
  waitForPicture(() => {
    for (const g of leaving) g.remove();
    unpinPicture();
  });
  refreshPicture();
  drawOverlay();
}

// What a finished gesture did, for the status bar, so that it never goes on
// telling of an earlier one.
function gestureText(finished, moved) {
  if (finished.kind === "resize") return "Resized " + (finished.sender.name || finished.control.name);
  if (finished.controls.length > 1) return "Moved " + finished.controls.length + " controls";
  const name = finished.sender.name || finished.controls[0].name;
  if (!moved) return "Moved " + name;
  const from = finished.controls[0].parent;
  if (!moved.parent) return "Moved " + name + " out of " + from + " onto the form";
  return "Moved " + name + " into " + moved.parent + (from ? " from " + from : "");
}

let pictureWaiters = [];
function waitForPicture(callback) {
  pictureWaiters.push(callback);
}
on("picture", () => {
  const waiting = pictureWaiters;
  pictureWaiters = [];
  for (const callback of waiting) callback();
});

// ---------------------------------------------------------------------------
// New controls dragged in from the toolbox
// ---------------------------------------------------------------------------

// The size a new control shows while it is dragged in; the control takes
// its own when placed.
const NEW_SIZES = { Sheenframe: { w: 82, h: 34 }, Label: { w: 81, h: 17 }, Box: { w: 65, h: 33 } };

export function overCanvas(event) {
  const box = overlay.getBoundingClientRect();
  return (
    event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top && event.clientY < box.bottom
  );
}

export function showNewGhost(className, event) {
  if (!overCanvas(event)) {
    ghost.hidden = true;
    dropTarget = null;
    drawOverlay();
    return;
  }
  const point = formPoint(event);
  const size = NEW_SIZES[className] || { w: 40, h: 20 };
  ghost.style.backgroundImage = "none";
  ghost.classList.add("new");
  ghost.hidden = false;
  place(ghost, { x: point.x, y: point.y, w: size.w, h: size.h });
  const target = containerAt(point.x, point.y);
  dropTarget = target ? target.name : null;
  drawOverlay();
}

export function hideNewGhost() {
  ghost.hidden = true;
  ghost.classList.remove("new");
  dropTarget = null;
  drawOverlay();
}

// Where a control dropped at the event goes: its container and its
// position there.
export function dropPlace(event) {
  const point = formPoint(event);
  const target = containerAt(point.x, point.y);
  const origin = target ? find(target.name).rect : { x: 0, y: 0 };
  return { parent: target ? target.name : null, left: point.x - origin.x, top: point.y - origin.y };
}

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

let nudge = { sender: null, at: 0, key: "", moves: [] };

// Arrow keys nudge the selection (with Shift they resize it); presses in
// quick succession are one step of the history, each going on from where
// the last one put it (the outline may not have caught up yet).
export async function nudgeSelection(dx, dy, resize = false) {
  const names = outermost(store.selection, parentOf).filter((n) => !(resize && sizeFollowsPicture(n)));
  if (!names.length) {
    if (resize && store.selection.length)
      emit("message", { text: "Its size follows its picture (AutoSize): it moves, it does not resize.", kind: "" });
    return;
  }
  const key = (resize ? "size:" : "move:") + names.join(",");
  const now = Date.now();
  if (!nudge.sender || nudge.key !== key || now - nudge.at > 800) {
    const verb = resize ? "Resize " : "Move ";
    const label = verb + (names.length === 1 ? names[0] : names.length + " controls");
    nudge = { sender: batchSender(label, newGesture()), key, moves: names.map((n) => ({ ...find(n) })) };
  }
  nudge.at = now;
  for (const m of nudge.moves) {
    if (resize) {
      m.width = Math.max(1, m.width + dx);
      m.height = Math.max(1, m.height + dy);
    } else {
      m.left += dx;
      m.top += dy;
    }
  }
  const requests = nudge.moves.map((m) =>
    resize
      ? { op: "patch", name: m.name, width: m.width, height: m.height }
      : { op: "patch", name: m.name, left: m.left, top: m.top },
  );
  await nudge.sender.push(requests);
}

// Walks the selection through the controls in order (Tab on the outline's
// keys, the F-keys of the menu).
export function cycleSelection(backwards) {
  const all = flatten();
  if (!all.length) return;
  const at = all.findIndex((c) => c.name === store.selected);
  const next = at < 0 ? (backwards ? all.length - 1 : 0) : (at + (backwards ? all.length - 1 : 1)) % all.length;
  select(all[next].name);
}

on("outline", drawOverlay);
on("selection", drawOverlay);
on("described", drawOverlay);
on("state", applyZoom);
on("settings", applyZoom);
on("mode", drawGrid);
window.addEventListener("resize", applyZoom);
on("layout", applyZoom);
