// The canvas: the form's picture as the designer composes it, scaled by
// the zoom with nearest-neighbour, and over it in design mode the
// selection's outline and eight handles. A press selects the control under
// it (the innermost, as nested controls are seen); a drag moves it, into
// another panel when it is let go over one; a handle resizes it; arrow keys
// nudge it by a pixel (with Shift by 8); Delete removes it.
//
// While a drag goes on, each new position goes to the designer at most one
// request at a time (the latest one waiting), and the control's pixels as
// they were move with the pointer until the designer's picture catches up.

import { store, on, emit, flatten, controlAt, containerAt, find, formSize } from "./store.js";
import { change, select, pinPicture, unpinPicture, refreshPicture } from "./document.js";

const viewport = document.getElementById("viewport");
const stage = document.getElementById("stage");
const picture = document.getElementById("picture");
const overlay = document.getElementById("overlay");
const ghost = document.getElementById("ghost");

const HANDLES = ["nw", "n", "ne", "e", "se", "s", "sw", "w"];
const DRAG_THRESHOLD = 3; // screen pixels before a press becomes a drag
let drag = null; // the gesture under way
let dropTarget = null; // the panel a moving control would go into
let gestureCount = 0;

const newGesture = () => "gesture-" + Date.now() + "-" + ++gestureCount;

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

export function applyZoom() {
  const { w, h } = formSize();
  if (store.zoom === "fit") {
    const room = { w: viewport.clientWidth - 64, h: viewport.clientHeight - 64 };
    store.scale = w && h ? Math.max(0.1, Math.min(room.w / w, room.h / h, 8)) : 1;
  } else {
    store.scale = store.zoom;
  }
  picture.style.width = w * store.scale + "px";
  picture.style.height = h * store.scale + "px";
  stage.style.width = w * store.scale + "px";
  stage.style.height = h * store.scale + "px";
  // Centred in whole pixels, so that a pointer's pixel is the form's.
  const spare = (room, size) => Math.max(0, Math.floor((room - size) / 2)) + "px";
  stage.style.marginLeft = spare(viewport.clientWidth - 64, w * store.scale);
  stage.style.marginTop = spare(viewport.clientHeight - 64, h * store.scale);
  emit("zoom", store.scale);
  drawOverlay();
}

// The form pixel under a pointer event.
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

// ---------------------------------------------------------------------------
// The overlay
// ---------------------------------------------------------------------------

export function drawOverlay() {
  overlay.replaceChildren();
  if (store.mode !== "design") return;
  if (dropTarget) {
    const target = find(dropTarget);
    if (target) overlay.append(box("selection container-target", target.seen));
  }
  const rect = drag && drag.rect ? drag.rect : selectedRect();
  if (!rect) return;
  overlay.append(box("selection", rect));
  for (const h of HANDLES) {
    const handle = document.createElement("div");
    handle.className = "handle";
    handle.dataset.h = h;
    const at = handlePoint(rect, h);
    handle.style.left = at.x * store.scale + "px";
    handle.style.top = at.y * store.scale + "px";
    overlay.append(handle);
  }
  if (drag && drag.kind === "resize") {
    const tip = document.createElement("div");
    tip.className = "size-tip";
    tip.textContent = rect.w + " × " + rect.h;
    tip.style.left = rect.x * store.scale + "px";
    tip.style.top = (rect.y + rect.h) * store.scale + "px";
    overlay.append(tip);
  }
}

function box(className, rect) {
  const element = document.createElement("div");
  element.className = className;
  place(element, rect);
  return element;
}

function selectedRect() {
  const c = store.selected ? find(store.selected) : null;
  return c ? c.rect : null;
}

function handlePoint(rect, h) {
  const x = h.includes("w") ? rect.x : h.includes("e") ? rect.x + rect.w : rect.x + rect.w / 2;
  const y = h.includes("n") ? rect.y : h.includes("s") ? rect.y + rect.h : rect.y + rect.h / 2;
  return { x, y };
}

// ---------------------------------------------------------------------------
// Sending a gesture's positions: the latest one only
// ---------------------------------------------------------------------------

class GeometrySender {
  constructor(name, gesture) {
    this.name = name;
    this.gesture = gesture;
    this.pending = null;
    this.flight = null;
  }

  push(patch) {
    this.pending = patch;
    if (!this.flight) this.flight = this.pump();
    return this.flight;
  }

  async pump() {
    while (this.pending) {
      const patch = { ...this.pending, gesture: this.gesture };
      this.pending = null;
      const answer = await change("PATCH", "/api/controls/" + encodeURIComponent(this.name), patch);
      if (answer.ok && answer.data.name) this.name = answer.data.name;
    }
    this.flight = null;
  }

  async finish(patch) {
    if (this.flight) await this.flight;
    if (patch) await this.push(patch);
  }
}

// ---------------------------------------------------------------------------
// Pointer gestures in design mode
// ---------------------------------------------------------------------------

overlay.addEventListener("pointerdown", (event) => {
  if (store.mode !== "design" || event.button !== 0) return;
  viewport.focus({ preventScroll: true });
  const point = formPoint(event);
  const handle = event.target.dataset ? event.target.dataset.h : null;
  const current = store.selected ? find(store.selected) : null;
  if (handle && current) {
    drag = { kind: "resize", handle, control: current, start: point, rect: { ...current.rect }, moved: false };
  } else {
    const hit = controlAt(point.x, point.y);
    select(hit ? hit.name : null);
    if (!hit) return;
    const control = find(hit.name);
    drag = { kind: "move", control, start: point, screen: { x: event.clientX, y: event.clientY }, moved: false };
  }
  overlay.setPointerCapture(event.pointerId);
  event.preventDefault();
});

