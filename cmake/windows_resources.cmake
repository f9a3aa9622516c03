# Icon, manifest and version information of a Windows program, all programs
# from one template (windows_program.rc.in), the version from the version
# header (common/version.h). The description is in the language of the
# program's texts: Portuguese (Brazil, 0416) unless a fifth argument gives
# another (0409 for English).
enable_language(RC)
set(BRENVOLA_RC_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/windows_program.rc.in)
function(brenvola_add_windows_resources target description icon manifest)
    set(BRENVOLA_RC_NAME ${target})
    set(BRENVOLA_RC_DESCRIPTION ${description})
    set(BRENVOLA_RC_ICON ${icon})
    set(BRENVOLA_RC_LANGUAGE 0416)
    if(ARGC GREATER 4)
        set(BRENVOLA_RC_LANGUAGE ${ARGV4})
    endif()
    # The manifest names the version too, from project() as the version
    # header does.
    set(BRENVOLA_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${manifest} ${BRENVOLA_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${BRENVOLA_RC_TEMPLATE} ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES
        OBJECT_DEPENDS "${icon};${BRENVOLA_RC_MANIFEST};${BRENVOLA_VERSION_HEADER}")
endfunction()
