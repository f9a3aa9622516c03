# brenvola-image built for Windows against the device's documented bytes and,
# when given, against the Linux build: set writes the same image, and show
# (--json and table, with --secrets) prints the same bytes, accented values
# included.
#   cmake -DPROGRAM=brenvola-image.exe -DEMULATOR=... -DWORK=folder
#         -DMEMORY_MAP=tests/support/device_memory.json
#         [-DLINUX_PROGRAM=brenvola-image] -P same_bytes.cmake

# The image that set --create with these settings must write, put together
# here from the device's memory map: 2048 bytes of 0xFF, then each setting at
# its address. Texts are Windows-1252 with their zero byte.
# Part of them comes as a profile on standard input, the rest as arguments.
cmake_policy(VERSION 3.19) # string(JSON), IN_LIST
set(settings
    "Serv0=servidor.exemplo" "Port0=5000" "Dns=10.0.0.53"
    "User=Usuário" "Pgm=Retenção")
set(profile "{\"Senha\": \"João\",\n \"Apn\": \"Cartões\"}\n")
file(READ ${MEMORY_MAP} map)
string(JSON size GET "${map}" size)
string(JSON erased GET "${map}" erased)
string(JSON setting_count LENGTH "${map}" settings)
math(EXPR erased_hex "${erased}" OUTPUT_FORMAT HEXADECIMAL)
string(SUBSTRING "${erased_hex}" 2 -1 erased_hex)
string(REPEAT "${erased_hex}" ${size} expected_image)
set(put_settings)
# Puts a setting's bytes (hexadecimal) at its address in the memory map.
function(put name hex)
    set(address)
    math(EXPR last "${setting_count} - 1")
    foreach(i RANGE ${last})
        string(JSON setting GET "${map}" settings ${i} name)
        if(setting STREQUAL name)
            string(JSON address GET "${map}" settings ${i} address)
        endif()
    endforeach()
    if(address STREQUAL "")
        message(FATAL_ERROR "${name} is no setting of ${MEMORY_MAP}")
    endif()
    math(EXPR at "${address} * 2")
    string(LENGTH "${hex}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${expected_image}" 0 ${at} before)
    string(SUBSTRING "${expected_image}" ${after} -1 rest)
    set(expected_image "${before}${hex}${rest}" PARENT_SCOPE)
    set(put_settings ${put_settings} ${name} PARENT_SCOPE)
endfunction()
put(Serv0 "7365727669646f722e6578656d706c6f00") # "servidor.exemplo"
put(Port0 "3530303000")                         # "5000"
put(Dns "31302e302e302e353300")                 # "10.0.0.53"
put(User "557375e172696f00")                    # "Usuário"
put(Senha "4a6fe36f00")                         # "João"
put(Ilive "000a")                               # 10
put(TempoPgm "0001")                            # 1
put(Pgm "01")                                   # "Retenção"
put(E1 "00")                                    # "Evento ao fechar"
put(E2 "00")                                    # "Evento ao fechar"
put(Band "00")                                  # "PGSM"
put(Apn "43617274f5657300")                     # "Cartões"
put(Mode "30")                                  # off
# Every other text is empty: its zero byte.
math(EXPR last "${setting_count} - 1")
foreach(i RANGE ${last})
    string(JSON setting GET "${map}" settings ${i} name)
    string(JSON stored GET "${map}" settings ${i} stored)
    if(NOT setting IN_LIST put_settings AND stored STREQUAL "text")
        put(${setting} "00")
    elseif(NOT setting IN_LIST put_settings)
        message(FATAL_ERROR "tests/windows/same_bytes.cmake: put ${setting}'s bytes in the expected image")
    endif()
endforeach()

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
