# For the Windows cross build of the window: Qt for Windows built by
# scripts/build-qt-windows.sh (or any MinGW Qt 6 with the same version as the
# build machine's Qt, whose moc, rcc and uic serve as host tools).
#   -DBRENVOLA_QT_WINDOWS=<Qt for Windows>   e.g. the folder the script prints
set(BRENVOLA_QT_WINDOWS "" CACHE PATH "Qt for Windows (MinGW-w64, shared) for the window's cross build")
if(NOT BRENVOLA_QT_WINDOWS OR NOT EXISTS ${BRENVOLA_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake)
    message(FATAL_ERROR "The window's cross build needs Qt for Windows: pass "
        "-DBRENVOLA_QT_WINDOWS=<folder> (scripts/build-qt-windows.sh builds one and prints "
        "its folder), or -DBRENVOLA_GUI=OFF for the command-line program alone.")
endif()

# The toolchain finds packages only under its root folders; Qt's own host
# tools (moc, rcc, uic) come from the build machine's Qt.
list(APPEND CMAKE_FIND_ROOT_PATH ${BRENVOLA_QT_WINDOWS})
list(APPEND CMAKE_PREFIX_PATH ${BRENVOLA_QT_WINDOWS})
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt, whose tools the cross build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
    "CMake packages of the build machine's Qt")

# Programs started under Wine find the Qt DLLs through WINEPATH, and Qt finds
# its plugins beside its own DLLs (Qt is relocatable). On Windows the
# offscreen platform reads fonts from one folder only (QT_QPA_FONTDIR): it
# gets DejaVu Sans, the face Debian's fontconfig puts in for the window's
# Verdana, so that the offscreen tests measure texts as on Linux. Wine passes
# no QT_ variable on, so the folder goes as BRENVOLA_TEST_FONTDIR and the
# tests' main sets QT_QPA_FONTDIR from it.
function(brenvola_windows_path unix_path variable)
    string(REPLACE "/" "\\" path "Z:${unix_path}")
    set(${variable} "${path}" PARENT_SCOPE)
endfunction()
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(fonts ${CMAKE_BINARY_DIR}/offscreen-fonts)
    file(MAKE_DIRECTORY ${fonts})
    foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
        if(NOT EXISTS /usr/share/fonts/truetype/dejavu/${face})
            message(FATAL_ERROR "/usr/share/fonts/truetype/dejavu/${face} is missing (fonts-dejavu-core)")
        endif()
        file(COPY_FILE /usr/share/fonts/truetype/dejavu/${face} ${fonts}/${face} ONLY_IF_DIFFERENT)
    endforeach()
    brenvola_windows_path(${BRENVOLA_QT_WINDOWS}/bin qt_bin)
    brenvola_windows_path(${fonts} fonts)
    set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env "WINEPATH=${qt_bin}" "BRENVOLA_TEST_FONTDIR=${fonts}"
        ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

# The Windows programs' resources (icon, version, manifest), compiled with
# windres; enabled here, above every folder whose targets use them.
enable_language(RC)
