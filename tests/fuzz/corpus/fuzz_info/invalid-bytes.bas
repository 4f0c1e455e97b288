Public Const C € ışÿ…@ë@ = " € ışÿ…@ë@"
Type T € ışÿ…@ë@
End Type
ü