#pragma once
// PNG images in and out of bitmaps (libpng).

#include "framework/lice/LICE_Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// Largest width or height of an image LICE_LoadPNGFromMemory accepts.
inline constexpr int LICE_PNG_MAX_SIDE = 8192;

/// Decodes a PNG image held in memory into a new bitmap, every format converted to 8-bit
/// straight-alpha pixels (images without alpha come out opaque). Returns nullptr, with nothing
/// leaked, for anything that is not a complete, valid PNG: a bad signature, truncation, a
/// corrupt chunk or stream, or a side of 0 or above LICE_PNG_MAX_SIDE.
/// data may be nullptr when size is 0. Any thread.
std::unique_ptr<LICE_Bitmap> LICE_LoadPNGFromMemory(const void* data, std::size_t size);

/// Reads the size of a PNG image held in memory without decoding it: true, with its width and
/// height, when it starts with the signature and a valid header whose sides
/// LICE_LoadPNGFromMemory accepts, and is whole (every chunk complete with its right check value,
/// up to the end chunk). The compressed pixels are not looked at, so a decoding may still fail.
/// Any thread.
bool LICE_ReadPNGSize(const void* data, std::size_t size, int* w, int* h);

/// Encodes bmp as an 8-bit RGBA PNG into out (replacing its contents). Returns false, with out
/// empty, when bmp is empty or encoding fails. Any thread.
bool LICE_EncodePNG(const LICE_Bitmap& bmp, std::vector<std::uint8_t>& out);

/// Writes bmp as a PNG file at path (created or replaced). Returns false when bmp is empty,
/// the file cannot be written completely, or path is null. Any thread.
bool LICE_WritePNG(const char* path, const LICE_Bitmap& bmp);
