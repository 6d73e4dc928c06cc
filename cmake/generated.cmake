# Data converted at build time from Debian packages:
#  - the character ROM (CP437, 8x8, 8x14, 8x16) from console-data's PSF fonts
#  - the stroke font from hershey-fonts-data
set(TALPA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${TALPA_GENERATED_DIR})
# The version, in one place: the project() line.
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${TALPA_GENERATED_DIR}/talpa_version.h @ONLY)
set(TALPA_GENERATED_SOURCES "")
set(TALPA_GFX_GENERATED_SOURCES "")

set(TALPA_CONSOLEFONTS_DIR /usr/share/consolefonts CACHE PATH "console-data PSF fonts")
set(TALPA_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "hershey-fonts-data fonts")

# A converter runs here at build time: in a cross build it is compiled with the
# host's compiler, not for the target.
function(talpa_converter name libs)
  set(src ${CMAKE_SOURCE_DIR}/cmake/${name}.cpp)
  if(CMAKE_CROSSCOMPILING)
    find_program(TALPA_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
    set(exe ${CMAKE_BINARY_DIR}/host/${name})
    add_custom_command(OUTPUT ${exe}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
      COMMAND ${TALPA_HOST_CXX} -std=c++20 -O2 -o ${exe} ${src} ${libs}
      DEPENDS ${src}
      COMMENT "Building the converter ${name} for this machine")
    set(${name}_exe ${exe} PARENT_SCOPE)
  else()
    add_executable(${name} ${src})
    if(libs)
      target_link_libraries(${name} PRIVATE ZLIB::ZLIB)
    endif()
    set(${name}_exe ${name} PARENT_SCOPE)
  endif()
endfunction()

if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/gen_rom_font.cpp)
  talpa_converter(gen_rom_font -lz)
  add_custom_command(
    OUTPUT ${TALPA_GENERATED_DIR}/rom_font_data.cpp
    COMMAND ${gen_rom_font_exe} ${TALPA_CONSOLEFONTS_DIR} ${TALPA_GENERATED_DIR}/rom_font_data.cpp
    DEPENDS ${gen_rom_font_exe}
    COMMENT "Converting the character ROM from console-data")
  list(APPEND TALPA_GENERATED_SOURCES ${TALPA_GENERATED_DIR}/rom_font_data.cpp)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/gen_stroke_font.cpp)
  talpa_converter(gen_stroke_font "")
  add_custom_command(
    OUTPUT ${TALPA_GENERATED_DIR}/stroke_font_data.cpp
    COMMAND ${gen_stroke_font_exe} ${TALPA_HERSHEY_DIR}/rowmans.jhf ${TALPA_GENERATED_DIR}/stroke_font_data.cpp
    DEPENDS ${gen_stroke_font_exe}
    COMMENT "Converting the stroke font from hershey-fonts-data")
  list(APPEND TALPA_GFX_GENERATED_SOURCES ${TALPA_GENERATED_DIR}/stroke_font_data.cpp)
endif()
