# Helpers shared by every CMakeLists.txt of the tree.

# Sanitizers go on the whole build so instrumented libraries and executables link together.
# The sanitised build is the one the tests run on, and its compile time is most of the test
# command: unoptimised with line tables only (-g1) it compiles in about a third of the time of
# -O2 -g, runs the tests about as fast (most of their time is Qt's, which is optimised), and
# still gives file and line in every sanitizer report. These come after the build type's
# flags, so they win over its -O and -g levels.
# The vptr check is off: JavaScriptCore is built without RTTI and releases its shared
# pointers through the (instrumented) inline copies in our binaries, which the check cannot
# tell from a bad cast.
macro(tavrix_apply_sanitizers)
  if(TAVRIX_SANITIZE)
    add_compile_options(-O0 -g1 -fsanitize=address,undefined -fno-sanitize=vptr
                        -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang's check of calls through function pointers (GCC has none) cannot be emitted for
      # split coroutines in clang 14.
      add_compile_options(-fno-sanitize=function)
      # Unoptimised, clang initialises the static locals of Qt's inline templates when first
      # called (e.g. the argument types of a queued connection), and an executable exports its
      # copies to the shared libraries that use the same ones, so a library compiled elsewhere
      # (QCoro) read ours before they were set: a queued signal then arrived without its
      # arguments. Kept to ourselves, each library uses its own, constant-initialised copies.
      add_compile_options(-fvisibility-inlines-hidden -fvisibility-inlines-hidden-static-local-var)
    endif()
  endif()
endmacro()

# The optimised build is linked for a small resident size: the program's file is mapped and
# read a block of pages at a time, so what the file holds beyond what runs is memory taken.
# Each function and object gets a section of its own and the linker drops those nothing refers
# to; the relocations of the program's own addresses (most of them) are packed into a compact
# table (DT_RELR, glibc 2.36), which the linker the test build uses (mold) cannot yet write in
# a form glibc loads, so this build links with the system's ld.
macro(tavrix_compact_release)
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections -Wl,-z,pack-relative-relocs)
  endif()
endmacro()

