Public 数量 As Long ' 個数
Public Sub 計算()
End Sub
