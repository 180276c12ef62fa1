' The panel as a VBScript client uses it: created by both of its ProgIDs
' without a container, every property's starting value, the puts that
' store, those that refuse a value silently (nothing stored, no error), the
' font attributes that live in the Font object, and the Font and Picture
' put by reference. One line per failure; the last line counts the checks.
' (The run-time errors are errors.vbs's.)
' run-script puts checks.vbs (the checks' bookkeeping, Check, CheckProperty
' and the defaults table) before these lines.

' ---------------------------------------------------------------------------
' The panel's properties by name.
' ---------------------------------------------------------------------------

Function GetProperty(p, name)
  Select Case name
    Case "Alignment": GetProperty = p.Alignment
    Case "AlignmentCushion": GetProperty = p.AlignmentCushion
    Case "Appearance": GetProperty = p.Appearance
    Case "AutoSize": GetProperty = p.AutoSize
    Case "BackColor": GetProperty = p.BackColor
    Case "BevelIntensity": GetProperty = p.BevelIntensity
    Case "BevelWidth": GetProperty = p.BevelWidth
    Case "BorderColor": GetProperty = p.BorderColor
    Case "Caption": GetProperty = p.Caption
    Case "CaptionStyle": GetProperty = p.CaptionStyle
    Case "Enabled": GetProperty = p.Enabled
    Case "Font.Name": GetProperty = p.Font.Name
    Case "Font.Size": GetProperty = p.Font.Size
    Case "Font.Bold": GetProperty = p.Font.Bold
    Case "Font.Italic": GetProperty = p.Font.Italic
    Case "Font.Underline": GetProperty = p.Font.Underline
    Case "Font.Strikethrough": GetProperty = p.Font.Strikethrough
    Case "FontBold": GetProperty = p.FontBold
    Case "FontItalic": GetProperty = p.FontItalic
    Case "FontName": GetProperty = p.FontName
    Case "FontSize": GetProperty = p.FontSize
    Case "FontStrikethrough": GetProperty = p.FontStrikethrough
    Case "FontUnderline": GetProperty = p.FontUnderline
    Case "ForeColor": GetProperty = p.ForeColor
    Case "GradientAngle": GetProperty = p.GradientAngle
    Case "GradientBlendMode": GetProperty = p.GradientBlendMode
    Case "GradientColor1": GetProperty = p.GradientColor1
    Case "GradientColor2": GetProperty = p.GradientColor2
    Case "GradientRepetitions": GetProperty = p.GradientRepetitions
    Case "GradientType": GetProperty = p.GradientType
    Case "hDc": GetProperty = p.hDc
    Case "hWnd": GetProperty = p.hWnd
    Case "MouseIcon": Set GetProperty = p.MouseIcon
    Case "MousePointer": GetProperty = p.MousePointer
    Case "OLEDropMode": GetProperty = p.OLEDropMode
    Case "Picture": Set GetProperty = p.Picture
    Case "Style": GetProperty = p.Style
    Case "UseClassicBorders": GetProperty = p.UseClassicBorders
    Case Else: Err.Raise 5, , "no property " & name
  End Select
End Function

Sub PutProperty(p, name, value)
  Select Case name
    Case "Alignment": p.Alignment = value
    Case "AlignmentCushion": p.AlignmentCushion = value
    Case "Appearance": p.Appearance = value
    Case "AutoSize": p.AutoSize = value
    Case "BackColor": p.BackColor = value
    Case "BevelIntensity": p.BevelIntensity = value
    Case "BevelWidth": p.BevelWidth = value
    Case "BorderColor": p.BorderColor = value
    Case "Caption": p.Caption = value
    Case "CaptionStyle": p.CaptionStyle = value
    Case "Enabled": p.Enabled = value
    Case "FontBold": p.FontBold = value
    Case "FontItalic": p.FontItalic = value
    Case "FontName": p.FontName = value
    Case "FontSize": p.FontSize = value
    Case "FontStrikethrough": p.FontStrikethrough = value
    Case "FontUnderline": p.FontUnderline = value
    Case "ForeColor": p.ForeColor = value
    Case "GradientAngle": p.GradientAngle = value
    Case "GradientBlendMode": p.GradientBlendMode = value
    Case "GradientColor1": p.GradientColor1 = value
    Case "GradientColor2": p.GradientColor2 = value
    Case "GradientRepetitions": p.GradientRepetitions = value
    Case "GradientType": p.GradientType = value
    Case "MousePointer": p.MousePointer = value
    Case "OLEDropMode": p.OLEDropMode = value
    Case "Style": p.Style = value
    Case "UseClassicBorders": p.UseClassicBorders = value
    Case Else: Err.Raise 5, , "no property " & name
  End Select
