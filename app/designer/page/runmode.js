// Run mode and the events panel. In run mode the canvas shows the form in
// user mode and hands the person's mouse to the control under it, as the
// run time delivers it: presses, moves and releases with their button and
// shift keys, clicks, double clicks, text dropped on it, and OLEDrag. The
// events panel lists, newest last, every event and PropertyChanged that the
// designer's event stream reports, filtered by event and by control; the
// events the form raises as it starts (before the person's first input in
// run mode) are hidden unless asked for.
//
// The event stream is also how the page knows that the designer stopped:
// when it drops and the designer does not answer, the page says so.

import { api, apiUrl, problem, Sequence } from "./api.js";
import { store, on, emit } from "./store.js";
import { formPoint, overCanvas } from "./canvas.js";
import { refreshPicture } from "./document.js";

const overlay = document.getElementById("overlay");
const list = document.getElementById("events-list");
const count = document.getElementById("events-count");
const showDesign = document.getElementById("events-design");
const hideStartup = document.getElementById("events-hide-startup");
const byEvent = document.getElementById("events-filter-event");
const byControl = document.getElementById("events-filter-control");
let startingUp = true; // until the person's first input in run mode
const dropText = document.getElementById("drop-text");
const dropChip = document.getElementById("drop-chip");
const armDrag = document.getElementById("arm-drag");

const MAX_ROWS = 2000;
const input = new Sequence();
let shown = 0;
let started = performance.now();

// ---------------------------------------------------------------------------
// The events panel
// ---------------------------------------------------------------------------

function argumentsText(args) {
  return Object.entries(args || {})
    .map(([name, value]) => name + "=" + (typeof value === "number" ? +value.toPrecision(7) : value))
    .join("  ");
}

function clock() {
  const ms = performance.now() - started;
  return (ms / 1000).toFixed(3) + "s";
}

function addEvent(event) {
  if (event.mode === "design" && !showDesign.checked) return;
  const empty = list.querySelector(".events-empty");
  if (empty) empty.remove();
  const atBottom = list.scrollTop + list.clientHeight >= list.scrollHeight - 4;
  const row = document.createElement("div");
  const change = event.propertyChanged !== undefined;
  row.className =
    "event" +
    (change ? " change" : "") +
    (event.mode === "design" ? " design" : "") +
    (startingUp && event.mode !== "design" ? " startup" : "");
  row.dataset.event = change ? "PropertyChanged" : event.event;
  row.dataset.control = event.control;
  offer(byEvent, row.dataset.event);
  offer(byControl, row.dataset.control);
  row.hidden = !passes(row);
  const cells = [
    ["n", String(++shown)],
    ["t", clock()],
    ["c", event.control],
    ["e", change ? "PropertyChanged" : event.event],
    ["a", change ? event.propertyChanged : argumentsText(event.args)],
  ];
  for (const [className, text] of cells) {
    const cell = document.createElement("span");
    cell.className = className;
    cell.textContent = text;
    row.append(cell);
  }
  list.append(row);
  while (list.childElementCount > MAX_ROWS) list.firstElementChild.remove();
  count.textContent = String(list.querySelectorAll(".event:not([hidden])").length);
  if (atBottom) list.scrollTop = list.scrollHeight;
}

// Each event and control seen becomes a choice of its filter.
function offer(select, value) {
  if (value && ![...select.options].some((o) => o.value === value)) select.append(new Option(value, value));
}

function passes(row) {
  if (hideStartup.checked && row.classList.contains("startup")) return false;
  if (byEvent.value && row.dataset.event !== byEvent.value) return false;
  return !byControl.value || row.dataset.control === byControl.value;
}

function refilter() {
  for (const row of list.querySelectorAll(".event")) row.hidden = !passes(row);
  count.textContent = String(list.querySelectorAll(".event:not([hidden])").length);
}
for (const control of [hideStartup, byEvent, byControl]) control.addEventListener("change", refilter);

