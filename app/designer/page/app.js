// The designer's page: its toolbar (New, Open, Save, Save As, Undo, Redo,
// the mode, the zoom, About), the toolbox, the outline of the form's
// controls, the keyboard, the status bar, and the start.

import { api, apiUrl, problem, token } from "./api.js";
import { store, on, emit, find, isContainerClass } from "./store.js";
import { change, select, loadDocument, refreshPicture } from "./document.js";
import { applyZoom, drawOverlay, nudgeSelection, cycleSelection, showNewGhost, hideNewGhost, overCanvas, dropPlace } from "./canvas.js";
import { showModeNote } from "./properties.js";
import { clearEvents, listenToEvents } from "./runmode.js";
import { ask, showPicture, chooseFormFile, askFileName } from "./dialogs.js";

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

on("selection", () => {
  const c = store.selected ? find(store.selected) : null;
  $("status-selection").textContent = c ? c.name + "  " + c.rect.x + ", " + c.rect.y + "  " + c.rect.w + " × " + c.rect.h : "";
  drawTree();
});
on("outline", () => {
  emit("selection");
});
on("pointer", (p) => ($("status-pointer").textContent = p.x + ", " + p.y));
on("zoom", (scale) => ($("status-zoom").textContent = Math.round(scale * 100) + "%"));

// ---------------------------------------------------------------------------
// The outline of controls
// ---------------------------------------------------------------------------

function drawTree() {
  const tree = $("outline");
  const branch = (controls) =>
    controls.map((c) => {
      const item = document.createElement("li");
      item.setAttribute("role", "treeitem");
      const node = document.createElement("div");
      node.className = "node";
      node.tabIndex = -1;
      node.setAttribute("aria-selected", String(c.name === store.selected));
      node.append(document.createTextNode(c.name + " "));
      const kind = document.createElement("span");
      kind.className = "kind";
      kind.textContent = c.class;
      node.append(kind);
      node.addEventListener("click", () => select(c.name));
      item.append(node);
      if (c.controls && c.controls.length) {
        const group = document.createElement("ul");
        group.setAttribute("role", "group");
        group.append(...branch(c.controls));
        item.append(group);
      }
      return item;
    });
  tree.replaceChildren(...branch(store.controls));
  const current = tree.querySelector('[aria-selected="true"]');
  if (current) current.scrollIntoView({ block: "nearest" });
}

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
    if (!pressed.dragging && Math.hypot(event.clientX - pressed.x, event.clientY - pressed.y) > 4) pressed.dragging = true;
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
// Commands
// ---------------------------------------------------------------------------

async function discardChanges() {
  if (!store.state.modified) return true;
  return ask("Discard the unsaved changes?", "The form has changes that are not saved.", "Discard");
}

async function newForm() {
  if (!(await discardChanges())) return;
  const answer = await change("POST", "/api/new", {});
  if (answer.ok) {
    select(null);
    say("A new form");
  }
}

async function openForm() {
  const files = await api("GET", "/api/files");
  if (!files.ok) return say(problem(files), "error");
  const choice = await chooseFormFile(files.data);
  if (!choice || !(await discardChanges())) return;
  const answer = await change("POST", "/api/open", choice);
  if (answer.ok) {
    select(null);
    say("Opened " + (choice.path || choice.name));
  }
}

async function save() {
  let answer = await change("POST", "/api/save", {});
  if (answer.status === 409) {
    const path = await askFileName(store.state.form.name + ".json");
    if (!path) return;
    answer = await change("POST", "/api/save", { path });
  }
  if (answer.ok) say("Saved " + answer.data.saved);
}

async function history(which) {
  const answer = await change("POST", "/api/" + which, {});
  if (answer.ok) say((which === "undo" ? "Undid " : "Redid ") + (which === "undo" ? answer.data.state.redo : answer.data.state.undo));
}