overlay.addEventListener("pointermove", (event) => {
  const point = formPoint(event);
  emit("pointer", point);
  if (!drag || store.mode !== "design") return;
  if (!drag.moved) {
    const far = drag.kind === "resize" || Math.hypot(event.clientX - drag.screen.x, event.clientY - drag.screen.y) >= DRAG_THRESHOLD;
    if (!far) return;
    beginDrag();
  }
  const dx = point.x - drag.start.x;
  const dy = point.y - drag.start.y;
  if (drag.kind === "move") moveTo(dx, dy, point);
  else resizeBy(dx, dy);
});

overlay.addEventListener("pointerup", async (event) => {
  if (!drag) return;
  const finished = drag;
  drag = null;
  overlay.releasePointerCapture(event.pointerId);
  if (!finished.moved) return drawOverlay();
  await endDrag(finished);
});

function beginDrag() {
  drag.moved = true;
  drag.sender = new GeometrySender(drag.control.name, newGesture());
  if (drag.kind === "move") {
    const url = pinPicture();
    const { w, h } = formSize();
    const s = store.scale;
    ghost.style.backgroundImage = url ? "url(" + url + ")" : "none";
    ghost.style.backgroundSize = w * s + "px " + h * s + "px";
    ghost.style.backgroundPosition = -drag.control.rect.x * s + "px " + -drag.control.rect.y * s + "px";
    ghost.classList.remove("new");
    ghost.hidden = false;
  }
}

function moveTo(dx, dy, point) {
  const c = drag.control;
  drag.rect = { x: c.rect.x + dx, y: c.rect.y + dy, w: c.rect.w, h: c.rect.h };
  place(ghost, drag.rect);
  const target = containerAt(point.x, point.y, c.name);
  drag.into = target ? target.name : null;
  dropTarget = drag.into !== (c.parent || null) ? drag.into : null;
  drag.sender.push({ left: c.left + dx, top: c.top + dy });
  drawOverlay();
}

function resizeBy(dx, dy) {
  const r = drag.control.rect;
  let { x, y, w, h } = r;
  if (drag.handle.includes("w")) { x = Math.min(r.x + dx, r.x + r.w - 1); w = r.x + r.w - x; }
  if (drag.handle.includes("e")) w = Math.max(1, r.w + dx);
  if (drag.handle.includes("n")) { y = Math.min(r.y + dy, r.y + r.h - 1); h = r.y + r.h - y; }
  if (drag.handle.includes("s")) h = Math.max(1, r.h + dy);
  drag.rect = { x, y, w, h };
  const c = drag.control;
  drag.sender.push({ left: c.left + (x - r.x), top: c.top + (y - r.y), width: w, height: h });
  drawOverlay();
}

// A move that ends over another panel (or over the bare form, for a
// control inside a panel) takes the control there, where it was let go.
async function endDrag(finished) {
  const c = finished.control;
  let last = null;
  if (finished.kind === "move" && (finished.into || null) !== (c.parent || null)) {
    const target = finished.into ? find(finished.into) : null;
    const origin = target ? target.rect : { x: 0, y: 0 };
    last = { parent: finished.into, left: finished.rect.x - origin.x, top: finished.rect.y - origin.y };
  }
  dropTarget = null;
  await finished.sender.finish(last);
  if (finished.sender.name) select(finished.sender.name);
  emit("message", { text: gestureText(finished, last), kind: "ok" });
  const hide = () => {
    ghost.hidden = true;
    unpinPicture();
  };
  // The ghost goes once the picture shows where the control went.
  waitForPicture(hide);
  refreshPicture();
  drawOverlay();
}

// What a finished gesture did, for the status bar, so that it never goes on
// telling of an earlier one.
function gestureText(finished, moved) {
  const name = finished.sender.name || finished.control.name;
  if (finished.kind === "resize") return "Resized " + name;
  if (!moved) return "Moved " + name;
  const from = finished.control.parent;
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
  return event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top && event.clientY < box.bottom;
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

let nudge = { sender: null, at: 0, left: 0, top: 0 };

// Arrow keys nudge the selection; presses in quick succession are one
// step of the history, each going on from where the last one put it (the
// outline may not have caught up yet).
export async function nudgeSelection(dx, dy) {
  const c = store.selected ? find(store.selected) : null;
  if (!c) return;
  const now = Date.now();
  if (!nudge.sender || nudge.sender.name !== c.name || now - nudge.at > 800) {
    nudge = { sender: new GeometrySender(c.name, newGesture()), left: c.left, top: c.top };
  }
  nudge.at = now;
  nudge.left += dx;
  nudge.top += dy;
  await nudge.sender.push({ left: nudge.left, top: nudge.top });
}

// Tab and Shift+Tab on the canvas walk through the controls in order.
export function cycleSelection(backwards) {
  const all = flatten();
  if (!all.length) return;
  const at = all.findIndex((c) => c.name === store.selected);
  const next = at < 0 ? (backwards ? all.length - 1 : 0) : (at + (backwards ? all.length - 1 : 1)) % all.length;
  select(all[next].name);
}

on("outline", drawOverlay);
on("selection", drawOverlay);
on("state", applyZoom);
window.addEventListener("resize", applyZoom);
on("layout", applyZoom);
