' The run-time errors that a VBScript client sees from the gradient and the
' panel: each case's number in Err.Number and its text in Err.Description,
' whether the object raised it or the script engine turned the object's
' answer into it, and what stays stored after it. One line per failure;
' the last line counts the checks.
'
' Each case is one line: Expect names the case and its error, then the
' statement runs (under On Error Resume Next), then Got compares.
' run-script puts checks.vbs (the checks' bookkeeping, Fail and Finish)
' before these lines.
On Error Resume Next

Dim expectedCase, expectedNumber, expectedText

Sub Expect(caseName, number, text)
  Err.Clear
  expectedCase = caseName
  expectedNumber = number
  expectedText = text
End Sub

Sub Got()
  checks = checks + 1
  If Err.Number <> expectedNumber Or Err.Description <> expectedText Then
    Fail expectedCase, "raised " & Err.Number & " """ & Err.Description & """, expected " & expectedNumber & _
      " """ & expectedText & """"
  End If
  Err.Clear
End Sub

' What a property holds after its case: value (or, for an object, the very
' object) and subtype.
Sub Holds(caseName, actual, expected)
  checks = checks + 1
  If IsObject(expected) Then
    If Not IsObject(actual) Then
      Fail caseName, "holds no object"
    ElseIf actual Is Nothing Then
      Fail caseName, "holds Nothing"
    ElseIf Not actual Is expected Then
      Fail caseName, "holds another object"
    End If
  ElseIf IsObject(actual) Then
    Fail caseName, "holds an object, expected " & expected
  ElseIf TypeName(actual) <> TypeName(expected) Or actual <> expected Then
    Fail caseName, "holds " & TypeName(actual) & " " & actual & ", expected " & TypeName(expected) & " " & expected
  End If
  Err.Clear
End Sub

Const OVERFLOW = "Overflow"
Const TYPE_MISMATCH = "Type mismatch"
Const NULL_USE = "Invalid use of Null"
Const NOT_SET = "Object variable or With block variable not set"
Const NO_MEMBER = "Object doesn't support this property or method"
Const ARGUMENTS = "Wrong number of arguments or invalid property assignment"
Const INVALID_VALUE = "Invalid property value"
Const INVALID_PICTURE = "Invalid picture"

Dim g, p, other, result, value, picture

' ---------------------------------------------------------------------------
' The gradient.
' ---------------------------------------------------------------------------

Set g = CreateObject("Sheenframe.Gradient")
Set other = CreateObject("Sheenframe.Gradient")

' Its puts: an angle beyond the whole numbers of 32 bits; values the
' property's type cannot take.
Expect "Angle = 1E+300", 6, OVERFLOW: g.Angle = 1E+300: Got
value = Empty: value = g.Angle: Holds "Angle after Angle = 1E+300", value, CDbl(0)
Expect "Angle = Null", 94, NULL_USE: g.Angle = Null: Got
Expect "Color1 = 3000000000", 6, OVERFLOW: g.Color1 = 3000000000: Got
Expect "Color1 = ""abc""", 13, TYPE_MISMATCH: g.Color1 = "abc": Got
value = Empty: value = g.Color1: Holds "Color1 after its errors", value, CLng(&HFFFFFF)

' HUEtoRGB: a result beyond 32 bits, an argument that is no number, an
' argument too few.
Expect "HUEtoRGB(1E+300, 0, 100)", 6, OVERFLOW: result = g.HUEtoRGB(1E+300, 0, 100): Got
Expect "HUEtoRGB(""x"", 0, 1)", 13, TYPE_MISMATCH: result = g.HUEtoRGB("x", 0, 1): Got
Expect "HUEtoRGB(255, 0)", 450, ARGUMENTS: result = g.HUEtoRGB(255, 0): Got

