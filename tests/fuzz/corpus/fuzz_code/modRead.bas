Attribute VB_Name = "modRead"
Option Explicit
#If VBA7 Then
Private Declare PtrSafe Function GetTickCount Lib "kernel32" () As Long
#Else
Private Declare Function GetTickCount Lib "kernel32" () As Long
#End If

Sub Main()
    Other
    Debug.Print GetTickCount()
    Debug.Print modEnum.Color.Green
    Guarded
    Unguarded
    Debug.Print Decide(1, 2)
    SaveAll
    Dim hooked As New clsHooked
    hooked.Start
End Sub

Sub Other(): Debug.Print 2: End Sub
Sub Dead()
    Debug.Print 3
End Sub

Sub Guarded()
    On Local Error Resume Next
    Debug.Print 1 / 0
    On Local Error GoTo 0
End Sub

Sub Unguarded()
    On Local Error Resume Next
    Debug.Print 1 / 0
End Sub

Function Decide(ByVal a As Long, ByVal b As Long) As Long
    If a > 0 Then Decide = 1 Else If b > 0 Then Decide = 2
End Function

Sub SaveAll()
    On Error GoTo Failed
    Debug.Print "•Û‘¶"
    Exit Sub
Failed:
    LogError "SaveAll"
End Sub

Sub NeverSaved()
    LogError "NeverSaved"
End Sub

Sub LogError(ByVal where As String)
    Debug.Print where
End Sub

Sub Remarked()
    Rem see the note: End Sub
    Debug.Print 4
End Sub
