// Demo build of the product's updatable component (deploy.dll): loadable, with one export
// giving the version it was built as. Any thread.
#include <windows.h>

extern "C" __declspec(dllexport) const char* DeployVersion() { return XM_DEMO_VERSION; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
