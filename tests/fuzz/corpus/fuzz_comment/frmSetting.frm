VERSION 4.00
Begin VB.Form frmSetting 
   BorderStyle     =   3  '固定ﾀﾞｲｱﾛｸﾞ
   Caption         =   "環境設定"
   ClientHeight    =   3480
   ClientLeft      =   2040
   ClientTop       =   2160
   ClientWidth     =   4830
   Height          =   3885
   Left            =   1980
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   3480
   ScaleWidth      =   4830
   Top             =   1815
   Width           =   4950
   Begin VB.OptionButton optMode 
      Caption         =   "単独で使用する"
      Height          =   255
      Index           =   0
      Left            =   240
      TabIndex        =   0
      Top             =   240
      Value           =   -1  'True
      Width           =   2175
   End
   Begin VB.OptionButton optMode 
      Caption         =   "ネットワークで共有する"
      Height          =   255
      Index           =   1
      Left            =   240
      TabIndex        =   1
      Top             =   600
      Width           =   2655
   End
   Begin VB.ListBox lstPrinter 
      Height          =   780
      Left            =   120
      TabIndex        =   2
      Top             =   1080
      Width           =   4575
   End
   Begin VB.PictureBox picPath 
      Height          =   495
      Left            =   120
      ScaleHeight     =   435
      ScaleWidth      =   3315
      TabIndex        =   3
      Top             =   2040
      Width           =   3375
      Begin VB.Label lblPath 
         Caption         =   "C:\JUCHU\JUCHU.MDB"
         Height          =   255
         Left            =   60
         TabIndex        =   4
         Top             =   90
         Width           =   3195
      End
   End
   Begin VB.CommandButton cmdBrowse 
      Caption         =   "参照(&B)..."
      Height          =   375
      Left            =   3600
      TabIndex        =   5
      Top             =   2100
      Width           =   1095
   End
   Begin VB.CommandButton cmdClose 
      Cancel          =   -1  'True
      Caption         =   "閉じる"
      Height          =   375
      Left            =   3600
      TabIndex        =   6
      Top             =   2880
      Width           =   1095
   End
   Begin MSComDlg.CommonDialog dlgOpen 
      Left            =   120
      Top             =   2760
      _Version        =   65536
      _ExtentX        =   847
      _ExtentY        =   847
      _StockProps     =   0
      DefaultExt      =   "mdb"
      Filter          =   "ﾃﾞｰﾀﾍﾞｰｽ (*.mdb)|*.mdb"
   End
End
Attribute VB_Name = "frmSetting"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit
' 環境設定画面
' 作成者：鈴木
' 更新日:1997/08/04

'' 初期表示
' プリンタ一覧とデータベースの場所を表示する
Private Sub Form_Load()
    Dim i As Integer
    For i = 0 To Printers.Count - 1
        lstPrinter.AddItem Printers(i).DeviceName
    Next i
    lblPath.Caption = ReadIni("Data", "Path", "C:\JUCHU\JUCHU.MDB")
    optMode(IIf(gShared, 1, 0)).Value = True
End Sub

' データベースの場所を選ぶ
Private Sub cmdBrowse_Click()
    On Error GoTo ErrCancel
    dlgOpen.CancelError = True
    dlgOpen.ShowOpen
    lblPath.Caption = dlgOpen.filename
    gDataPath = dlgOpen.filename
ErrCancel:
    '' キャンセルされたときは何もしない
End Sub

' 使用形態の切替え（1:ネットワーク共有）
Private Sub optMode_Click(Index As Integer)
    gShared = (Index = 1)
End Sub

Private Sub cmdClose_Click()
    Unload Me
End Sub
