' The gradient renderer as a VBScript client uses it: created by both of
' its ProgIDs, every property's starting value, what each put stores,
' HUEtoRGB with values and with variables, and Draw into objects that
' expose hWnd and hDc. One line per failure; the last line counts the
' checks. (The run-time errors are errors.vbs's.)
' run-script puts checks.vbs (the checks' bookkeeping, Check, CheckProperty
' and the defaults table) before these lines.

' ---------------------------------------------------------------------------
' The gradient's properties by name.
' ---------------------------------------------------------------------------

Function GetProperty(g, name)
  Select Case name
    Case "Color1": GetProperty = g.Color1
    Case "Color2": GetProperty = g.Color2
    Case "Angle": GetProperty = g.Angle
    Case "Repetitions": GetProperty = g.Repetitions
    Case "GradientType": GetProperty = g.GradientType
    Case "BlendMode": GetProperty = g.BlendMode
    Case Else: Err.Raise 5, , "no property " & name
  End Select
End Function

Sub PutProperty(g, name, value)
  Select Case name
    Case "Color1": g.Color1 = value
    Case "Color2": g.Color2 = value
    Case "Angle": g.Angle = value
    Case "Repetitions": g.Repetitions = value
    Case "GradientType": g.GradientType = value
    Case "BlendMode": g.BlendMode = value
    Case Else: Err.Raise 5, , "no property " & name
  End Select
End Sub

