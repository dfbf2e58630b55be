# The WebAssembly build, configured with the wasm32-wasi toolchain file: the module (the core
# and the same Node-API binding, for emnapi's Node-API) and, with JSX_WASM_UNIT_TESTS, the C++
# unit tests as a WASI program. Sources are globbed by folder (the core is src/ but src/napi/),
# so that the core's own layout does not matter here; nothing else of the native build applies.
if(NOT CMAKE_CXX_COMPILER_TARGET MATCHES "^wasm32")
  message(FATAL_ERROR "JSX_BUILD_WASM needs the wasm32 toolchain: -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake")
endif()
set(EMNAPI_DIR "" CACHE PATH "The emnapi package's folder (scripts/build-wasm.js sets it)")
if(NOT EXISTS "${EMNAPI_DIR}/include/node/node_api.h" OR NOT EXISTS "${EMNAPI_DIR}/lib/wasm32-wasi/libemnapi-basic.a")
  message(FATAL_ERROR "emnapi not found in '${EMNAPI_DIR}': run npm install, or set EMNAPI_DIR")
endif()
option(JSX_WASM_UNIT_TESTS "Also build the C++ unit tests for wasm32-wasi (GoogleTest from /usr/src/googletest)" OFF)

# No exceptions: the target's C++ library is built without them, and the code raises none
# itself (an allocation failure aborts, which the loader reports as an error). SIMD128 serves
# the sixteen-byte text scans (every engine that runs this has it: Node 16.4, Chrome 91,
# Firefox 89, Safari 16.4). -O3 with link-time optimisation is a fifth faster than -O2 alone.
# Bulk memory stays off: with it, clang 14 keeps thread-locals (errno) that need atomics.
# Position-independent code (set for the native build) would ask for a thread-local model
# WebAssembly does not have.
set(JSX_WASM_FLAGS -fno-exceptions -msimd128 -O3 -flto)
function(jsx_wasm_target target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE ${JSX_WASM_FLAGS})
endfunction()

file(GLOB_RECURSE JSX_WASM_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER JSX_WASM_CORE_SOURCES EXCLUDE REGEX "/src/napi/")
add_library(jsx_core_wasm STATIC ${JSX_WASM_CORE_SOURCES})
jsx_wasm_target(jsx_core_wasm)
target_include_directories(jsx_core_wasm PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(jsx_core_wasm PRIVATE ${JSX_WARNINGS})

file(GLOB_RECURSE JSX_WASM_NAPI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/napi/*.cpp)
add_executable(jsx_compiler_wasm ${JSX_WASM_NAPI_SOURCES})
jsx_wasm_target(jsx_compiler_wasm)
set_target_properties(jsx_compiler_wasm PROPERTIES OUTPUT_NAME jsx_compiler SUFFIX ".wasm")
target_include_directories(jsx_compiler_wasm SYSTEM PRIVATE ${EMNAPI_DIR}/include/node)
target_compile_definitions(jsx_compiler_wasm PRIVATE NAPI_VERSION=8 BUILDING_NODE_EXTENSION)
target_compile_options(jsx_compiler_wasm PRIVATE ${JSX_WARNINGS})
target_link_libraries(jsx_compiler_wasm PRIVATE jsx_core_wasm ${EMNAPI_DIR}/lib/wasm32-wasi/libemnapi-basic.a)
# The parser recurses once per nesting level: the same 8 MiB a native main thread has. The
# stack goes first, so that running past its end traps instead of overwriting data.
set(JSX_WASM_STACK -Wl,-z,stack-size=8388608 -Wl,--stack-first)
target_link_options(jsx_compiler_wasm PRIVATE
  # A library the host instantiates and calls, not a program with a main.
  -mexec-model=reactor
  -flto -O3
  # The Node-API functions come from the host; the host calls back through the table.
  -Wl,--import-undefined
  -Wl,--export-table
  -Wl,--export=napi_register_wasm_v1
  -Wl,--export-if-defined=node_api_module_get_api_version_v1
  -Wl,--export=malloc
  -Wl,--export=free
  # Read by the loader after a failed call: a call cut short by a trap leaves it moved.
  -Wl,--export=__stack_pointer
  ${JSX_WASM_STACK}
  -Wl,--initial-memory=33554432
  -Wl,--strip-all)

if(JSX_WASM_UNIT_TESTS)
  # Debian's googletest package ships the sources; built here without threads, exceptions or
  # death tests, which the target lacks.
  set(JSX_WASM_GTEST_DIR /usr/src/googletest/googletest CACHE PATH "GoogleTest's source folder")
  if(NOT EXISTS ${JSX_WASM_GTEST_DIR}/src/gtest-all.cc)
    message(FATAL_ERROR "GoogleTest sources not found in ${JSX_WASM_GTEST_DIR} (Debian package googletest)")
  endif()
  add_library(gtest_wasm STATIC ${JSX_WASM_GTEST_DIR}/src/gtest-all.cc ${JSX_WASM_GTEST_DIR}/src/gtest_main.cc)
  set_target_properties(gtest_wasm PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(gtest_wasm PRIVATE -fno-exceptions -O1)
  target_include_directories(gtest_wasm PRIVATE ${JSX_WASM_GTEST_DIR})
  target_include_directories(gtest_wasm SYSTEM PUBLIC ${JSX_WASM_GTEST_DIR}/include)
  target_compile_definitions(gtest_wasm PUBLIC GTEST_HAS_PTHREAD=0 GTEST_HAS_EXCEPTIONS=0 GTEST_HAS_DEATH_TEST=0 GTEST_HAS_STREAM_REDIRECTION=0)

  file(GLOB_RECURSE JSX_WASM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  # Left out: the fuzz regressions are read through std::filesystem, and the deep-input tests
  # run the compiler on threads of chosen stack sizes, neither of which the target has; the
  # JavaScript robustness tests run that input through the module instead.
  list(FILTER JSX_WASM_TEST_SOURCES EXCLUDE REGEX "/(fuzz_regressions|deep_input|deep_tree|parser_depth)_test\\.cpp$")
  add_executable(unit_tests_wasm ${JSX_WASM_TEST_SOURCES})
  jsx_wasm_target(unit_tests_wasm)
  set_target_properties(unit_tests_wasm PROPERTIES OUTPUT_NAME unit_tests SUFFIX ".wasm")
  target_compile_options(unit_tests_wasm PRIVATE ${JSX_WARNINGS})
  target_compile_definitions(unit_tests_wasm PRIVATE JSX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(unit_tests_wasm PRIVATE jsx_core_wasm gtest_wasm)
  target_link_options(unit_tests_wasm PRIVATE -flto -O3 ${JSX_WASM_STACK} -Wl,--initial-memory=33554432)
endif()
