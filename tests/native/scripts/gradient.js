// The gradient renderer as a JScript client uses it: created by both of its
// ProgIDs with every property's starting value, JScript's own values put
// (whole and fractional numbers, NaN and the infinities, booleans,
// strings), HUEtoRGB with them, Draw into JScript objects that expose hWnd
// and hDc, and the errors JScript reports.
var fso = new ActiveXObject("Scripting.FileSystemObject");
eval(fso.OpenTextFile(fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName), "check.js")).ReadAll());

checkDefaults("Sheenframe.Gradient", "Gradient");
checkDefaults("Sheenframe.Gradient.1", "Gradient");

// Each row: property, value put, value read back; on a new gradient.
var puts = [
  ["Color1", 0x8000000F | 0, systemColor("ButtonFace")],
  ["Color2", 0x7FFFFFFF, 0x7FFFFFFF],
  ["Angle", 450.5, 90],
  ["Angle", -0.5, 0],
  ["Angle", true, -1],
  ["Angle", "45", 45],
  ["Repetitions", NaN, 1],
  ["Repetitions", -0, 1],
  ["Repetitions", Infinity, Infinity],
  ["Repetitions", -Infinity, Infinity],
  ["Repetitions", 1e-300, 1e-300],
  ["GradientType", "2", 2],
  ["BlendMode", 1.5, 2],
  ["BlendMode", false, 0]
];
for (var i = 0; i < puts.length; i++) {
  var row = puts[i];
  var g = new ActiveXObject("Sheenframe.Gradient");
  var caseName = row[0] + " = " + shown(row[1]);
  if (runs(caseName, function () { g[row[0]] = row[1]; })) check(caseName, g[row[0]], "number", row[2]);
}

// HUEtoRGB(FA, FB, H) with JScript's numbers and with strings of digits.
var hues = [
  [255, 0, 42.4, 254],
  [255.0, 0, 42.5, 255],
  ["255", "0", "169.9", 1],
  [255, -0, 170, 0],
  [255, 0, -85, 0]
];
var g = new ActiveXObject("Sheenframe.Gradient");
for (var i = 0; i < hues.length; i++) {
  var row = hues[i];
  var result;
  var caseName = "HUEtoRGB(" + shown(row[0]) + ", " + shown(row[1]) + ", " + shown(row[2]) + ")";
  if (runs(caseName, function () { result = g.HUEtoRGB(row[0], row[1], row[2]); }))
    check(caseName, result, "number", row[3]);
}

// Draw into an object of the script's that names a window and its device
// context (the panel's): true when it drew; false for a type that draws
// nothing, and for a window that is none.
var panel = new ActiveXObject("Sheenframe.Sheenframe");
var draws = [
  [0, {hWnd: panel.hWnd, hDc: panel.hDc}, "its window", true],
  [1, {hWnd: panel.hWnd, hDc: panel.hDc}, "its window", true],
  [2, {hWnd: panel.hWnd, hDc: panel.hDc}, "its window", true],
  [7, {hWnd: panel.hWnd, hDc: panel.hDc}, "its window", false],
  [0, {hWnd: 0, hDc: 0}, "no window", false]
];
for (var i = 0; i < draws.length; i++) {
  var row = draws[i];
  var result;
  var caseName = "Draw({hWnd, hDc} of " + row[2] + ") with GradientType " + row[0];
  var g = new ActiveXObject("Sheenframe.Gradient");
  g.GradientType = row[0];
  if (runs(caseName, function () { result = g.Draw(row[1]); })) check(caseName, result, "boolean", row[3]);
}

// The errors, as JScript reports them.
var OBJECT_MEMBER = raised(438, "Object doesn't support this property or method");
var errors = [
  ["Angle = NaN", function (g) { g.Angle = NaN; }, raised(6, "Overflow")],
  ["Angle = Infinity", function (g) { g.Angle = Infinity; }, raised(6, "Overflow")],
  ["Angle = 2147483647.5", function (g) { g.Angle = 2147483647.5; }, raised(6, "Overflow")],
  ["Repetitions = null", function (g) { g.Repetitions = null; }, raised(94, "Invalid use of Null")],
  // 0x8000000F is a number beyond the signed 32 bits of Color1.
  ["Color1 = 0x8000000F", function (g) { g.Color1 = 0x8000000F; }, OVERFLOW],
  ["Color1 = \"abc\"", function (g) { g.Color1 = "abc"; }, TYPE_MISMATCH],
  ["HUEtoRGB(255, 0)", function (g) { g.HUEtoRGB(255, 0); }, BAD_COUNT],
  ["HUEtoRGB(1e300, 0, 100)", function (g) { g.HUEtoRGB(1e300, 0, 100); }, raised(6, "Overflow")],
  ["Draw(null)", function (g) { g.Draw(null); }, TYPE_MISMATCH],
  ["Draw()", function (g) { g.Draw(); }, BAD_COUNT],
  ["Draw({})", function (g) { g.Draw({}); }, OBJECT_MEMBER],
  ["Draw({hWnd})", function (g) { g.Draw({hWnd: panel.hWnd}); }, OBJECT_MEMBER],
  ["Draw({hDc})", function (g) { g.Draw({hDc: panel.hDc}); }, OBJECT_MEMBER],
  ["Draw({hWnd: \"abc\", hDc})", function (g) { g.Draw({hWnd: "abc", hDc: panel.hDc}); },
   raised(13, "Type mismatch")],
  ["Draw({hWnd, hDc: \"abc\"})", function (g) { g.Draw({hWnd: panel.hWnd, hDc: "abc"}); },
   raised(13, "Type mismatch")],
  ["Nope = 1", function (g) { g.Nope = 1; }, UNKNOWN_NAME]
];
for (var i = 0; i < errors.length; i++) {
  var g = new ActiveXObject("Sheenframe.Gradient");
  var action = errors[i][1];
  expectError(errors[i][0], function () { action(g); }, errors[i][2]);
}

finish();
