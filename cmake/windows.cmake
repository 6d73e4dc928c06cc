# The Windows build: the system libraries of the platform layer, the manifest
# in every program, the player as a window program, and the zip.
target_link_libraries(talpa_platform PUBLIC winspool ole32 shell32 uuid)
# libarchive as a static library, with the compression libraries it was
# built with after it.
find_library(TALPA_LZMA_LIBRARY lzma REQUIRED)
find_library(TALPA_BZ2_LIBRARY bz2 REQUIRED)
find_library(TALPA_ZSTD_LIBRARY zstd REQUIRED)
target_compile_definitions(talpa_platform PUBLIC LIBARCHIVE_STATIC)
set_property(TARGET LibArchive::LibArchive APPEND PROPERTY INTERFACE_LINK_LIBRARIES
             ${TALPA_LZMA_LIBRARY} ${TALPA_BZ2_LIBRARY} ${TALPA_ZSTD_LIBRARY} ZLIB::ZLIB)

set(TALPA_MANIFEST_RC ${CMAKE_BINARY_DIR}/generated/manifest.rc)
file(WRITE ${TALPA_MANIFEST_RC}
     "1 24 \"${CMAKE_SOURCE_DIR}/src/platform/os/windows/talpa.manifest\"\n")
get_property(talpa_tool_targets GLOBAL PROPERTY TALPA_TOOL_TARGETS)
foreach(program talpa ${talpa_tool_targets})
  target_sources(${program} PRIVATE ${TALPA_MANIFEST_RC})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/src/platform/os/windows/talpa.manifest)
endforeach()
# No console window when started from the desktop; a console it was started
# from is attached at start-up. The tools stay console programs.
set_target_properties(talpa PROPERTIES WIN32_EXECUTABLE ON)

# A child program for the tests under Wine: writes its arguments to a file.
add_executable(talpa-test-child ${CMAKE_SOURCE_DIR}/tests/windows/child/test_child.cpp)
# A stand-in DOS emulator for them: records what TALPA gave it.
add_executable(talpa-test-dos-emulator
               ${CMAKE_SOURCE_DIR}/tests/windows/child/dos_emulator_stand_in.cpp)

# espeak-ng's voice data beside talpa.exe, where the player looks for it, as
# in the zip: the build folder's talpa.exe speaks under Wine as unpacked.
set(TALPA_ESPEAK_DATA_PARENT ${TALPA_WINDOWS_DEPS}/share)
if(NOT EXISTS ${TALPA_ESPEAK_DATA_PARENT}/espeak-ng-data/phontab)
  message(FATAL_ERROR "no espeak-ng-data in ${TALPA_ESPEAK_DATA_PARENT} (scripts/build-windows-deps)")
endif()
add_custom_command(TARGET talpa POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TALPA_ESPEAK_DATA_PARENT}/espeak-ng-data
          ${CMAKE_BINARY_DIR}/espeak-ng-data)

add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E env TALPA_ESPEAK_DATA=${TALPA_ESPEAK_DATA_PARENT}/espeak-ng-data
          ${CMAKE_SOURCE_DIR}/scripts/pack-windows ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/talpa-windows.zip
  DEPENDS talpa ${talpa_tool_targets}
  COMMENT "Packing talpa-windows.zip")
