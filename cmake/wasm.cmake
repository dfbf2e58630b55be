# The WebAssembly module: the whole of src/ (the core and the same Node-API binding) as one
# .wasm for emnapi's Node-API, configured with the wasm32-wasi toolchain file. Sources are
# globbed by folder so that the core's own layout does not matter here; nothing else of the
# native build (tests, tools, the add-on) applies to this target.
if(NOT CMAKE_CXX_COMPILER_TARGET MATCHES "^wasm32")
  message(FATAL_ERROR "JSX_BUILD_WASM needs the wasm32 toolchain: -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake")
endif()
set(EMNAPI_DIR "" CACHE PATH "The emnapi package's folder (scripts/build-wasm.js sets it)")
if(NOT EXISTS "${EMNAPI_DIR}/include/node/node_api.h" OR NOT EXISTS "${EMNAPI_DIR}/lib/wasm32-wasi/libemnapi-basic.a")
  message(FATAL_ERROR "emnapi not found in '${EMNAPI_DIR}': run npm install, or set EMNAPI_DIR")
endif()

file(GLOB_RECURSE JSX_WASM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
add_executable(jsx_compiler_wasm ${JSX_WASM_SOURCES})
# One module linked whole: position-independent code (set for the native build) would ask for a
# thread-local model WebAssembly does not have.
set_target_properties(jsx_compiler_wasm PROPERTIES OUTPUT_NAME jsx_compiler SUFFIX ".wasm" POSITION_INDEPENDENT_CODE OFF)
target_include_directories(jsx_compiler_wasm PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(jsx_compiler_wasm SYSTEM PRIVATE ${EMNAPI_DIR}/include/node)
target_compile_definitions(jsx_compiler_wasm PRIVATE NAPI_VERSION=8 BUILDING_NODE_EXTENSION)
# No exceptions: the target's C++ library is built without them, and the code raises none
# itself (an allocation failure aborts, which the loader reports as an error). SIMD128 serves
# the sixteen-byte text scans (every engine that runs this has it: Node 16.4, Chrome 91,
# Firefox 89, Safari 16.4). -O3 with link-time optimisation is a fifth faster than -O2 alone.
# Bulk memory stays off: with it, clang 14 keeps thread-locals (errno) that need atomics.
target_compile_options(jsx_compiler_wasm PRIVATE ${JSX_WARNINGS} -fno-exceptions -msimd128 -O3 -flto)
target_link_libraries(jsx_compiler_wasm PRIVATE ${EMNAPI_DIR}/lib/wasm32-wasi/libemnapi-basic.a)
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
  # The parser recurses once per nesting level: the same 8 MiB a native main thread has. The
  # stack goes first, so that running past its end traps instead of overwriting data.
  -Wl,-z,stack-size=8388608
  -Wl,--stack-first
  -Wl,--initial-memory=33554432
  -Wl,--strip-all)
