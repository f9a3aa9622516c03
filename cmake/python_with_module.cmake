# brenvola_find_python_with(VARIABLE MODULE): VARIABLE names the first
# python3 on PATH, then in /usr/bin, that can import MODULE (Debian's module,
# not a private Python that comes first on PATH without it); NOTFOUND when
# none can.
function(brenvola_python_can_import result candidate)
    execute_process(COMMAND "${candidate}" -c "import ${brenvola_python_module}"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

macro(brenvola_find_python_with variable module)
    set(brenvola_python_module ${module}) # read by the validator
    find_program(${variable} NAMES python3 PATHS /usr/bin VALIDATOR brenvola_python_can_import)
endmacro()
