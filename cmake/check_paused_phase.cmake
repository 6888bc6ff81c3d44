# The paused phase test: cmake -DROOT=<source tree> -P check_paused_phase.cmake
# While Qt Quick synchronises a window's scene graph the leak check leaves allocations out
# (src/common/base/leak_check.cpp), so the code of ours that Qt Quick calls there must count
# what it allocates again (LeakCheck::Checked). It does so through two bases: PaintedItem
# (src/widgets/painted_item.h) for paint() and NodeItem (src/widgets/node_item.h) for
# updatePaintNode(). Fails on a file of src/ or tools/ that runs code of its own in that phase
# another way: a class derived from QQuickPaintedItem itself, an updatePaintNode() or a
# paint(QPainter *) of its own, or a slot connected to the window's synchronising signals.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P check_paused_phase.cmake")
endif()
# What runs in the phase, and the one place of the tree allowed to name it (in code: a line with
# a comment before the name does not count).
set(kinds derives_painted updatePaintNode paint synchronizing)
set(derives_painted_regex "^[^/]*(public|protected|private)[ \t]+QQuickPaintedItem")
set(derives_painted_home src/widgets/painted_item.h)
set(updatePaintNode_regex "^[^/]*updatePaintNode[ \t]*\\(")
set(updatePaintNode_home src/widgets/node_item.h src/widgets/node_item.cpp)
set(paint_regex "^[^/]*[ \t:]paint[ \t]*\\([ \t]*QPainter")
set(paint_home src/widgets/painted_item.h src/widgets/painted_item.cpp)
set(synchronizing_regex "^[^/]*(before|after)Synchronizing")
set(synchronizing_home src/common/base/leak_check.cpp)

file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
set(found)
foreach(file IN LISTS files)
  file(RELATIVE_PATH name ${ROOT} ${file})
  foreach(kind IN LISTS kinds)
    if(name IN_LIST ${kind}_home)
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "${${kind}_regex}")
    if(lines)
      list(APPEND found "${name} (${kind})")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "paused phase: these run code of their own while Qt Quick synchronises "
                      "a window, not through PaintedItem or NodeItem:\n  ${text}")
endif()
