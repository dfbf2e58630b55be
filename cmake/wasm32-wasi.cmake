# Toolchain for the WebAssembly build: Debian's clang with the wasm32-wasi target. Debian's
# clang finds the target's C and C++ libraries in /usr/{include,lib}/wasm32-wasi (packages
# wasi-libc, libc++-dev-wasm32, libclang-rt-14-dev-wasm32) without a --sysroot. Used by
# scripts/build-wasm.js.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(JSX_WASM_LLVM_SUFFIX "-14" CACHE STRING "Suffix of the clang and llvm-ar commands")

set(CMAKE_C_COMPILER clang${JSX_WASM_LLVM_SUFFIX})
set(CMAKE_CXX_COMPILER clang++${JSX_WASM_LLVM_SUFFIX})
set(CMAKE_AR llvm-ar${JSX_WASM_LLVM_SUFFIX} CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib${JSX_WASM_LLVM_SUFFIX} CACHE FILEPATH "")
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# Nothing built for the target runs on the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
