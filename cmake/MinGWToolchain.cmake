# MinGWToolchain.cmake -- the Windows build's toolchain (the windows preset): 64-bit Windows programs from Debian's MinGW-w64 cross compilers, linked statically.
#
# Nothing of the build machine's own libraries is found: SDL 1.2 and the map
# tools' libraries are the ones scripts/sdl-from-source.sh and
# scripts/libs-from-source.sh build for Windows (WENDRAKE_WINDOWS_SDL,
# WENDRAKE_WINDOWS_LIBS). Every program is linked with -static: the C and C++
# runtimes go into it, so a fresh Windows needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(wendrake_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${wendrake_mingw}-gcc)
set(CMAKE_CXX_COMPILER ${wendrake_mingw}-g++)
set(CMAKE_RC_COMPILER ${wendrake_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${wendrake_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
