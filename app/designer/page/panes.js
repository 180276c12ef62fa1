// The panes beside the canvas: the toolbox and outline on the left, the
// properties on the right. Each is as wide as the person drags its splitter
// (arrow keys move a focused one), folds away with its « or » button and
// comes back with the tab left in its place; the browser remembers both.
// Below 1100 pixels the toolbar's groups fold into the ⋯ menu.

import { store, emit, saveSettings } from "./store.js";
import { menuBelow } from "./menu.js";
import { commandInfo } from "./commands.js";

const app = document.getElementById("app");
const LIMITS = { left: [150, 420], right: [240, 640] };
const DEFAULTS = { left: 208, right: 340 };

function pane(side) {
  const saved = store.settings.panes[side] || {};
  return { width: saved.width || DEFAULTS[side], hidden: Boolean(saved.hidden) };
}

// The canvas keeps at least half of the window: a side takes at most a
// fifth (the left) or three tenths (the right) of it.
const SHARES = { left: 0.2, right: 0.3 };
function clamp(side, width) {
  const [low, high] = LIMITS[side];
  return Math.round(Math.max(low, Math.min(high, width, window.innerWidth * SHARES[side])));
}

export function layPanes() {
  const left = pane("left");
  const right = pane("right");
  app.style.setProperty("--left", left.hidden ? "0px" : clamp("left", left.width) + "px");
  app.style.setProperty("--right", right.hidden ? "0px" : clamp("right", right.width) + "px");
  app.classList.toggle("left-hidden", left.hidden);
  app.classList.toggle("right-hidden", right.hidden);
  document.getElementById("collapsed-left").hidden = !left.hidden;
  document.getElementById("collapsed-right").hidden = !right.hidden;
  emit("layout");
}

function setPane(side, change) {
  store.settings.panes[side] = { ...pane(side), ...change };
  saveSettings();
  layPanes();
}

for (const side of ["left", "right"]) {
  const splitter = document.getElementById("split-" + side);
  splitter.tabIndex = -1; // dragged, or moved with the keys once clicked; not a stop of Tab
  splitter.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    splitter.setPointerCapture(event.pointerId);
    splitter.focus();
    const startX = event.clientX;
    const startWidth = clamp(side, pane(side).width);
    const move = (e) =>
      setPane(side, { width: clamp(side, startWidth + (side === "left" ? 1 : -1) * (e.clientX - startX)) });
    const up = () => {
      splitter.removeEventListener("pointermove", move);
      splitter.removeEventListener("pointerup", up);
    };
    splitter.addEventListener("pointermove", move);
    splitter.addEventListener("pointerup", up);
  });
  splitter.addEventListener("keydown", (event) => {
    const step = { ArrowLeft: -16, ArrowRight: 16 }[event.key];
    if (!step) return;
    event.preventDefault();
    setPane(side, { width: clamp(side, pane(side).width + (side === "left" ? step : -step)) });
  });
  splitter.addEventListener("dblclick", () => setPane(side, { width: DEFAULTS[side] }));
}

for (const button of document.querySelectorAll("[data-pane]")) {
  const side = button.dataset.pane;
  button.addEventListener("click", () => setPane(side, { hidden: !pane(side).hidden }));
}

// ---- The folded toolbar ----

const more = document.getElementById("cmd-more");
more.addEventListener("click", () => {
  const items = [];
  for (const group of document.querySelectorAll(".toolbar .fold")) {
    if (getComputedStyle(group).display !== "none") continue;
    if (items.length) items.push("-");
    for (const b of group.querySelectorAll("[data-command]")) {
      const id = b.dataset.command;
      if (id === "recent" || id === "layout-menu") continue;
      items.push(id);
    }
    if (group.dataset.fold === "layout") items.push("layout-menu");
    if (group.dataset.fold === "file") items.push("recent");
    if (group.dataset.fold === "about")
      items.push({ label: "About", run: () => document.getElementById("cmd-about").click() });
  }
  if (items.length)
    menuBelow(
      more,
      items.filter((i) => typeof i !== "string" || i === "-" || commandInfo(i)),
    );
});

window.addEventListener("resize", layPanes);
