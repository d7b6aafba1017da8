# The `coverage` target: runs the whole test suite of a build instrumented
# for clang's source-based coverage (the `coverage` preset), merges the
# profiles and prints line and branch coverage of src/, unit tests left out.
find_program(TFO_LLVM_PROFDATA NAMES llvm-profdata-14 llvm-profdata REQUIRED)
find_program(TFO_LLVM_COV NAMES llvm-cov-14 llvm-cov REQUIRED)

set(profiles ${CMAKE_BINARY_DIR}/profiles)
set(merged ${CMAKE_BINARY_DIR}/coverage.profdata)
add_custom_target(coverage
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${profiles} ${merged}
  COMMAND ${CMAKE_COMMAND} -E env LLVM_PROFILE_FILE=${profiles}/%p-%m.profraw
          ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR} -j 4
          --output-on-failure
  COMMAND ${TFO_LLVM_PROFDATA} merge -sparse -o ${merged} ${profiles}
  COMMAND ${TFO_LLVM_COV} report $<TARGET_FILE:tfo>
          -object $<TARGET_FILE:tfo_unit_tests>
          -object $<TARGET_FILE:tfo_api_tests> -instr-profile=${merged}
          -ignore-filename-regex=_test\\.cpp$$ ${PROJECT_SOURCE_DIR}/src
  DEPENDS tfo tfo_unit_tests tfo_api_tests peak_rss write_faults
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL
  VERBATIM)
