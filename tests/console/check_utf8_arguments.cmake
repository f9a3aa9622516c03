# Runs arguments_echo with accented arguments and compares what reaches the
# pipe, byte for byte, with the UTF-8 bytes written out here in hexadecimal.
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DOUTPUT=... -P check_utf8_arguments.cmake
execute_process(
    COMMAND ${EMULATOR} ${PROGRAM} "Cartões" "João" "Usuário" "a b"
    OUTPUT_FILE ${OUTPUT}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "arguments_echo ended with ${status}")
endif()
file(READ ${OUTPUT} got HEX)
# "Retenção\n" "Cartões\n" "João\n" "Usuário\n" "a b\n", each line ending in
# a single line feed.
set(expected
    "526574656ec3a7c3a36f0a"
    "43617274c3b565730a"
    "4a6fc3a36f0a"
    "557375c3a172696f0a"
    "6120620a")
string(JOIN "" expected ${expected})
if(NOT got STREQUAL expected)
    message(FATAL_ERROR "output bytes differ\n expected: ${expected}\n      got: ${got}")
endif()
