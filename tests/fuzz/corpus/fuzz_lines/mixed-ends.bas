a
b
c


last line without end