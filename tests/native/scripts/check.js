// What the JScript tests share, loaded by each with eval: the checks'
// bookkeeping (one line per failure, the last line counts the checks), the
// starting values of defaults.txt as JScript sees them, and the errors as
// JScript reports them.

var checks = 0;
var failures = 0;

function fail(caseName, text) {
  failures++;
  WScript.Echo(caseName + ": " + text);
}

function shown(v) {
  if (v === null) return "null";
  if (typeof v === "string") return "string \"" + v + "\"";
  return typeof v + " " + v;
}

function same(a, b) {
  return a === b || (typeof a === "number" && typeof b === "number" && isNaN(a) && isNaN(b));
}

// actual must be of the JScript type and equal expected; an expected "*"
// is any non-zero number; the type null is an empty object reference.
function check(caseName, actual, type, expected) {
  checks++;
  if (type === "null") {
    if (actual !== null) fail(caseName, "is " + shown(actual) + ", expected null");
  } else if (typeof actual !== type) {
    fail(caseName, "is " + shown(actual) + ", expected " + type + " " + expected);
  } else if (expected === "*") {
    if (actual === 0) fail(caseName, "is 0, expected a handle");
  } else if (!same(actual, expected)) {
    fail(caseName, "is " + shown(actual) + ", expected " + shown(expected));
  }
}

// Runs action; an error it raises is the case's failure. Answers whether
// it ran through.
function runs(caseName, action) {
  checks++;
  try {
    action();
    return true;
  } catch (e) {
    fail(caseName, "raised " + hresult(e.number) + " \"" + e.description + "\"");
    return false;
  }
}

function finish() {
  WScript.Echo(WScript.ScriptName + ": " + checks + " checks, " + failures + " failed");
  WScript.Quit(failures);
}

// ---------------------------------------------------------------------------
// Errors. An object's run-time error n reaches JScript as the result
// 0x800A0000 + n with the object's description. A dispatch failure that
// the object answers with a result of the platform (a type mismatch, an
// overflow, a wrong count of arguments, an unknown name) comes as that
// result, which a script engine may also turn into its own error n.
// ---------------------------------------------------------------------------

function hresult(n) {
  return "0x" + (n >>> 0).toString(16).toUpperCase();
}

function raised(n, text) {
  return {numbers: [(0x800A0000 | n) | 0], text: text, shown: n + " \"" + text + "\""};
}

function answered(result, n) {
  return {numbers: [result | 0, (0x800A0000 | n) | 0], text: null, shown: hresult(result) + " (error " + n + ")"};
}

var TYPE_MISMATCH = answered(0x80020005, 13);
var OVERFLOW = answered(0x8002000A, 6);
var BAD_COUNT = answered(0x8002000E, 450);
var UNKNOWN_NAME = answered(0x80020006, 438);

function expectError(caseName, action, error) {
  checks++;
  try {
    action();
  } catch (e) {
    var known = false;
    for (var i = 0; i < error.numbers.length; i++) known = known || e.number === error.numbers[i];
    if (!known || (error.text !== null && e.description !== error.text))
      fail(caseName, "raised " + hresult(e.number) + " \"" + e.description + "\", expected " + error.shown);
    return;
  }
  fail(caseName, "raised no error, expected " + error.shown);
}

// ---------------------------------------------------------------------------
// The starting values of defaults.txt: [property, JScript type, value].
// ---------------------------------------------------------------------------

function typed(vbType, text) {
  switch (vbType) {
    case "Boolean": return ["boolean", text === "True"];
    case "String": return ["string", text];
    case "Nothing": return ["null", null];
    default:
      if (text === "*") return ["number", text];
      if (text.substring(0, 2) === "&H") return ["number", parseInt(text.substring(2), 16) | 0];
      return ["number", parseFloat(text)];
  }
}

function defaults(className) {
  var fso = new ActiveXObject("Scripting.FileSystemObject");
  var file = fso.OpenTextFile(fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName), "defaults.txt"));
  var rows = [];
  while (!file.AtEndOfStream) {
    var line = file.ReadLine().replace(/^\s+|\s+$/g, "");
    if (line === "" || line.charAt(0) === "#") continue;
    var cells = line.split("|");
    for (var i = 0; i < cells.length; i++) cells[i] = cells[i].replace(/^\s+|\s+$/g, "");
    if (cells[0] === className) rows.push([cells[1]].concat(typed(cells[2], cells[3])));
  }
  file.Close();
  return rows;
}

// A property by its name, "Font.Size" being the Font object's Size.
function read(o, name) {
  var path = name.split(".");
  for (var i = 0; i < path.length; i++) o = o[path[i]];
  return o;
}

function checkDefaults(progId, className) {
  var o;
  if (!runs("new ActiveXObject(\"" + progId + "\")", function () { o = new ActiveXObject(progId); })) return;
  var rows = defaults(className);
  for (var i = 0; i < rows.length; i++) {
    var value;
    var name = rows[i][0];
    if (runs(progId + "." + name + ": reading it", function () { value = read(o, name); }))
      check(progId + "." + name, value, rows[i][1], rows[i][2]);
  }
}

// The system colour of a name of the desktop's colour scheme, as RGB.
function systemColor(name) {
  var rgb = new ActiveXObject("WScript.Shell").RegRead("HKCU\\Control Panel\\Colors\\" + name).split(" ");
  return parseInt(rgb[0], 10) + 256 * parseInt(rgb[1], 10) + 65536 * parseInt(rgb[2], 10);
}
