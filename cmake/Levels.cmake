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

# tavrix_include_root(<name>): gives the library <name> of the table an include root of its
# own, <build>/include_roots/<name>, holding only its folders: a symbolic link per folder, named
# by the folder's path below src/ (or tools/), so that its headers are still included from the
# top ("common/net/http_client.h"). The root is the library's public include folder: its own
# sources and whoever links it see it, and nothing else of the tree, so the compiler refuses an
# include of a library the table does not let a target use. A folder holding another library's
# folder (models/record, widgets/enums) shows that library too, so it must expose it (PUBLIC).
# A library whose folder is a top folder of its own (core/) includes its headers by file name
# and keeps that folder as its include folder.
function(tavrix_include_root name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "EXECUTABLE")
    return()
  endif()
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  set(folders "")
  foreach(path IN LISTS LEVEL_${name}_PATHS)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${path} AND path MATCHES "^(src|tools)/(.+)$")
      set(link ${root}/${CMAKE_MATCH_2})
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} SYMBOLIC)
      list(APPEND folders ${path})
    endif()
  endforeach()
  if(NOT folders)
    return()
  endif()
  foreach(other IN LISTS LEVEL_NAMES)
    if(other STREQUAL name OR NOT TARGET ${other} OR other IN_LIST LEVEL_${name}_PUBLIC)
      continue()
    endif()
    get_target_property(other_type ${other} TYPE)
    if(other_type STREQUAL "EXECUTABLE")
      continue()
    endif()
    foreach(folder IN LISTS folders)
      foreach(path IN LISTS LEVEL_${other}_PATHS)
        if(path MATCHES "^${folder}/")
          message(FATAL_ERROR "levels: ${folder} (${name}) holds ${path} of ${other}, which "
                              "${name} does not expose (PUBLIC): its include root would show it")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${root})
  else()
    target_include_directories(${name} PUBLIC ${root})
  endif()
endfunction()

# tavrix_link_levels(): links every target of the table to the libraries listed for it and
# gives every library its include root (tavrix_include_root).
# Called once at the end of the top-level CMakeLists.txt, when every target exists; a target
# of the table that this configuration does not build (e.g. the stand-ins on macOS) is skipped.
function(tavrix_link_levels)
  tavrix_read_levels(${PROJECT_SOURCE_DIR}/cmake/levels.txt)
  # Made afresh each time, so a folder moved or a library removed leaves no root behind.
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/include_roots)
  foreach(name IN LISTS LEVEL_NAMES)
    if(NOT TARGET ${name})
      continue()
    endif()
    tavrix_include_root(${name})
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
