// The outline of the form's controls, a tree as the platform's are: one
// entry in the tab order (the current one), arrow keys to move (Left and
// Right close and open a panel's branch or go to its parent and first
// child), Enter or Space to select, Ctrl+click and Shift+click to add, F2 to
// rename, and a drag of an entry onto another to put it before that one
// among its container's controls (its z-order: the last is in front).

import { store, on, find, isSelected } from "./store.js";
import { change, select, toggleSelected } from "./document.js";

const tree = document.getElementById("outline");
const closed = new Set();
let current = null; // the entry with the focus
let dragged = null;

function entry(c, depth) {
  const item = document.createElement("li");
  item.setAttribute("role", "treeitem");
  item.dataset.name = c.name;
  item.setAttribute("aria-level", String(depth));
  item.setAttribute("aria-selected", String(isSelected(c.name)));
  const branch = c.controls && c.controls.length;
  if (branch) item.setAttribute("aria-expanded", String(!closed.has(c.name)));
  const node = document.createElement("div");
  node.className = "node";
  node.draggable = true;
  const twist = document.createElement("span");
  twist.className = "twist";
  twist.textContent = branch ? (closed.has(c.name) ? "▸" : "▾") : "";
  const kind = document.createElement("span");
  kind.className = "kind";
  kind.textContent = c.class;
  node.append(twist, document.createTextNode(c.name + " "), kind);
  item.append(node);
  item.tabIndex = -1;
  if (branch && !closed.has(c.name)) {
    const group = document.createElement("ul");
    group.setAttribute("role", "group");
    group.append(...c.controls.map((child) => entry(child, depth + 1)));
    item.append(group);
  }
  return item;
}

export function drawTree() {
  const hadFocus = tree.contains(document.activeElement);
  tree.replaceChildren(...store.controls.map((c) => entry(c, 1)));
  const items = visible();
  const target =
    items.find((i) => i.dataset.name === store.selected) || items.find((i) => i.dataset.name === current) || items[0];
  for (const i of items) i.tabIndex = i === target ? 0 : -1;
  if (target) {
    current = target.dataset.name;
    target.querySelector(".node").scrollIntoView({ block: "nearest" });
    if (hadFocus) target.focus({ preventScroll: true });
  }
}

function visible() {
  return [...tree.querySelectorAll('[role="treeitem"]')];
}

function focusItem(item) {
  if (!item) return;
  for (const i of visible()) i.tabIndex = -1;
  item.tabIndex = 0;
  current = item.dataset.name;
  item.focus();
}

function itemOf(element) {
  return element && element.closest ? element.closest('[role="treeitem"]') : null;
}

tree.addEventListener("click", (event) => {
  const item = itemOf(event.target);
  if (!item) return;
  if (event.target.classList.contains("twist")) return toggleBranch(item.dataset.name);
  if (event.shiftKey || event.ctrlKey || event.metaKey) toggleSelected(item.dataset.name);
  else select(item.dataset.name);
  focusItem(visible().find((i) => i.dataset.name === item.dataset.name));
});

function toggleBranch(name, open = closed.has(name)) {
  if (open) closed.delete(name);
  else closed.add(name);
  drawTree();
  focusItem(visible().find((i) => i.dataset.name === name));
}

const KEYS = {
  ArrowDown: (item, items) => focusItem(items[items.indexOf(item) + 1]),
  ArrowUp: (item, items) => focusItem(items[items.indexOf(item) - 1]),
  Home: (item, items) => focusItem(items[0]),
  End: (item, items) => focusItem(items[items.length - 1]),
  ArrowRight: (item) => {
    if (item.getAttribute("aria-expanded") === "false") toggleBranch(item.dataset.name, true);
    else focusItem(item.querySelector('[role="treeitem"]'));
  },
  ArrowLeft: (item) => {
    if (item.getAttribute("aria-expanded") === "true") toggleBranch(item.dataset.name, false);
    else focusItem(itemOf(item.parentElement));
  },
  Enter: (item) => select(item.dataset.name),
  " ": (item) => select(item.dataset.name),
  F2: (item) => rename(item),
};

tree.addEventListener("keydown", (event) => {
  const item = itemOf(event.target);
  const action = KEYS[event.key];
  if (!item || !action || event.target.tagName === "INPUT") return;
  event.preventDefault();
  event.stopPropagation();
  action(item, visible());
});

// F2: the entry's name becomes a field; Enter renames, Escape keeps it.
function rename(item) {
  const name = item.dataset.name;
  const node = item.querySelector(".node");
  const field = document.createElement("input");
  field.className = "rename";
  field.value = name;
  field.setAttribute("aria-label", "New name of " + name);
  node.replaceChildren(field);
  field.focus();
  field.select();
  let done = false;
  const finish = async (keep) => {
    if (done) return;
    done = true;
    const wanted = field.value.trim();
    if (!keep && wanted && wanted !== name) {
      const answer = await change("PATCH", "/api/controls/" + encodeURIComponent(name), { name: wanted });
      if (answer.ok) {
        current = answer.data.name;
        select(answer.data.name);
      }
    }
    drawTree();
    focusItem(visible().find((i) => i.dataset.name === current));
  };
  field.addEventListener("keydown", (event) => {
    event.stopPropagation();
    if (event.key === "Enter") finish(false);
    else if (event.key === "Escape") finish(true);
  });
  field.addEventListener("blur", () => finish(false));
}

// ---- Reordering by dragging ----

tree.addEventListener("dragstart", (event) => {
  const item = itemOf(event.target);
  if (!item || store.mode !== "design") return event.preventDefault();
  dragged = item.dataset.name;
  event.dataTransfer.effectAllowed = "move";
  event.dataTransfer.setData("text/x-sheenframe-control", dragged);
});

tree.addEventListener("dragover", (event) => {
  const item = itemOf(event.target);
  if (!dragged || !item) return;
  const a = find(dragged);
  const b = find(item.dataset.name);
  if (!a || !b || (a.parent || null) !== (b.parent || null)) return;
  event.preventDefault();
  for (const i of tree.querySelectorAll(".drop-before")) i.classList.remove("drop-before");
  item.querySelector(".node").classList.add("drop-before");
});

tree.addEventListener("drop", async (event) => {
  const item = itemOf(event.target);
  const name = dragged;
  dragged = null;
  for (const i of tree.querySelectorAll(".drop-before")) i.classList.remove("drop-before");
  if (!name || !item || item.dataset.name === name) return;
  event.preventDefault();
  const before = find(item.dataset.name);
  const siblings = before.parent ? find(before.parent).controls : store.controls;
  const from = siblings.findIndex((c) => c.name === name);
  let index = siblings.findIndex((c) => c.name === before.name);
  if (from < index) index -= 1;
  await change("PATCH", "/api/controls/" + encodeURIComponent(name), { index });
});

tree.addEventListener("dragend", () => (dragged = null));

on("selection", drawTree);
on("outline", drawTree);