' The system colour of a name of the desktop's colour scheme, as RGB.
Function SystemColor(name)
  Dim channels
  channels = Split(CreateObject("WScript.Shell").RegRead("HKCU\Control Panel\Colors\" & name), " ")
  SystemColor = CLng(channels(0)) + 256 * CLng(channels(1)) + 65536 * CLng(channels(2))
End Function

' ---------------------------------------------------------------------------
' A new gradient, by either ProgID, holds the starting values.
' ---------------------------------------------------------------------------

Dim types, row, kind
Set types = CreateObject("Scripting.Dictionary")

Sub CheckNewGradient(progId)
  Dim g, row
  On Error Resume Next
  Set g = CreateObject(progId)
  If Not NoError("CreateObject(""" & progId & """)") Then Exit Sub
  On Error GoTo 0
  For Each row In Defaults("Gradient")
    types(row(0)) = row(1)
    CheckProperty progId & "." & row(0), g, row(0), row(1), row(2)
  Next
End Sub

CheckNewGradient "Sheenframe.Gradient"
CheckNewGradient "Sheenframe.Gradient.1"

' ---------------------------------------------------------------------------
' What each put stores: the colours resolve the system colours 0 to 24 at
' the put, the angle is rounded (halves to even) and reduced to one turn,
' the repetitions are made positive, the enumerations keep any value.
' Each row: property, value put, value read back; on a new gradient.
' ---------------------------------------------------------------------------

Sub CheckPut(row)
  Dim g, caseName
  caseName = row(0) & " = " & Shown(row(1))
  Set g = CreateObject("Sheenframe.Gradient")
  On Error Resume Next
  PutProperty g, row(0), row(1)
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  CheckProperty caseName, g, row(0), types(row(0)), row(2)
End Sub

For Each row In Array( _
    Array("Color1", &H8000000F, SystemColor("ButtonFace")), _
    Array("Color2", &H80000018, SystemColor("InfoWindow")), _
    Array("Color1", &H80000019, &H80000019), _
    Array("Color2", -1, -1), _
    Array("Color1", &HFF8000, &HFF8000), _
    Array("Color2", "255", 255), _
    Array("Angle", 450, 90), _
    Array("Angle", 720, 0), _
    Array("Angle", -450, -90), _
    Array("Angle", 359.5, 0), _
    Array("Angle", 0.5, 0), _
    Array("Angle", 1.5, 2), _
    Array("Angle", -1.5, -2), _
    Array("Angle", 12.4, 12), _
    Array("Angle", True, -1), _
    Array("Repetitions", -3, 3), _
    Array("Repetitions", 0, 1), _
    Array("Repetitions", 0.25, 0.25), _
    Array("Repetitions", 2.5, 2.5), _
    Array("Repetitions", 1000, 1000), _
    Array("GradientType", 7, 7), _
    Array("GradientType", -1, -1), _
    Array("BlendMode", 5, 5), _
    Array("BlendMode", 2.5, 2), _
    Array("BlendMode", 1.5, 2))
  CheckPut row
Next

' ---------------------------------------------------------------------------
' HUEtoRGB(FA, FB, H): one channel of the HSL to RGB conversion. Each row:
' FA, FB, H, result. Given as values, then as variables: a script passes
' its variables by reference (a reference to the variable's variant), and
' the call leaves each as it was, its value and its subtype.
' ---------------------------------------------------------------------------

Dim hues
hues = Array( _
  Array(255, 0, 42.4, 254), _
  Array(255, 0, 42.5, 255), _
  Array(255, 0, 169.9, 1), _
  Array(255, 0, 170, 0), _
  Array(255, 0, -85, 0), _
  Array(255, 0, 300, 255), _
  Array(200, 100, 21.25, 150))

Sub CheckHueOfValues(row)
  Dim g, result, caseName
  caseName = "HUEtoRGB(" & row(0) & ", " & row(1) & ", " & row(2) & ")"
  Set g = CreateObject("Sheenframe.Gradient")
  On Error Resume Next
  result = g.HUEtoRGB(row(0), row(1), row(2))
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  Check caseName, result, "Long", row(3)
End Sub

Function AsKind(value, kind)
  Select Case kind
    Case "Integer": AsKind = CInt(value)
    Case "Long": AsKind = CLng(value)
    Case "Double": AsKind = CDbl(value)
    Case "String": AsKind = CStr(value)
  End Select
End Function

Sub CheckHueOfVariables(row, kind)
  Dim g, a, b, h, result, caseName
  a = AsKind(row(0), kind)
  b = AsKind(row(1), kind)
  h = row(2)
  caseName = "HUEtoRGB(a, b, h) with a = " & Shown(a) & ", b = " & Shown(b) & ", h = " & Shown(h)
  Set g = CreateObject("Sheenframe.Gradient")
  On Error Resume Next
  result = g.HUEtoRGB(a, b, h)
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  Check caseName, result, "Long", row(3)
  Check caseName & ": a afterwards", a, kind, AsKind(row(0), kind)
  Check caseName & ": b afterwards", b, kind, AsKind(row(1), kind)
  Check caseName & ": h afterwards", h, TypeName(row(2)), row(2)
End Sub

For Each row In hues
  CheckHueOfValues row
  CheckHueOfVariables row, "Double"
Next
For Each kind In Array("Integer", "Long", "String")
  CheckHueOfVariables hues(0), kind
Next

' ---------------------------------------------------------------------------
' Draw fills the window of any object that exposes hWnd and hDc: the
' panel's own, or an object of the script's that names the panel's; True
' when it drew, for each type of gradient, and False for a type that draws
' nothing.
' ---------------------------------------------------------------------------

Class DrawTarget
  Public hWnd
  Public hDc
End Class

Sub CheckDraw(gradientType, target, targetName, expected)
  Dim g, result, caseName
  caseName = "Draw(" & targetName & ") with GradientType " & gradientType
  Set g = CreateObject("Sheenframe.Gradient")
  g.GradientType = gradientType
  On Error Resume Next
  result = g.Draw(target)
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  Check caseName, result, "Boolean", expected
End Sub

Dim panel, target
Set panel = CreateObject("Sheenframe.Sheenframe")
Set target = New DrawTarget
target.hWnd = panel.hWnd
target.hDc = panel.hDc
For Each row In Array(Array(0, True), Array(1, True), Array(2, True), Array(7, False))
  CheckDraw row(0), panel, "a panel", row(1)
  CheckDraw row(0), target, "an object of the script's", row(1)
Next

Finish
