# linux-x64-gnu: the machine's own g++. Portability comes from the add-on's link
# (cmake/portable_addon.cmake), so the native build needs no cross settings.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER g++)
# Release binaries carry no symbol table.
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-s")
