// Shell shortcuts (.lnk files) in the Programs menu, on the desktop and in Quick Launch.
// Any thread; each write initialises and releases OLE around itself. The wizard calls them on
// the user-interface thread. Windows build only. No operation raises; failure is a false result.
#pragma once
#include <cstdint>
#include <string>

// Shell folder ids the shortcuts use.
inline constexpr int CSIDL_PROGRAMS_ID = 2;
inline constexpr int CSIDL_DESKTOPDIRECTORY_ID = 16;
inline constexpr int CSIDL_APPDATA_ID = 26;

// The Quick Launch folder: application data + "\Microsoft\Internet Explorer\Quick Launch";
// empty when the application-data folder cannot be resolved. It is never created here.
std::string QuickLaunchFolder();

// Writes Folder + "\" + Name + ".LNK" pointing at Target with the arguments Args, the working
// folder of Target (trailing backslash) and icon IconIndex of Target, replacing an existing
// file. True only when the link was saved.
bool CreateShortcut(const std::string& Name, const std::string& Target, const std::string& Args,
                    int32_t IconIndex, const std::string& Folder);

// Creates the Programs-menu group folder GroupName and the shortcut Name in it; false (nothing
// written) when the group already exists or cannot be created.
bool CreateProgramsShortcut(const std::string& GroupName, const std::string& Name, const std::string& Target,
                            int32_t IconIndex);
// With FileName: deletes that file of the group (name used as given). Without: deletes the
// group with everything in it and returns true, also when it did not exist.
bool DeleteProgramsShortcut(const std::string& GroupName, const std::string& FileName);

bool CreateDesktopShortcut(const std::string& Name, const std::string& Target, int32_t IconIndex);
// True when no Name.lnk is on the desktop or it was deleted.
bool DeleteDesktopShortcut(const std::string& Name);

bool CreateQuickLaunchShortcut(const std::string& Name, const std::string& Target, int32_t IconIndex);
// True when no Name.lnk is in Quick Launch or it was deleted.
bool DeleteQuickLaunchShortcut(const std::string& Name);
