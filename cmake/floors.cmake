# The floors of the player, bottom up, and the rooms (folders under src/)
# each build compiles. The native build, the web build and scripts/check-layers
# all read this list; nothing else decides where a source belongs.
#
#   talpa_floor(NAME RANK ROOM... [LINUX ROOM...] [WINDOWS ROOM...] [WEB ROOM...])
#
# A room's sources are the .cpp files directly in it (not its sub-folders,
# which are rooms of their own). Rooms before the first build keyword are in
# every build; the others only in the builds named. Floors of one rank (5)
# may not include each other. A floor links only the floors below it; a floor
# of headers alone is an interface library.

# In script mode (-P) too, with the policies of the project.
cmake_policy(VERSION 3.25)

set(TALPA_FLOORS "")

macro(talpa_floor name rank)
  set(_rooms_all "")
  set(_rooms_linux "")
  set(_rooms_windows "")
  set(_rooms_web "")
  set(_into _rooms_all)
  foreach(_arg ${ARGN})
    if(_arg STREQUAL "LINUX")
      set(_into _rooms_linux)
    elseif(_arg STREQUAL "WINDOWS")
      set(_into _rooms_windows)
    elseif(_arg STREQUAL "WEB")
      set(_into _rooms_web)
    else()
      list(APPEND ${_into} ${_arg})
    endif()
  endforeach()
  list(APPEND TALPA_FLOORS ${name})
  set(TALPA_FLOOR_${name}_RANK ${rank})
  set(TALPA_FLOOR_${name}_ROOMS ${_rooms_all})
  set(TALPA_FLOOR_${name}_ROOMS_LINUX ${_rooms_linux})
  set(TALPA_FLOOR_${name}_ROOMS_WINDOWS ${_rooms_windows})
  set(TALPA_FLOOR_${name}_ROOMS_WEB ${_rooms_web})
endmacro()

# What every floor may use: the result type (headers only).
talpa_floor(base -2 base)
# Sound as computation on bytes and samples, beneath the platform.
talpa_floor(sound -1
  sound
  LINUX sound/espeak sound/libsndfile
  WINDOWS sound/espeak sound/libsndfile
  WEB sound/no_sndfile)
# What DOS and the BIOS gave the original. The shared rooms first; then each
# build's backend, operating system half and the parts that need the native
# libraries (libarchive, libpng, libsndfile, threads), which the page does its
# own way (ARCHITECTURE.md); videos are made with FFmpeg's libraries on Linux
# only, the other builds refuse them (output/no_video).
talpa_floor(platform 0
  platform/core platform/os platform/headless platform/frame platform/input
  platform/presentation platform/output platform/audio platform/programs platform/text
  LINUX platform/os/posix platform/os/linux platform/window platform/presentation/libarchive
        platform/output/libpng platform/output/libsndfile platform/output/libav
        platform/audio/decoded
  WINDOWS platform/os/windows platform/window platform/presentation/libarchive
          platform/output/libpng platform/output/libsndfile platform/output/no_video
          platform/audio/decoded
  WEB platform/os/posix platform/os/browser platform/browser platform/output/no_video)
talpa_floor(gfx 1 gfx gfx/words)
talpa_floor(display 2 display)
talpa_floor(ui 3 ui)
talpa_floor(script 4 script)
talpa_floor(livetext 5 livetext)
talpa_floor(puzzle 5 puzzle)
talpa_floor(navigation 6 navigation navigation/chooser)
talpa_floor(program 7 program)

# The sources of floor NAME in BUILD (LINUX, WINDOWS or WEB), into OUT.
function(talpa_floor_sources out name build)
  set(srcs "")
  foreach(room ${TALPA_FLOOR_${name}_ROOMS} ${TALPA_FLOOR_${name}_ROOMS_${build}})
    file(GLOB room_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${room}/*.cpp)
    list(APPEND srcs ${room_srcs})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/src/program/main\\.cpp$")
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# The floors directly below NAME that it links (the highest rank beneath its
# own; a floor's libraries bring theirs).
function(talpa_floor_below out name)
  set(own ${TALPA_FLOOR_${name}_RANK})
  set(best "")
  foreach(other ${TALPA_FLOORS})
    set(rank ${TALPA_FLOOR_${other}_RANK})
    if(rank LESS own AND (best STREQUAL "" OR rank GREATER best))
      set(best ${rank})
    endif()
  endforeach()
  set(below "")
  foreach(other ${TALPA_FLOORS})
    if(NOT best STREQUAL "" AND TALPA_FLOOR_${other}_RANK EQUAL best)
      list(APPEND below talpa_${other})
    endif()
  endforeach()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# scripts/check-layers asks for the list with `cmake -DTALPA_PRINT_FLOORS=ON -P`:
# a line a floor, "NAME RANK ROOM...", a room of some builds only as
# ROOM=BUILD,BUILD.
if(TALPA_PRINT_FLOORS)
  foreach(name ${TALPA_FLOORS})
    set(line "${name} ${TALPA_FLOOR_${name}_RANK}")
    foreach(room ${TALPA_FLOOR_${name}_ROOMS})
      string(APPEND line " ${room}")
    endforeach()
    set(special ${TALPA_FLOOR_${name}_ROOMS_LINUX} ${TALPA_FLOOR_${name}_ROOMS_WINDOWS}
                ${TALPA_FLOOR_${name}_ROOMS_WEB})
    list(REMOVE_DUPLICATES special)
    foreach(room ${special})
      set(builds "")
      foreach(build LINUX WINDOWS WEB)
        if(room IN_LIST TALPA_FLOOR_${name}_ROOMS_${build})
          list(APPEND builds ${build})
        endif()
      endforeach()
      string(REPLACE ";" "," builds "${builds}")
      string(APPEND line " ${room}=${builds}")
    endforeach()
    message(NOTICE "${line}")
  endforeach()
endif()
