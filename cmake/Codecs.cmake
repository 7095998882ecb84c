# The codec libraries, cross-built from Debian's source packages into a cache
# per machine, outside the build folder (scripts/build-codecs: configure builds
# what the cache lacks, which takes minutes the first time):
#   codec_lame    LAME's libmp3lame          <lame/lame.h>
#   codec_ogg     libogg                     <ogg/ogg.h>
#   codec_vorbis  libvorbis and libvorbisenc <vorbis/codec.h>, <vorbis/vorbisenc.h>
#   codec_ffmpeg  FFmpeg's avformat, avcodec, swscale, swresample, avutil
#                 <libavformat/avformat.h> ... (C headers: include in extern "C"),
#                 with the encoders libopenh264 (OpenH264) and libopencore_amrnb
#                 (OpenCORE AMR) linked in

set(BRAVIK_CODEC_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/build-codecs)
file(GLOB BRAVIK_CODEC_RECIPES ${CMAKE_SOURCE_DIR}/scripts/codecs/*.recipe)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRAVIK_CODEC_SCRIPT} ${BRAVIK_CODEC_RECIPES})

# x86_64 or i686, from the toolchain's triplet.
string(REGEX MATCH "^[^-]+" codec_arch ${BRAVIK_TRIPLET})
execute_process(COMMAND ${BRAVIK_CODEC_SCRIPT} ${codec_arch}
    OUTPUT_VARIABLE codec_entries RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/build-codecs ${codec_arch} failed")
endif()
string(REGEX MATCHALL "[a-z0-9]+=[^\n]+" codec_entries "${codec_entries}")
foreach(entry IN LISTS codec_entries)
    string(REGEX MATCH "^([a-z0-9]+)=(.*)$" _ "${entry}")
    set(CODEC_DIR_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()
foreach(name lame ogg vorbis openh264 opencoreamr ffmpeg)
    if(NOT IS_DIRECTORY "${CODEC_DIR_${name}}/lib")
        message(FATAL_ERROR "scripts/build-codecs named no folder for ${name}")
    endif()
endforeach()

# codec_interface(target dir LIBS lib... [DEPENDS target...]): the static
# libraries of a cache folder, linked in the order given.
function(codec_interface target dir)
    cmake_parse_arguments(C "" "" "LIBS;DEPENDS" ${ARGN})
    add_library(${target} INTERFACE IMPORTED)
    set(files)
    foreach(lib IN LISTS C_LIBS)
        list(APPEND files ${dir}/lib/lib${lib}.a)
    endforeach()
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${dir}/include
        INTERFACE_LINK_LIBRARIES "${files};${C_DEPENDS}")
endfunction()

codec_interface(codec_lame ${CODEC_DIR_lame} LIBS mp3lame)
codec_interface(codec_ogg ${CODEC_DIR_ogg} LIBS ogg)
codec_interface(codec_vorbis ${CODEC_DIR_vorbis} LIBS vorbisenc vorbis DEPENDS codec_ogg)

codec_interface(codec_openh264 ${CODEC_DIR_openh264} LIBS openh264)
codec_interface(codec_opencoreamr ${CODEC_DIR_opencoreamr} LIBS opencore-amrnb)

# avutil's random seed uses bcrypt, which FFmpeg's pkg-config files do not name.
codec_interface(codec_ffmpeg ${CODEC_DIR_ffmpeg} LIBS avformat avcodec swscale swresample avutil
    DEPENDS codec_openh264 codec_opencoreamr bcrypt)
