# Links the add-on for distribution: it must load on every machine of its platform that runs
# Node, with nothing installed beside Node itself.
#   ELF:     only the Node-API entry points exported (a static C++ runtime must not interpose on
#            the host's), and on glibc the C++ runtime and libgcc linked in with every glibc
#            symbol held at 2.28 or older (src/napi/portable/glibc_compat.cpp).
#   Windows: the C++ runtime, libgcc and winpthreads linked in, Node-API imported from node.exe
#            through a delay-load import library made from node-api-headers' definition files,
#            bound to whichever executable hosts the add-on (src/napi/portable/win_delay_load.cpp).
# Zig's clang links its libc++ and libunwind statically on every target by itself.

function(jsx_make_addon_portable target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/napi/portable/glibc_compat.cpp)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/addon_exports.map")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
  elseif(WIN32)
    jsx_node_import_library(node_lib)
    if(NOT JSX_NODE_IMPORTS_PLAIN)
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/napi/portable/win_delay_load.cpp)
    endif()
    target_link_libraries(${target} PRIVATE ${node_lib})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_link_options(${target} PRIVATE -static)
    endif()
  endif()
endfunction()

# Builds libnode_api.a, the delay-load import library of the Node-API functions that node.exe
# exports, from the definition files that ship beside the headers (NODE_API_INCLUDE_DIR/../def).
# JSX_NODE_IMPORTS_PLAIN makes it a plain import library, for a dlltool without delay-load
# libraries (LLVM's): the add-on then loads only into an executable named node.exe.
function(jsx_node_import_library out_var)
  get_filename_component(def_dir "${NODE_API_INCLUDE_DIR}/../def" ABSOLUTE)
  set(defs "${def_dir}/js_native_api.def" "${def_dir}/node_api.def")
  foreach(def ${defs})
    if(NOT EXISTS "${def}")
      message(FATAL_ERROR "${def} not found: the Windows add-on needs node-api-headers' def files")
    endif()
  endforeach()
  if(NOT JSX_DLLTOOL)
    find_program(JSX_DLLTOOL NAMES ${CMAKE_CXX_COMPILER_TARGET}-dlltool x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  endif()
  # One definition file: dlltool takes a single one, and both name the same module.
  set(merged "${CMAKE_BINARY_DIR}/node_api_imports.def")
  set(text "NAME NODE.EXE\nEXPORTS\n")
  foreach(def ${defs})
    file(STRINGS "${def}" lines)
    foreach(line ${lines})
      if(line MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        string(APPEND text "${line}\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE "${merged}" "${text}")
  set(lib "${CMAKE_BINARY_DIR}/libnode_api.a")
  add_custom_command(OUTPUT "${lib}"
    COMMAND ${JSX_DLLTOOL} ${JSX_DLLTOOL_ARGS} -d "${merged}" $<IF:$<BOOL:${JSX_NODE_IMPORTS_PLAIN}>,-l,-y> "${lib}"
    DEPENDS "${merged}" VERBATIM)
  add_custom_target(jsx_node_import_library DEPENDS "${lib}")
  add_library(jsx_node_api INTERFACE)
  add_dependencies(jsx_node_api jsx_node_import_library)
  target_link_libraries(jsx_node_api INTERFACE "${lib}")
  set(${out_var} jsx_node_api PARENT_SCOPE)
endfunction()