async function about() {
  const c = store.selected ? find(store.selected) : null;
  const control = c && c.class === "Sheenframe" ? c.name : null;
  const answer = await api("POST", "/api/about", control ? { control } : {});
  if (!answer.ok) return say(problem(answer), "error");
  await showPicture("About " + (control || "Sheenframe"), answer.data,
    "The panel's About dialog as it showed; the designer pressed its OK.");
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

function setZoom(zoom) {
  store.zoom = zoom;
  for (const b of document.querySelectorAll("[data-zoom]"))
    b.setAttribute("aria-pressed", String(b.dataset.zoom === String(zoom)));
  applyZoom();
}

// The container is selected first, so that nothing asks for the deleted
// control's properties.
async function removeSelection() {
  if (!store.selected || store.mode !== "design") return;
  const name = store.selected;
  const c = find(name);
  select(c ? c.parent : null);
  const answer = await change("DELETE", "/api/controls/" + encodeURIComponent(name));
  if (answer.ok) say("Deleted " + name);
  else select(name);
}

$("cmd-new").addEventListener("click", newForm);
$("cmd-open").addEventListener("click", openForm);
$("cmd-save").addEventListener("click", save);
$("cmd-undo").addEventListener("click", () => history("undo"));
$("cmd-redo").addEventListener("click", () => history("redo"));
$("cmd-about").addEventListener("click", about);
$("mode-design").addEventListener("click", () => setMode("design"));
$("mode-run").addEventListener("click", () => setMode("run"));
for (const b of document.querySelectorAll("[data-zoom]"))
  b.addEventListener("click", () => setZoom(b.dataset.zoom === "fit" ? "fit" : Number(b.dataset.zoom)));

// ---------------------------------------------------------------------------
// The keyboard
// ---------------------------------------------------------------------------

const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

function typingIn(element) {
  return element && (element.tagName === "INPUT" || element.tagName === "TEXTAREA" || element.tagName === "SELECT");
}

document.addEventListener("keydown", (event) => {
  const ctrl = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  if (ctrl && key === "s") {
    event.preventDefault();
    if (document.activeElement) document.activeElement.blur();
    return save();
  }
  if (typingIn(document.activeElement) || document.querySelector("dialog[open]") || !$("popover").hidden) return;
  if (ctrl && key === "z" && store.mode === "design") {
    event.preventDefault();
    return history(event.shiftKey ? "redo" : "undo");
  }
  if (ctrl && key === "y" && store.mode === "design") {
    event.preventDefault();
    return history("redo");
  }
  const onCanvas = document.activeElement === $("viewport") || document.activeElement === document.body;
  if (!onCanvas || store.mode !== "design") return;
  if (ARROWS[event.key] && store.selected) {
    event.preventDefault();
    const step = event.shiftKey ? 8 : 1;
    return nudgeSelection(ARROWS[event.key][0] * step, ARROWS[event.key][1] * step);
  }
  if ((event.key === "Delete" || event.key === "Backspace") && store.selected) {
    event.preventDefault();
    return removeSelection();
  }
  if (event.key === "Escape") {
    const c = store.selected ? find(store.selected) : null;
    return select(c ? c.parent : null);
  }
  if (event.key === "Tab" && document.activeElement === $("viewport") && store.controls.length) {
    event.preventDefault();
    cycleSelection(event.shiftKey);
  }
});

window.addEventListener("beforeunload", (event) => {
  if (store.state && store.state.modified) event.preventDefault();
});

// ---------------------------------------------------------------------------
// The start
// ---------------------------------------------------------------------------

async function start() {
  if (!token) {
    $("no-token").hidden = false;
    return;
  }
  app.hidden = false;
  $("cmd-saveas").href = apiUrl("/api/form", { download: "1" });
  $("tool-panel-icon").src = "/toolbox.png";
  clearEvents();
  if (!(await loadDocument())) return;
  setZoom(store.zoom);
  showModeNote();
  listenToEvents();
}

start();
