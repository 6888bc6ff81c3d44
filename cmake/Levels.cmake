# Reads cmake/levels.txt, the table of our libraries and the libraries of ours each may use.
# Used at configure time (tavrix_link_levels) and by the layering test (check_levels.cmake).

# tavrix_read_levels(<file>) sets, in the caller's scope:
#   LEVEL_NAMES                   the entries in table order
#   LEVEL_<name>_PATHS            the folders and files of the entry (relative to the root)
#   LEVEL_<name>_PUBLIC           the libraries its headers expose
#   LEVEL_<name>_PRIVATE          the libraries only its sources use
macro(tavrix_read_levels file)
  file(STRINGS "${file}" _levels_lines)
  set(LEVEL_NAMES "")
  set(_levels_entries "")
  set(_levels_current "")
  foreach(_levels_line IN LISTS _levels_lines)
    string(REGEX REPLACE "#.*$" "" _levels_line "${_levels_line}")
    if(_levels_line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(_levels_line MATCHES "^[ \t]")
      # An indented line continues the entry above it.
      string(APPEND _levels_current " ${_levels_line}")
    else()
      if(NOT _levels_current STREQUAL "")
        list(APPEND _levels_entries "${_levels_current}")
      endif()
      set(_levels_current "${_levels_line}")
    endif()
  endforeach()
  if(NOT _levels_current STREQUAL "")
    list(APPEND _levels_entries "${_levels_current}")
  endif()
  foreach(_levels_entry IN LISTS _levels_entries)
    separate_arguments(_levels_words UNIX_COMMAND "${_levels_entry}")
    list(POP_FRONT _levels_words _levels_name)
    cmake_parse_arguments(_levels "" "" "PUBLIC;PRIVATE" ${_levels_words})
    if(NOT _levels_UNPARSED_ARGUMENTS)
      message(FATAL_ERROR "levels: the entry ${_levels_name} names no folder")
    endif()
    list(APPEND LEVEL_NAMES ${_levels_name})
    set(LEVEL_${_levels_name}_PATHS ${_levels_UNPARSED_ARGUMENTS})
    set(LEVEL_${_levels_name}_PUBLIC ${_levels_PUBLIC})
    set(LEVEL_${_levels_name}_PRIVATE ${_levels_PRIVATE})
  endforeach()
endmacro()

# tavrix_link_levels(): links every target of the table to the libraries listed for it.
# Called once at the end of the top-level CMakeLists.txt, when every target exists; a target
# of the table that this configuration does not build (e.g. the stand-ins on macOS) is skipped.
function(tavrix_link_levels)
  tavrix_read_levels(${PROJECT_SOURCE_DIR}/cmake/levels.txt)
  foreach(name IN LISTS LEVEL_NAMES)
    if(NOT TARGET ${name})
      continue()
    endif()
    foreach(dep IN LISTS LEVEL_${name}_PUBLIC LEVEL_${name}_PRIVATE)
      if(NOT TARGET ${dep})
        message(FATAL_ERROR "levels: ${name} uses ${dep}, which is no target")
      endif()
    endforeach()
    target_link_libraries(${name} PUBLIC ${LEVEL_${name}_PUBLIC}
                                  PRIVATE ${LEVEL_${name}_PRIVATE})
  endforeach()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/levels.txt)
endfunction()
