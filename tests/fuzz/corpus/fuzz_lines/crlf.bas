Attribute VB_Name = "modData"
'------------------------------------------------------------
' データアクセス
' 作成者：鈴木
' 更新日:1997/08/04
' 受注データベース（JUCHU.MDB）の読み書き
'------------------------------------------------------------
Option Explicit

' 得意先マスタ1件分
Type Tokuisaki
    Code As String * 6      ' 得意先コード
    Mei As String           ' 得意先名
    Teishi As Boolean       ' 取引停止
End Type

' 開いているデータベース
Dim mdbJuchu As Database
Private mlngOpenCount As Long

'' データベースを開く
' 失敗したら False を返す
Public Function OpenJuchuDB(strPath As String) As Boolean
    On Error GoTo ErrOpen
    ShowBusy True
    Set mdbJuchu = OpenDatabase(strPath, Not gShared)
    mlngOpenCount = mlngOpenCount + 1
    WriteLog "DB OPEN " & strPath
    OpenJuchuDB = True
    ShowBusy False
    Exit Function
ErrOpen:
    ' エラー内容を表示して終了
    ShowBusy False
    MsgBox "データベースを開けません。" & vbCrLf & Error$, vbCritical, APP_NAME
End Function

' 得意先を1件読む
' 見つかれば udtTok に入れて True を返す
Public Function GetTokuisaki(strCode As String, udtTok As Tokuisaki) As Boolean
    Dim rs As Recordset
    ' コード順にソート済みのテーブルを検索する
    Set rs = mdbJuchu.OpenRecordset("SELECT * FROM TOKUISAKI WHERE CODE = '" & strCode & "'", dbOpenSnapshot)
    If Not rs.EOF Then
        udtTok.Code = rs!CODE
        udtTok.Mei = rs!MEI & ""
        udtTok.Teishi = rs!TEISHI
        GetTokuisaki = True
    End If
    rs.Close
End Function

'' データベースを閉じる
' 終了時に必ず呼ぶこと
Public Sub CloseJuchuDB()
    If Not mdbJuchu Is Nothing Then
        mdbJuchu.Close
        Set mdbJuchu = Nothing
    End If
End Sub
