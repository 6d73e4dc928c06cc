# The browser build (emcmake, from `make web`): the same player with the
# browser backend in place of the window, linked into talpa.js + talpa.wasm.
# TALPA_NATIVE_BUILD is a native build dir whose generated/ sources (the
# character ROM, the stroke font) are used as they are: the converters are
# native programs. TALPA_WEB_DEPS holds the libraries from scripts/build-web-libs.
set(TALPA_NATIVE_BUILD "" CACHE PATH "native build dir with generated/ sources")
set(TALPA_WEB_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "scripts/build-web-libs prefix")
if(NOT EXISTS ${TALPA_NATIVE_BUILD}/generated/rom_font_data.cpp)
  message(FATAL_ERROR "TALPA_NATIVE_BUILD must name a built native build dir (make build)")
endif()
foreach(lib gif samplerate)
  if(NOT EXISTS ${TALPA_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "no ${TALPA_WEB_DEPS}/lib/lib${lib}.a: run scripts/build-web-libs ${TALPA_WEB_DEPS}")
  endif()
  add_library(web_${lib} STATIC IMPORTED)
  set_target_properties(web_${lib} PROPERTIES IMPORTED_LOCATION ${TALPA_WEB_DEPS}/lib/lib${lib}.a
                                              INTERFACE_INCLUDE_DIRECTORIES ${TALPA_WEB_DEPS}/include)
endforeach()

# -O2: with Asyncify it gives both the smaller and the faster runtime. The end
# of a run is an exception caught in main (ARCHITECTURE.md).
add_compile_options(-O2 -fexceptions)

set(TALPA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/version.h.in ${TALPA_GENERATED_DIR}/talpa_version.h @ONLY)

include(${CMAKE_SOURCE_DIR}/cmake/floors.cmake)
# The same floors as the native build, with the page's rooms (cmake/floors.cmake):
# its backend, the POSIX half and the page's own ways with archives, PNG
# files, threads and sound (ARCHITECTURE.md).
function(talpa_web_library name)
  talpa_floor_sources(srcs ${name} WEB)
  if(NOT srcs)
    add_library(talpa_${name} INTERFACE)
    target_include_directories(talpa_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src ${TALPA_GENERATED_DIR})
    return()
  endif()
  add_library(talpa_${name} STATIC ${srcs})
  target_include_directories(talpa_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${TALPA_GENERATED_DIR})
  # As clean as the native build (clang: sign conversions aside, and the
  # narrowing to wasm32's 32-bit size_t, which the 64-bit native build never sees).
  target_compile_options(talpa_${name} PRIVATE -Wshadow -Wconversion -Wno-sign-conversion
                         -Wno-shorten-64-to-32)
  talpa_floor_below(below ${name})
  target_link_libraries(talpa_${name} PUBLIC ${below})
endfunction()
foreach(floor ${TALPA_FLOORS})
  talpa_web_library(${floor})
endforeach()
target_link_libraries(talpa_sound PUBLIC web_samplerate)
target_sources(talpa_platform PRIVATE ${TALPA_NATIVE_BUILD}/generated/rom_font_data.cpp)
target_link_libraries(talpa_gfx PUBLIC web_gif)
target_sources(talpa_gfx PRIVATE ${TALPA_NATIVE_BUILD}/generated/stroke_font_data.cpp)
add_library(talpa_player INTERFACE)
target_link_libraries(talpa_player INTERFACE talpa_program)

set(web_dir ${CMAKE_SOURCE_DIR}/web)
add_executable(talpa src/program/main.cpp)
target_link_libraries(talpa PRIVATE talpa_player)
# The C libraries never wait, but Asyncify takes every call through a
# function pointer (giflib's reader, the resampler's converters) for one that
# might and instruments it: their functions are named to it as never unwinding.
# It matches by name, so the link keeps the names and the wasm is stripped of
# them after.
find_program(TALPA_EMNM emnm REQUIRED)
find_program(TALPA_OBJCOPY NAMES llvm-objcopy-14 llvm-objcopy REQUIRED)
set(asyncify_remove ${CMAKE_BINARY_DIR}/asyncify-remove.json)
add_custom_command(
  OUTPUT ${asyncify_remove}
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/asyncify_remove.sh ${TALPA_EMNM} ${asyncify_remove}
          ${TALPA_WEB_DEPS}/lib/libgif.a ${TALPA_WEB_DEPS}/lib/libsamplerate.a
  DEPENDS ${TALPA_WEB_DEPS}/lib/libgif.a ${TALPA_WEB_DEPS}/lib/libsamplerate.a
  VERBATIM)
add_custom_target(web_asyncify_remove DEPENDS ${asyncify_remove})
add_dependencies(talpa web_asyncify_remove)
# Blocking waits unwind to the browser's event loop (Asyncify) and resume
# from the timer or the input event that ends them.
target_link_options(talpa PRIVATE
  -O2 -fexceptions --profiling-funcs
  -sASYNCIFY -sASYNCIFY_IMPORTS=[talpa_js_wait,talpa_js_decode_sound,talpa_js_speak] -sASYNCIFY_REMOVE=@${asyncify_remove}
  -sMODULARIZE -sEXPORT_NAME=createTalpa
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain]
  -sINVOKE_RUN=0
  --js-library ${web_dir}/library_talpa.js)
