# FromSource.cmake -- the libraries of the builds for other targets (the browser, Windows): built from Debian's source packages by scripts/sdl-from-source.sh and scripts/libs-from-source.sh, given the target names the desktop build finds them by, so that the same link lines serve every build.

# wendrake_sdl_from_source(FOLDER SCRIPT_TARGET [LIBRARY...]): the target
# PkgConfig::SDL12 on FOLDER/include/SDL and FOLDER/lib/libSDL.a, then the
# LIBRARYs (what the target's SDL needs of the system); a fatal error where
# FOLDER holds no SDL, naming the script to run for SCRIPT_TARGET.
function(wendrake_sdl_from_source folder script_target)
  if(NOT EXISTS "${folder}/lib/libSDL.a")
    message(FATAL_ERROR "no SDL 1.2 in '${folder}': run scripts/sdl-from-source.sh ${script_target} and name the folder it prints")
  endif()
  add_library(PkgConfig::SDL12 INTERFACE IMPORTED GLOBAL)
  # -I, ahead of any SDL headers the compiler sees by itself (Emscripten's own).
  target_compile_options(PkgConfig::SDL12 INTERFACE "-I${folder}/include/SDL")
  target_link_libraries(PkgConfig::SDL12 INTERFACE "${folder}/lib/libSDL.a" ${ARGN})
endfunction()

# wendrake_libs_from_source(FOLDER SCRIPT_TARGET): PkgConfig::ZLIB,
# PkgConfig::ZSTD, PkgConfig::TINYXML2, nlohmann_json::nlohmann_json and
# PNG::PNG on FOLDER's include/ and lib/, and their _FOUND variables set in
# the caller's scope (a macro, for that).
macro(wendrake_libs_from_source folder script_target)
  if(NOT EXISTS "${folder}/lib/libtinyxml2.a")
    message(FATAL_ERROR "no map tools' libraries in '${folder}': run scripts/libs-from-source.sh ${script_target} and name the folder it prints")
  endif()
  foreach(wendrake_lib IN ITEMS PkgConfig::ZLIB=libz.a PkgConfig::ZSTD=libzstd.a PkgConfig::TINYXML2=libtinyxml2.a
                                nlohmann_json::nlohmann_json= PNG::PNG=libpng16.a)
    string(REPLACE "=" ";" wendrake_lib "${wendrake_lib}")
    list(POP_FRONT wendrake_lib wendrake_lib_target)
    add_library(${wendrake_lib_target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${wendrake_lib_target} INTERFACE "${folder}/include")
    if(wendrake_lib)
      target_link_libraries(${wendrake_lib_target} INTERFACE "${folder}/lib/${wendrake_lib}")
    endif()
  endforeach()
  target_link_libraries(PNG::PNG INTERFACE PkgConfig::ZLIB)
  set(PNG_FOUND TRUE)
  set(nlohmann_json_FOUND TRUE)
  set(TINYXML2_FOUND TRUE)
  set(ZLIB_FOUND TRUE)
  set(ZSTD_FOUND TRUE)
endmacro()
