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

if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/gen_rom_font.cpp)
  add_executable(gen_rom_font ${CMAKE_SOURCE_DIR}/cmake/gen_rom_font.cpp)
  target_link_libraries(gen_rom_font PRIVATE ZLIB::ZLIB)
  add_custom_command(
    OUTPUT ${TALPA_GENERATED_DIR}/rom_font_data.cpp
    COMMAND gen_rom_font ${TALPA_CONSOLEFONTS_DIR} ${TALPA_GENERATED_DIR}/rom_font_data.cpp
    DEPENDS gen_rom_font
    COMMENT "Converting the character ROM from console-data")
  list(APPEND TALPA_GENERATED_SOURCES ${TALPA_GENERATED_DIR}/rom_font_data.cpp)
endif()

if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/gen_stroke_font.cpp)
  add_executable(gen_stroke_font ${CMAKE_SOURCE_DIR}/cmake/gen_stroke_font.cpp)
  add_custom_command(
    OUTPUT ${TALPA_GENERATED_DIR}/stroke_font_data.cpp
    COMMAND gen_stroke_font ${TALPA_HERSHEY_DIR}/rowmans.jhf ${TALPA_GENERATED_DIR}/stroke_font_data.cpp
    DEPENDS gen_stroke_font
    COMMENT "Converting the stroke font from hershey-fonts-data")
  list(APPEND TALPA_GFX_GENERATED_SOURCES ${TALPA_GENERATED_DIR}/stroke_font_data.cpp)
endif()
