# zlib (libz-mingw-w64-dev), minizip (built from Debian's source package) and GoogleTest.

find_package(ZLIB REQUIRED)

# minizip's unzip reader: Debian's source package is fetched into the build
# folder at configure time and compiled with the cross toolchain.
set(MINIZIP_SRC_ROOT ${CMAKE_BINARY_DIR}/_deps/minizip)
file(GLOB MINIZIP_DIRS ${MINIZIP_SRC_ROOT}/minizip-*/unzip.c)
if(NOT MINIZIP_DIRS)
    file(MAKE_DIRECTORY ${MINIZIP_SRC_ROOT})
    execute_process(COMMAND apt-get source --download-only -qq minizip
        WORKING_DIRECTORY ${MINIZIP_SRC_ROOT} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "apt-get source minizip failed (are deb-src entries set up? scripts/bootstrap does it):\n${err}")
    endif()
    file(GLOB MINIZIP_DSC ${MINIZIP_SRC_ROOT}/minizip_*.dsc)
    execute_process(COMMAND dpkg-source -x ${MINIZIP_DSC}
        WORKING_DIRECTORY ${MINIZIP_SRC_ROOT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "dpkg-source -x failed:\n${err}")
    endif()
    file(GLOB MINIZIP_DIRS ${MINIZIP_SRC_ROOT}/minizip-*/unzip.c)
endif()
list(GET MINIZIP_DIRS 0 MINIZIP_UNZIP_C)
get_filename_component(MINIZIP_DIR ${MINIZIP_UNZIP_C} DIRECTORY)
add_library(minizip STATIC ${MINIZIP_DIR}/unzip.c ${MINIZIP_DIR}/ioapi.c)
target_include_directories(minizip SYSTEM PUBLIC ${MINIZIP_DIR})
target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
target_compile_options(minizip PRIVATE -w)

# GoogleTest from the sources of Debian's googletest package.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(BRAVIK_BUILD_TESTS)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
