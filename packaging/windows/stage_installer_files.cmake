# Copies the installer's files into one folder under their installed names,
# with the debugging information of the programs and DLLs stripped.
#   cmake -DLIST=<destination|source lines> -DSTAGE=<folder> -DSTRIP=<strip> -P ...
file(REMOVE_RECURSE ${STAGE})
file(STRINGS ${LIST} entries)
foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 destination)
    list(GET entry 1 source)
    get_filename_component(folder ${STAGE}/${destination} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${source} ${STAGE}/${destination})
    if(STRIP AND destination MATCHES "\\.(exe|dll)$")
        execute_process(COMMAND ${STRIP} --strip-debug ${STAGE}/${destination}
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${STRIP} failed on ${destination}")
        endif()
    endif()
endforeach()
