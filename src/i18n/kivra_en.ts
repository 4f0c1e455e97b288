<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Kivra</name>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄﾌｧｲﾙ(*.vbp)|*.vbp</source>
        <translation>Project files (*.vbp)|*.vbp</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄを開く(&amp;O)</source>
        <translation>&amp;Open project</translation>
    </message>
    <message>
        <source>ｺﾒﾝﾄﾌｧｲﾙ一括生成(&amp;A)</source>
        <translation>Create &amp;all comment files</translation>
    </message>
    <message>
        <source>HTMLレポートを作成(&amp;H)...</source>
        <translation>Create &amp;HTML report...</translation>
    </message>
    <message>
        <source>HTMLレポートの出力先フォルダ</source>
        <translation>Folder for the HTML report</translation>
    </message>
    <message>
        <source>HTMLレポートを作成できませんでした。
%1</source>
        <translation>The HTML report could not be created.
%1</translation>
    </message>
    <message>
        <source>HTMLレポートを作成しましたが、ブラウザで開けませんでした。
%1</source>
        <translation>The HTML report was created, but no browser could open it.
%1</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ｺﾒﾝﾄ(&amp;R)</source>
        <translation>Comme&amp;nts</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報(&amp;P)</source>
        <translation>&amp;Project info</translation>
    </message>
    <message>
        <source>ｶｽﾀﾑｺﾝﾄﾛｰﾙ(&amp;C)</source>
        <translation>&amp;Custom controls</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ登録(&amp;A)</source>
        <translation>Register &amp;application</translation>
    </message>
    <message>
        <source>VB5/6の項目も表示(&amp;V)</source>
        <translation>Show &amp;VB5/6 items too</translation>
    </message>
    <message>
        <source>ﾘｽﾄ表示(&amp;L)</source>
        <translation>&amp;List</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄのみ(&amp;T)</source>
        <translation>&amp;Text only</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄと線(&amp;L)</source>
        <translation>Text and &amp;lines</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄと線と ｱｲｺﾝ(&amp;I)</source>
        <translation>Text, lines and &amp;icons</translation>
    </message>
    <message>
        <source>ﾘｽﾄ表示</source>
        <translation>List</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄのみ</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄと線</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>ｱｲｺﾝ</source>
        <translation>Icons</translation>
    </message>
    <message>
        <source>ｺﾒﾝﾄ</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Proj情報</source>
        <translation>Proj info</translation>
    </message>
    <message>
        <source>ｶｽﾀﾑCtl</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>ｺｰﾄﾞ診断</source>
        <translation>Code check</translation>
    </message>
    <message>
        <source>コード診断(&amp;D)...</source>
        <translation>Co&amp;de check...</translation>
    </message>
    <message>
        <source>文字コード</source>
        <translation>Code page</translation>
    </message>
    <message>
        <source>自動判別</source>
        <translation>Detect automatically</translation>
    </message>
    <message>
        <source>文字コード: %1</source>
        <translation>Code page: %1</translation>
    </message>
    <message>
        <source>文字コード: %1 (自動判別)</source>
        <translation>Code page: %1 (detected)</translation>
    </message>
    <message>
        <source> にはイベントプロシージャは有りません</source>
        <translation> has no event procedures</translation>
    </message>
    <message>
        <source>アプリの実行ファイルのパスを設定してください</source>
        <translation>Set the path of the application&apos;s program file.</translation>
    </message>
    <message>
        <source>次のコメントファイルを保存できませんでした。
%1</source>
        <translation>These comment files could not be saved.
%1</translation>
    </message>
    <message>
        <source>アプリケーションの登録を行って下さい</source>
        <translation>Register an application first.</translation>
    </message>
    <message>
        <source>プロジェクトファイルを読み込めませんでした。
%1</source>
        <translation>The project file could not be read.
%1</translation>
    </message>
    <message>
        <source>次のファイルを読み込めませんでした。
%1</source>
        <translation>These files could not be read.
