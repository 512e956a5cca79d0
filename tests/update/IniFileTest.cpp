// Set.ini's file form: CR LF lines, other sections and keys kept, names matched without
// regard to case, the file and section created when missing.
#include "IniFile.h"

#include <gtest/gtest.h>

#include "TestUtil.h"

// A missing file is created with the section and key as written. Reading back matches the section
// and key names in any case.
TEST(IniFile, WritesANewFile) {
    TScratchDir dir;
    TIniFile ini(dir / "Set.ini");
    ini.WriteString("Set", "deploy.dll", "1.0.0.2");
    EXPECT_EQ(ReadWholeFile(dir / "Set.ini"), "[Set]\r\ndeploy.dll=1.0.0.2\r\n");
    EXPECT_EQ(ini.ReadString("SET", "DEPLOY.DLL", "x"), "1.0.0.2");
}

TEST(IniFile, KeepsOtherSectionsAndKeys) {
    TScratchDir dir;
    // The file spells the section "[set]" and the key "Deploy.DLL". The write still finds both,
    // keeps their spelling and replaces only the value in place.
    WriteWholeFile(dir / "Set.ini", "[other]\r\na=1\r\n[set]\r\nskin=blue\r\nDeploy.DLL=1.0.0.0\r\nlang=zh\r\n[tail]\r\nz=9\r\n");
    TIniFile ini(dir / "Set.ini");
    ini.WriteString("Set", "deploy.dll", "1.0.0.5");
    EXPECT_EQ(ReadWholeFile(dir / "Set.ini"),
              "[other]\r\na=1\r\n[set]\r\nskin=blue\r\nDeploy.DLL=1.0.0.5\r\nlang=zh\r\n[tail]\r\nz=9\r\n");
}

TEST(IniFile, AddsTheKeyToAnExistingSection) {
    TScratchDir dir;
    WriteWholeFile(dir / "Set.ini", "[set]\r\nskin=blue\r\n[tail]\r\nz=9\r\n");
    TIniFile ini(dir / "Set.ini");
    ini.WriteString("Set", "deploy.dll", "1.0.0.2");
    // A key that is new to the section is added after its last line, before the next section
    // header.
    EXPECT_EQ(ReadWholeFile(dir / "Set.ini"), "[set]\r\nskin=blue\r\ndeploy.dll=1.0.0.2\r\n[tail]\r\nz=9\r\n");
    EXPECT_EQ(ini.ReadString("tail", "z", ""), "9");
    // An absent section returns the default.
    EXPECT_EQ(ini.ReadString("nosuch", "z", "dflt"), "dflt");
}

TEST(IniFile, ChineseValuesInTheAnsiCodePage) {
    TScratchDir dir;
    TIniFile ini(dir / "Set.ini");
    ini.WriteString("Set", "name", "星幕");
    // The value is stored in the ANSI code page rather than UTF-8, and reading converts it back.
    EXPECT_EQ(ReadWholeFile(dir / "Set.ini"), "[Set]\r\nname=" + Utf8ToAnsi("星幕") + "\r\n");
    EXPECT_EQ(ini.ReadString("Set", "name", ""), "星幕");
}

TEST(IniFile, UnwritableFileRaises) {
    TScratchDir dir;
    // A folder named Set.ini, with a file inside, takes the file's place, so WriteString throws
    // EIniFileException instead of writing.
    ForceFolders(dir / "Set.ini"); // a folder of that name
    WriteWholeFile(dir / "Set.ini" + PathDelim + "x", "x");
    TIniFile ini(dir / "Set.ini");
    EXPECT_THROW(ini.WriteString("Set", "deploy.dll", "1"), EIniFileException);
}
