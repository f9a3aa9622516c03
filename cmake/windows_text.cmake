# Turns a UTF-8 text into the Windows package's plain text: CRLF line ends,
# and table rules drawn with - | + instead of box-drawing characters, which
# not every Windows font or code page shows.
#   cmake -DINPUT=... -DOUTPUT=... -P windows_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "─" "-" text "${text}")
string(REPLACE "│" "|" text "${text}")
foreach(corner "┌" "┬" "┐" "├" "┼" "┤" "└" "┴" "┘")
    string(REPLACE "${corner}" "+" text "${text}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
