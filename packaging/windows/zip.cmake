# The Windows package of the command-line program: one zip, flat, holding
# brenvola-image.exe (C and C++ runtimes linked in, so no DLL beside it), its
# manual page as text (man/), a short README.txt and the licence.
#   cpack -G ZIP        in the cross build folder
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.txt)

# The README with Windows' line ends, for Notepad.
set(readme ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
add_custom_command(
    OUTPUT ${readme}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_LIST_DIR}/README-zip.txt
            -DOUTPUT=${readme} -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/README-zip.txt
            ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    COMMENT "README.txt of the Windows package"
    VERBATIM)
add_custom_target(brenvola_windows_readme ALL DEPENDS ${readme})
install(FILES ${readme} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME brenvola-image)
set(CPACK_PACKAGE_VENDOR "Brenvola")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME brenvola-image-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
