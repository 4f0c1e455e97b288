VERSION 4.00
Begin VB.Form frmMain 
   Caption         =   "受注入力"
   ClientHeight    =   4620
   ClientLeft      =   1095
   ClientTop       =   1800
   ClientWidth     =   6810
   Height          =   5370
   Left            =   1035
   LinkTopic       =   "Form1"
   ScaleHeight     =   4620
   ScaleWidth      =   6810
   Top             =   1110
   Width           =   6930
   Begin VB.Frame fraCustomer 
      Caption         =   "得意先"
      Height          =   1335
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   6495
      Begin VB.Label lblCode 
         Caption         =   "得意先コード"
         Height          =   255
         Left            =   240
         TabIndex        =   1
         Top             =   420
         Width           =   1095
      End
      Begin VB.TextBox txtCode 
         BeginProperty Font 
            name            =   "ＭＳ ゴシック"
            charset         =   128
            weight          =   700
            size            =   9.75
            underline       =   0   'False
            italic          =   0   'False
            strikethrough   =   0   'False
         EndProperty
         Height          =   315
         IMEMode         =   2  'ｵﾌ
         Left            =   1440
         MaxLength       =   6
         TabIndex        =   2
         Text            =   "000001"
         Top             =   360
         Width           =   1215
      End
      Begin VB.CheckBox chkTeishi 
         Caption         =   "取引停止先も表示する"
         Height          =   255
         Left            =   3360
         TabIndex        =   3
         Top             =   840
         Value           =   1  'ﾁｪｯｸ
         Width           =   2895
      End
   End
   Begin VB.ComboBox cboKubun 
      Height          =   300
      Left            =   4920
      Style           =   2  'ﾄﾞﾛｯﾌﾟﾀﾞｳﾝ ﾘｽﾄ
      TabIndex        =   4
      Top             =   1560
      Width           =   1695
   End
   Begin ComctlLib.TreeView tvwOrder 
      Height          =   2415
      Left            =   120
      TabIndex        =   5
      Top             =   1560
      Width           =   4695
      _Version        =   65536
      _ExtentX        =   8281
      _ExtentY        =   4260
      _StockProps     =   196
      Appearance      =   1
      LineStyle       =   1
      Style           =   7
   End
   Begin VB.CommandButton cmdAction 
      Caption         =   "登録(&R)"
      Height          =   375
      Index           =   0
      Left            =   2400
      TabIndex        =   6
      Top             =   4080
      Width           =   1335
   End
   Begin VB.CommandButton cmdAction 
      Caption         =   "取消(&C)"
      Height          =   375
      Index           =   1
      Left            =   3840
      TabIndex        =   7
      Top             =   4080
      Width           =   1335
   End
   Begin VB.CommandButton cmdAction 
      Caption         =   "終了(&X)"
      Height          =   375
      Index           =   2
      Left            =   5280
      TabIndex        =   8
      Top             =   4080
      Width           =   1335
   End
   Begin VB.Timer tmrClock 
      Interval        =   1000
      Left            =   4920
      Top             =   2160
   End
   Begin VB.Menu mnuFile 
      Caption         =   "ﾌｧｲﾙ(&F)"
      Begin VB.Menu mnuFileOpen 
         Caption         =   "環境設定を開く(&O)..."
         Shortcut        =   ^O
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "終了(&X)"
      End
   End
   Begin VB.Menu mnuHelp 
      Caption         =   "ﾍﾙﾌﾟ(&H)"
      Begin VB.Menu mnuHelpAbout 
         Caption         =   "ﾊﾞｰｼﾞｮﾝ情報(&A)..."
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit
'------------------------------------------------------------
' 受注入力画面
' 作成者：山田
' 更新日:1997/09/22
'------------------------------------------------------------

' 未登録の入力があるとき True
Private mblnDirty As Boolean

'' フォーム初期化
' 区分コンボと受注ツリーを準備する
Private Sub Form_Load()
    ' 区分の選択肢
    cboKubun.AddItem "通常"
    cboKubun.AddItem "至急"
    cboKubun.ListIndex = 0
    CenterForm Me
    RefreshOrderTree
End Sub

' ボタン処理  Index 0:登録 1:取消 2:終了
Private Sub cmdAction_Click(Index As Integer)
    Select Case Index
    Case 0
        '' 入力チェックが通ったら登録
        If CheckInput() Then
            mblnDirty = False
            RefreshOrderTree
        End If
    Case 1
        txtCode.Text = ""
    Case 2
        Unload Me
    End Select
End Sub

' 入力チェック
' 戻り値：正しければ True
Private Function CheckInput() As Boolean
    ' 得意先コードは6桁の数字
    If Len(txtCode.Text) <> 6 Or Not IsNumeric(txtCode.Text) Then
        MsgBox "得意先コードを正しく入力してください。", vbExclamation, APP_NAME
        txtCode.SetFocus
        Exit Function
    End If
    CheckInput = True
End Function

'' 受注ツリーの再表示（他の画面からも呼ばれる）
Public Sub RefreshOrderTree()
    Dim nodX As Node
    tvwOrder.Nodes.Clear
    ' 明細は modData から取得する予定
    Set nodX = tvwOrder.Nodes.Add(, , "R", "受注一覧")
    nodX.Expanded = True
End Sub

' 選択中の得意先コードを返す
Public Function GetSelectedCode() As String
    GetSelectedCode = Trim$(txtCode.Text)
End Function

' 時計をキャプションに表示
Private Sub tmrClock_Timer()
    Caption = "受注入力 - " & Format$(Now, "hh:nn:ss")
End Sub

Private Sub mnuFileOpen_Click()
    frmSetting.Show 1
End Sub

Private Sub mnuFileExit_Click()
    Unload Me
End Sub

Private Sub mnuHelpAbout_Click()
    frmAbout.Show 1
End Sub
