Attribute VB_Name = "modCommon"
'============================================================
' 共通モジュール
' 作成者：山田
' 更新日:1997/09/22
' 受注管理システム全体で使う定数・変数・共通関数
'============================================================
Option Explicit

' アプリケーション名（メッセージの見出しにも使う）
Public Const APP_NAME = "受注管理" ' アプリ名
Global Const MAX_ROWS As Integer = 100
Public Const INI_FILE = "JUCHU.INI"   ' 設定ファイル名
Private Const BUF_SIZE = 255

' ログイン中の担当者名
Public gUserName As String
Global gAsset As Long ' 資産
' データベースの場所と共有モード
Public gDataPath As String
Public gShared As Boolean

' 受注明細1行分
Public Type OrderLine
    ShohinCode As String * 8    ' 商品コード
    Suryo As Integer            ' 数量
    Tanka As Currency           ' 単価
    Biko As String              ' 備考
End Type

' INIファイル読込み用API
Declare Function GetPrivateProfileString Lib "kernel32" Alias "GetPrivateProfileStringA" (ByVal lpApplicationName As String, ByVal lpKeyName As Any, ByVal lpDefault As String, ByVal lpReturnedString As String, ByVal nSize As Long, ByVal lpFileName As String) As Long

'' INIファイルから値を読む
' 見つからないときは既定値を返す
Public Function ReadIni(strSection As String, strKey As String, _
                        Optional varDefault As Variant) As String
    Dim strBuf As String
    Dim strDef As String
    Dim lngLen As Long
    ' 既定値が省略されたら空文字
    If Not IsMissing(varDefault) Then strDef = CStr(varDefault)
    strBuf = String$(BUF_SIZE, 0)
    lngLen = GetPrivateProfileString(strSection, strKey, strDef, strBuf, BUF_SIZE, App.Path & "\" & INI_FILE)
    ReadIni = TrimNull(Left$(strBuf, lngLen))
End Function

' Null文字以降を切り捨てる
Private Function TrimNull(strBuf As String) As String
    Dim intPos As Integer
    intPos = InStr(strBuf, Chr$(0))
    If intPos > 0 Then
        TrimNull = Left$(strBuf, intPos - 1)
    Else
        TrimNull = strBuf
    End If
End Function

' フォームを画面の中央に置く
Public Sub CenterForm(frm As Form)
    frm.Move (Screen.Width - frm.Width) \ 2, (Screen.Height - frm.Height) \ 2
End Sub

'' 金額を「\1,234」の形にする
Public Function FormatKingaku(curValue As Currency) As String
    FormatKingaku = Format$(curValue, "\\#,##0")
End Function

' ログ出力
' 日時と担当者名をつけて追記する
Sub WriteLog(strMsg As String)
    Dim intFile As Integer
    intFile = FreeFile
    Open App.Path & "\JUCHU.LOG" For Append As #intFile
    Print #intFile, Format$(Now, "yyyy/mm/dd hh:nn:ss"); " "; gUserName; " "; strMsg
    Close #intFile
End Sub

' 砂時計カーソルの切替え
' 入れ子で呼ばれても最後の解除で元に戻す
Static Sub ShowBusy(blnOn As Boolean)
    Dim intDepth As Integer
    If blnOn Then
        intDepth = intDepth + 1
        Screen.MousePointer = vbHourglass
    Else
        '' 呼ばれた回数だけ戻す
        If intDepth > 0 Then intDepth = intDepth - 1
        If intDepth = 0 Then Screen.MousePointer = vbDefault
    End If
End Sub
