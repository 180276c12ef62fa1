' Creates an object of each ProgID given, as a script creates the objects
' it uses, and ends with the number of ProgIDs that made none.
Option Explicit
Dim i, created, failures
created = 0
failures = 0
For i = 0 To WScript.Arguments.Count - 1
  If Create(WScript.Arguments(i)) Then
    created = created + 1
  Else
    failures = failures + 1
  End If
Next
WScript.Echo "created " & created & " of " & WScript.Arguments.Count
WScript.Quit failures

Function Create(progId)
  Dim o
  On Error Resume Next
  Set o = CreateObject(progId)
  If Err.Number <> 0 Then
    WScript.Echo "CreateObject(""" & progId & """): error " & Err.Number & ": " & Err.Description
    Create = False
  Else
    Create = Not (o Is Nothing)
  End If
End Function
