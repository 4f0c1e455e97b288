'概要：受注の共通処理

'作成者: 山田
Public Function Kingaku(ByVal n As Long) As Long
' 金額を返す
'' 二段目
'''''''''''''''''''' 深い
Declare Function GetTickCount Lib "kernel32" () As Long
