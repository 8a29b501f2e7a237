# EmbedFile.cmake -- turns a file's bytes into a C++ array in a generated header, at configure time.

# wendrake_embed_file(FILE HEADER NAME): HEADER defines `NAME`, an array of
# FILE's bytes. CMake configures again when FILE changes.
function(wendrake_embed_file file header name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # 16 bytes a line.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  get_filename_component(shown ${file} NAME)
  file(CONFIGURE OUTPUT ${header} CONTENT
"// ${name}: the bytes of ${shown}, written by CMake (cmake/EmbedFile.cmake); do not edit.
static const unsigned char ${name}[] = {
    ${bytes}
};
" @ONLY)
endfunction()