export function clearEvents() {
  list.replaceChildren();
  shown = 0;
  started = performance.now();
  count.textContent = "0";
  const empty = document.createElement("div");
  empty.className = "events-empty";
  empty.textContent = "Switch to Run and use the form: its events show here as they happen.";
  list.append(empty);
}

let stream = null;
export function listenToEvents() {
  if (stream) stream.close();
  stream = new EventSource(apiUrl("/api/events"));
  stream.onmessage = (message) => addEvent(JSON.parse(message.data));
  stream.onerror = async () => {
    // The browser tries again by itself; the designer's silence is what
    // says it stopped.
    if (stream.readyState === EventSource.OPEN) return;
    const answer = await api("GET", "/api/state");
    if (answer.status === 0 || answer.status === 403) emit("disconnected");
  };
}
on("reconnected", listenToEvents);

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// The browser's buttons as the run time's: left 1, right 2, middle 4.
const BUTTON_BITS = [1, 4, 2];

function shiftOf(event) {
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

function send(action, event, extra = {}, replaceable = false) {
  const point = formPoint(event);
  const body = { mode: "run", action, x: point.x, y: point.y, shift: shiftOf(event), ...extra };
  input.push(async () => {
    const answer = await api("POST", "/api/input", body);
    if (!answer.ok) emit("message", { text: problem(answer), kind: "error" });
    else if (answer.data.error)
      emit("message", { text: "The control raised " + problem({ data: answer.data.error }), kind: "error" });
    if (answer.ok && answer.data.events.length) refreshPicture();
  }, replaceable);
}

const running = () => store.mode === "run";

overlay.addEventListener("pointerdown", (event) => {
  if (!running()) return;
  event.preventDefault();
  startingUp = false;
  if (armDrag.getAttribute("aria-pressed") === "true") {
    armDrag.setAttribute("aria-pressed", "false");
    return send("drag", event);
  }
  send("mousedown", event, { button: BUTTON_BITS[event.button] || 1 });
});
overlay.addEventListener("pointermove", (event) => {
  if (running() && overCanvas(event)) send("mousemove", event, { button: event.buttons & 7 }, true);
});
overlay.addEventListener("pointerup", (event) => {
  if (running()) send("mouseup", event, { button: BUTTON_BITS[event.button] || 1 });
});
overlay.addEventListener("click", (event) => running() && send("click", event));
overlay.addEventListener("dblclick", (event) => running() && send("dblclick", event));
overlay.addEventListener("contextmenu", (event) => running() && event.preventDefault());

// Text dragged in from anywhere (the chip above the canvas, another page,
// another program) is dropped on the control under the pointer.
overlay.addEventListener("dragover", (event) => {
  if (!running() || !event.dataTransfer.types.includes("text/plain")) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = "copy";
});
overlay.addEventListener("drop", (event) => {
  if (!running()) return;
  event.preventDefault();
  send("drop", event, { text: event.dataTransfer.getData("text/plain") });
});
dropChip.addEventListener("dragstart", (event) => {
  event.dataTransfer.setData("text/plain", dropText.value);
  event.dataTransfer.effectAllowed = "copy";
});
armDrag.addEventListener("click", () =>
  armDrag.setAttribute("aria-pressed", String(armDrag.getAttribute("aria-pressed") !== "true")),
);
document.getElementById("events-clear").addEventListener("click", clearEvents);

const panel = document.getElementById("events");
const toggle = document.getElementById("events-toggle");
export function showEvents(open) {
  panel.classList.toggle("collapsed", !open);
  toggle.setAttribute("aria-expanded", String(open));
  emit("layout");
}
toggle.addEventListener("click", () => showEvents(panel.classList.contains("collapsed")));

// Run mode is where the events are: the panel opens with it.
on("mode", (mode) => {
  armDrag.setAttribute("aria-pressed", "false");
  startingUp = true;
  if (mode === "run") showEvents(true);
});
