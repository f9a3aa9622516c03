# brenvola-image built for Windows against the device's documented bytes and,
# when given, against the Linux build: set writes the same image, and show
# (--json and table, with --secrets) prints the same bytes, accented values
# included.
#   cmake -DPROGRAM=brenvola-image.exe -DEMULATOR=... -DWORK=folder
#         [-DLINUX_PROGRAM=brenvola-image] -P same_bytes.cmake

# The image that set --create with these settings must write, put together
# here from the device's memory map: 2048 bytes of 0xFF, then each setting at
# its address. Texts are Windows-1252 with their zero byte.
# Part of them comes as a profile on standard input, the rest as arguments.
set(settings
    "Serv0=servidor.exemplo" "Port0=5000" "Dns=10.0.0.53"
    "User=Usuário" "Pgm=Retenção")
set(profile "{\"Senha\": \"João\",\n \"Apn\": \"Cartões\"}\n")
string(REPEAT "ff" 2048 expected_image)
function(put address hex)
    math(EXPR at "${address} * 2")
    string(LENGTH "${hex}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${expected_image}" 0 ${at} before)
    string(SUBSTRING "${expected_image}" ${after} -1 rest)
    set(expected_image "${before}${hex}${rest}" PARENT_SCOPE)
endfunction()
put(0 "7365727669646f722e6578656d706c6f00") # Serv0 "servidor.exemplo"
put(41 "00")                                 # Serv1 empty
put(82 "00")                                 # Serv2 empty
put(123 "00")                                # Serv3 empty
put(164 "3530303000")                        # Port0 "5000"
put(170 "00")                                # Port1 empty
put(176 "00")                                # Port2 empty
put(182 "00")                                # Port3 empty
put(188 "31302e302e302e353300")              # Dns "10.0.0.53"
put(204 "00")                                # Pin empty
put(225 "557375e172696f00")                  # User "Usuário"
put(241 "4a6fe36f00")                        # Senha "João"
put(257 "000a")                              # Ilive 10
put(259 "0001")                              # TempoPgm 1
put(261 "01")                                # Pgm "Retenção"
put(262 "00")                                # E1 "Evento ao fechar"
put(263 "00")                                # E2 "Evento ao fechar"
put(689 "00")                                # Band "PGSM"
put(690 "43617274f5657300")                  # Apn "Cartões"
put(721 "30")                                # Mode off

# Runs one build's program in its own folder: the image set writes and what
# show prints, both as hexadecimal.
function(run_program name)
    set(folder ${WORK}/${name})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder})
    set(command ${ARGN})
    set(assignments)
    foreach(setting IN LISTS settings)
        list(APPEND assignments -s "${setting}")
    endforeach()
    file(WRITE ${folder}/profile.json "${profile}")
    execute_process(COMMAND ${command} set --create --profile - ${assignments} card.e2p
        WORKING_DIRECTORY ${folder} INPUT_FILE ${folder}/profile.json
        RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: set ended with ${status}: ${errors}")
    endif()
    file(READ ${folder}/card.e2p image HEX)
    # The JSON form, then the table with its accented captions.
    set(shown)
    foreach(form json table)
        set(output show.${form})
        set(option)
        if(form STREQUAL "json")
            set(option --json)
        endif()
        execute_process(COMMAND ${command} show ${option} --secrets card.e2p
            WORKING_DIRECTORY ${folder} OUTPUT_FILE ${folder}/${output}
            RESULT_VARIABLE status ERROR_VARIABLE errors)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${name}: show ${option} ended with ${status}: ${errors}")
        endif()
        file(READ ${folder}/${output} bytes HEX)
        string(APPEND shown "${output}: ${bytes}\n")
    endforeach()
    set(${name}_image "${image}" PARENT_SCOPE)
    set(${name}_shown "${shown}" PARENT_SCOPE)
endfunction()

run_program(windows ${EMULATOR} ${PROGRAM})
if(NOT windows_image STREQUAL expected_image)
    message(FATAL_ERROR "the Windows build wrote another image\n"
                        " expected: ${expected_image}\n      got: ${windows_image}")
endif()
# UTF-8 on the way out (this file is UTF-8), and single line feeds.
file(READ ${WORK}/windows/show.json windows_text)
foreach(text "Retenção" "Usuário" "João" "Cartões")
    string(FIND "${windows_text}" "\"${text}\"" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "show --json lacks \"${text}\" in UTF-8:\n${windows_text}")
    endif()
endforeach()
string(FIND "${windows_text}" "\r" carriage_return)
if(NOT carriage_return EQUAL -1)
    message(FATAL_ERROR "show --json wrote a carriage return")
endif()

if(NOT LINUX_PROGRAM)
    message(STATUS "No Linux build given (BRENVOLA_LINUX_IMAGE_PROGRAM): compared with the documented bytes only")
    return()
endif()
run_program(linux ${LINUX_PROGRAM})
if(NOT linux_image STREQUAL windows_image)
    message(FATAL_ERROR "set wrote different images\n windows: ${windows_image}\n   linux: ${linux_image}")
endif()
if(NOT linux_shown STREQUAL windows_shown)
    message(FATAL_ERROR "show printed different bytes\n"
                        " windows: ${windows_shown}\n   linux: ${linux_shown}")
endif()
message(STATUS "The Windows and Linux builds wrote and printed the same bytes")
