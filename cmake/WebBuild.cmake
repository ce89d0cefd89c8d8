# The browser build (em++): the game as game.js + game.wasm + game.data beside index.html.
# Its libraries come from scripts/web/build-libs.sh, which prints the prefixes passed in
# RL_WEB_PREFIXES. The content that build-time tools make (sounds, packed bundles) is
# taken from a desktop tree, RL_HOST_TREE, since those tools run on the build machine.
set(RL_WEB_PREFIXES "" CACHE STRING "Install prefixes of the libraries built for the web")
set(RL_HOST_TREE "${CMAKE_SOURCE_DIR}/build" CACHE PATH "A desktop build tree with the generated content")

if(NOT RL_WEB_PREFIXES)
  message(FATAL_ERROR "RL_WEB_PREFIXES is empty: run scripts/web/build-libs.sh (make web does)")
endif()
if(NOT EXISTS ${RL_HOST_TREE}/generated/Resources OR NOT EXISTS ${RL_HOST_TREE}/StreamingAssets)
  message(FATAL_ERROR "${RL_HOST_TREE} holds no generated content: build the desktop tree first (make build)")
endif()

set(RL_WEB_LIBS SDL2_image SDL2_ttf SDL2_mixer SDL2 freetype box2d pugixml zip z)
set(RL_WEB_LINK)
foreach(lib ${RL_WEB_LIBS})
  find_library(RL_WEB_LIB_${lib} NAMES ${lib} PATHS ${RL_WEB_PREFIXES} PATH_SUFFIXES lib NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
  if(NOT RL_WEB_LIB_${lib})
    message(FATAL_ERROR "no web build of ${lib} in ${RL_WEB_PREFIXES}")
  endif()
  list(APPEND RL_WEB_LINK ${RL_WEB_LIB_${lib}})
endforeach()
set(RL_WEB_INCLUDES)
foreach(prefix ${RL_WEB_PREFIXES})
  list(APPEND RL_WEB_INCLUDES ${prefix}/include)
  if(EXISTS ${prefix}/include/SDL2)
    list(APPEND RL_WEB_INCLUDES ${prefix}/include/SDL2)
  endif()
endforeach()

file(GLOB_RECURSE RL_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp
     ${CMAKE_SOURCE_DIR}/app/*.cpp)
# The browser's fetch stands in for libcurl.
list(REMOVE_ITEM RL_WEB_SOURCES ${CMAKE_SOURCE_DIR}/engine/web/Web.cpp ${CMAKE_SOURCE_DIR}/engine/web/WebRequest.cpp)

add_executable(rumble-lane ${RL_WEB_SOURCES})
set_target_properties(rumble-lane PROPERTIES OUTPUT_NAME game RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(rumble-lane PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(rumble-lane SYSTEM PRIVATE ${RL_WEB_INCLUDES})
# Paths inside the page's file system: content and fonts are packed into game.data, the
# streaming assets are fetched from the page's origin.
target_compile_definitions(rumble-lane PRIVATE RL_SOURCE_RESOURCES="/content/Resources"
                                               RL_GENERATED_RESOURCES="/generated/Resources"
                                               RL_STREAMING_ASSETS="/StreamingAssets")
# Clang 14 takes the coroutine traits from std::experimental and says so on every routine;
# a routine hands control to the next one by a tail call (-mtail-call, in every current
# browser), and only there: clang 14 copies a struct passed by value into the caller's stack
# frame and then frees that frame by the tail call, so the callee reads whatever comes
# next there (the virtual thunks of RaycastFilter::IsRaycastLocationValid(Vector2) got a
# point from nowhere, and the stick took no touch); no sibling calls keeps the routines'
# own tail calls, which the coroutine lowering marks as musttail; the web requests leave
# the transfer library's fields of their classes unused.
target_compile_options(rumble-lane PRIVATE -O2 -fexceptions -mtail-call -fno-optimize-sibling-calls
                                           -Wno-deprecated-experimental-coroutine
                                           -Wno-unused-private-field
                                           "SHELL:-include ${CMAKE_SOURCE_DIR}/engine/core/CharConv.h")

set(RL_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_libraries(rumble-lane PRIVATE ${RL_WEB_LINK})
target_link_options(
  rumble-lane PRIVATE
  -O2
  -fexceptions
  -mtail-call
  -sFETCH=1
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=128MB
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  # SDL's browser audio resumes its context at the first gesture through these.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  --pre-js=${CMAKE_SOURCE_DIR}/web/pre.js
  --preload-file=${CMAKE_SOURCE_DIR}/content/Resources@/content/Resources
  --preload-file=${RL_HOST_TREE}/generated/Resources@/generated/Resources
  --preload-file=${RL_FONT_FILE}@${RL_FONT_FILE})
set_property(TARGET rumble-lane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

# The page, and the streaming assets the download screen fetches over HTTP.
add_custom_command(
  TARGET rumble-lane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${RL_HOST_TREE}/StreamingAssets ${CMAKE_BINARY_DIR}/StreamingAssets
  VERBATIM)
