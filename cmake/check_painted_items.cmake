# The painted items test: cmake -DROOT=<source tree> -P check_painted_items.cmake
# Fails when a class of src/ or tools/ derives from QQuickPaintedItem itself instead of from
# PaintedItem (src/widgets/painted_item.h): Qt Quick calls paint() while the leak check leaves
# its allocations out, and only PaintedItem's paint() counts what the item allocates again.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P check_painted_items.cmake")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
set(found)
foreach(file IN LISTS files)
  file(STRINGS ${file} derived REGEX "(public|protected|private)[ \t]+QQuickPaintedItem")
  if(derived AND NOT file STREQUAL "${ROOT}/src/widgets/painted_item.h")
    file(RELATIVE_PATH name ${ROOT} ${file})
    list(APPEND found ${name})
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "painted items: these derive from QQuickPaintedItem, not PaintedItem:\n"
                      "  ${text}")
endif()
