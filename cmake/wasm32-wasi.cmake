# WebAssembly for WASI with Debian's clang 14: the compiler, lld's wasm-ld and
# the wasm32-wasi builds of the C library, libc++ and libc++abi, which live
# in the compiler's default search paths (no sysroot needed).
#   cmake --preset wasm    or    cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# The WASI platform file beside this one.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(triple wasm32-wasi)
find_program(TFO_WASM_CXX NAMES clang++-14 clang++ REQUIRED)
find_program(TFO_WASM_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(TFO_WASM_RANLIB NAMES llvm-ranlib-14 llvm-ranlib REQUIRED)
set(CMAKE_CXX_COMPILER ${TFO_WASM_CXX})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_AR ${TFO_WASM_AR} CACHE FILEPATH "Archiver for wasm objects")
set(CMAKE_RANLIB ${TFO_WASM_RANLIB} CACHE FILEPATH "Indexer for wasm archives")

# The C++ runtime is built without exceptions, and so is everything here.
# The 128-bit SIMD instructions (the token mask's kernel uses them) and the
# bulk memory ones (memcpy and memset as single instructions) are taken for
# granted: a runtime without them does not load the modules. With bulk
# memory, clang 14's link-time code generation stops at the C library's
# errno unless thread-locals take the one model WASI has.
set(CMAKE_CXX_FLAGS_INIT
    "-fno-exceptions -msimd128 -mbulk-memory -ftls-model=local-exec")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")

# Libraries and headers of the host are no use to the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