# mold (scripts/packages.txt) links the many test executables several times faster than ld
# (not the optimised build: see tavrix_compact_release).
macro(tavrix_use_fast_linker)
  find_program(TAVRIX_MOLD mold)
  if(TAVRIX_MOLD AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    add_link_options(-fuse-ld=mold)
  endif()
endmacro()

# Warnings are errors in our own code; third-party headers come in as system includes.
function(tavrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-deprecated-declarations
                         -Wno-missing-field-initializers)
endfunction()

# Unity build: the sources of a target compile in batches of eight, one translation unit per
# batch, so the Qt, coroutine and JSON headers and their templates are parsed and generated once
# per batch instead of once per file. A batch shares one anonymous namespace, so helpers there
# need names unique within their library. GCC's subobject-linkage warning is meant for headers
# and takes every source of a batch for one, so it is off for these targets.
function(tavrix_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Precompiled headers for the sanitised (clang) build, whose compile time is most of the test
# command: the Qt, standard, coroutine and JSON headers were half of every file's compile. One
# header is built and every library, tool and test reuses it, so it may hold only what
# compiles the same for all of them: no QtTest (its
# headers follow the QT_GUI_LIB-style macros a target's Qt modules define) and no such macro
# defined for it. The optimised build compiles without, so a missing include still fails there
# and in clang-tidy's run, which reads the commands without the header.
set(TAVRIX_PRECOMPILED_HEADERS
    <algorithm> <array> <chrono> <cmath> <functional> <map> <memory> <optional> <stdexcept>
    <string> <utility> <vector>
    <QtCore/QtCore> <QtNetwork/QtNetwork> <QtQml/QtQml> <QColor> <QFont> <QGuiApplication>
    <QImage> <QPainter> <QQuickItem> <QQuickPaintedItem> <QQuickWindow>
    <QCoro/QCoroTask> <QCoro/QCoroSignal> <QCoro/QCoroTimer> <nlohmann/json.hpp>)

function(tavrix_precompiled_headers target)
  if(NOT TAVRIX_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(host tavrix_precompiled)
  if(NOT TARGET ${host})
    set(source ${CMAKE_BINARY_DIR}/${host}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "")
    endif()
    add_library(${host} OBJECT ${source})
    # Only the include folders: the modules' own definitions would reach every user.
    foreach(module Qt6::Gui Qt6::Network Qt6::Qml Qt6::QmlIntegration Qt6::QmlModels Qt6::Quick
                   QCoro6::Coro QCoro6::Core)
      target_include_directories(${host} SYSTEM PRIVATE
                                 $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_link_libraries(${host} PRIVATE Qt6::Core nlohmann_json::nlohmann_json)
    target_compile_options(${host} PRIVATE -fPIC -pthread)
    target_precompile_headers(${host} PRIVATE ${TAVRIX_PRECOMPILED_HEADERS})
  endif()
  # Position-independent code and threads must match the header's, and its Qt code refers to
  # QtCore's version tag: every user gets all three.
  target_compile_options(${target} PRIVATE -fPIC -pthread)
  target_link_libraries(${target} PRIVATE Qt6::Core)
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()

# tavrix_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library. DEPS and PRIVATE_DEPS name libraries from outside the tree; the libraries
# of ours it uses, and its include root (headers included as "<subsystem>/<file>.h"), come
# from cmake/levels.txt (tavrix_link_levels).
function(tavrix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tavrix_warnings(${name})
  tavrix_unity(${name})
  tavrix_precompiled_headers(${name})
endfunction()

# What every test runs under in the sanitised build: leak detection on, with the suppressions of
# tests/support/lsan_suppressions.txt (allocations the toolkit and the system libraries keep
# until exit, named by their own libraries and functions), so a leak in this tree fails its test.
set(TAVRIX_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan_suppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")

# tavrix_test(<name> SOURCES ... LIBS ... LABELS ... [FUNCTIONS ...] [TIMEOUT seconds])
# Registers one test with CTest. FUNCTIONS names test functions that each run as a test of
# their own, `name.function`.
# Its sources compile into an object library of their own, `<name>_objects`, with the test's
# own libraries (and their include roots: a test includes what it links) as a program of its
# own would (the folder's list sets further include folders and definitions there). The tests
# of one folder link into one program,
# `tavrix_<folder>_tests`: one link per folder instead of one per test. `build/tests/<name>`
# is a hard link to that program, which runs the test its name names
# (tests/support/test_runner.h), so CTest and a developer start a test as before; the target
# `<name>` builds it. A Qt Test source's main() is renamed for the program to call; a Google
# Test's cases are those declared in its own sources.
function(tavrix_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;FUNCTIONS" ${ARGN})
  set(objects ${name}_objects)
  set(libs ${ARG_LIBS})
  set(google_test OFF)
  if("GTest::gtest_main" IN_LIST libs)
    list(TRANSFORM libs REPLACE "^GTest::gtest_main$" "GTest::gtest")
    set(google_test ON)
  endif()
  add_library(${objects} OBJECT ${ARG_SOURCES})
  target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${objects} PRIVATE ${libs})
  if(NOT google_test)
    target_compile_definitions(${objects} PRIVATE main=tavrix_test_main_${name})
  endif()
  tavrix_warnings(${objects})
  tavrix_precompiled_headers(${objects})
  tavrix_test_moc(${objects} ${ARG_SOURCES})

  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TAVRIX_TESTS ${name})
  set_property(DIRECTORY PROPERTY TAVRIX_TEST_${name}_GOOGLE ${google_test})
  set_property(DIRECTORY PROPERTY TAVRIX_TEST_${name}_SOURCES ${sources})
  get_property(program_deferred DIRECTORY PROPERTY TAVRIX_TEST_PROGRAM_DEFERRED)
  if(NOT program_deferred)
    set_property(DIRECTORY PROPERTY TAVRIX_TEST_PROGRAM_DEFERRED ON)
    cmake_language(DEFER CALL tavrix_test_program)
  endif()
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  add_custom_target(${name})
  add_dependencies(${name} tavrix_${folder}_tests)

  set(program ${CMAKE_BINARY_DIR}/tests/${name})
  set(tests)
  if(ARG_FUNCTIONS)
    foreach(function IN LISTS ARG_FUNCTIONS)
      add_test(NAME ${name}.${function} COMMAND ${program} ${function})
      list(APPEND tests ${name}.${function})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${program})
    set(tests ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${tests} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TAVRIX_TRACE_URLS=http://127.0.0.1:9/cdn-cgi/trace;TAVRIX_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QML_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml;QML2_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml;QT_LOGGING_RULES=qt.qpa.*=false;${TAVRIX_SANITIZER_ENVIRONMENT}")
endfunction()

# moc for a test, without AUTOMOC's step per target: a source that includes its own moc output
# ("name.moc") gets it made beside it, a header of the test's sources with a class for moc gets
# its "moc_name.cpp" compiled in. Through the same wrapper, with the target's include folders
# and definitions, as AUTOMOC would run it (see tavrix_moc_own_headers).
function(tavrix_test_moc objects)
  set_target_properties(${objects} PROPERTIES AUTOMOC OFF)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${objects}_moc)
  target_include_directories(${objects} PRIVATE ${generated})
  set(includes "$<TARGET_PROPERTY:${objects},INCLUDE_DIRECTORIES>")
  set(definitions "$<TARGET_PROPERTY:${objects},COMPILE_DEFINITIONS>")
  set(flags "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>"
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
  foreach(source IN LISTS ARGN)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(base ${source} NAME_WE)
    file(READ ${source} text)
    if(source MATCHES "\\.cpp$" AND text MATCHES "#include \"${base}\\.moc\"")
      set(output ${generated}/${base}.moc)
    elseif(source MATCHES "\\.h$" AND text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      set(output ${generated}/moc_${base}.cpp)
    else()
      continue()
    endif()
    add_custom_command(OUTPUT ${output}
      COMMAND ${PROJECT_BINARY_DIR}/moc_own_headers.sh ${flags} -o ${output} ${source}
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/moc_own_headers.sh.in
      COMMENT "moc ${base}" COMMAND_EXPAND_LISTS VERBATIM)
    target_sources(${objects} PRIVATE ${output})
  endforeach()
endfunction()

# The program of a folder's tests (see tavrix_test), made once the folder's list is read.
function(tavrix_test_program)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(program tavrix_${folder}_tests)
  get_property(tests DIRECTORY PROPERTY TAVRIX_TESTS)
  set(declarations "")
  set(sources_lists "")
  set(entries "")
  set(links)
  foreach(test IN LISTS tests)
    get_property(google_test DIRECTORY PROPERTY TAVRIX_TEST_${test}_GOOGLE)
    if(google_test)
      get_property(sources DIRECTORY PROPERTY TAVRIX_TEST_${test}_SOURCES)
      list(TRANSFORM sources PREPEND "\"")
      list(TRANSFORM sources APPEND "\"")
      list(JOIN sources ", " sources)
      string(APPEND sources_lists "const char *const ${test}_sources[] = {${sources}};\n")
      string(APPEND entries "    {\"${test}\", nullptr, ${test}_sources},\n")
    else()
      string(APPEND declarations "int tavrix_test_main_${test}(int argc, char **argv);\n")
      string(APPEND entries "    {\"${test}\", &tavrix_test_main_${test}, {}},\n")
    endif()
    set(link ${CMAKE_BINARY_DIR}/tests/${test})
    list(APPEND links COMMAND ${CMAKE_COMMAND} -E rm -f ${link}
                      COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:${program}> ${link})
  endforeach()
  set(main ${CMAKE_CURRENT_BINARY_DIR}/${program}_main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "// Generated by tavrix_test_program: the program of this folder's tests.
#include \"test_runner.h\"

${declarations}
namespace {
${sources_lists}
const tavrix::tests::TestEntry tests[] = {
${entries}};
} // namespace

int main(int argc, char **argv)
{
    return tavrix::tests::runTestNamedBy(argc, argv, tests);
}
")
  add_executable(${program} ${main})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                              AUTOMOC OFF)
  list(TRANSFORM tests APPEND _objects OUTPUT_VARIABLE objects)
  target_link_libraries(${program} PRIVATE ${objects} tavrix_test_runner)
  add_custom_command(TARGET ${program} POST_BUILD ${links} VERBATIM)
endfunction()

# Every target runs moc through cmake/moc_own_headers.sh.in, which lets moc read only this
# tree's headers: moc followed every include (Qt's module headers) and that was nearly all of
# its time. The object libraries Qt makes for a QML module's resources and plugin start-up hold
# only generated code with nothing for moc, so they skip it. Called once every target exists.
function(tavrix_moc_own_headers)
  get_target_property(TAVRIX_MOC Qt6::moc IMPORTED_LOCATION)
  if(NOT TAVRIX_MOC)
    get_target_property(TAVRIX_MOC Qt6::moc IMPORTED_LOCATION_RELEASE)
  endif()
  get_target_property(core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS core_includes)
    if(dir MATCHES "/QtCore$")
      get_filename_component(QT_HEADERS ${dir} DIRECTORY)
    endif()
  endforeach()
  if(NOT TAVRIX_MOC OR NOT QT_HEADERS)
    message(FATAL_ERROR "moc or Qt's headers not found")
  endif()
  set(wrapper ${PROJECT_BINARY_DIR}/moc_own_headers.sh)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc_own_headers.sh.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(automoc ${target} AUTOMOC)
      if(NOT automoc)
        continue()
      endif()
      if(type STREQUAL "OBJECT_LIBRARY" AND (target MATCHES "(_resources_[0-9]+|plugin_init)$"
                                             OR target STREQUAL "tavrix_precompiled"))
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
      else()
        set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
      endif()
    endforeach()
  endwhile()
endfunction()
