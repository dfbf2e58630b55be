# Read after CMake's Darwin platform rules. Zig's Mach-O linker has no -bundle: the add-on is
# linked as a dylib, which Node's dlopen loads just the same.
set(CMAKE_SHARED_MODULE_CREATE_CXX_FLAGS "-shared")
