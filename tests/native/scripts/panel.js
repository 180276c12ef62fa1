// The panel as a JScript client uses it: created by both of its ProgIDs
// with every property's starting value, JScript's own values put (booleans,
// NaN and the infinities, numbers for texts, colours beyond the signed 32
// bits), the puts that refuse them silently, and the errors JScript
// reports.
var fso = new ActiveXObject("Scripting.FileSystemObject");
eval(fso.OpenTextFile(fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName), "check.js")).ReadAll());

checkDefaults("Sheenframe.Sheenframe", "Sheenframe");
checkDefaults("Sheenframe.Sheenframe.1", "Sheenframe");

// Each row: property, value put, JScript type and value read back; on a
// new panel. The refused values leave the starting value.
var puts = [
  ["UseClassicBorders", true, "boolean", true],
  ["Enabled", 0, "boolean", false],
  ["FontBold", 1, "boolean", true],
  ["Caption", 12, "string", "12"],
  ["Caption", "Gr\u00fc\u00dfe, \u4e16\u754c", "string", "Gr\u00fc\u00dfe, \u4e16\u754c"],
  ["CaptionStyle", 5.5, "number", 0],
  ["GradientRepetitions", NaN, "number", 1],
  ["GradientRepetitions", Infinity, "number", 1],
  ["GradientRepetitions", 44.75, "number", 44.75],
  ["GradientAngle", NaN, "number", NaN],
  ["GradientAngle", -Infinity, "number", -Infinity],
  ["BackColor", 0x8000000F, "number", 0x8000000F | 0],
  ["FontSize", 10.5, "number", 10.5],
  ["MousePointer", "15", "number", 15]
];
for (var i = 0; i < puts.length; i++) {
  var row = puts[i];
  var p = new ActiveXObject("Sheenframe.Sheenframe");
  var caseName = row[0] + " = " + shown(row[1]);
  if (runs(caseName, function () { p[row[0]] = row[1]; })) check(caseName, p[row[0]], row[2], row[3]);
}

// The errors, as JScript reports them.
var INVALID_VALUE = raised(380, "Invalid property value");
var errors = [
  ["MousePointer = 16", function (p) { p.MousePointer = 16; }, INVALID_VALUE],
  ["OLEDropMode = 2", function (p) { p.OLEDropMode = 2; }, INVALID_VALUE],
  ["BackColor = 0xFFFFFFFF", function (p) { p.BackColor = 0xFFFFFFFF; }, INVALID_VALUE],
  ["FontSize = 0", function (p) { p.FontSize = 0; }, INVALID_VALUE],
  ["FontSize = NaN", function (p) { p.FontSize = NaN; }, raised(6, "Overflow")],
  ["FontName = \"\"", function (p) { p.FontName = ""; }, INVALID_VALUE],
  ["Caption = null", function (p) { p.Caption = null; }, raised(94, "Invalid use of Null")],
  ["AlignmentCushion = 1e10", function (p) { p.AlignmentCushion = 1e10; }, OVERFLOW],
  ["AlignmentCushion = \"abc\"", function (p) { p.AlignmentCushion = "abc"; }, TYPE_MISMATCH],
  ["Style = 1, then GradientAngle = NaN", function (p) { p.Style = 1; p.GradientAngle = NaN; },
   raised(6, "Overflow")],
  ["Refresh(5)", function (p) { p.Refresh(5); }, BAD_COUNT],
  ["Nope = 1", function (p) { p.Nope = 1; }, UNKNOWN_NAME]
];
for (var i = 0; i < errors.length; i++) {
  var p = new ActiveXObject("Sheenframe.Sheenframe");
  var action = errors[i][1];
  expectError(errors[i][0], function () { action(p); }, errors[i][2]);
}

finish();