' Draw needs an object, and one that exposes hWnd and hDc.
Expect "Draw(Nothing)", 91, NOT_SET: result = g.Draw(Nothing): Got
Expect "Draw(a gradient)", 438, NO_MEMBER: result = g.Draw(other): Got
Expect "Draw(a dictionary)", 438, NO_MEMBER: result = g.Draw(CreateObject("Scripting.Dictionary")): Got
Expect "Draw(5)", 13, TYPE_MISMATCH: result = g.Draw(5): Got
Expect "Draw(""text"")", 13, TYPE_MISMATCH: result = g.Draw("text"): Got
Expect "Draw(Null)", 13, TYPE_MISMATCH: result = g.Draw(Null): Got
Expect "Draw()", 450, ARGUMENTS: result = g.Draw(): Got

' Members that are not there, and arguments that a property takes none of.
Expect "reading Nope", 438, NO_MEMBER: value = g.Nope: Got
Expect "Nope = 1", 438, NO_MEMBER: g.Nope = 1: Got
Expect "calling Nope", 438, NO_MEMBER: g.Nope: Got
Expect "Color1(1)", 450, ARGUMENTS: value = g.Color1(1): Got

' ---------------------------------------------------------------------------
' The panel.
' ---------------------------------------------------------------------------

Set p = CreateObject("Sheenframe.Sheenframe")

' Values that the panel's platform objects refuse: the surface's mouse
' pointers and drop modes, the draw area's colours, the font's name and
' size.
Expect "MousePointer = 16", 380, INVALID_VALUE: p.MousePointer = 16: Got
Expect "MousePointer = -1", 380, INVALID_VALUE: p.MousePointer = -1: Got
value = Empty: value = p.MousePointer: Holds "MousePointer after its errors", value, CInt(0)
Expect "OLEDropMode = 2", 380, INVALID_VALUE: p.OLEDropMode = 2: Got
Expect "OLEDropMode = 100000", 6, OVERFLOW: p.OLEDropMode = 100000: Got
value = Empty: value = p.OLEDropMode: Holds "OLEDropMode after its errors", value, CInt(0)
Expect "BackColor = -1", 380, INVALID_VALUE: p.BackColor = -1: Got
value = Empty: value = p.BackColor: Holds "BackColor after BackColor = -1", value, CLng(&H8000000F)
Expect "FontSize = 0", 380, INVALID_VALUE: p.FontSize = 0: Got
Expect "FontSize = -1", 380, INVALID_VALUE: p.FontSize = -1: Got
Expect "FontSize = 1E+40", 6, OVERFLOW: p.FontSize = 1E+40: Got
Expect "FontName = """"", 380, INVALID_VALUE: p.FontName = "": Got
value = Empty: value = p.FontName: Holds "FontName after its errors", value, "MS Sans Serif"

' Values that the property's type cannot take.
Expect "AlignmentCushion = ""abc""", 13, TYPE_MISMATCH: p.AlignmentCushion = "abc": Got
Expect "AlignmentCushion = 3000000000", 6, OVERFLOW: p.AlignmentCushion = 3000000000: Got
Expect "Caption = Null", 94, NULL_USE: p.Caption = Null: Got
Expect "Enabled = ""maybe""", 13, TYPE_MISMATCH: p.Enabled = "maybe": Got

' An error of the repaint that a put runs reaches the caller, and what the
' put stored stays stored: the gradient renderer refuses an angle that the
' panel keeps; a picture that is neither a bitmap nor an icon cannot be
' drawn.
p.Style = 1
Expect "GradientAngle = 1E+300 under the Gradient style", 6, OVERFLOW: p.GradientAngle = 1E+300: Got
value = Empty: value = p.GradientAngle: Holds "GradientAngle after its error", value, 1E+300
p.Style = 2
Set picture = CreateObject("StdPicture")
Expect "Set Picture = a StdPicture under the Picture style", 481, INVALID_PICTURE: Set p.Picture = picture: Got
Set value = Nothing: Set value = p.Picture: Holds "Picture after its error", value, picture

' Members that are not there or cannot be put, and arguments that a
' member takes none of.
Expect "hWnd = 1", 438, NO_MEMBER: p.hWnd = 1: Got
Expect "reading Nope", 438, NO_MEMBER: value = p.Nope: Got
Expect "Refresh 5", 450, ARGUMENTS: p.Refresh 5: Got
Expect "Caption(1)", 450, ARGUMENTS: value = p.Caption(1): Got

Finish
