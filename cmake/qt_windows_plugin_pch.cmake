# Given to the configure of Qt for Windows (CMAKE_PROJECT_INCLUDE): once Qt's
# top folder is read, the windows platform plugin gets a precompiled header,
# as Qt's own modules have. Without one, each of its files parses the Qt and
# Windows headers again: a fifth of the whole Qt build. The headers are those
# most of its files include; Qt's own Windows header sets the same Windows
# version as the files that set one.
if(PROJECT_NAME STREQUAL "QtBase" AND NOT COMMAND brenvola_windows_plugin_pch)
    function(brenvola_windows_plugin_pch)
        if(TARGET QWindowsIntegrationPlugin)
            target_precompile_headers(QWindowsIntegrationPlugin PRIVATE
                <QtCore/qt_windows.h>
                <QtCore/qdebug.h>
                <QtCore/qvariant.h>
                <QtGui/qguiapplication.h>
                <QtGui/qwindow.h>
                <QtGui/qscreen.h>
                <QtGui/qevent.h>
                <qpa/qplatformwindow.h>
                <qpa/qwindowsysteminterface.h>
                <QtGui/private/qguiapplication_p.h>
                <QtGui/private/qhighdpiscaling_p.h>)
        endif()
    endfunction()
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL brenvola_windows_plugin_pch)
endif()
