# WindowsProgram.cmake -- what a Windows program of the build carries besides its code: a manifest, the version Explorer shows and, for the game's, its icon.

# wendrake_windows_program(TARGET DESCRIPTION [ICON FILE]): compiles
# packaging/windows/program.rc.in for TARGET, with the manifest made from
# packaging/windows/wendrake.manifest.in, into TARGET.
function(wendrake_windows_program target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "ICON" "")
  get_target_property(NAME ${target} OUTPUT_NAME)
  if(NOT NAME)
    set(NAME ${target})
  endif()
  set(DESCRIPTION "${description}")
  set(out ${WENDRAKE_GENERATED_DIR}/windows)
  set(MANIFEST ${out}/${NAME}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/wendrake.manifest.in ${MANIFEST} @ONLY)
  set(ICON_LINE "")
  if(arg_ICON)
    set(ICON_LINE "1 ICON \"${arg_ICON}\"")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${out}/${NAME}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${NAME}.rc)
  set_property(SOURCE ${out}/${NAME}.rc APPEND PROPERTY OBJECT_DEPENDS ${MANIFEST} ${arg_ICON})
endfunction()
