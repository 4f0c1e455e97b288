VERSION 5.00
Object = "{X}#1.0#0"; "Y.OCX"
Begin VB.Form Form1
   Caption = "見本"
   Begin VB.Frame fra
      Caption = "枠"
      Begin VB.OptionButton opt
         Index = 1
      End
      Begin VB.OptionButton opt
         Index = -7
      End
      Begin VB.OptionButton opt
         Index = 40000
      End
      Begin VB.OptionButton opt
         Index = 1
      End
   End
   Begin Lib.SpreadSheet grd
      BeginProperty Font
      EndProperty
   End
   Begin VB.Menu mnuFile
      Caption = "ファイル(&F)"
      Begin VB.Menu mnuOpen
      End
   End
End
Attribute VB_Name = "Form1"
