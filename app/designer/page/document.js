// The document as the page follows it: every change goes to the designer,
// whose answer carries the document's new state; the picture, the outline
// and the property values then follow, each asked for again only as often
// as the designer can answer, so that a burst of changes (a drag) never
// leaves a queue of stale pictures behind.

import { api, apiUrl, problem, Latest } from "./api.js";
import { store, emit, find } from "./store.js";

let pictureUrl = null;
let pinnedUrl = null; // a picture a drag still shows; freed when it ends

const picture = new Latest(async () => {
  const mode = store.mode;
  const revision = store.state ? store.state.revision : 0;
  const answer = await api("GET", apiUrl("/api/render.png", { mode, r: revision }));
  if (!answer.ok) {
    emit("message", { text: "No picture: " + problem(answer), kind: "error" });
    return;
  }
  const url = URL.createObjectURL(answer.data);
  await new Promise((resolve) => {
    const img = document.getElementById("picture");
    img.onload = resolve;
    img.onerror = resolve;
    img.src = url;
  });
  if (pictureUrl && pictureUrl !== pinnedUrl) URL.revokeObjectURL(pictureUrl);
  pictureUrl = url;
  // Which document and mode the canvas shows, for whoever reads the page.
  const img = document.getElementById("picture");
  img.dataset.revision = String(revision);
  img.dataset.mode = mode;
  emit("picture", { mode, revision });
});

const outline = new Latest(async () => {
  const answer = await api("GET", "/api/outline");
  if (!answer.ok) return;
  store.controls = answer.data.controls;
  // What a change took away (an undone Add, a deletion) leaves the
  // selection; the names the outline has keep their own spelling.
  store.selection = store.selection.map((n) => find(n)?.name).filter(Boolean);
  if (store.selected && !find(store.selected)) store.selected = store.selection[store.selection.length - 1] || null;
  emit("outline");
});

export function refreshPicture() {
  picture.request();
}

export function refreshOutline() {
  outline.request();
}

// The picture as it is now, for a drag to show while the next one renders.
export function pinPicture() {
  pinnedUrl = pictureUrl;
  return pictureUrl;
}

export function unpinPicture() {
  if (pinnedUrl && pinnedUrl !== pictureUrl) URL.revokeObjectURL(pinnedUrl);
  pinnedUrl = null;
}

export function applyState(state) {
  if (!state) return;
  const before = store.state;
  store.state = state;
  emit("state", state);
  if (!before || before.revision !== state.revision) {
    refreshPicture();
    refreshOutline();
    emit("changed");
  }
}

// A request that changes the document. The answer's state is taken in;
// a refusal is reported as a message and returned as it came.
export async function change(method, path, body) {
  const answer = await api(method, path, body);
  if (answer.data && answer.data.state) applyState(answer.data.state);
  if (answer.status === 0) emit("disconnected");
  else if (!answer.ok) emit("message", { text: problem(answer), kind: "error" });
  return answer;
}

// One control (or the form, for null) is the selection.
export function select(name) {
  const next = name || null;
  if (store.selected === next && store.selection.length === (next ? 1 : 0)) return;
  store.selected = next;
  store.selection = next ? [next] : [];
  emit("selection");
}

// Several controls; the primary one (whose size and edges the layout
// tools follow, and whose properties show first) is the last unless named.
export function selectMany(names, primary = names[names.length - 1]) {
  const unique = [...new Map(names.map((n) => [n.toLowerCase(), n])).values()];
  store.selection = unique;
  store.selected = unique.length ? primary || unique[unique.length - 1] : null;
  emit("selection");
}

// Shift+click and Ctrl+click: in or out of the selection.
export function toggleSelected(name) {
  const folded = name.toLowerCase();
  const without = store.selection.filter((n) => n.toLowerCase() !== folded);
  if (without.length === store.selection.length) selectMany([...store.selection, name], name);
  else selectMany(without, without[without.length - 1]);
}

export async function loadDocument() {
  const [typelib, state] = await Promise.all([api("GET", "/api/typelib"), api("GET", "/api/state")]);
  if (!typelib.ok || !state.ok) {
    emit("message", { text: problem(typelib.ok ? state : typelib), kind: "error" });
    return false;
  }
  store.typelib = typelib.data;
  applyState(state.data);
  return true;
}
