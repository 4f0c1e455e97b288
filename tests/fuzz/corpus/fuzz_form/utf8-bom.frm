Begin VB.Form Form1
   Caption = "ようこそ"
   Begin VB.TextBox 入力
   End
End
