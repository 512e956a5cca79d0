// Decoding of pictures (PNG with alpha, JPEG, BMP) into TImage with GDI+, from bytes, files
// or the program's own resources. User-interface thread (GDI+ is started on first use).
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "Graphics.h"

// Starts GDI+ for the process once; later calls do nothing. False when it cannot start.
bool StartGdiplus();
// The colour type of a PNG file from its header, or -1 when ABytes is not a PNG file.
int PngColorType(std::string_view ABytes);
// Decodes a picture; false (and an empty image) when the bytes are not a picture GDI+ reads.
bool DecodeImage(std::string_view ABytes, TImage& AImage);
bool LoadImageFile(const std::string& AFileName, TImage& AImage);
// The bytes of a resource of the module (RCDATA by default); empty when there is none.
std::string LoadResourceBytes(const std::string& AName, LPCWSTR AType = MAKEINTRESOURCEW(10), HMODULE AModule = nullptr);
// A picture stored as an RCDATA resource of the module.
bool LoadImageResource(const std::string& AName, TImage& AImage, HMODULE AModule = nullptr);
