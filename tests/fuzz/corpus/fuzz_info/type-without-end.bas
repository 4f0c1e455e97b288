Public Type Tokui '“¾ˆÓæ
Type Tokui ' “¾ˆÓæ
    Code As String * 6 ' ƒR[ƒh
' ’
REM ’
    Name
End
