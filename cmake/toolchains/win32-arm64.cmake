# win32-arm64: Zig's clang for aarch64-windows-gnu.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(JSX_ZIG_TARGET aarch64-windows-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
set(JSX_DLLTOOL_ARGS -m arm64)
# Zig's llvm-dlltool makes no delay-load libraries.
set(JSX_NODE_IMPORTS_PLAIN ON)
# windows.h without its min/max macros and rarely used parts.
set(CMAKE_CXX_FLAGS_INIT "-DNOMINMAX -DWIN32_LEAN_AND_MEAN")
