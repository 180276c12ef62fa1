// The document's files: New, Open (a form file of the designer's folder,
// or one uploaded), Open recent (this browser's list for the folder), Save,
// Save As (a name inside the form's folder, which the designer writes and
// the document then has), the banner that offers an earlier session's
// recovery copy (Restore opens it, and a save writes the form's own file;
// Discard removes it), and the banner that says the designer stopped:
// the page asks again every second and, when the designer started anew on
// the folder answers with the same token, takes up where it was.

import { api, problem } from "./api.js";
import { store, emit, saveSettings } from "./store.js";
import { change, select, loadDocument, refreshPicture, refreshOutline } from "./document.js";
import { command } from "./commands.js";
import { ask, chooseFormFile, askFileName } from "./dialogs.js";
import { menuBelow } from "./menu.js";

const $ = (id) => document.getElementById(id);
const say = (text, kind = "ok") => emit("message", { text, kind });
const RECENT = 8;

// ---- Recent files, per folder ----

function recentList() {
  const folder = store.state ? store.state.folder : "";
  return store.settings.recent[folder] || [];
}

function remember(file) {
  if (!file || !store.state) return;
  const list = [file, ...recentList().filter((f) => f !== file)].slice(0, RECENT);
  store.settings.recent[store.state.folder] = list;
  saveSettings();
}

// ---- Commands ----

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

async function openPath(choice) {
  const answer = await change("POST", "/api/open", choice);
  if (!answer.ok) return false;
  select(null);
  if (choice.path) remember(answer.data.state.file || choice.path);
  say("Opened " + (choice.path || choice.name));
  return true;
}

async function openForm() {
  const files = await api("GET", "/api/files");
  if (!files.ok) return say(problem(files), "error");
  const choice = await chooseFormFile(files.data);
  if (!choice || !(await discardChanges())) return;
  await openPath(choice);
}

async function openRecent() {
  const list = recentList();
  const items = list.length
    ? list.map((file) => ({ label: file, run: async () => (await discardChanges()) && openPath({ path: file }) }))
    : [{ label: "No recent forms in this folder", disabled: true, run: () => {} }];
  menuBelow($("cmd-recent"), items);
}

async function saveTo(path) {
  const answer = await change("POST", "/api/save", path ? { path } : {});
  if (answer.ok) {
    remember(answer.data.saved);
    say("Saved " + answer.data.saved);
  }
  return answer;
}

async function save() {
  if (!store.state.file) return saveAs();
  const answer = await saveTo(null);
  if (answer.status === 409) await saveAs();
}

// A name inside the form's folder; a file that is there already is
// replaced only when the person says so.
async function saveAs() {
  const files = await api("GET", "/api/files");
  const existing = files.ok ? files.data.files : [];
  const folder = files.ok ? files.data.folder : "the designer's folder";
  const suggestion = store.state.file || (store.state.form.name || "Form1") + ".json";
  for (;;) {
    let path = await askFileName(suggestion, folder);
    if (!path) return;
    if (!path.toLowerCase().endsWith(".json")) path += ".json";
    if (
      existing.includes(path) &&
      path !== store.state.file &&
      !(await ask("Replace " + path + "?", path + " is there already. Saving replaces it.", "Replace"))
    )
      continue;
    await saveTo(path);
    return;
  }
}

command("new", { label: "New", keys: "Ctrl+Alt+N", run: newForm });
command("open", { label: "Open…", keys: "Ctrl+O", run: openForm });
command("recent", { label: "Open Recent", run: openRecent });
command("save", { label: "Save", keys: "Ctrl+S", enabled: () => true, run: save });
command("save-as", { label: "Save As…", keys: "Ctrl+Shift+S", enabled: () => true, run: saveAs });

// ---- The recovery banner ----

function showRecovery(state) {
  const copy = (state.recovered || [])[0];
  $("recovery").hidden = !copy;
  if (!copy) return;
  $("recovery").dataset.path = copy;
  const more = state.recovered.length > 1 ? " (and " + (state.recovered.length - 1) + " older)" : "";
  $("recovery-text").textContent =
    copy + more + " holds changes to this form that were not saved when the designer last stopped.";
}

$("recovery-restore").addEventListener("click", async () => {
  const path = $("recovery").dataset.path;
  if (!(await discardChanges())) return;
  const answer = await change("POST", "/api/open", { path });
  if (answer.ok) {
    select(null);
    say("Restored " + path + ": Save writes " + (answer.data.state.file || "a file you name"));
  }
});

$("recovery-discard").addEventListener("click", async () => {
  const path = $("recovery").dataset.path;
  if (!(await ask("Discard " + path + "?", "The changes it holds are removed for good.", "Discard"))) return;
  const answer = await change("POST", "/api/discard", { path });
  if (answer.ok) say("Discarded " + path);
});

// ---- A stopped designer ----

let polling = null;

export function designerStopped() {
  if (!store.connected) return;
  store.connected = false;
  $("stopped").hidden = false;
  document.getElementById("app").classList.add("disconnected");
  say("The designer stopped", "error");
  polling = setInterval(async () => {
    const state = await api("GET", "/api/state");
    if (!state.ok) return;
    clearInterval(polling);
    await reconnected();
  }, 1000);
}

async function reconnected() {
  store.connected = true;
  $("stopped").hidden = true;
  document.getElementById("app").classList.remove("disconnected");
  if (!(await loadDocument())) return;
  refreshPicture();
  refreshOutline();
  emit("reconnected");
  say("Connected to the designer again");
}

export function onState(state) {
  showRecovery(state);
  if (state.file) remember(state.file);
}
