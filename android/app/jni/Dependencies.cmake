# The libraries of the phone build, built from their sources, which sit beside this file
# (see the README's Android section for where each comes from). Each is given the
# target name the desktop build gets from pkg-config or its package, so the rest of the
# project builds as it is.
set(RL_JNI ${CMAKE_CURRENT_LIST_DIR})
foreach(dir SDL SDL_image SDL_ttf SDL_mixer box2d pugixml libzip curl CLI11)
  if(NOT EXISTS ${RL_JNI}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "android/app/jni/${dir}: the ${dir} sources are missing (see the README)")
  endif()
endforeach()

# SDL itself is the one shared library beside the game's, as SDL's Java activity loads it.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory(${RL_JNI}/SDL ${CMAKE_BINARY_DIR}/jni/SDL)

set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
# SVG through SDL_image's own reader, WAV through SDL_mixer's, fonts through the bundled
# freetype without harfbuzz.
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_AVIF OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_JXL OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_TIF OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_WEBP OFF CACHE BOOL "" FORCE)
add_subdirectory(${RL_JNI}/SDL_image ${CMAKE_BINARY_DIR}/jni/SDL_image)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory(${RL_JNI}/SDL_ttf ${CMAKE_BINARY_DIR}/jni/SDL_ttf)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
foreach(codec FLAC MOD MIDI OPUS MP3 WAVPACK)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_VORBIS STB CACHE STRING "" FORCE)
add_subdirectory(${RL_JNI}/SDL_mixer ${CMAKE_BINARY_DIR}/jni/SDL_mixer)

set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
add_subdirectory(${RL_JNI}/box2d ${CMAKE_BINARY_DIR}/jni/box2d)
add_subdirectory(${RL_JNI}/pugixml ${CMAKE_BINARY_DIR}/jni/pugixml)
# The NDK has zlib; libzip needs nothing else for the bundles (deflate, no encryption).
foreach(opt ENABLE_BZIP2 ENABLE_LZMA ENABLE_ZSTD ENABLE_OPENSSL ENABLE_GNUTLS ENABLE_MBEDTLS ENABLE_COMMONCRYPTO
            ENABLE_WINDOWS_CRYPTO BUILD_TOOLS BUILD_REGRESS BUILD_EXAMPLES BUILD_DOC)
  set(${opt} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${RL_JNI}/libzip ${CMAKE_BINARY_DIR}/jni/libzip)
# Downloads go to the game's own server; a TLS backend (e.g. mbedTLS beside curl) is
# needed for https addresses.
set(BUILD_CURL_EXE OFF CACHE BOOL "" FORCE)
set(CURL_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
add_subdirectory(${RL_JNI}/curl ${CMAKE_BINARY_DIR}/jni/curl)
add_subdirectory(${RL_JNI}/CLI11 ${CMAKE_BINARY_DIR}/jni/CLI11)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image-static
                      SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE pugixml::pugixml)
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBZIP INTERFACE zip)
add_library(PkgConfig::CURL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::CURL INTERFACE CURL::libcurl)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()
# log for SDL's messages, android for the activity's window.
target_link_libraries(PkgConfig::SDL2 INTERFACE log android)
