// The property grid's values apart from its elements, so that they can be
// tested without a browser: how a value reads in a row, whether it is the
// one a form file leaves out, what a row's typed text becomes before it
// goes to the designer, and what the designer's answer to a change says of
// the row's property.

import { store, enumInfo } from "./store.js";

// ---------------------------------------------------------------------------
// How values read
// ---------------------------------------------------------------------------

// Colours come as the designer writes them: "#RRGGBB", "system:Name", or
// "0x" and eight hex digits for one that names no colour to show.
export const SYSTEM = "system:";

export function systemEntry(value) {
  const name = value.slice(SYSTEM.length).toLowerCase();
  return store.typelib.systemColors.find((c) => c.name.toLowerCase() === name);
}

export function isSystem(value) {
  return typeof value === "string" && value.toLowerCase().startsWith(SYSTEM);
}

// The colour a swatch shows, or null.
export function cssColor(value) {
  if (typeof value !== "string") return null;
  if (isSystem(value)) return systemEntry(value)?.rgb ?? null;
  return /^#[0-9a-f]{6}$/i.test(value) ? value.toUpperCase() : null;
}

export function colorText(value) {
  if (isSystem(value)) return systemEntry(value)?.name ?? value;
  return String(value ?? "");
}

export function fontText(font) {
  if (!font) return "(the container's font)";
  const style = ["bold", "italic", "underline", "strikethrough"].filter((k) => font[k]);
  return [font.name, font.size + "pt", ...style.map((s) => s[0].toUpperCase() + s.slice(1))].join(", ");
}

export function pictureText(picture) {
  if (!picture || picture.empty) return picture ? "(Empty)" : "(None)";
  const kind = picture.kind ? picture.kind[0].toUpperCase() + picture.kind.slice(1) : "Picture";
  return "(" + kind + " " + picture.width + " × " + picture.height + ")";
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

// How a property is edited: the catalog's kind, and the members of an
// enumeration (the run time's own, such as MousePointerConstants, are in
// the type library's answer beside the classes).
export function typeOf(p) {
  const members = p.members || (enumInfo(p.type) || {}).members;
  return { kind: members ? "enumeration" : p.kind, name: p.type, members };
}

// A colour as the unsigned OLE_COLOR it is (a form file may hold either
// sign of the same 32 bits); every other value as it is.
function normalized(row, v) {
  return row.type.kind === "color" && typeof v === "number" ? v >>> 0 : v;
}

// Whether the value is the one a form file leaves out; a row without a
// default, or whose controls differ, counts as one.
export function isDefault(row) {
  const d = row.fileDefault;
  if (!d || !("value" in d) || row.mixed) return true;
  return JSON.stringify(normalized(row, row.value)) === JSON.stringify(normalized(row, d.value));
}

export function resetValue(row) {
  return normalized(row, row.fileDefault.value);
}

// ---------------------------------------------------------------------------
// Typed text
// ---------------------------------------------------------------------------

// Text goes to the control as typed, for the designer reads every spelling
// of a value (value_codec.h) and says what it cannot take. Numbers are
// looked at here first, so that a slip of the keyboard is said at once,
// without a refused request; the name and the pixels of the position rows
// are the page's own fields. The answer is {value} to send, or {problem}.
export function readTyped(row, text) {
  const kind = row.type.kind;
  // A caption's line breaks are the run time's CR LF.
  if (kind === "string") return { value: text.replace(/\r?\n/g, "\r\n") };
  const typed = text.trim();
  if (row.category === "Position" || row.key === "form.width" || row.key === "form.height") {
    const n = Number(typed);
    return Number.isInteger(n) ? { value: n } : { problem: "A whole number of pixels." };
  }
  // Whole numbers go as numbers, which the control's put converts to its
  // type (an overflow is its error 6); decimals go as typed, for the
  // designer reads NaN, Inf and -Inf too, and every other value as typed,
  // in any of its spellings.
  if (kind === "integer")
    return /^[-+]?\d+$/.test(typed) ? { value: Number(typed) } : { problem: row.name + " takes a whole number." };
  if (kind === "number" && !/^([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?|nan|inf|-inf)$/i.test(typed))
    return { problem: row.name + " takes a number (or NaN, Inf, -Inf)." };
  return { value: typed };
}

// ---------------------------------------------------------------------------
// Outcomes
// ---------------------------------------------------------------------------

// What the answer to a change (a patch's, or a batch's with one result per
// control) says of the row's property: {kind: "ok"}, {kind: "refused"}
// (nothing stored), or {kind: "error"} with stored set when the put stored
// the value and then raised as the control drew; each but "ok" with its
// text. A batch's first outcome that is not "ok" is the row's.
export function outcomeOf(answer, row) {
  const list = answer.results ? answer.results.map((r) => r.properties || {}) : [answer.properties || {}];
  const outcome = list.map((p) => p[row.name] ?? "ok").find((o) => o !== "ok") ?? "ok";
  if (outcome === "refused") {
    const takes = row.accepts ? " " + row.name + " takes " + row.accepts + "." : "";
    return { kind: "refused", text: "Refused: the control keeps its value; nothing was stored." + takes };
  }
  if (!outcome || typeof outcome !== "object") return { kind: "ok" };
  const error = "Error " + outcome.error + ": " + outcome.description;
  if (!outcome.stored) return { kind: "error", text: error };
  return {
    kind: "error",
    stored: true,
    text: error + " (the control stored the value, then raised this as it drew; Undo takes it back)",
  };
}
