// The designer's page: its toolbar (files, Undo and Redo, the clipboard,
// the layout tools, the grid, the mode, the zoom, About), the toolbox, the
// keyboard, the canvas's context menu, the status bar, and the start.

import { api, problem, token } from "./api.js";
import { store, on, emit, find, isContainerClass, isSelected, saveSettings } from "./store.js";
import { change, select, selectMany, loadDocument, refreshPicture } from "./document.js";
import {
  applyZoom,
  drawOverlay,
  showNewGhost,
  hideNewGhost,
  overCanvas,
  dropPlace,
  formPoint,
  zoomStep,
  zoomTo,
} from "./canvas.js";
import { showModeNote } from "./properties.js";
import { clearEvents, listenToEvents } from "./runmode.js";
import { showPicture } from "./dialogs.js";
import { command, run, tooltip, commandForKey, arrowKey, pasteText, canRun, copyInto } from "./commands.js";
import { openMenu, menuBelow, menuOpen } from "./menu.js";
import { layPanes } from "./panes.js";
import { onState, designerStopped } from "./files.js";
import { controlAt } from "./store.js";
import { ZOOM_STEPS } from "./layout.js";
import "./outline.js";

const $ = (id) => document.getElementById(id);
const app = $("app");

// ---------------------------------------------------------------------------
// Messages and state
// ---------------------------------------------------------------------------

let messageTimer = null;
on("message", ({ text, kind }) => {
  const line = $("status-message");
  line.textContent = text;
  line.className = "status-message " + (kind || "");
  clearTimeout(messageTimer);
  if (text && kind !== "error") messageTimer = setTimeout(() => (line.textContent = ""), 6000);
});

function say(text, kind = "ok") {
  emit("message", { text, kind });
}

on("state", (state) => {
  $("doc-name").textContent = state.file || state.form.name + " (not saved yet)";
  $("doc-modified").hidden = !state.modified;
  document.title = (state.modified ? "● " : "") + (state.file || state.form.name) + " — Sheenframe Designer";
  $("cmd-undo").disabled = !state.canUndo || store.mode !== "design";
  $("cmd-redo").disabled = !state.canRedo || store.mode !== "design";
  $("cmd-undo").title = state.canUndo ? "Undo " + state.undo + " (Ctrl+Z)" : "Nothing to undo";
  $("cmd-redo").title = state.canRedo ? "Redo " + state.redo + " (Ctrl+Y)" : "Nothing to redo";
  showWarnings(state.warnings);
  onState(state);
  refreshCommands();
});

let dismissedWarnings = "";
function showWarnings(warnings) {
  const text = (warnings || []).join("\n");
  $("warnings").hidden = !text || text === dismissedWarnings;
  $("warnings-text").textContent = text;
}
$("warnings-close").addEventListener("click", () => {
  dismissedWarnings = $("warnings-text").textContent;
  $("warnings").hidden = true;
});

function showSelection() {
  const all = store.selection.map((n) => find(n)).filter(Boolean);
  const c = store.selected ? find(store.selected) : null;
  $("status-selection").textContent =
    all.length > 1
      ? all.length + " controls selected"
      : c
        ? c.name + "  " + c.rect.x + ", " + c.rect.y + "  " + c.rect.w + " × " + c.rect.h
        : "";
  refreshCommands();
}
on("selection", showSelection);
on("outline", () => {
  if (store.pendingSelection) {
    const names = store.pendingSelection.filter((n) => find(n));
    store.pendingSelection = null;
    if (names.length) return selectMany(names);
  }
  showSelection();
});
on("pointer", (p) => ($("status-pointer").textContent = p.x + ", " + p.y));
on("zoom", (scale) => {
  $("status-zoom").textContent = Math.round(scale * 100) + "%";
  const zoom = $("zoom");
  const value = typeof store.zoom === "number" ? String(store.zoom) : store.zoom;
  if (![...zoom.options].some((o) => o.value === value)) zoom.append(new Option(Math.round(scale * 100) + "%", value));
  zoom.value = value;
});

// The buttons say what their commands do and whether they can now.
function refreshCommands() {
  for (const b of document.querySelectorAll(".toolbar [data-command]")) {
    const id = b.dataset.command;
    if (!b.title) b.title = tooltip(id);
    if (["cut", "copy"].includes(id)) b.disabled = !canRun(id);
  }
  $("cmd-grid").setAttribute("aria-pressed", String(store.settings.grid));
  $("cmd-snap").setAttribute("aria-pressed", String(store.settings.snap));
  $("grid-size").value = store.settings.gridSize;
}
on("settings", () => {
  saveSettings();
  refreshCommands();
});

// ---------------------------------------------------------------------------
// The toolbox
// ---------------------------------------------------------------------------

