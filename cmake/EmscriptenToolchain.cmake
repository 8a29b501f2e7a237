# EmscriptenToolchain.cmake -- the browser build's toolchain (the web presets): Emscripten's own toolchain file, found from the emcc on PATH.
#
# Each distribution keeps Emscripten somewhere else (Debian in /usr/share/emscripten,
# emsdk in its own folder); emcc is on PATH wherever it is installed, and its
# toolchain file lies at cmake/Modules/Platform/Emscripten.cmake beside the real
# emcc. `emcmake cmake --preset web` works as well: emcmake names the same file.
find_program(WENDRAKE_EMCC emcc)
if(NOT WENDRAKE_EMCC)
  message(FATAL_ERROR "the browser build needs Emscripten's emcc on PATH (scripts/setup.sh web installs it)")
endif()
get_filename_component(wendrake_emscripten_root "${WENDRAKE_EMCC}" REALPATH)
get_filename_component(wendrake_emscripten_root "${wendrake_emscripten_root}" DIRECTORY)
set(wendrake_emscripten_toolchain "${wendrake_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${wendrake_emscripten_toolchain}")
  message(FATAL_ERROR "no Emscripten toolchain file at ${wendrake_emscripten_toolchain} (beside ${WENDRAKE_EMCC})")
endif()
include("${wendrake_emscripten_toolchain}")
