// The page's dialogs, on the browser's own modal <dialog>: questions,
// pictures (About), choosing a form to open, and a file name to save as.

import { emit } from "./store.js";

const dialog = document.getElementById("dialog");
const title = document.getElementById("dialog-title");
const body = document.getElementById("dialog-body");
const buttons = document.getElementById("dialog-buttons");
const formInput = document.getElementById("file-form");

// Shows the dialog; resolves with the value of the button that closed it
// (Escape gives "").
function show(heading, content, choices) {
  title.textContent = heading;
  body.replaceChildren(...content);
  buttons.replaceChildren();
  for (const { label, value, primary } of choices) {
    const b = document.createElement("button");
    b.value = value;
    b.textContent = label;
    if (primary) b.className = "primary";
    buttons.append(b);
  }
  dialog.returnValue = "";
  dialog.showModal();
  const first = body.querySelector("input, button") || buttons.querySelector(".primary");
  if (first) first.focus();
  return new Promise((resolve) => dialog.addEventListener("close", () => resolve(dialog.returnValue), { once: true }));
}

function paragraph(text) {
  const p = document.createElement("p");
  p.textContent = text;
  return p;
}

export async function ask(heading, text, yes) {
  const answer = await show(
    heading,
    [paragraph(text)],
    [
      { label: "Cancel", value: "no" },
      { label: yes, value: "yes", primary: true },
    ],
  );
  return answer === "yes";
}

export async function showPicture(heading, blob, caption) {
  const url = URL.createObjectURL(blob);
  const img = document.createElement("img");
  img.alt = heading;
  img.src = url;
  await show(heading, [img, paragraph(caption)], [{ label: "OK", value: "ok", primary: true }]);
  URL.revokeObjectURL(url);
}

// A form file of the designer's folder ({path}) or one the person uploads
// ({form, name}); null when they cancel.
export async function chooseFormFile(listing) {
  let chosen = null;
  const list = document.createElement("ul");
  list.className = "file-list";
  for (const file of listing.files) {
    const item = document.createElement("li");
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = file;
    b.setAttribute("aria-pressed", "false");
    b.addEventListener("click", () => {
      for (const other of list.querySelectorAll("button")) other.setAttribute("aria-pressed", "false");
      b.setAttribute("aria-pressed", "true");
      chosen = { path: file };
    });
    b.addEventListener("dblclick", () => dialog.close("open"));
    item.append(b);
    list.append(item);
  }
  const intro = paragraph(
    listing.files.length
      ? "Form files in " + listing.folder + "/:"
      : "There are no form files in " + listing.folder + "/.",
  );
  const upload = document.createElement("button");
  upload.type = "button";
  upload.textContent = "Upload a form file…";
  upload.addEventListener("click", () => {
    formInput.value = "";
    formInput.onchange = async () => {
      const file = formInput.files[0];
      if (!file) return;
      try {
        chosen = { form: JSON.parse(await file.text()), name: file.name };
        dialog.close("open");
      } catch (error) {
        emit("message", { text: file.name + " is not JSON: " + error.message, kind: "error" });
      }
    };
    formInput.click();
  });
  const answer = await show(
    "Open a form",
    [intro, list, document.createElement("br"), upload],
    [
      { label: "Cancel", value: "cancel" },
      { label: "Open", value: "open", primary: true },
    ],
  );
  return answer === "open" ? chosen : null;
}

export async function askFileName(suggestion, folder = "the designer's folder") {
  const input = document.createElement("input");
  input.value = suggestion;
  input.setAttribute("aria-label", "File name");
  input.style.width = "100%";
  input.style.height = "30px";
  input.addEventListener("keydown", (e) => e.key === "Enter" && (e.preventDefault(), dialog.close("save")));
  const answer = await show(
    "Save As",
    [paragraph("A name for the form's file, inside " + folder + "/:"), input],
    [
      { label: "Cancel", value: "cancel" },
      { label: "Save", value: "save", primary: true },
    ],
  );
  return answer === "save" && input.value.trim() ? input.value.trim() : null;
}
