# For a cross build: the build machine's header-only libraries (CLI11 and
# nlohmann/json), found through small packages of our own that point at a
# copy of their headers and nothing else. The machine's /usr/include must not
# reach the target's compiler, whose C library is another one.
set(BRENVOLA_HOST_PREFIX /usr CACHE PATH "Where the build machine's header-only libraries live")
set(host_packages ${CMAKE_BINARY_DIR}/host-packages)

# package name; header folder; imported target
foreach(entry IN ITEMS "CLI11|CLI|CLI11::CLI11" "nlohmann_json|nlohmann|nlohmann_json::nlohmann_json")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 package)
    list(GET entry 1 headers)
    list(GET entry 2 target)
    set(host_config ${BRENVOLA_HOST_PREFIX}/share/cmake/${package})
    if(NOT EXISTS ${BRENVOLA_HOST_PREFIX}/include/${headers} OR NOT EXISTS ${host_config})
        continue() # find_package reports it missing
    endif()
    file(COPY ${BRENVOLA_HOST_PREFIX}/include/${headers} DESTINATION ${host_packages}/include)
    file(COPY ${host_config}/${package}ConfigVersion.cmake DESTINATION ${host_packages}/${package})
    file(WRITE ${host_packages}/${package}/${package}Config.cmake
        "if(NOT TARGET ${target})\n"
        "    add_library(${target} INTERFACE IMPORTED)\n"
        "    set_target_properties(${target} PROPERTIES\n"
        "        INTERFACE_INCLUDE_DIRECTORIES \"${host_packages}/include\")\n"
        "endif()\n")
    set(${package}_DIR ${host_packages}/${package} CACHE PATH "${package} for the cross build" FORCE)
endforeach()