// Where a clicked tool puts its control: inside the selected panel (or the
// selected control's container), a little further down each time.
let cascade = 0;
function clickPlace() {
  const c = store.selected ? find(store.selected) : null;
  const parent = c ? (isContainerClass(c.class) ? c.name : c.parent) : null;
  const step = 8 + 8 * (cascade++ % 8);
  return { parent, left: step, top: step };
}

async function placeNew(className, where) {
  const answer = await change("POST", "/api/controls", { class: className, ...where });
  if (answer.ok) {
    select(answer.data.name);
    say("Placed " + answer.data.name + (where.parent ? " in " + where.parent : ""));
  }
}

for (const tool of document.querySelectorAll(".tool")) {
  const className = tool.dataset.class;
  let pressed = null;
  tool.addEventListener("pointerdown", (event) => {
    if (store.mode !== "design" || event.button !== 0) return;
    pressed = { x: event.clientX, y: event.clientY, dragging: false };
    tool.setPointerCapture(event.pointerId);
  });
  tool.addEventListener("pointermove", (event) => {
    if (!pressed) return;
    if (!pressed.dragging && Math.hypot(event.clientX - pressed.x, event.clientY - pressed.y) > 4)
      pressed.dragging = true;
    if (pressed.dragging) showNewGhost(className, event);
  });
  tool.addEventListener("pointerup", (event) => {
    const was = pressed;
    pressed = null;
    if (!was || !was.dragging) return;
    hideNewGhost();
    if (overCanvas(event)) placeNew(className, dropPlace(event));
    // The click that follows the release is the drag's, not a placing.
    tool.dataset.dragged = "1";
  });
  tool.addEventListener("click", () => {
    if (tool.dataset.dragged) return delete tool.dataset.dragged;
    if (store.mode === "design") placeNew(className, clickPlace());
  });
}

// ---------------------------------------------------------------------------
// Commands of the toolbar
// ---------------------------------------------------------------------------

async function history(which) {
  const answer = await change("POST", "/api/" + which, {});
  if (answer.ok)
    say(
      (which === "undo" ? "Undid " : "Redid ") + (which === "undo" ? answer.data.state.redo : answer.data.state.undo),
    );
}

async function about() {
  const c = store.selected ? find(store.selected) : null;
  const control = c && c.class === "Sheenframe" ? c.name : null;
  const answer = await api("POST", "/api/about", control ? { control } : {});
  if (!answer.ok) return say(problem(answer), "error");
  await showPicture(
    "About " + (control || "Sheenframe"),
    answer.data,
    "The panel's About dialog as it showed; the designer pressed its OK.",
  );
}

function setMode(mode) {
  if (store.mode === mode) return;
  store.mode = mode;
  app.classList.toggle("run", mode === "run");
  $("mode-design").setAttribute("aria-pressed", String(mode === "design"));
  $("mode-run").setAttribute("aria-pressed", String(mode === "run"));
  $("run-banner").hidden = mode !== "run";
  for (const tool of document.querySelectorAll(".tool")) tool.disabled = mode !== "design";
  emit("mode", mode);
  emit("state", store.state);
  showModeNote();
  drawOverlay();
  refreshPicture();
  say(mode === "run" ? "Run mode: the form runs as its user sees it" : "Design mode");
}

command("undo", {
  label: "Undo",
  keys: "Ctrl+Z",
  enabled: () => store.mode === "design" && store.state?.canUndo,
  run: () => history("undo"),
});
command("redo", {
  label: "Redo",
  keys: "Ctrl+Y, Ctrl+Shift+Z",
  enabled: () => store.mode === "design" && store.state?.canRedo,
  run: () => history("redo"),
});
command("zoom-in", { label: "Zoom In", keys: "Ctrl+Plus", enabled: () => true, run: () => zoomStep(1) });
command("zoom-out", { label: "Zoom Out", keys: "Ctrl+Minus", enabled: () => true, run: () => zoomStep(-1) });
command("zoom-100", { label: "Actual Size", keys: "Ctrl+0", enabled: () => true, run: () => zoomTo(1) });
command("layout-menu", {
  label: "Layout",
  enabled: () => true,
  run: () =>
    menuBelow($("cmd-layout"), [
      "align-lefts",
      "align-centers",
      "align-rights",
      "-",
      "align-tops",
      "align-middles",
      "align-bottoms",
      "-",
      "distribute-horizontal",
      "distribute-vertical",
      "-",
      "same-width",
      "same-height",
      "same-both",
      "-",
      "front",
      "back",
    ]),
});