set_target_properties(talpa PROPERTIES SUFFIX ".js"
                      LINK_DEPENDS "${web_dir}/library_talpa.js;${asyncify_remove}")

# build-web/runtime: what talpa-web copies into every page. Over HTTP the
# page compiles talpa.wasm as it streams in; a file:// page cannot fetch it,
# so talpa-wasm.js holds it once more as a script.
set(runtime_dir ${CMAKE_BINARY_DIR}/runtime)
add_custom_command(
  OUTPUT ${runtime_dir}/talpa.js ${runtime_dir}/talpa.wasm ${runtime_dir}/talpa-wasm.js
         ${runtime_dir}/talpa-page.js ${runtime_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:talpa> ${web_dir}/talpa-page.js
          ${web_dir}/index.html ${runtime_dir}/
  COMMAND ${TALPA_OBJCOPY} --remove-section=name ${CMAKE_BINARY_DIR}/talpa.wasm
          ${runtime_dir}/talpa.wasm
  COMMAND sh -c "{ printf 'talpaWasmBinary(\"'; base64 -w0 ${runtime_dir}/talpa.wasm; printf '\");\\n'; } > ${runtime_dir}/talpa-wasm.js"
  DEPENDS talpa ${web_dir}/talpa-page.js ${web_dir}/index.html
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(web_runtime ALL DEPENDS ${runtime_dir}/talpa.js ${runtime_dir}/talpa-page.js)

# The page's archive reader: a module of its own (talpa-archive.js and .wasm),
# which the player page fetches only when it opens an archive.
set(web_archive_libs archive lzma zstd bz2 z)
foreach(lib ${web_archive_libs})
  if(NOT EXISTS ${TALPA_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "no ${TALPA_WEB_DEPS}/lib/lib${lib}.a: run scripts/build-web-libs ${TALPA_WEB_DEPS}")
  endif()
endforeach()
add_executable(talpa_archive ${web_dir}/archive/talpa_archive.cpp)
target_include_directories(talpa_archive PRIVATE ${TALPA_WEB_DEPS}/include)
target_compile_options(talpa_archive PRIVATE -Os -fno-exceptions)
list(TRANSFORM web_archive_libs PREPEND ${TALPA_WEB_DEPS}/lib/lib)
list(TRANSFORM web_archive_libs APPEND .a)
target_link_libraries(talpa_archive PRIVATE ${web_archive_libs})
target_link_options(talpa_archive PRIVATE
  -Os -fno-exceptions
  -sMODULARIZE -sEXPORT_NAME=createTalpaArchive
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=[_malloc,_free]
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString])
set_target_properties(talpa_archive PROPERTIES OUTPUT_NAME talpa-archive SUFFIX ".js")

# The page's sound decoder: the player's own reading of sound files with
# libsndfile, a module of its own (talpa-sound.js and .wasm) that the page
# fetches when a presentation first plays a sound file it did not bring decoded.
if(NOT EXISTS ${TALPA_WEB_DEPS}/lib/libsndfile.a)
  message(FATAL_ERROR "no ${TALPA_WEB_DEPS}/lib/libsndfile.a: run scripts/build-web-libs ${TALPA_WEB_DEPS}")
endif()
set(sound_dir ${CMAKE_SOURCE_DIR}/src/sound)
add_executable(talpa_sound_module ${web_dir}/sound/talpa_sound.cpp ${sound_dir}/sound.cpp
               ${sound_dir}/sound_file.cpp ${sound_dir}/voc_reader.cpp ${sound_dir}/creative_adpcm.cpp
               ${sound_dir}/packed_sound.cpp ${sound_dir}/libsndfile/sndfile_decode.cpp)
target_include_directories(talpa_sound_module PRIVATE ${CMAKE_SOURCE_DIR}/src ${TALPA_GENERATED_DIR}
                           ${TALPA_WEB_DEPS}/include)
target_compile_options(talpa_sound_module PRIVATE -Os)
target_link_libraries(talpa_sound_module PRIVATE ${TALPA_WEB_DEPS}/lib/libsndfile.a)
target_link_options(talpa_sound_module PRIVATE
  -Os -sMODULARIZE -sEXPORT_NAME=createTalpaSound
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=[_malloc,_free])
set_target_properties(talpa_sound_module PROPERTIES OUTPUT_NAME talpa-sound SUFFIX ".js")

# The page's speech: the player's espeak-ng speech, a module of its own
# (talpa-speech.js, .wasm and .data: the English voice data of Debian's
# espeak-ng-data) that the page fetches when a presentation first says a
# sentence it did not bring spoken.
set(TALPA_ESPEAK_DATA /usr/lib/x86_64-linux-gnu/espeak-ng-data CACHE PATH "espeak-ng-data for the page")
if(NOT EXISTS ${TALPA_WEB_DEPS}/lib/libespeak-ng.a)
  message(FATAL_ERROR "no ${TALPA_WEB_DEPS}/lib/libespeak-ng.a: run scripts/build-web-libs ${TALPA_WEB_DEPS}")
endif()
if(NOT EXISTS ${TALPA_ESPEAK_DATA}/en_dict)
  message(FATAL_ERROR "no ${TALPA_ESPEAK_DATA}/en_dict: install espeak-ng-data")
endif()
set(speech_data ${CMAKE_BINARY_DIR}/speech-data/espeak-ng-data)
file(MAKE_DIRECTORY ${speech_data})
file(COPY ${TALPA_ESPEAK_DATA}/phontab ${TALPA_ESPEAK_DATA}/phonindex ${TALPA_ESPEAK_DATA}/phondata
          ${TALPA_ESPEAK_DATA}/intonations ${TALPA_ESPEAK_DATA}/en_dict DESTINATION ${speech_data})
file(COPY ${TALPA_ESPEAK_DATA}/lang/gmw DESTINATION ${speech_data}/lang)
add_executable(talpa_speech_module ${web_dir}/speech/talpa_speech.cpp ${sound_dir}/sound.cpp
               ${sound_dir}/packed_sound.cpp ${sound_dir}/espeak/speech.cpp)
target_include_directories(talpa_speech_module PRIVATE ${CMAKE_SOURCE_DIR}/src ${TALPA_GENERATED_DIR}
                           ${TALPA_WEB_DEPS}/include)
target_compile_options(talpa_speech_module PRIVATE -Os -fno-exceptions)
target_link_libraries(talpa_speech_module PRIVATE ${TALPA_WEB_DEPS}/lib/libespeak-ng.a)
target_link_options(talpa_speech_module PRIVATE
  -Os -fno-exceptions -sMODULARIZE -sEXPORT_NAME=createTalpaSpeech
  -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  --preload-file ${speech_data}@/espeak-ng-data
  -sEXPORTED_FUNCTIONS=[_malloc,_free])
set_target_properties(talpa_speech_module PROPERTIES OUTPUT_NAME talpa-speech SUFFIX ".js")

# build-web/player: the page that opens any presentation itself (a file, a
# folder or ?src=URL), and the <talpa-player> element it is made of. The
# runtime folder holds them too (the page as player.html), for talpa-web --player.
set(player_dir ${CMAKE_BINARY_DIR}/player)
set(player_files talpa-player.js talpa.js talpa.wasm talpa-archive.js talpa-archive.wasm
                 talpa-sound.js talpa-sound.wasm talpa-speech.js talpa-speech.wasm talpa-speech.data)
add_custom_command(
  OUTPUT ${player_dir}/index.html ${player_dir}/talpa-player.js ${player_dir}/talpa-archive.wasm
         ${runtime_dir}/player.html ${runtime_dir}/talpa-player.js ${runtime_dir}/talpa-archive.js
         ${runtime_dir}/talpa-archive.wasm ${runtime_dir}/talpa-sound.js ${runtime_dir}/talpa-sound.wasm
         ${runtime_dir}/talpa-speech.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${player_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/talpa-player.js $<TARGET_FILE:talpa_archive>
          $<TARGET_FILE_DIR:talpa_archive>/talpa-archive.wasm $<TARGET_FILE:talpa_sound_module>
          $<TARGET_FILE_DIR:talpa_sound_module>/talpa-sound.wasm $<TARGET_FILE:talpa_speech_module>
          $<TARGET_FILE_DIR:talpa_speech_module>/talpa-speech.wasm
          $<TARGET_FILE_DIR:talpa_speech_module>/talpa-speech.data ${runtime_dir}/
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/player/index.html ${runtime_dir}/player.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/player/index.html ${player_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E chdir ${runtime_dir} ${CMAKE_COMMAND} -E copy ${player_files} ${player_dir}/
  DEPENDS talpa_archive talpa_sound_module talpa_speech_module ${runtime_dir}/talpa.js ${runtime_dir}/talpa.wasm ${web_dir}/player/index.html
          ${web_dir}/talpa-player.js
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  VERBATIM)
add_custom_target(web_player ALL DEPENDS ${player_dir}/index.html ${runtime_dir}/player.html)
add_dependencies(web_player web_runtime)