End Sub

Dim types, row
Set types = CreateObject("Scripting.Dictionary")

' ---------------------------------------------------------------------------
' A new panel, by either ProgID, holds the starting values.
' ---------------------------------------------------------------------------

Sub CheckNewPanel(progId)
  Dim p, row
  On Error Resume Next
  Set p = CreateObject(progId)
  If Not NoError("CreateObject(""" & progId & """)") Then Exit Sub
  On Error GoTo 0
  For Each row In Defaults("Sheenframe")
    types(row(0)) = row(1)
    CheckProperty progId & "." & row(0), p, row(0), row(1), row(2)
  Next
End Sub

CheckNewPanel "Sheenframe.Sheenframe"
CheckNewPanel "Sheenframe.Sheenframe.1"

' ---------------------------------------------------------------------------
' Puts on a new panel. Each row: property, value put, property read back,
' value read back. A put that refuses a value stores nothing and raises no
' error; the others store any value, the enumerations' others too, and
' the font attributes land in the Font object.
' ---------------------------------------------------------------------------

Sub CheckPut(row)
  Dim p, caseName
  caseName = row(0) & " = " & Shown(row(1))
  If row(2) <> row(0) Then caseName = caseName & ", then " & row(2)
  Set p = CreateObject("Sheenframe.Sheenframe")
  On Error Resume Next
  PutProperty p, row(0), row(1)
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  CheckProperty caseName, p, row(2), types(row(2)), row(3)
End Sub

' Refused: nothing is stored.
For Each row In Array( _
    Array("AlignmentCushion", -1, "AlignmentCushion", 3), _
    Array("CaptionStyle", 6, "CaptionStyle", 0), _
    Array("CaptionStyle", -1, "CaptionStyle", 0), _
    Array("GradientType", 3, "GradientType", 0), _
    Array("GradientType", -1, "GradientType", 0), _
    Array("GradientBlendMode", 2, "GradientBlendMode", 0), _
    Array("GradientBlendMode", -1, "GradientBlendMode", 0), _
    Array("GradientRepetitions", 45.5, "GradientRepetitions", 1), _
    Array("GradientRepetitions", 46, "GradientRepetitions", 1), _
    Array("GradientRepetitions", 255, "GradientRepetitions", 1), _
    Array("GradientRepetitions", 0.5, "GradientRepetitions", 1), _
    Array("GradientRepetitions", 0, "GradientRepetitions", 1), _
    Array("GradientRepetitions", -2, "GradientRepetitions", 1))
  CheckPut row
Next

' Stored: the limits of the checked properties, and any value of the others.
For Each row In Array( _
    Array("AlignmentCushion", 0, "AlignmentCushion", 0), _
    Array("AlignmentCushion", 1000, "AlignmentCushion", 1000), _
    Array("CaptionStyle", 5, "CaptionStyle", 5), _
    Array("GradientType", 2, "GradientType", 2), _
    Array("GradientBlendMode", 1, "GradientBlendMode", 1), _
    Array("GradientRepetitions", 45, "GradientRepetitions", 45), _
    Array("GradientRepetitions", 7.5, "GradientRepetitions", 7.5), _
    Array("Alignment", 99, "Alignment", 99), _
    Array("Appearance", -3, "Appearance", -3), _
    Array("AutoSize", 5, "AutoSize", 5), _
    Array("Style", 7, "Style", 7), _
    Array("BevelIntensity", -100, "BevelIntensity", -100), _
    Array("BevelWidth", 1000, "BevelWidth", 1000), _
    Array("BackColor", &HFF, "BackColor", &HFF), _
    Array("ForeColor", &H80000008, "ForeColor", &H80000008), _
    Array("BorderColor", &H80000019, "BorderColor", &H80000019), _
    Array("GradientColor1", -1, "GradientColor1", -1), _
    Array("GradientColor2", &HFF8000, "GradientColor2", &HFF8000), _
    Array("GradientAngle", 45.5, "GradientAngle", 45.5), _
    Array("GradientAngle", 1E+300, "GradientAngle", 1E+300), _
    Array("Caption", "Hello, panel", "Caption", "Hello, panel"), _
    Array("Caption", 12.5, "Caption", CStr(12.5)), _
    Array("Enabled", False, "Enabled", False), _
    Array("Enabled", 5, "Enabled", True), _
    Array("UseClassicBorders", True, "UseClassicBorders", True), _
    Array("MousePointer", 15, "MousePointer", 15), _
    Array("MousePointer", 99, "MousePointer", 99), _
    Array("OLEDropMode", 1, "OLEDropMode", 1))
  CheckPut row
Next

' The font attributes keep no values of their own: each is the Font's.
For Each row In Array( _
    Array("FontBold", True, "Font.Bold", True), _
    Array("FontItalic", True, "Font.Italic", True), _
    Array("FontUnderline", True, "Font.Underline", True), _
    Array("FontStrikethrough", True, "Font.Strikethrough", True), _
    Array("FontName", "Courier New", "Font.Name", "Courier New"), _
    Array("FontSize", 12, "Font.Size", 12), _
    Array("FontSize", 12, "FontSize", 12), _
    Array("FontBold", True, "FontBold", True))
  CheckPut row
Next

' ---------------------------------------------------------------------------
' Font and Picture are put by reference: the panel holds the caller's
' object itself.
' ---------------------------------------------------------------------------

Sub CheckSame(caseName, actual, expected)
  checks = checks + 1
  If Not IsObject(actual) Then
    Fail caseName, "is " & Shown(actual) & ", expected the object put"
  ElseIf Not actual Is expected Then
    Fail caseName, "is another object than the one put"
  End If
End Sub

Sub CheckFontByReference()
  Dim p, f, caseName
  caseName = "Set Font = a StdFont"
  Set p = CreateObject("Sheenframe.Sheenframe")
  Set f = CreateObject("StdFont")
  f.Size = 12
  f.Bold = True
  On Error Resume Next
  Set p.Font = f
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  CheckSame caseName & ", then Font", p.Font, f
  CheckProperty caseName & ", then FontSize", p, "FontSize", "Single", 12
  CheckProperty caseName & ", then FontBold", p, "FontBold", "Boolean", True
  p.FontItalic = True
  Check caseName & ", then FontItalic = True: the StdFont's Italic", f.Italic, "Boolean", True
  f.Underline = True
  CheckProperty caseName & ", then its Underline = True: FontUnderline", p, "FontUnderline", "Boolean", True
End Sub

' Setting an attribute changes the panel's font object itself.
Sub CheckOwnFont()
  Dim p, f
  Set p = CreateObject("Sheenframe.Sheenframe")
  Set f = p.Font
  p.FontBold = True
  CheckSame "FontBold = True, then Font", p.Font, f
  Check "FontBold = True, then the Font read before it: Bold", f.Bold, "Boolean", True
End Sub

Sub CheckNoPicture(style)
  Dim p, caseName
  caseName = "Style = " & style & ", then Set Picture = Nothing"
  Set p = CreateObject("Sheenframe.Sheenframe")
  p.Style = style
  On Error Resume Next
  Set p.Picture = Nothing
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  CheckProperty caseName, p, "Picture", "Nothing", Empty
End Sub

' The system's StdPicture holds no picture yet: the panel keeps it as long
' as it need not draw it (under the Picture style it must: errors.vbs).
Sub CheckUndrawnPicture()
  Dim p, picture, caseName
  caseName = "Set Picture = a StdPicture"
  Set p = CreateObject("Sheenframe.Sheenframe")
  Set picture = CreateObject("StdPicture")
  On Error Resume Next
  Set p.Picture = picture
  If Not NoError(caseName) Then Exit Sub
  On Error GoTo 0
  CheckSame caseName & ", then Picture", p.Picture, picture
End Sub

Sub CheckNoMouseIcon()
  Dim p
  Set p = CreateObject("Sheenframe.Sheenframe")
  On Error Resume Next
  Set p.MouseIcon = Nothing
  If Not NoError("Set MouseIcon = Nothing") Then Exit Sub
  On Error GoTo 0
  CheckProperty "Set MouseIcon = Nothing", p, "MouseIcon", "Nothing", Empty
End Sub

CheckFontByReference
CheckOwnFont
CheckNoPicture 0
CheckNoPicture 2
CheckUndrawnPicture
CheckNoMouseIcon

Finish