$("cmd-undo").addEventListener("click", () => run("undo"));
$("cmd-redo").addEventListener("click", () => run("redo"));
$("cmd-about").addEventListener("click", about);
$("mode-design").addEventListener("click", () => setMode("design"));
$("mode-run").addEventListener("click", () => setMode("run"));
for (const b of document.querySelectorAll(".toolbar [data-command]"))
  b.addEventListener("click", () => run(b.dataset.command));
$("grid-size").addEventListener("change", () => {
  const size = Math.round(Number($("grid-size").value));
  if (size >= 2 && size <= 64) store.settings.gridSize = size;
  emit("settings");
});

// The zoom's steps, Fit and Fit Selection.
const zoomChoice = $("zoom");
for (const step of ZOOM_STEPS) zoomChoice.append(new Option(Math.round(step * 100) + "%", String(step)));
zoomChoice.append(new Option("Fit", "fit"), new Option("Fit Selection", "fit-selection"));
zoomChoice.addEventListener("change", () => {
  const value = zoomChoice.value;
  if (value === "fit" || value === "fit-selection") {
    store.zoom = value;
    applyZoom();
  } else zoomTo(Number(value));
});

// ---------------------------------------------------------------------------
// The canvas's context menu
// ---------------------------------------------------------------------------

const CONTEXT = [
  "cut",
  "copy",
  "paste",
  "duplicate",
  "delete",
  "-",
  "front",
  "back",
  "-",
  "layout-menu",
  "select-container",
  "select-all",
  "-",
  "properties",
];

$("overlay").addEventListener("contextmenu", (event) => {
  if (store.mode !== "design") return;
  event.preventDefault();
  const point = formPoint(event);
  const hit = controlAt(point.x, point.y);
  if (hit && !isSelected(hit.name)) select(hit.name);
  if (!hit && store.selection.length) select(null);
  openMenu(CONTEXT, { x: event.clientX, y: event.clientY });
});

// ---------------------------------------------------------------------------
// The keyboard
// ---------------------------------------------------------------------------

function typingIn(element) {
  return element && (element.tagName === "INPUT" || element.tagName === "TEXTAREA" || element.tagName === "SELECT");
}

// Keys that work wherever the focus is (but in a dialog or a menu).
const EVERYWHERE = new Set(["save", "save-as", "open", "new", "zoom-in", "zoom-out", "zoom-100"]);

document.addEventListener("keydown", (event) => {
  if (document.querySelector("dialog[open]") || !$("popover").hidden || menuOpen()) return;
  const id = commandForKey(event);
  if (id && EVERYWHERE.has(id)) {
    event.preventDefault();
    if (document.activeElement && typingIn(document.activeElement)) document.activeElement.blur();
    return run(id);
  }
  if (typingIn(document.activeElement)) return;
  const onCanvas = document.activeElement === $("viewport") || document.activeElement === document.body;
  // The clipboard's keys come as copy, cut and paste events (below).
  if (id && !["copy", "cut", "paste"].includes(id) && (onCanvas || ["undo", "redo"].includes(id))) {
    event.preventDefault();
    return run(id);
  }
  if (onCanvas && store.mode === "design" && arrowKey(event)) event.preventDefault();
});

// The system's clipboard: Ctrl+C, Ctrl+X and Ctrl+V on the canvas (or the
// outline) carry the form file's text, from tab to tab and to other
// programs.
function clipboardHere() {
  const a = document.activeElement;
  return (
    store.mode === "design" &&
    !typingIn(a) &&
    !document.querySelector("dialog[open]") &&
    (a === $("viewport") || a === document.body || $("outline").contains(a))
  );
}
document.addEventListener("copy", (event) => {
  if (!clipboardHere() || !store.selection.length) return;
  event.preventDefault();
  copyNow(event, "copy");
});
document.addEventListener("cut", (event) => {
  if (!clipboardHere() || !store.selection.length) return;
  event.preventDefault();
  copyNow(event, "cut");
});
document.addEventListener("paste", (event) => {
  if (!clipboardHere()) return;
  event.preventDefault();
  pasteText(event.clipboardData.getData("text/plain"));
});

// The copy event's own clipboard when the page has the form file at hand,
// else the system's clipboard once the form file comes.
function copyNow(event, id) {
  run(id, copyInto(event));
}

window.addEventListener("beforeunload", (event) => {
  if (store.state && store.state.modified) event.preventDefault();
});

// ---------------------------------------------------------------------------
// The start
// ---------------------------------------------------------------------------

on("disconnected", designerStopped);

async function start() {
  if (!token) {
    $("no-token").hidden = false;
    return;
  }
  app.hidden = false;
  $("tool-panel-icon").src = "/toolbox.png";
  layPanes();
  clearEvents();
  refreshCommands();
  if (!(await loadDocument())) return;
  applyZoom();
  showModeNote();
  listenToEvents();
}

start();
