# The Windows package of the command-line program: one zip, flat, holding
# brenvola-image.exe (C and C++ runtimes linked in, so no DLL beside it), its
# manual page as text (man/) and the licence.
#   cpack -G ZIP        in the cross build folder
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME brenvola-image)
set(CPACK_PACKAGE_VENDOR "Brenvola")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME brenvola-image-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)
