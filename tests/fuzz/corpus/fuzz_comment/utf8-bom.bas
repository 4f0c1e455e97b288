'説明：見本
Sub 挨拶()
'こんにちは
End Sub
