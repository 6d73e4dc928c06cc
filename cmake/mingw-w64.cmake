# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# for std::thread and std::mutex). Libraries come from the mingw sysroot and
# from TALPA_WINDOWS_DEPS, where scripts/build-windows-deps installs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALPA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALPA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALPA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TALPA_MINGW}-windres)
set(CMAKE_AR ${TALPA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TALPA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TALPA_MINGW})
if(DEFINED ENV{TALPA_WINDOWS_DEPS})
  list(PREPEND CMAKE_FIND_ROOT_PATH $ENV{TALPA_WINDOWS_DEPS})
endif()
if(TALPA_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TALPA_WINDOWS_DEPS})
endif()
# pkg-config reads only the .pc files of that prefix.
foreach(deps $ENV{TALPA_WINDOWS_DEPS} ${TALPA_WINDOWS_DEPS})
  set(ENV{PKG_CONFIG_LIBDIR} ${deps}/lib/pkgconfig)
endforeach()
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The runtime linked in: the programs run on a clean Windows without DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Tests of the Windows build run their programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# GCC 12 warns falsely of overlapping copies inside std::string (GCC bug
# 105329) in this cross compiler's headers, and the warnings are errors.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
