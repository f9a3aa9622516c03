# The device's memory picture (device_memory.json) for the C++ tests: a
# header with each setting's address, width and encoding and the free
# ranges, written at configure time. CMake reads the JSON again whenever it
# changes.
function(brenvola_device_memory_header json header)
    file(READ ${json} map)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
    string(JSON count LENGTH "${map}" settings)
    math(EXPR last "${count} - 1")
    set(addresses "")
    set(rows "")
    foreach(i RANGE ${last})
        string(JSON name GET "${map}" settings ${i} name)
        string(JSON address GET "${map}" settings ${i} address)
        string(JSON width GET "${map}" settings ${i} width)
        string(JSON stored GET "${map}" settings ${i} stored)
        if(stored STREQUAL "text")
            set(kind Text)
        elseif(stored STREQUAL "word")
            set(kind Word)
        elseif(stored STREQUAL "list")
            set(kind ListPosition)
        elseif(stored STREQUAL "flag")
            set(kind Flag)
        else()
            message(FATAL_ERROR "${json}: ${name} is stored as \"${stored}\", not text, word, list or flag")
        endif()
        string(APPEND addresses "constexpr unsigned ${name} = ${address};\n")
        string(APPEND rows "    {\"${name}\", Address::${name}, ${width}, Stored::${kind}},\n")
    endforeach()
    string(JSON free_count LENGTH "${map}" free)
    math(EXPR last "${free_count} - 1")
    set(free "")
    foreach(i RANGE ${last})
        string(JSON first GET "${map}" free ${i} 0)
        string(JSON end GET "${map}" free ${i} 1)
        string(APPEND free "    {${first}, ${end}},\n")
    endforeach()
    string(JSON size GET "${map}" size)
    string(JSON erased GET "${map}" erased)
    string(JSON flag_on GET "${map}" flag on)
    string(JSON flag_off GET "${map}" flag off)
    file(CONFIGURE OUTPUT ${header} CONTENT [=[
// Written by tests/support/device_memory.cmake from device_memory.json.
#pragma once

namespace brenvola {

constexpr unsigned DeviceImageSize = @size@;
constexpr unsigned DeviceErasedByte = @erased@;
constexpr unsigned DeviceFlagOn = @flag_on@, DeviceFlagOff = @flag_off@;

namespace Address {
@addresses@} // namespace Address

// In address order.
constexpr DeviceSetting DeviceSettings[] = {
@rows@};

constexpr FreeRange FreeRanges[] = {
@free@};

} // namespace brenvola
]=] @ONLY)
endfunction()
