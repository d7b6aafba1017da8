# GoogleTest for a WebAssembly build, compiled from the sources that Debian's
# googletest package puts under /usr/src/googletest: no threads, no
# exceptions, no redirection of the standard streams (WASI has no dup).
find_path(TFO_GTEST_SOURCE_DIR src/gtest-all.cc
          PATHS /usr/src/googletest/googletest NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(tfo_wasm_gtest STATIC ${TFO_GTEST_SOURCE_DIR}/src/gtest-all.cc
                                  ${TFO_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_include_directories(tfo_wasm_gtest PRIVATE ${TFO_GTEST_SOURCE_DIR})
target_include_directories(tfo_wasm_gtest SYSTEM PUBLIC
                           ${TFO_GTEST_SOURCE_DIR}/include)
target_compile_definitions(tfo_wasm_gtest PUBLIC GTEST_HAS_PTHREAD=0
                           GTEST_HAS_EXCEPTIONS=0
                           GTEST_HAS_STREAM_REDIRECTION=0)
