# Helpers shared by every directory of the build.

# bravik_library(name SOURCES...): a static library of our own code.
function(bravik_library name)
    add_library(${name} STATIC ${ARGN})
    target_compile_options(${name} PRIVATE ${BRAVIK_WARNINGS})
    # Its links are known only once every directory is read.
    bravik_defer_precompiled_headers(${name})
endfunction()

# Whether the target links the library, directly or through others.
function(bravik_links_library target library result)
    set(found FALSE)
    set(pending ${target})
    set(seen "")
    while(pending AND NOT found)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(type ${current} TYPE)
        if(type STREQUAL INTERFACE_LIBRARY)
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${current} LINK_LIBRARIES)
        endif()
        if(links)
            if(library IN_LIST links)
                set(found TRUE)
            endif()
            list(APPEND pending ${links})
        endif()
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# The headers that nearly all sources over our MFC layer include are compiled
# once, by the MFC layer, and every library over it reuses that one file (each
# of them is 150 MB). Libraries and modules over the DirectShow layer alone
# (the stand-ins, the profiles, the batch encoder) reuse the DirectShow
# layer's in the same way.
function(bravik_precompile_program_headers name)
    if(name STREQUAL platform_afx)
        target_precompile_headers(${name} PRIVATE <afxwin.h> <afxcmn.h> <objbase.h> <shlwapi.h>
            <algorithm> <functional> <map> <memory> <string> <vector>)
        return()
    endif()
    if(name STREQUAL platform_dshow)
        # winsock2.h must come before windows.h, for the sources that use sockets.
        target_precompile_headers(${name} PRIVATE <winsock2.h> <windows.h> <dshow.h> <algorithm> <cstring> <memory> <new>
            <string> <vector>)
        return()
    endif()
    bravik_links_library(${name} platform_afx over_afx)
    if(over_afx)
        target_precompile_headers(${name} REUSE_FROM platform_afx)
        return()
    endif()
    bravik_links_library(${name} platform_dshow over_dshow)
    if(over_dshow)
        target_precompile_headers(${name} REUSE_FROM platform_dshow)
    endif()
endfunction()

# Precompiles the target's headers once every directory is read.
function(bravik_defer_precompiled_headers name)
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL bravik_precompile_program_headers [[${name}]])")
endfunction()

# bravik_module(name DEF file SOURCES...): a DLL of our own code, exports from a .def file.
function(bravik_module name)
    cmake_parse_arguments(M "" "DEF;SUFFIX" "" ${ARGN})
    add_library(${name} SHARED ${M_UNPARSED_ARGUMENTS} ${M_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "")
    if(M_SUFFIX)
        set_target_properties(${name} PROPERTIES SUFFIX ${M_SUFFIX})
    endif()
    target_compile_options(${name} PRIVATE ${BRAVIK_WARNINGS})
    bravik_defer_precompiled_headers(${name})
    # The .def names exports without the stdcall decoration of 32-bit builds.
    target_link_options(${name} PRIVATE -Wl,--enable-stdcall-fixup)
endfunction()

# The test runner under Wine, with the prefix inside this build folder.
set(BRAVIK_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# Test programs go into one folder with every module they load beside them.
set(BRAVIK_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${BRAVIK_TEST_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${BRAVIK_TEST_BIN_DIR})

# Test code is compiled for a quick build: the code under test keeps the
# build type's optimisation in its own libraries.
set(BRAVIK_TEST_OPTIMIZATION -Og)

# bravik_test(name SOURCES... [LIBS libs...] [LABELS labels...] [TIMEOUT s]
#             [SHOWS_WINDOWS]): a GoogleTest program run under Wine by ctest.
# Tests labelled x11 need a real X server and run under xvfb-run with the
# prefix that has the X11 driver, or in one of scripts/test's X server lanes. Programs that show windows share one Wine
# desktop, where a window shown by one takes the foreground and the keyboard
# focus from another: they run one at a time.
function(bravik_test name)
    cmake_parse_arguments(T "SHOWS_WINDOWS" "TIMEOUT" "LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE ${BRAVIK_WARNINGS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} bravik_test_support GTest::gtest)
    target_compile_options(${name} PRIVATE ${BRAVIK_TEST_OPTIMIZATION})
    target_precompile_headers(${name} REUSE_FROM bravik_test_support)
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_SHOWS_WINDOWS)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
    endif()
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
        if("x11" IN_LIST T_LABELS)
            # One X server lane (scripts/test), when ctest is given the lanes.
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "BRAVIK_WINE_X11=1" RESOURCE_GROUPS "x11_lane:1")
        endif()
    endif()
endfunction()
