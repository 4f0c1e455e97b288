VERSION 5.00
Begin VB.Form frmMain
   Caption         =   "ÉÅÉCÉì"
   Begin VB.CommandButton cmdOK
      Caption         =   "OK"
   End
   Begin VB.TextBox txtName
   End
   Begin VB.OptionButton optMode
      Index           =   0
   End
   Begin VB.OptionButton optMode
      Index           =   1
   End
End
Attribute VB_Name = "frmMain"
Option Explicit
Private WithEvents mDoc As clsDoc

Private Sub Form_Load()
    Set mDoc = New clsDoc
    txtName.Text = FormatName("x")
    mDoc.Save
End Sub

Private Sub cmdOK_Click()
    Unload Me
End Sub

Private Sub optMode_Click(Index As Integer)
End Sub

Private Sub cmdGone_Click()
    DeadFromOrphan
End Sub

Private Sub mDoc_Saved()
End Sub

Public Sub ByNameTarget()
End Sub

Private Function FormatName(ByVal s As String) As String
    FormatName = UCase$(s)
End Function

Private Sub DeadFromOrphan()
End Sub
