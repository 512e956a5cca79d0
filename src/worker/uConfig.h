// The product's settings file "Set.ini" (TIniOptions), the request token RandomString and the
// component update step that reads the update manifest.
// Threads: UpdateComponents and TIniOptions run on the install worker's thread; RandomString
// on any thread.
#pragma once
#include <cstdint>
#include <string>

#include "IniFile.h"

class TIdHttp2;

class TIniOptions {
public:
    std::string Setdeploy() const { return FSetdeploy; }
    void SetSetdeploy(const std::string& AValue) { FSetdeploy = AValue; }

    // Key "deploy.dll" of section "Set"; "1.0.0.0" when missing or empty.
    void LoadSettings(TIniFile* Ini);
    void SaveSettings(TIniFile* Ini);
    void LoadFromFile(const std::string& FileName);
    // Raises EIniFileException when the file cannot be written.
    void SaveToFile(const std::string& FileName);

private:
    std::string FSetdeploy;
};

// Len characters drawn from "0"-"9" and "A"-"Z"; empty when Len <= 0.
std::string RandomString(int32_t Len);

// The manifest's address on the download server, with a fresh token.
std::string ManifestUrl();

// Downloads the manifest into ADesPath\Update.xml and every root child named "deploy.dll"
// into ADesPath\deploy.dll, in document order, recording each success's version in
// ADesPath\Set.ini. An entry with a Sha256 attribute is installed only when the download
// matches it. Raises (EManifestError, EIniFileException) when the manifest cannot be read or
// Set.ini cannot be written.
void UpdateComponents(TIdHttp2& AHttp, const std::string& ADesPath);
