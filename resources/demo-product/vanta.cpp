// Demo build of the product's browser plug-in library (vanta.dll): loadable, with one export
// naming its MIME type. Any thread.
#include <windows.h>

extern "C" __declspec(dllexport) const char* VantaMimeType() { return "application/x-np-vanta"; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
