Attribute VB_Name = "modMain"
Option Explicit
' 共通の宣言と起動
Public Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Function Beep Lib "kernel32" (ByVal f As Long, ByVal d As Long) As Long
Public Const MAX_ITEMS = 10
Public Const LIMIT = MAX_ITEMS + 1
Private Const 未使用定数 = 1
Public gCount As Long
Private mUnused As String, mArray(MAX_ITEMS) As Long
Public Type Point
    X As Long
    Y As Long
End Type
Private Type Unused
    A As Long
End Type
Public Enum Color
    Red
    Green = Red + 1
End Enum
Public Enum Shape
    Circle
End Enum

' 起動
Sub Main()
    Dim items(MAX_ITEMS) As Long
    Dim p As Point
    Dim unusedLocal As Long
    gCount = GetTickCount()
    p.X = Red: items(0) = p.X
    Helper 1, 2
    CallByName frmMain, "ByNameTarget", VbMethod
    SetTimer 0, 0, 100, AddressOf TimerProc
    UseLate Nothing
    frmMain.Show
End Sub

Private Sub Helper(ByVal a As Long, ByVal unusedParam As Long)
    Dim gCount As Long ' 同じ名前の局所変数
    gCount = a + mArray(0)
End Sub

Private Sub UseLate(o As Object)
    o.LateTarget
End Sub

' 互いに呼ぶだけ
Private Sub DeadA()
    DeadB
End Sub

Private Sub DeadB()
    DeadA
End Sub

Public Sub TimerProc(ByVal h As Long, ByVal m As Long, ByVal id As Long, ByVal t As Long)
End Sub

Private Sub Recursive(ByVal n As Long)
    If n > 0 Then Recursive n - 1
End Sub
