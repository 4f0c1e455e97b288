Caption
Caption "
Caption = ""
'
Sub (
End Sub
