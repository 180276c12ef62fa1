// The page's menus (the canvas's context menu, Layout, Open recent, the
// folded toolbar's): a list of commands by id, or of items of their own,
// at a point or below a button; arrow keys move through it, Enter runs,
// Escape closes and gives the focus back.

import { commandInfo, canRun, run } from "./commands.js";

const menu = document.getElementById("menu");
let closeCurrent = null;

// items: command ids, "-" for a separator, or {label, run, disabled}.
export function openMenu(items, at, anchor = null) {
  if (closeCurrent) closeCurrent();
  const back = anchor || document.activeElement;
  menu.replaceChildren();
  for (const item of items) {
    if (item === "-") {
      const line = document.createElement("div");
      line.className = "menu-separator";
      line.setAttribute("role", "separator");
      menu.append(line);
      continue;
    }
    const spec = typeof item === "string" ? commandInfo(item) : item;
    if (!spec) continue;
    const button = document.createElement("button");
    button.type = "button";
    button.setAttribute("role", "menuitem");
    if (typeof item === "string") button.dataset.command = item;
    const label = document.createElement("span");
    label.textContent = spec.label;
    button.append(label);
    if (spec.keys) {
      const keys = document.createElement("span");
      keys.className = "menu-keys";
      keys.textContent = spec.keys;
      button.append(keys);
    }
    button.disabled = typeof item === "string" ? !canRun(item) : Boolean(spec.disabled);
    button.addEventListener("click", () => {
      close();
      if (typeof item === "string") run(item);
      else spec.run();
    });
    menu.append(button);
  }
  const close = () => {
    menu.hidden = true;
    document.removeEventListener("pointerdown", outside, true);
    closeCurrent = null;
    if (back && back.focus) back.focus({ preventScroll: true });
  };
  const outside = (event) => {
    if (!menu.contains(event.target)) close();
  };
  menu.hidden = false;
  const width = menu.offsetWidth;
  const height = menu.offsetHeight;
  menu.style.left = Math.max(4, Math.min(at.x, window.innerWidth - width - 4)) + "px";
  menu.style.top = Math.max(4, at.y + height > window.innerHeight ? at.y - height : at.y) + "px";
  document.addEventListener("pointerdown", outside, true);
  closeCurrent = close;
  const first = menu.querySelector("button:not(:disabled)");
  if (first) first.focus();
}

export function menuBelow(button, items) {
  const box = button.getBoundingClientRect();
  openMenu(items, { x: box.left, y: box.bottom + 2 }, button);
}

export function menuOpen() {
  return !menu.hidden;
}

menu.addEventListener("keydown", (event) => {
  const buttons = [...menu.querySelectorAll("button:not(:disabled)")];
  const at = buttons.indexOf(document.activeElement);
  if (event.key === "ArrowDown" || event.key === "ArrowUp") {
    event.preventDefault();
    const step = event.key === "ArrowDown" ? 1 : -1;
    buttons[(at + step + buttons.length) % buttons.length]?.focus();
  } else if (event.key === "Escape" || event.key === "Tab") {
    event.preventDefault();
    event.stopPropagation();
    if (closeCurrent) closeCurrent();
  }
});
