# The layering test: cmake -DROOT=<source tree> -P check_levels.cmake
# Reads the table cmake/levels.txt and fails when
#   - a file of src/, core/ or tools/ includes ("folder/file.h" or <folder/file.h>) a header of
#     a library that is neither its own library nor one it may use: the libraries listed for
#     it, and what those expose through PUBLIC in turn (what the link makes visible);
#   - a QML file of src/ or tools/ imports a QML module of ours (one a qt_add_qml_module() of
#     src/ or tools/ defines, owned by the entry of that CMakeLists.txt's folder) that its own
#     library may not use, by the same rule as an include;
#   - a C++ or QML file of src/, core/ or tools/ belongs to no entry of the table;
#   - the table names an unknown library, a folder that does not exist, or has a cycle.
# The compiler refuses an include from the top of src/ as well (each library has an include
# root of its own: tavrix_include_root in Levels.cmake), but not a relative one that climbs out
# of its folder ("../"), nor a QML import: this test is what catches those. It also names the
# rule an include breaks and reads the files a build here does not compile.
# Tests are not checked: a test may include whatever its own test target links.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_levels.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Levels.cmake)
tavrix_read_levels(${ROOT}/cmake/levels.txt)

set(problems "")

# The entries, longest path first, so that a file belongs to its most specific entry.
set(level_paths "")
foreach(name IN LISTS LEVEL_NAMES)
  foreach(path IN LISTS LEVEL_${name}_PATHS)
    if(NOT EXISTS ${ROOT}/${path})
      list(APPEND problems "the table names ${path} (${name}), which does not exist")
    endif()
    string(LENGTH "${path}" length)
    math(EXPR key "10000 - ${length}")
    list(APPEND level_paths "${key}|${path}|${name}")
  endforeach()
endforeach()
list(SORT level_paths)

# owner_of(<var> <path relative to ROOT>): the entry the path belongs to, or "".
function(owner_of var path)
  foreach(item IN LISTS level_paths)
    string(REPLACE "|" ";" parts "${item}")
    list(GET parts 1 prefix)
    list(GET parts 2 name)
    if(path STREQUAL prefix OR path MATCHES "^${prefix}/")
      set(${var} ${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} "" PARENT_SCOPE)
endfunction()

# What each library may use: its own listed libraries and, through them, whatever they expose
# publicly. The table's order is the level order, so an entry may only use entries above it.
set(seen "")
foreach(name IN LISTS LEVEL_NAMES)
  foreach(dep IN LISTS LEVEL_${name}_PUBLIC LEVEL_${name}_PRIVATE)
    if(NOT dep IN_LIST LEVEL_NAMES)
      list(APPEND problems "${name} uses ${dep}, which the table does not name")
    elseif(NOT dep IN_LIST seen)
      list(APPEND problems "${name} uses ${dep}, which stands below it in the table (a cycle)")
    endif()
  endforeach()
  set(exposed_${name} ${name})
  foreach(dep IN LISTS LEVEL_${name}_PUBLIC)
    list(APPEND exposed_${name} ${exposed_${dep}})
  endforeach()
  set(allowed_${name} ${name})
  foreach(dep IN LISTS LEVEL_${name}_PUBLIC LEVEL_${name}_PRIVATE)
    list(APPEND allowed_${name} ${exposed_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES exposed_${name})
  list(REMOVE_DUPLICATES allowed_${name})
  list(APPEND seen ${name})
endforeach()

# The QML modules of ours: each qt_add_qml_module() of src/ and tools/ names its URI, and the
# module belongs to the entry of the folder whose CMakeLists.txt defines it.
file(GLOB_RECURSE module_lists RELATIVE ${ROOT} LIST_DIRECTORIES false
     ${ROOT}/src/*CMakeLists.txt ${ROOT}/tools/*CMakeLists.txt)
list(FILTER module_lists INCLUDE REGEX "(^|/)CMakeLists\\.txt$")
foreach(list_file IN LISTS module_lists)
  file(READ ${ROOT}/${list_file} text)
  string(REGEX MATCHALL "qt_add_qml_module[ \t]*\\([^)]*URI[ \t\r\n]+[A-Za-z0-9_.]+" modules
         "${text}")
  get_filename_component(dir ${list_file} DIRECTORY)
  foreach(module IN LISTS modules)
    string(REGEX REPLACE ".*URI[ \t\r\n]+([A-Za-z0-9_.]+)$" "\\1" uri "${module}")
    owner_of(owner ${dir})
    if(owner STREQUAL "")
      list(APPEND problems "${list_file} defines the QML module ${uri} in no entry's folder")
    else()
      set(qml_module_${uri} ${owner})
    endif()
  endforeach()
endforeach()

set(roots src tools core)
file(GLOB_RECURSE files RELATIVE ${ROOT} LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/src/*.qml ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
     ${ROOT}/tools/*.qml ${ROOT}/core/*.h ${ROOT}/core/*.cpp ${ROOT}/core/*.qml)
list(SORT files)
set(checked 0)
foreach(file IN LISTS files)
  owner_of(owner ${file})
  if(owner STREQUAL "")
    list(APPEND problems "${file} belongs to no entry of cmake/levels.txt")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  if(file MATCHES "\\.qml$")
    # An import of one of our QML modules follows the table as an include does.
    file(STRINGS ${ROOT}/${file} imports REGEX "^[ \t]*import[ \t]+[A-Za-z_]")
    foreach(line IN LISTS imports)
      string(REGEX REPLACE "^[ \t]*import[ \t]+([A-Za-z0-9_.]+).*$" "\\1" uri "${line}")
      if(NOT DEFINED qml_module_${uri})
        continue()
      endif()
      set(used ${qml_module_${uri}})
      if(NOT used IN_LIST allowed_${owner})
        list(APPEND problems
             "${file} (${owner}) imports ${uri} of ${used}, which ${owner} may not use")
      endif()
    endforeach()
    continue()
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*$" "\\1;\\2" parsed
           "${line}")
    list(GET parsed 0 form)
    list(GET parsed 1 header)
    # A quoted name is looked up beside the including file first, as the compiler looks; both
    # forms then under an include root whose folder of that name exists (generated headers have
    # no file in the tree; <QtCore/...>, <nlohmann/...> name no folder of ours).
    set(target "")
    if(form STREQUAL "\"" AND EXISTS ${ROOT}/${dir}/${header})
      cmake_path(SET target NORMALIZE "${dir}/${header}")
    elseif(header MATCHES "^([^/]+)/")
      foreach(root IN LISTS roots)
        if(IS_DIRECTORY ${ROOT}/${root}/${CMAKE_MATCH_1})
          set(target ${root}/${header})
          break()
        endif()
      endforeach()
    endif()
    if(target STREQUAL "")
      continue()
    endif()
    owner_of(used ${target})
    if(used STREQUAL "" OR used IN_LIST allowed_${owner})
      continue()
    endif()
    list(APPEND problems
         "${file} (${owner}) includes ${header} of ${used}, which ${owner} may not use")
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "layering: ${count} problem(s):\n  ${text}\n"
                      "Fix the include or the import or, when the dependency is meant, add it to "
                      "cmake/levels.txt (an entry may only use entries above it).")
endif()
message(STATUS "layering: ${checked} files follow cmake/levels.txt")
