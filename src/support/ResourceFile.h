// Copying a resource of the running program to a file. Any thread; the wizard calls it on the
// user-interface thread before the install job starts. Windows build only.
#pragma once
#include <string>

// Writes the resource of type AResType and name AResName (both matched without regard to
// letter case, the first language present) of the running executable to FileName, replacing
// an existing file. The folder must exist.
// Raises EResNotFound ("Resource <name> not found"), EFCreateError ("Cannot create file
// "<file>". <system text>") or EWriteError when the write fails part-way.
void SaveResourceToFile(const std::string& ResType, const std::string& ResName, const std::string& FileName);
