# The tests' data files for the C++ tests: each JSON file becomes a header
# written at configure time, and CMake reads the JSON again whenever it
# changes. The end-to-end tests read the same files directly.

# Reads json into out and configures again when it changes.
macro(brenvola_read_test_json json out)
    file(READ ${json} ${out})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
endmacro()

# The device's memory picture (device_memory.json): a header with each
# setting's address, width and encoding and the free ranges.
function(brenvola_device_memory_header json header)
    brenvola_read_test_json(${json} map)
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
// Written by tests/support/json_headers.cmake from device_memory.json.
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

# A C++ string literal of text: backslashes, quotes and line breaks escaped.
function(brenvola_cpp_literal text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Texts as the tests expect them (window_texts.json): each top-level object
# becomes a namespace of the namespace given, each text in it a constant and
# each list of texts an array, under its key; All::<group> lists a group's
# texts with their keys in the file's order, for the tests that loop over them.
function(brenvola_texts_header json header namespace)
    brenvola_read_test_json(${json} texts)
    string(JSON group_count LENGTH "${texts}")
    math(EXPR last_group "${group_count} - 1")
    set(groups "")
    set(all "")
    foreach(g RANGE ${last_group})
        string(JSON group MEMBER "${texts}" ${g})
        string(JSON count LENGTH "${texts}" ${group})
        math(EXPR last "${count} - 1")
        string(APPEND groups "namespace ${group} {\n")
        # CMake's reader gives an object's members sorted by name; the file's
        # order is that of the keys in its text, from the group on.
        string(FIND "${texts}" "\"${group}\":" group_at)
        string(SUBSTRING "${texts}" ${group_at} -1 group_text)
        set(ordered "")
        foreach(i RANGE ${last})
            string(JSON key MEMBER "${texts}" ${group} ${i})
            string(JSON type TYPE "${texts}" ${group} ${key})
            if(type STREQUAL "STRING")
                string(JSON text GET "${texts}" ${group} ${key})
                brenvola_cpp_literal("${text}" literal)
                string(APPEND groups "constexpr char ${key}[] = ${literal};\n")
                string(FIND "${group_text}" "\"${key}\":" key_at)
                if(group_at EQUAL -1 OR key_at EQUAL -1)
                    message(FATAL_ERROR "${json}: write ${group}.${key} as \"${key}\": without a blank before the colon")
                endif()
                string(LENGTH "000000000${key_at}" padded_length)
                math(EXPR padded_from "${padded_length} - 9")
                string(SUBSTRING "000000000${key_at}" ${padded_from} 9 padded)
                list(APPEND ordered "${padded}/${key}")
            elseif(type STREQUAL "ARRAY")
                string(JSON item_count LENGTH "${texts}" ${group} ${key})
                math(EXPR last_item "${item_count} - 1")
                set(items "")
                foreach(j RANGE ${last_item})
                    string(JSON text GET "${texts}" ${group} ${key} ${j})
                    brenvola_cpp_literal("${text}" literal)
                    string(APPEND items "${literal}, ")
                endforeach()
                string(APPEND groups "constexpr const char* ${key}[] = {${items}};\n")
            else()
                message(FATAL_ERROR "${json}: ${group}.${key} is ${type}, not a text or a list of texts")
            endif()
        endforeach()
        string(APPEND groups "} // namespace ${group}\n\n")
        list(SORT ordered)
        set(entries "")
        foreach(entry IN LISTS ordered)
            string(REGEX REPLACE "^[0-9]+/" "" key "${entry}")
            string(APPEND entries "    {\"${key}\", ${group}::${key}},\n")
        endforeach()
        if(NOT entries STREQUAL "")
            string(APPEND all "constexpr NamedText ${group}[] = {\n${entries}};\n")
        endif()
    endforeach()
    get_filename_component(json_name ${json} NAME)
    file(CONFIGURE OUTPUT ${header} CONTENT [=[
// Written by tests/support/json_headers.cmake from @json_name@.
#pragma once

namespace brenvola::@namespace@ {

@groups@// Each group's texts in the file's order, by key.
struct NamedText {
    const char* key;
    const char* text;
};
namespace All {
@all@} // namespace All

} // namespace brenvola::@namespace@
]=] @ONLY)
endfunction()
