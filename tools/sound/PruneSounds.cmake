cmake_minimum_required(VERSION 3.20)
# Removes generated clips whose source is gone. FOLDER: the generated Sound folder;
# MANIFEST: the file listing every clip the build makes.
file(READ ${MANIFEST} keep)
file(GLOB_RECURSE present ${FOLDER}/*.wav)
foreach(clip IN LISTS present)
  if(NOT clip IN_LIST keep)
    message(STATUS "Removing stale ${clip}")
    file(REMOVE ${clip})
  endif()
endforeach()
