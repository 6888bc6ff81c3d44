# The fuzz targets in the test command: scripts/fuzz.sh --build makes them in build-fuzz/
# (a clang build of its own), then each runs a few seconds from its seeds. A longer run:
# scripts/fuzz.sh SECONDS.
set(fuzz_root ${PROJECT_SOURCE_DIR}/build-fuzz)
add_test(NAME fuzz_build COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh --build)
set_tests_properties(fuzz_build PROPERTIES LABELS "fuzz" TIMEOUT 1500 FIXTURES_SETUP fuzz_targets)
foreach(target subscription share_link core_link preferences panel_reply remote_config
               script_result provider_figures config_document json_text name_pattern)
  # New inputs go to a folder of this build; the seeds stay as they are.
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${target})
  # The readers of whole documents expand their inputs (tests/fuzz/fuzz_support.h) into texts
  # of up to 1 MiB, which they read in a few hundred megabytes at most: a shape that makes them
  # build out of proportion passes 1 GiB.
  set(rss 4096)
  if(target MATCHES "^(config_document|json_text)$")
    set(rss 1024)
  endif()
  file(MAKE_DIRECTORY ${corpus} ${CMAKE_BINARY_DIR}/fuzz-artifacts)
  add_test(NAME fuzz_${target}
           COMMAND ${fuzz_root}/bin/fuzz_${target} -max_total_time=4 -timeout=10
                   -rss_limit_mb=${rss} -max_len=65536 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-artifacts/${target}-
                   ${corpus} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${target})
  set_tests_properties(fuzz_${target} PROPERTIES
    LABELS "fuzz" TIMEOUT 120 FIXTURES_REQUIRED fuzz_targets
    ENVIRONMENT "${TAVRIX_SANITIZER_ENVIRONMENT}")
endforeach()
