# The format test: cmake -DROOT=<source tree> -DCLANG_FORMAT=<program> -P check_format.cmake
# Fails when a C++ file of src/, core/, tools/ or tests/ differs from what the committed
# .clang-format makes of it (run `clang-format -i` on the files it names).
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DCLANG_FORMAT=<program> -P check_format.cmake")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/core/*.h ${ROOT}/core/*.cpp
     ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${files}
                WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE result
                ERROR_VARIABLE findings)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: error: [^\n]+" lines "${findings}")
  list(TRANSFORM lines REPLACE ":[0-9]+:[0-9]+: error: .*$" "")
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n  " text)
  message(FATAL_ERROR "format: these files differ from .clang-format:\n  ${text}\n"
                      "Run clang-format -i on them.")
endif()
list(LENGTH files count)
message(STATUS "format: ${count} files follow .clang-format")
