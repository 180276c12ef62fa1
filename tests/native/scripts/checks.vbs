' What every VBScript test shares: the checks' bookkeeping, the message of
' a value, the defaults table, and CheckProperty over the script's own
' GetProperty. Wine's VBScript runs neither ExecuteGlobal nor .wsf jobs, so
' run-script puts this file before the script it runs, in a folder of its
' own with defaults.txt: the script starts after this file's lines, and
' its line numbers in cscript's messages count from here.
Option Explicit

Dim checks, failures
checks = 0
failures = 0

Sub Fail(caseName, text)
  failures = failures + 1
  WScript.Echo caseName & ": " & text
End Sub

' A value as a message shows it. (TypeName of Nothing stops Wine's VBScript.)
Function Shown(v)
  If IsObject(v) Then
    If v Is Nothing Then Shown = "Nothing" Else Shown = "an object"
  ElseIf IsNull(v) Or IsEmpty(v) Then
    Shown = TypeName(v)
  Else
    Shown = TypeName(v) & " " & CStr(v)
  End If
End Function

' actual must be of the type (TypeName's name) and equal expected; an
' expected "*" is any non-zero number; the type Nothing is an empty object
' reference.
Sub Check(caseName, actual, kind, expected)
  checks = checks + 1
  If kind = "Nothing" Then
    If Not IsObject(actual) Then
      Fail caseName, "is " & Shown(actual) & ", expected Nothing"
    ElseIf Not actual Is Nothing Then
      Fail caseName, "is an object, expected Nothing"
    End If
  ElseIf IsObject(actual) Then
    Fail caseName, "is an object, expected " & kind
  ElseIf TypeName(actual) <> kind Then
    Fail caseName, "is " & Shown(actual) & ", expected " & kind & " " & expected
  ElseIf CStr(expected) = "*" Then
    If actual = 0 Then Fail caseName, "is 0, expected a handle"
  ElseIf actual <> expected Then
    Fail caseName, "is " & Shown(actual) & ", expected " & expected
  End If
End Sub

' After a statement under On Error Resume Next: whether it ran without an
' error (else that is the case's failure).
Function NoError(caseName)
  checks = checks + 1
  NoError = Err.Number = 0
  If Not NoError Then Fail caseName, "raised error " & Err.Number & ": " & Err.Description
  Err.Clear
End Function

Sub Finish()
  WScript.Echo WScript.ScriptName & ": " & checks & " checks, " & failures & " failed"
  WScript.Quit failures
End Sub

' The rows of defaults.txt for one class: Array(property, type, value), the
' value in its type.
Function Defaults(className)
  Dim fso, file, line, cells, rows
  Set fso = CreateObject("Scripting.FileSystemObject")
  Set file = fso.OpenTextFile(fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName), "defaults.txt"))
  rows = Array()
  Do Until file.AtEndOfStream
    line = Trim(file.ReadLine())
    If Len(line) > 0 And Left(line, 1) <> "#" Then
      cells = Split(line, "|")
      If Trim(cells(0)) = className Then
        ReDim Preserve rows(UBound(rows) + 1)
        rows(UBound(rows)) = Array(Trim(cells(1)), Trim(cells(2)), Typed(Trim(cells(2)), Trim(cells(3))))
      End If
    End If
  Loop
  file.Close
  Defaults = rows
End Function

' A value of the table in its type; numbers are written with a full stop,
' whatever the locale's separator.
Function Typed(kind, text)
  Dim number
  number = Replace(text, ".", Mid(CStr(0.5), 2, 1))
  Select Case kind
    Case "Long": If text = "*" Then Typed = text Else Typed = CLng(number)
    Case "Integer": Typed = CInt(number)
    Case "Single": Typed = CSng(number)
    Case "Double": Typed = CDbl(number)
    Case "Currency": Typed = CCur(number)
    Case "Boolean": Typed = CBool(text)
    Case Else: Typed = text
  End Select
End Function

' The property read through GetProperty (each script's own: Wine's
' VBScript has no Eval) must be of the type and equal expected.
Sub CheckProperty(caseName, o, name, kind, expected)
  Dim value
  On Error Resume Next
  If kind = "Nothing" Then Set value = GetProperty(o, name) Else value = GetProperty(o, name)
  If Not NoError(caseName & ": reading " & name) Then Exit Sub
  On Error GoTo 0
  Check caseName, value, kind, expected
End Sub