%1</translation>
    </message>
    <message>
        <source>プロジェクトファイルに読み取れる行がありません（VB のプロジェクトファイルではないかもしれません）</source>
        <translation>The project file has no line that could be read (it may not be a VB project file)</translation>
    </message>
    <message>
        <source>読み込みを中止しました</source>
        <translation>Reading was cancelled</translation>
    </message>
    <message>
        <source>%1が表示されていません（ｵﾌﾟｼｮﾝの「VB5/6の項目も表示」で表示します。クリックでも切り替わります）</source>
        <translation>%1 not shown (&quot;Show VB5/6 items too&quot; in Options shows them; a click here switches it too)</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>親</source>
        <translation>Parent</translation>
    </message>
    <message>
        <source>コントロール名</source>
        <translation>Control name</translation>
    </message>
    <message>
        <source>キャプション</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>日本語 (Shift-JIS)</source>
        <translation>Japanese (Shift-JIS)</translation>
    </message>
    <message>
        <source>中央ヨーロッパ</source>
        <translation>Central European</translation>
    </message>
    <message>
        <source>キリル文字</source>
        <translation>Cyrillic</translation>
    </message>
    <message>
        <source>西ヨーロッパ</source>
        <translation>Western European</translation>
    </message>
    <message>
        <source>ギリシャ語</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>トルコ語</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>バルト言語</source>
        <translation>Baltic</translation>
    </message>
    <message>
        <source>タイ語</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>簡体字中国語 (GBK)</source>
        <translation>Simplified Chinese (GBK)</translation>
    </message>
    <message>
        <source>韓国語</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>繁体字中国語 (Big5)</source>
        <translation>Traditional Chinese (Big5)</translation>
    </message>
    <message>
        <source>&#x3000;／&#x3000;</source>
        <translation> / </translation>
    </message>
    <message>
        <source>kivradoc: 警告: ファイルを読めません: </source>
        <translation>kivradoc: warning: cannot read a file: </translation>
    </message>
    <message>
        <source>kivradoc: 標準出力に書き込めません</source>
        <translation>kivradoc: cannot write to standard output</translation>
    </message>
    <message>
        <source>kivradoc: ファイルを書き込めません: </source>
        <translation>kivradoc: cannot write the file: </translation>
    </message>
    <message>
        <source>kivradoc: プロジェクトファイルを読めません: </source>
        <translation>kivradoc: cannot read the project file: </translation>
    </message>
    <message>
        <source>カスタムコントロール</source>
        <translation>Custom controls</translation>
    </message>
    <message>
        <source>kivradoc: ソースファイルを読めません: </source>
        <translation>kivradoc: cannot read the source file: </translation>
    </message>
    <message>
        <source>kivradoc: フォルダを作成できません: </source>
        <translation>kivradoc: cannot create the folder: </translation>
    </message>
    <message>
        <source>kivradoc: 警告: </source>
        <translation>kivradoc: warning: </translation>
    </message>
    <message>
        <source>kivradoc: 設定ファイルを読めません: </source>
        <translation>kivradoc: cannot read the settings file: </translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>kivradoc: 文字コード %1 で読みます (%2)</source>
        <translation>kivradoc: reading in code page %1 (%2)</translation>
    </message>
    <message>
        <source>入力ファイルを指定してください</source>
        <translation>name an input file</translation>
    </message>
    <message>
        <source>--format に指定できるのは text、tsv、sarif のどれかです: </source>
        <translation>--format takes text, tsv or sarif: </translation>
    </message>
    <message>
        <source>--disable に指定した規則がありません: </source>
        <translation>--disable names no rule: </translation>
    </message>
    <message>
        <source>--fail-on に指定できるのは error、warning、note のどれかです: </source>
        <translation>--fail-on takes error, warning or note: </translation>
    </message>
    <message>
        <source>コマンドを指定してください</source>
        <translation>name a command</translation>
    </message>
    <message>
        <source>-o の後に出力ファイルを 1 つ指定してください</source>
        <translation>give one output file after -o</translation>
    </message>
    <message>
        <source>-d の後に出力フォルダを 1 つ指定してください</source>
        <translation>give one output folder after -d</translation>
    </message>
    <message>
        <source>--lang に指定できるのは ja か en です: </source>
        <translation>--lang takes ja or en: </translation>
    </message>
    <message>
        <source>--disable の後に規則の名前を指定してください</source>
        <translation>give the name of a rule after --disable</translation>
    </message>
    <message>
        <source>不明なオプションです: </source>
        <translation>unknown option: </translation>
    </message>
    <message>
        <source>入力は 1 つだけ指定してください: </source>
        <translation>give only one input: </translation>
    </message>
    <message>
        <source>kivradoc: 注意: 文字コード %1 にない文字を &quot;?&quot; として書き込みました</source>
        <translation>kivradoc: note: characters that code page %1 lacks were written as &quot;?&quot;</translation>
    </message>
    <message>
        <source>不明なコマンドです: </source>
        <translation>unknown command: </translation>
    </message>
    <message>
        <source>引数 %1 に型がありません（Variant になります）</source>
        <translation>Parameter %1 has no type (it is a Variant)</translation>
    </message>
    <message>
        <source>変数 %1 に型がありません（Variant になります）</source>
        <translation>Variable %1 has no type (it is a Variant)</translation>
    </message>
    <message>
        <source>関数 %1 の戻り値に型がありません（Variant になります）</source>
        <translation>Function %1 returns no declared type (it returns a Variant)</translation>
    </message>
    <message>
        <source>使われていないプロシージャ</source>
        <translation>Unused procedure</translation>
    </message>
    <message>
        <source>どのイベント、Sub Main、AddressOf、名前による呼び出し、公開されたメンバー、プロジェクトの外のコードに渡されたオブジェクトからもたどれないプロシージャです。自分自身や使われていないプロシージャだけから呼ばれるものも含みます。読めないファイルがあるあいだは、Private のものだけを判定します。</source>
        <translation>A procedure that no event, Sub Main, AddressOf, call by name, exposed member or object handed to code outside the project leads to, including one called only by itself or by unused procedures. While some file cannot be read, only Private procedures are judged.</translation>
    </message>
    <message>
        <source>どこからも参照されない変数</source>
        <translation>Unreferenced variable</translation>
    </message>
    <message>
        <source>宣言の外で一度も参照されない、モジュールレベルまたはローカルの変数です。</source>
        <translation>A module-level or local variable never referenced outside its declaration.</translation>
    </message>
    <message>
        <source>本体で使われない引数</source>
        <translation>Parameter unused in the body</translation>
    </message>
    <message>
        <source>プロシージャの本体で使われない引数です（イベント、Implements のメンバー、本体が空のもの、AddressOf や名前で呼ばれるもの、公開されたもの、Property Let/Set の値は除きます）。</source>
        <translation>A parameter the procedure&apos;s body does not use (except in events, Implements members, empty bodies, procedures called by AddressOf or by name, exposed members, and the value of Property Let/Set).</translation>
    </message>
    <message>
        <source>どこからも参照されない定数</source>
        <translation>Unreferenced constant</translation>
    </message>
    <message>
        <source>宣言の外で一度も参照されない定数です（ほかの宣言の中での使用も参照です）。</source>
        <translation>A constant never referenced outside its declaration (a use in another declaration is a reference).</translation>
    </message>
    <message>
        <source>どこからも参照されないユーザー定義型</source>
        <translation>Unreferenced user-defined type</translation>
    </message>
    <message>
        <source>宣言の外で一度も参照されないユーザー定義型です。</source>
        <translation>A user-defined type never referenced outside its declaration.</translation>
    </message>
    <message>
        <source>名前もメンバーも参照されない列挙型</source>
        <translation>Enum with neither its name nor a member referenced</translation>
    </message>
    <message>
        <source>名前もメンバーも宣言の外で一度も参照されない列挙型です。</source>
        <translation>An enum whose name and members are never referenced outside its declaration.</translation>
    </message>
    <message>
        <source>呼ばれない Declare 文</source>
        <translation>Declare statement never called</translation>
    </message>
    <message>
        <source>一度も呼ばれない Declare 文です。</source>
        <translation>A Declare statement that is never called.</translation>
    </message>
    <message>
        <source>コントロールを削除した後に残ったイベントプロシージャ</source>
        <translation>Event procedure left behind by a deleted control</translation>
    </message>
    <message>
        <source>オブジェクトがファイルにない「オブジェクト名_イベント名」のプロシージャで、どこからも呼ばれないものです。</source>
        <translation>An &quot;object_event&quot; procedure whose object is not in the file and which nothing calls.</translation>
    </message>
    <message>
        <source>Option Explicit のないファイル</source>
        <translation>File without Option Explicit</translation>
    </message>
    <message>
        <source>コードがあるのに Option Explicit のないファイルです。変数名の打ち間違いが新しい変数になります。</source>
        <translation>A file with code but without Option Explicit: a mistyped variable name becomes a new variable.</translation>
    </message>
    <message>
        <source>型の宣言がない変数・引数・関数</source>
        <translation>Variable, parameter or function without a type</translation>
    </message>
    <message>
        <source>As も型文字もなく、DefInt などの対象でもない変数、引数、関数の戻り値です。Variant になります。</source>
        <translation>A variable, parameter or function return value with neither As nor a type character and not covered by DefInt and the like: it is a Variant.</translation>
    </message>
    <message>
        <source>元に戻さない On Error Resume Next</source>
        <translation>On Error Resume Next never undone</translation>
    </message>
    <message>
        <source>同じプロシージャの後ろに On Error GoTo 0 や On Error GoTo ラベルのない On Error Resume Next です。以後のエラーがすべて無視されます。</source>
        <translation>On Error Resume Next with no On Error GoTo 0 or On Error GoTo label after it in the same procedure: every later error is ignored.</translation>
    </message>
    <message>
        <source>GoTo と GoSub</source>
        <translation>GoTo and GoSub</translation>
    </message>
    <message>
        <source>On Error のものを除く GoTo 文と GoSub 文です。</source>
        <translation>GoTo and GoSub statements other than those of On Error.</translation>
    </message>
    <message>
        <source>Stop 文</source>
        <translation>Stop statement</translation>
    </message>
    <message>
        <source>Stop 文です。実行ファイルでは実行が終わります。</source>
        <translation>A Stop statement: in a compiled program it ends the run.</translation>
    </message>
    <message>
        <source>中身のないプロシージャ</source>
        <translation>Empty procedure</translation>
    </message>
    <message>
        <source>本体に文のないプロシージャです（すべてのプロシージャが空のクラス、つまりインターフェイスは除きます）。</source>
        <translation>A procedure with no statement in its body (except in a class whose procedures are all empty, that is an interface).</translation>
    </message>
    <message>
        <source>絶対パスの文字列</source>
        <translation>Absolute path string</translation>
    </message>
    <message>
        <source>ドライブ名から始まる絶対パス（X:\…）や UNC パス（\\サーバー\…）の文字列です。</source>
        <translation>A string holding an absolute path starting with a drive (X:\...) or a UNC path (\\server\...).</translation>
    </message>
    <message>
        <source>複雑度が上限を超えるプロシージャ</source>
        <translation>Procedure above the complexity limit</translation>
    </message>
    <message>
        <source>循環的複雑度（1 に If、ElseIf、Case Else 以外の Case、For、Do、While の数を足したもの）が上限（既定 15）を超えるプロシージャです。</source>
        <translation>A procedure whose cyclomatic complexity (1 plus the number of If, ElseIf, Case other than Case Else, For, Do and While) is above the limit (15 by default).</translation>
    </message>
    <message>
        <source>文が上限より多いプロシージャ</source>
        <translation>Procedure with more statements than the limit</translation>
    </message>
    <message>
        <source>本体の文の数が上限（既定 100）を超えるプロシージャです。</source>
        <translation>A procedure whose body has more statements than the limit (100 by default).</translation>
    </message>
    <message>
        <source>入れ子が上限より深いプロシージャ</source>
        <translation>Procedure nested deeper than the limit</translation>
    </message>
    <message>
        <source>If ブロック、Select Case、For、Do、While、With の入れ子が上限（既定 5）を超えるプロシージャです。</source>
        <translation>A procedure whose If blocks, Select Case, For, Do, While and With are nested deeper than the limit (5 by default).</translation>
    </message>
    <message>
        <source>Option Explicit がありません</source>
        <translation>Option Explicit is missing</translation>
    </message>
    <message>
        <source>プロシージャ %1 の中身がありません</source>
        <translation>Procedure %1 is empty</translation>
    </message>
    <message>
        <source>プロシージャ %1 の複雑度が %2 です（上限 %3）</source>
        <translation>Procedure %1 has a complexity of %2 (limit %3)</translation>
    </message>
    <message>
        <source>プロシージャ %1 の文が %2 あります（上限 %3）</source>
        <translation>Procedure %1 has %2 statements (limit %3)</translation>
    </message>
    <message>
        <source>プロシージャ %1 の入れ子が %2 段です（上限 %3）</source>
        <translation>Procedure %1 is nested %2 levels deep (limit %3)</translation>
    </message>
    <message>
        <source>%1 の On Error Resume Next を元に戻す On Error GoTo がありません</source>
        <translation>No On Error GoTo undoes the On Error Resume Next of %1</translation>
    </message>
    <message>
        <source>%1 の中で GoTo または GoSub を使っています</source>
        <translation>%1 uses GoTo or GoSub</translation>
    </message>
    <message>
        <source>%1 の中に Stop 文があります</source>
        <translation>%1 holds a Stop statement</translation>
    </message>
    <message>
        <source>絶対パス %1 が書かれています</source>
        <translation>Absolute path %1 is written in the code</translation>
    </message>
    <message>
        <source>イベントプロシージャ %1 のオブジェクト %2 がこのファイルにありません</source>
        <translation>The object %2 of event procedure %1 is not in this file</translation>
    </message>
    <message>
        <source>プロシージャ %1 はどこからも使われていません</source>
        <translation>Procedure %1 is not used anywhere</translation>
    </message>
    <message>
        <source>定数 %1 は使われていません</source>
        <translation>Constant %1 is not used</translation>
    </message>
    <message>
        <source>ローカル変数 %1 は使われていません</source>
        <translation>Local variable %1 is not used</translation>
    </message>
    <message>
        <source>引数 %1 は %2 の中で使われていません</source>
        <translation>Parameter %1 is not used in %2</translation>
    </message>
    <message>
        <source>変数 %1 は使われていません</source>
        <translation>Variable %1 is not used</translation>
    </message>
    <message>
        <source>ユーザー定義型 %1 は使われていません</source>
        <translation>User-defined type %1 is not used</translation>
    </message>
    <message>
        <source>列挙型 %1 は使われていません</source>
        <translation>Enum %1 is not used</translation>
    </message>
    <message>
        <source>Declare 文 %1 は使われていません</source>
        <translation>Declare statement %1 is not used</translation>
    </message>
    <message>
        <source>途中経過</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>を解析しています。</source>
        <translation>is being read.</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ登録</source>
        <translation>Register application</translation>
    </message>
    <message>
        <source>アプリケーション</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>起動オプション</source>
        <translation>Start options</translation>
    </message>
    <message>
        <source>参照</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>実行ﾌｧｲﾙ(*.exe)|*.exe|すべてのファイル (*)|*</source>
        <translation>Programs (*.exe)|*.exe|All files (*)|*</translation>
    </message>
    <message>
        <source>アプリケーションの登録を行いますか</source>
        <translation>Register this application?</translation>
    </message>
    <message>
        <source>保存ﾃﾞｨﾚｸﾄﾘｰ指定</source>
        <translation>Save folder</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Ｌｏｍｎｅｔツール</source>
        <translation>Lomnet Tools</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Kivra の開発者
