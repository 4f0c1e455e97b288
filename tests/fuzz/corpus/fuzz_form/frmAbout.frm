VERSION 4.00
Begin VB.Form frmAbout 
   BorderStyle     =   3  '固定ﾀﾞｲｱﾛｸﾞ
   Caption         =   "バージョン情報"
   ClientHeight    =   2190
   ClientLeft      =   2340
   ClientTop       =   1935
   ClientWidth     =   4455
   Height          =   2595
   Left            =   2280
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   2190
   ScaleWidth      =   4455
   Top             =   1590
   Width           =   4575
   Begin VB.CommandButton cmdOK 
      Cancel          =   -1  'True
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   3000
      TabIndex        =   0
      Top             =   1680
      Width           =   1215
   End
   Begin VB.Image imgIcon 
      Height          =   480
      Left            =   240
      Stretch         =   -1  'True
      Top             =   240
      Width           =   480
   End
   Begin VB.Label lblVersion 
      BeginProperty Font 
         name            =   "ＭＳ Ｐゴシック"
         charset         =   128
         weight          =   700
         size            =   12
         underline       =   0   'False
         italic          =   0   'False
         strikethrough   =   0   'False
      EndProperty
      Caption         =   "受注管理 Version 1.2"
      Height          =   735
      Left            =   960
      TabIndex        =   1
      Top             =   240
      Width           =   3255
   End
End
Attribute VB_Name = "frmAbout"
Attribute VB_Creatable = False
Attribute VB_Exposed = False
Option Explicit
' バージョン情報画面
' 作成者：山田
' 更新日:1997/09/22

'' 初期表示
Private Sub Form_Load()
    ' 実行ファイルのバージョンとアイコンを表示する
    lblVersion.Caption = APP_NAME & " Version " & App.Major & "." & App.Minor & "." & App.Revision
    imgIcon.Picture = frmMain.Icon
End Sub

' 閉じる
Private Sub cmdOK_Click()
    Unload Me
End Sub
