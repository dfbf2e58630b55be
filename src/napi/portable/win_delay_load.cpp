// Windows: the add-on imports Node-API from "node.exe", but the host may be named otherwise
// (a renamed node.exe, an application that embeds Node). The imports are delay-loaded
// (cmake/portable_addon.cmake), and this hook answers the load of "node.exe" with the
// executable that loaded us, where Node-API lives whatever its name.
#if defined(_WIN32)
#include <delayimp.h>
#include <windows.h>

#include <cstring>

namespace {

FARPROC WINAPI loadHost(unsigned notify, PDelayLoadInfo info) {
  if (notify != dliNotePreLoadLibrary || _stricmp(info->szDll, "node.exe") != 0) return nullptr;
  return reinterpret_cast<FARPROC>(GetModuleHandleW(nullptr));
}

// Set while the DLL's constructors run, before Node calls the module's entry point.
struct InstallHook {
  InstallHook() { __pfnDliNotifyHook2 = loadHost; }
} installHook;

}  // namespace
#endif