このプログラムは解析するプロジェクトを読むだけで、変更しません。</source>
        <translation>Copyright (C) 2026 the developers of Kivra
This program only reads the projects it analyses; it never changes them.</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ヘルプファイルを開けませんでした。
%1
HTML ファイルを開くアプリケーション（ブラウザ）が設定されているか確認してください。</source>
        <translation>The help file could not be opened.
%1
Check that an application (a browser) is set up to open HTML files.</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>・</source>
        <translation>-</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <translation> </translation>
    </message>
    <message>
        <source>ｺﾏﾝﾄﾞﾎﾞﾀﾝ</source>
        <translation>CommandButton</translation>
    </message>
    <message>
        <source>DBｺﾝﾄﾛｰﾙ</source>
        <translation>DB control</translation>
    </message>
    <message>
        <source>ﾀｲﾏｰ</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>ﾌﾚｰﾑ</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄ(入力)</source>
        <translation>Text (input)</translation>
    </message>
    <message>
        <source>ﾘｽﾄﾎﾞｯｸｽ</source>
        <translation>ListBox</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ</source>
        <translation>OptionButton</translation>
    </message>
    <message>
        <source>ﾁｪｯｸﾎﾞｯｸｽ</source>
        <translation>CheckBox</translation>
    </message>
    <message>
        <source>ｺﾝﾎﾞﾎﾞｯｸｽ</source>
        <translation>ComboBox</translation>
    </message>
    <message>
        <source>ﾗﾍﾞﾙ</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>ｺﾓﾝﾀﾞｲｱﾛｸﾞ</source>
        <translation>CommonDialog</translation>
    </message>
    <message>
        <source>ｸﾞﾘｯﾄﾞ</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>ﾋﾟｸﾁｬｰ</source>
        <translation>PictureBox</translation>
    </message>
    <message>
        <source>ﾒﾆｭｰ</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>パス</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ステップ数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>PROC数</source>
        <translation>PROCs</translation>
    </message>
    <message>
        <source>種別</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>プロシージャ名</source>
        <translation>Procedure name</translation>
    </message>
    <message>
        <source>定数名</source>
        <translation>Constant name</translation>
    </message>
    <message>
        <source>値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>変数名</source>
        <translation>Variable name</translation>
    </message>
    <message>
        <source>タイプ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>定義名</source>
        <translation>Type name</translation>
    </message>
    <message>
        <source>メンバー名</source>
        <translation>Member name</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>ＥＸＥ名</source>
        <translation>EXE name</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>プロジェクト名</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>ファイル説明</source>
        <translation>File description</translation>
    </message>
    <message>
        <source>会社名</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>著作者</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>商標</source>
        <translation>Trademarks</translation>
    </message>
    <message>
        <source>製品名</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>ファイル数</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>全ＰＲＯＣ数</source>
        <translation>All PROCs</translation>
    </message>
    <message>
        <source>共通ＰＲＯＣ数</source>
        <translation>Public PROCs</translation>
    </message>
    <message>
        <source>ﾌｫｰﾑﾓｼﾞｭｰﾙ</source>
        <translation>Form module</translation>
    </message>
    <message>
        <source>ｺｰﾄﾞﾓｼﾞｭｰﾙ</source>
        <translation>Code module</translation>
    </message>
    <message>
        <source>ｸﾗｽﾓｼﾞｭｰﾙ</source>
        <translation>Class module</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞｰｺﾝﾄﾛｰﾙ</source>
        <translation>User control</translation>
    </message>
    <message>
        <source>ﾌﾟﾛﾊﾟﾃｨﾍﾟｰｼﾞ</source>
        <translation>Property page</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞｰﾄﾞｷｭﾒﾝﾄ</source>
        <translation>User document</translation>
    </message>
    <message>
        <source>ﾃﾞｻﾞｲﾅ</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>プロジェクトファイル</source>
        <translation>Project file</translation>
    </message>
    <message>
        <source>			ファイル名</source>
        <translation>			File name</translation>
    </message>
    <message>
        <source>作成日	</source>
        <translation>Created	</translation>
    </message>
    <message>
        <source>モジュール名	プロシージャ名	Num	モジュール名</source>
        <translation>Module name	Procedure name	Num	Module name</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ	</source>
        <translation>Version	</translation>
    </message>
    <message>
        <source>コメントファイルを保存できませんでした。
