# Starts the cross-compiling emulator once at configure time, so that Wine's
# first start (making its prefix takes 15 seconds or more) happens here and
# not inside a test or a test discovery that has a time limit.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd.exe /c exit
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(WARNING "${CMAKE_CROSSCOMPILING_EMULATOR} did not start a program: ${status}")
    endif()
endif()
