# LeftOut.cmake -- one status line for each part of the build that is not built because something it needs is missing.
#
# The game needs only SDL 1.2 (and CMake, pkg-config, a C++17 compiler); every
# tool, the test suite, the manual pages and the test programs need more. Where
# that is missing, the part is left out with one line saying what and why, and
# the rest configures and builds as usual.

# wendrake_left_out(WHAT WHY): prints "Left out: WHAT: WHY" and remembers the
# folder that left it out in the global property WENDRAKE_LEFT_OUT_DIRS, from
# which tests/ learns whether every tool is built.
function(wendrake_left_out what why)
  message(STATUS "Left out: ${what}: ${why}")
  set_property(GLOBAL APPEND PROPERTY WENDRAKE_LEFT_OUT_DIRS "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# wendrake_missing(OUT NAME FOUND [NAME FOUND ...]): OUT is the NAMEs whose FOUND
# variable is false, joined by ", " (empty when all were found).
function(wendrake_missing out)
  set(pairs ${ARGN})
  set(missing)
  while(pairs)
    list(POP_FRONT pairs name found)
    if(NOT ${found})
      list(APPEND missing "${name}")
    endif()
  endwhile()
  list(JOIN missing ", " text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