</source>
        <translation>The comment file could not be saved.
</translation>
    </message>
    <message>
        <source>アプリケーションの登録を行ってください</source>
        <translation>Register an application first.</translation>
    </message>
    <message>
        <source>絞り込み</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>表の絞り込み</source>
        <translation>Filter the table</translation>
    </message>
    <message>
        <source> 行</source>
        <translation> rows</translation>
    </message>
    <message>
        <source>コードの指摘</source>
        <translation>Code findings</translation>
    </message>
    <message>
        <source>規則</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>重さ</source>
        <translation>Severity</translation>
    </message>
    <message>
        <source>指摘するもの</source>
        <translation>What it finds</translation>
    </message>
    <message>
        <source>件数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>&#x3000;作成日 </source>
        <translation>  Created </translation>
    </message>
    <message>
        <source>プロジェクト</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>参照設定</source>
        <translation>References</translation>
    </message>
    <message>
        <source>共通プロシージャ</source>
        <translation>Public procedures</translation>
    </message>
    <message>
        <source>共通定数</source>
        <translation>Public constants</translation>
    </message>
    <message>
        <source>共通変数</source>
        <translation>Public variables</translation>
    </message>
    <message>
        <source>ユーザ定義型</source>
        <translation>User-defined types</translation>
    </message>
    <message>
        <source>読み込めなかったファイルがあります。</source>
        <translation>Some files could not be read.</translation>
    </message>
    <message>
        <source>著作権</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>文数</source>
        <translation>Statements</translation>
    </message>
    <message>
        <source>複雑度の合計</source>
        <translation>Total complexity</translation>
    </message>
    <message>
        <source>最大の複雑度</source>
        <translation>Highest complexity</translation>
    </message>
    <message>
        <source>平均の複雑度</source>
        <translation>Mean complexity</translation>
    </message>
    <message>
        <source>クラスID</source>
        <translation>Class ID</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>ライブラリ</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>「</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>」</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source> › </source>
        <translation> › </translation>
    </message>
    <message>
        <source>&#x3000;「</source>
        <translation> &quot;</translation>
    </message>
    <message>
        <source>コントロール</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>プロシージャ</source>
        <translation>Procedures</translation>
    </message>
    <message>
        <source>モジュールレベルの宣言</source>
        <translation>Module-level declarations</translation>
    </message>
    <message>
        <source>共通の宣言</source>
        <translation>Public declarations</translation>
    </message>
    <message>
        <source>このファイルを読めませんでした。</source>
        <translation>This file could not be read. </translation>
    </message>
    <message>
        <source>（不明なイベント）</source>
        <translation> (unknown event)</translation>
    </message>
    <message>
        <source>（このファイル自身）</source>
        <translation> (this file itself)</translation>
    </message>
    <message>
        <source>（WithEvents 変数）</source>
        <translation> (WithEvents variable)</translation>
    </message>
    <message>
        <source>（WithEvents 変数、不明なイベント）</source>
        <translation> (WithEvents variable, unknown event)</translation>
    </message>
    <message>
        <source>&lt;span class=&quot;orphan&quot;&gt;コントロールなし: </source>
        <translation>&lt;span class=&quot;orphan&quot;&gt;no control: </translation>
    </message>
    <message>
        <source>（宣言）</source>
        <translation> (declaration)</translation>
    </message>
    <message>
        <source>（</source>
        <translation> (</translation>
    </message>
    <message>
        <source>）</source>
        <translation>)</translation>
    </message>
    <message>
        <source> &lt;span class=&quot;badge exposed&quot;&gt;公開&lt;/span&gt;</source>
        <translation> &lt;span class=&quot;badge exposed&quot;&gt;exposed&lt;/span&gt;</translation>
    </message>
    <message>
        <source> &lt;span class=&quot;badge dead&quot;&gt;未使用&lt;/span&gt;</source>
        <translation> &lt;span class=&quot;badge dead&quot;&gt;unused&lt;/span&gt;</translation>
    </message>
    <message>
        <source>スコープ</source>
        <translation>Scope</translation>
    </message>
    <message>
        <source>開始行</source>
        <translation>First line</translation>
    </message>
    <message>
        <source>終了行</source>
        <translation>Last line</translation>
    </message>
    <message>
        <source>行数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>複雑度</source>
        <translation>Complexity</translation>
    </message>
    <message>
        <source>入れ子</source>
        <translation>Nesting</translation>
    </message>
    <message>
        <source>引数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>コメント行</source>
        <translation>Comment lines</translation>
    </message>
    <message>
        <source>イベント</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>呼び出し元</source>
        <translation>Called by</translation>
    </message>
    <message>
        <source>呼び出し先</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>変数</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>定数</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>列挙型</source>
        <translation>Enum</translation>
    </message>
    <message>
        <source>列挙型のメンバー</source>
        <translation>Enum member</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>使用数</source>
        <translation>Uses</translation>
    </message>
    <message>
        <source>指摘</source>
        <translation>Findings</translation>
    </message>
    <message>
        <source>桁</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>メッセージ</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>前回のレポートのページを削除できません: </source>
        <translation>Cannot delete a page of the previous report: </translation>
    </message>
    <message>
        <source>: Kivra が作成したファイルではないため、上書きしません</source>
        <translation>: not written by Kivra, so it is not overwritten</translation>
    </message>
    <message>
        <source>フォルダを作成できません: </source>
        <translation>Cannot create the folder: </translation>
    </message>
    <message>
        <source>ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt</source>
        <translation>Text files (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>ファイルを保存できませんでした。
</source>
        <translation>The file could not be saved.
</translation>
    </message>
    <message>
        <source>日本語 (コードページ 932 として読めます)</source>
        <translation>Japanese (reads as code page 932)</translation>
    </message>
    <message>
        <source>判別できません (%1)</source>
        <translation>not detected (%1)</translation>
    </message>
    <message>
        <source>ASCII の文字だけです</source>
        <translation>ASCII characters only</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが見つかりません</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>アクセスが拒否されました</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>フォルダです（ファイルではありません）</source>
        <translation>It is a folder (not a file)</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでないものがあります</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>ディスクの空き容量が足りません</source>
        <translation>Not enough free disk space</translation>
    </message>
    <message>
        <source>書き込み禁止のファイルシステムです</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>パスが長すぎます</source>
        <translation>The path is too long</translation>
    </message>
    <message>
        <source>ファイルが大きすぎます</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>入出力エラー（%1）</source>
        <translation>Input/output error (%1)</translation>
    </message>
    <message>
        <source>Iniﾌｧｲﾙの書き込みに失敗しました。</source>
        <translation>The settings file could not be written.</translation>
    </message>
    <message>
        <source>Iniファイルの読み込みに失敗しました</source>
        <translation>The settings file could not be read.</translation>
    </message>
    <message>
        <source>%1に改行が含まれているため、設定ファイルに保存できません。
今回の実行中だけ使用します。</source>
        <translation>%1 holds a line break, so it cannot be kept in the settings file.
It is used until the program ends.</translation>
    </message>
    <message>
        <source>設定値</source>
        <translation>The value</translation>
    </message>
    <message>
        <source>保存ﾃﾞｨﾚｸﾄﾘｰのパス</source>
        <translation>The path of the save folder</translation>
    </message>
    <message>
        <source>アプリケーションのパス</source>
        <translation>The path of the application</translation>
    </message>
    <message>
        <source>レポートのフォルダ</source>
        <translation>The report folder</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄﾌｧｲﾙに保存(&amp;S)</source>
        <translation>&amp;Save as text file</translation>
    </message>
    <message>
        <source>ﾃｷｽﾄﾌｧｲﾙに保存した後、開く(&amp;E)</source>
        <translation>Save as text file and op&amp;en</translation>
    </message>
    <message>
        <source>画面を閉じる(&amp;H)</source>
        <translation>Close windo&amp;w</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>コード診断</source>
        <translation>Code check</translation>
    </message>
    <message>
        <source>メトリクス</source>
        <translation>Metrics</translation>
    </message>
    <message>
        <source>すべての規則</source>
        <translation>All rules</translation>
    </message>
    <message>
        <source>診断の設定(&amp;S)...</source>
        <translation>Check &amp;settings...</translation>
    </message>
    <message>
        <source>コード診断の設定</source>
        <translation>Code check settings</translation>
    </message>
    <message>
        <source>使う規則</source>
        <translation>Rules in use</translation>
    </message>
    <message>
        <source>複雑度の上限</source>
        <translation>Complexity limit</translation>
    </message>
    <message>
        <source>文の数の上限</source>
        <translation>Statement limit</translation>
    </message>
    <message>
        <source>入れ子の上限</source>
        <translation>Nesting limit</translation>
    </message>
    <message>
        <source>手続き</source>
        <translation>Procedure</translation>
    </message>
    <message>
        <source>重要度</source>
        <translation>Severity</translation>
    </message>
    <message>
        <source>コメント参照</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>モジュール名</source>
        <translation>Module name</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>全てｺﾋﾟｰ(&amp;A)</source>
        <translation>Copy &amp;all</translation>
    </message>
    <message>
        <source>ﾊｰﾄﾞｺﾋﾟｰ(&amp;H)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>ｶｽﾀﾑｺﾝﾄﾛｰﾙ一覧</source>
        <translation>Custom controls</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>クラス識別子</source>
        <translation>Class ID</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報</source>
        <translation>Project info</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報 ﾌｧｲﾙ一覧   </source>
        <translation>Project info: files   </translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報 共通ﾌﾟﾛｼｰｼﾞｬ一覧   </source>
        <translation>Project info: public procedures   </translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報 共通定数一覧   </source>
        <translation>Project info: public constants   </translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報 共通変数一覧   </source>
        <translation>Project info: public variables   </translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報 ﾕｰｻﾞ定義型一覧   </source>
        <translation>Project info: user-defined types   </translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼﾞｪｸﾄ情報 その他   </source>
        <translation>Project info: other   </translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｼｰｼﾞｬ</source>
        <translation>Procs</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞ定義型</source>
        <translation>Types</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ一覧(&amp;F)</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>共通ﾌﾟﾛｼｰｼﾞｬ一覧(&amp;P)</source>
        <translation>Public &amp;procedures</translation>
    </message>
    <message>
        <source>共通定数一覧(&amp;T)</source>
        <translation>Public cons&amp;tants</translation>
    </message>
    <message>
        <source>共通変数一覧(&amp;V)</source>
        <translation>Public &amp;variables</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞ定義型一覧(&amp;Y)</source>
        <translation>User-defined t&amp;ypes</translation>
    </message>
    <message>
        <source>その他の情報(&amp;E)</source>
        <translation>Oth&amp;er information</translation>
    </message>
    <message>
        <source>言語 / Language</source>
        <translation>Language / 言語</translation>
    </message>
    <message>
        <source>自動 (システムの言語)</source>
        <translation>Automatic (system language)</translation>
    </message>
    <message>
        <source>kivradoc: 注意: %1を読み込んでいません (--all-items で読み込みます)</source>
        <translation>kivradoc: note: %1 not read (--all-items reads them)</translation>
    </message>
    <message>
        <source>コントロール一覧に行がないため、何も書き込みませんでした</source>
        <translation>the control list has no rows, so nothing was written</translation>
    </message>
    <message>
        <source>カスタムコントロールがないため、何も書き込みませんでした</source>
        <translation>the project has no custom controls, so nothing was written</translation>
    </message>
    <message>
        <source>コメント一覧に行がないため、何も書き込みませんでした</source>
        <translation>the comment list has no rows, so nothing was written</translation>
    </message>
    <message>
        <source>%1 に -o は指定できません</source>
        <translation>%1 takes no -o</translation>
    </message>
    <message>
        <source>%1 に -d は指定できません</source>
        <translation>%1 takes no -d</translation>
    </message>
    <message>
        <source>%1 には -d DIR を指定してください</source>
        <translation>%1 needs -d DIR</translation>
    </message>
    <message>
        <source>%1 に --format、--fail-on、--config、--disable は指定できません</source>
        <translation>%1 takes no --format, --fail-on, --config or --disable</translation>
    </message>
    <message>
        <source>%1 の後に値を 1 つ指定してください</source>
        <translation>give one value after %1</translation>
    </message>
    <message>
        <source>--codepage に指定できるのは %1 か auto です: %2</source>
        <translation>--codepage takes %1 or auto: %2</translation>
    </message>
    <message>
        <source>%1はありません。</source>
        <translation>%1: none.</translation>
    </message>
    <message>
        <source>すべての指摘（%1 件）</source>
        <translation>All findings (%1)</translation>
    </message>
    <message>
        <source>コードの指摘 - %1</source>
        <translation>Code findings - %1</translation>
    </message>
    <message>
        <source>%1（%2 件）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1のカスタムコントロール一覧</source>
        <translation>Custom controls of %1</translation>
    </message>
    <message>
        <source>共通定数</source>
        <comment>button</comment>
        <translation>Consts</translation>
    </message>
    <message>
        <source>共通変数</source>
        <comment>button</comment>
        <translation>Vars</translation>
    </message>
    <message>
        <source>警告: %1 のコントロールをツリーに加えられませんでした</source>
        <translation>warning: the controls of %1 could not be added to the tree</translation>
    </message>
    <message>
        <source>使い方: kivra [PROJECT.vbp]

Visual Basic 4〜6 のプロジェクトのフォーム・モジュール・コントロールを一覧し、
コメント一覧・プロジェクト情報・HTML レポートを作成するデスクトッププログラムです。
PROJECT.vbp を指定するとそのプロジェクトを開き、指定しないと開くファイルを尋ねます。

オプション:
  --help       この説明を表示します
  --version    バージョンを表示します

設定は $XDG_CONFIG_HOME/Kivra.ini (XDG_CONFIG_HOME がなければ ~/.config/Kivra.ini) に保存します。
画面のないときの一括処理には kivradoc を使います。
</source>
        <translation>Usage: kivra [PROJECT.vbp]

A desktop program that lists the forms, modules and controls of a Visual Basic 4 to 6
project and writes comment lists, project information and an HTML report.
With PROJECT.vbp it opens that project; without, it asks for a file to open.

Options:
  --help       show this text
  --version    show the version

Settings are kept in $XDG_CONFIG_HOME/Kivra.ini (~/.config/Kivra.ini when XDG_CONFIG_HOME is not set).
For batch work without a screen, use kivradoc.
</translation>
    </message>
    <message numerus="yes">
        <source>読み込めなかったファイルが %n 個あります（クリックで一覧）</source>
        <translation>
            <numerusform>%n file could not be read (click for the list)</numerusform>
            <numerusform>%n files could not be read (click for the list)</numerusform>
        </translation>
    </message>
    <message>
        <source>内容</source>
        <comment>value of an item</comment>
        <translation>Value</translation>
    </message>
    <message numerus="yes">
        <source>ファイル %n 個</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>カスタムコントロール %n 個</source>
        <translation>
            <numerusform>%n custom control</numerusform>
            <numerusform>%n custom controls</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイル</source>
        <comment>one file</comment>
        <translation>File</translation>
    </message>
    <message>
        <source>内容</source>
        <comment>message of a finding</comment>
        <translation>Message</translation>
    </message>
    <message>
        <source>文字コード %1 にない文字を &quot;?&quot; として書き込みました</source>
        <translation>Characters that code page %1 lacks were written as &quot;?&quot;</translation>
    </message>
    <message>
        <source>kivradoc: 注意: </source>
        <translation>kivradoc: note: </translation>
    </message>
    <message numerus="yes">
        <source>解析は不完全です: 読めないファイルが %n 個あります (%1)。そのファイルから使われうる Public のメンバー、変数、定数、型、列挙型、Declare は、使われていないと判定していません。</source>
        <translation>
            <numerusform>The analysis is incomplete: %n file could not be read (%1). Nothing that file could use (Public members, variables, constants, types, enums and Declares) is reported as unused.</numerusform>
            <numerusform>The analysis is incomplete: %n files could not be read (%1). Nothing those files could use (Public members, variables, constants, types, enums and Declares) is reported as unused.</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイル名が別の文字コードで書かれているのかもしれません。文字コードの自動判別 (kivradoc --codepage auto、ｵﾌﾟｼｮﾝ の文字コード → 自動判別) を試してください。</source>
        <translation> The file names may be written in another code page: try the automatic guess (kivradoc --codepage auto, or Options → Code page → Detect automatically).</translation>
    </message>
    <message>
        <source>エラー %1 件&#x3000;警告 %2 件&#x3000;注意 %3 件</source>
        <translation>Errors %1   Warnings %2   Notes %3</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>lsp に指定できるのは --codepage と --lang だけです</source>
        <translation>lsp takes only --codepage and --lang</translation>
    </message>
    <message>
        <source>関連図(&amp;G)...</source>
        <translation>Diagram(&amp;G)...</translation>
    </message>
    <message>
        <source>関連図</source>
        <translation>Diagram</translation>
    </message>
    <message>
        <source>使い方: kivradoc &lt;コマンド&gt; &lt;入力&gt; [オプション]

コマンド:
  tree PROJECT.vbp                読み込んだプロジェクトのツリーを表示します
                                  (UTF-8、1 行に 1 ノード: 字下げ、キー、TAB、テキスト、TAB、画像番号)
  controls PROJECT.vbp [-o FILE]  コントロール一覧ファイル (メイン画面の「ﾃｷｽﾄﾌｧｲﾙに保存」と同じ内容)
  custom PROJECT.vbp [-o FILE]    カスタムコントロール一覧ファイル
  info PROJECT.vbp [-o FILE]      プロジェクト情報ファイル (6 つの一覧)
  comment SOURCE [-o FILE]        1 つのソースファイル (.frm/.bas/.cls) のコメントファイル
  comments PROJECT.vbp -d DIR     全ソースファイルのコメントファイルを DIR に書き込み、
                                  書き込んだパスを 1 行に 1 つ表示します
  report PROJECT.vbp -d DIR       HTML レポート (index.html とファイルごとのページ) を DIR に
                                  書き込み、index.html のパスを表示します (VB5/6 の項目も読みます)
  json PROJECT.vbp [-o FILE]      プロジェクト全体の JSON (UTF-8、VB5/6 の項目も読みます)
  xref PROJECT.vbp [-o FILE]      プロシージャ・変数・定数などの参照箇所の一覧 (UTF-8、TAB 区切り)
  check PROJECT.vbp [--format text|tsv|sarif] [--fail-on error|warning|note]
        [--config FILE] [--disable RULE]... [-o FILE]
                                  使われていないコードや危ない書き方の指摘 (UTF-8)
  metrics PROJECT.vbp [-o FILE]   プロシージャごとの行数・文の数・複雑度・入れ子の深さ
                                  (UTF-8、TAB 区切り)
  graph PROJECT.vbp [--level file|procedure|component] [--focus NAME] [--format dot|svg] [-o FILE]
                                  関連図: ファイルの依存関係 (file、既定)、プロシージャの呼び出し
                                  (procedure)、カスタムコントロールと参照設定 (component)。
                                  --focus は名前のファイルかプロシージャから 2 段階以内だけ
                                  を描きます。SVG (既定) か DOT (UTF-8)
  lsp [--codepage N|auto]         エディタのための言語サーバー (Language Server Protocol、
                                  標準入出力)。ワークスペースのフォルダの下のプロジェクトを読みます

オプション:
  -o FILE      出力先のファイル (省略時は標準出力)
  -d DIR       コメントファイルの出力先フォルダ (なければ作成します)
  --format F   check の出力形式: text (既定、1 行に 1 件)、tsv (TAB 区切り)、
               sarif (SARIF 2.1.0)。graph の出力形式: svg (既定) か dot
               (-o の名前が .dot か .gv で終わるときは dot が既定)
  --level L    graph の図の種類: file (既定)、procedure、component
  --focus NAME graph で、ファイルかプロシージャ (Module1.Foo とも書けます) の周りだけを描きます
  --fail-on S  check で、この重さ (error、warning、note) 以上の指摘があれば終了コード 3
  --config F   check で、ini ファイル F の [CHECKS] (Disabled=、ComplexityLimit=、
               StatementLimit=、NestingLimit=) を使います
  --disable R  check で、規則 R を使いません (繰り返し指定できます)
  --codepage N プロジェクトのファイルを読み、TAB 区切りのファイルとコメントファイルを書く
               文字コード: 932 (既定)、1250、1251、1252、1253、1254、1257、874、936、949、
               950、65001 (UTF-8)。auto はファイルの内容から推測し、標準エラーに表示します
  --all-items  VB5/6 の項目 (クラス、ユーザーコントロール、プロパティページ、
               ユーザードキュメント、デザイナ) も読み、100 ファイルの上限なしに読み込みます
  --lang L     書き込むファイルの見出しや種類の言葉とメッセージの言語: ja (既定)、en (英語)
  --help       この説明を表示します
  --version    バージョンを表示します

環境変数 SOURCE_DATE_EPOCH があれば、コメントファイルとレポートの作成日はその時刻 (UTC) になります。
--all-items は tree、controls、custom、info、comments に効きます (report、json、xref、check、metrics、graph は常に全項目を読みます)。

終了コード: 0 成功、1 入力を読めない・出力を書けない、2 使い方の誤り、
            3 check の --fail-on に当たる指摘がある
</source>
        <translation>Usage: kivradoc &lt;command&gt; &lt;input&gt; [options]

Commands:
  tree PROJECT.vbp                prints the tree of the project read
                                  (UTF-8, one node a line: indent, key, TAB, text, TAB, image number)
  controls PROJECT.vbp [-o FILE]  the control list file (what the main window&apos;s &quot;Save as text file&quot; writes)
  custom PROJECT.vbp [-o FILE]    the custom-control list file
  info PROJECT.vbp [-o FILE]      the project information file (six lists)
  comment SOURCE [-o FILE]        the comment file of one source file (.frm/.bas/.cls)
  comments PROJECT.vbp -d DIR     writes the comment files of every source file into DIR and
                                  prints the paths written, one a line
  report PROJECT.vbp -d DIR       writes the HTML report (index.html and a page a file) into
                                  DIR and prints the path of index.html (reads VB5/6 items too)
  json PROJECT.vbp [-o FILE]      the whole project as JSON (UTF-8, reads VB5/6 items too)
  xref PROJECT.vbp [-o FILE]      where procedures, variables, constants and the rest are used
                                  (UTF-8, TAB-separated)
  check PROJECT.vbp [--format text|tsv|sarif] [--fail-on error|warning|note]
        [--config FILE] [--disable RULE]... [-o FILE]
                                  unused code and risky constructs (UTF-8)
  metrics PROJECT.vbp [-o FILE]   lines, statements, complexity and nesting depth of each
                                  procedure (UTF-8, TAB-separated)
  graph PROJECT.vbp [--level file|procedure|component] [--focus NAME] [--format dot|svg] [-o FILE]
                                  diagrams: which files use which (file, default), which
                                  procedures call which (procedure), the custom controls and
                                  references each file needs (component). --focus draws only
                                  what lies within two steps of the file or procedure named.
                                  SVG (default) or DOT (UTF-8)
  lsp [--codepage N|auto]         a language server for editors (Language Server Protocol on
                                  standard input and output), for the projects below the
                                  editor&apos;s workspace folders

Options:
  -o FILE      the output file (standard output when left out)
  -d DIR       the output folder of the comment files (created when missing)
  --format F   the output of check: text (default, one finding a line), tsv (TAB-separated),
               sarif (SARIF 2.1.0). The output of graph: svg (default) or dot (the
               default when the -o name ends in .dot or .gv)
  --level L    graph: the kind of diagram: file (default), procedure, component
  --focus NAME graph: draws only the surroundings of a file or procedure (Module1.Foo too)
  --fail-on S  check: exit code 3 when a finding of this severity (error, warning, note)
               or a higher one is found
  --config F   check: uses [CHECKS] (Disabled=, ComplexityLimit=, StatementLimit=,
               NestingLimit=) of the ini file F
  --disable R  check: leaves out rule R (may be given more than once)
  --codepage N the code page the project&apos;s files are read in and TAB-separated and comment
               files written in: 932 (default), 1250, 1251, 1252, 1253, 1254, 1257, 874, 936,
               949, 950, 65001 (UTF-8). auto guesses it from the files and prints the guess
               on standard error
  --all-items  reads VB5/6 items too (classes, user controls, property pages, user
               documents, designers), without the limit of 100 files
  --lang L     the language of the headings and kind words of the files written and of the
               messages: ja (default), en (English)
  --help       prints this help
  --version    prints the version

With the environment variable SOURCE_DATE_EPOCH set, comment files and reports carry its
time (UTC) as their date.
--all-items works for tree, controls, custom, info and comments (report, json, xref, check,
metrics and graph always read every item).

Exit codes: 0 success, 1 an input could not be read or an output written, 2 a usage error,
            3 a finding that --fail-on names
</translation>
    </message>
    <message>
        <source>kivradoc: --focus に指定したファイルやプロシージャがありません: </source>
        <translation>kivradoc: no file or procedure of that name for --focus: </translation>
    </message>
    <message>
        <source>kivradoc: 図を描けません: </source>
        <translation>kivradoc: cannot draw the diagram: </translation>
    </message>
    <message>
        <source>%1 に --level、--focus は指定できません</source>
        <translation>%1 takes no --level or --focus</translation>
    </message>
    <message>
        <source>graph の --format に指定できるのは dot か svg です: </source>
        <translation>--format of graph must be dot or svg: </translation>
    </message>
    <message>
        <source>--level に指定できるのは file、procedure、component のどれかです: </source>
        <translation>--level must be file, procedure or component: </translation>
    </message>
    <message>
        <source> (%1 行)</source>
        <translation> (line %1)</translation>
    </message>
    <message>
        <source>ノード %1 個と線 %2 本を省略しました (つながりの少ないもの)</source>
        <translation>%1 nodes and %2 lines left out (the least connected)</translation>
    </message>
    <message>
        <source>フォーム</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>MDI フォーム</source>
        <translation>MDI form</translation>
    </message>
    <message>
        <source>標準モジュール</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>クラスモジュール</source>
        <translation>Class module</translation>
    </message>
    <message>
        <source>ユーザーコントロール</source>
        <translation>User control</translation>
    </message>
    <message>
        <source>プロパティページ</source>
        <translation>Property page</translation>
    </message>
    <message>
        <source>ユーザードキュメント</source>
        <translation>User document</translation>
    </message>
    <message>
        <source>デザイナ</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>呼び出しの関係はありません。</source>
        <translation>No procedure here calls or is called.</translation>
    </message>
    <message>
        <source>SVG ファイルに保存(&amp;S)...</source>
        <translation>Save as SVG file(&amp;S)...</translation>
    </message>
    <message>
        <source>PNG ファイルに保存(&amp;P)...</source>
        <translation>Save as PNG file(&amp;P)...</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom in(&amp;I)</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom out(&amp;O)</translation>
    </message>
    <message>
        <source>画面に合わせる(&amp;F)</source>
        <translation>Fit to window(&amp;F)</translation>
    </message>
    <message>
        <source>SVG ファイル (*.svg)</source>
        <translation>SVG files (*.svg)</translation>
    </message>
    <message>
        <source>PNG ファイル (*.png)</source>
        <translation>PNG files (*.png)</translation>
    </message>
    <message>
        <source>プロジェクトファイルを読めません。
%1</source>
        <translation>The project file cannot be read.
%1</translation>
    </message>
    <message>
        <source>図を描けませんでした。
%1</source>
        <translation>The diagram could not be drawn.
%1</translation>
    </message>
    <message>
        <source>ファイルを書き込めません。
%1</source>
        <translation>The file cannot be written.
%1</translation>
    </message>
    <message>
        <source>%1 のプロシージャには呼び出しの関係がありません</source>
        <translation>No procedure of %1 calls or is called</translation>
    </message>
    <message>
        <source>ノード %1 個、線 %2 本。ダブルクリックで開きます</source>
        <translation>%1 nodes, %2 lines. Double-click to open</translation>
    </message>
    <message>
        <source>画像を作れませんでした (メモリが足りません)</source>
        <translation>The image could not be made (not enough memory)</translation>
    </message>
</context>
</TS>
