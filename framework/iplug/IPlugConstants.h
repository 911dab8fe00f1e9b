// Fixed values of the plug-in base that reach stored data or hosts.
#pragma once

#include <cstdint>

// Header of the framework's chunks: a magic word, then the header version.
// History: version 0x00010000 is the only one written.
constexpr int32_t kIPlugChunkMagic = 0x70666674;
constexpr int32_t kIPlugChunkVersion = 0x00010000;

// Host interface a plug-in base serves. Stored values.
enum EAPI { kAPIHeadless = 0, kAPIVST2 = 1, kAPIVST3 = 2 };

// Scratch buffers of ProcessBuffers hold at least kMinScratchFrames and at most
// kMaxScratchFrames frames per channel; longer host blocks are processed in pieces.
constexpr int kMinScratchFrames = 512;
constexpr int kMaxScratchFrames = 8192;
// Block size and sample rate assumed until the host sets them.
constexpr int kDefaultBlockSize = 1024;
constexpr double kDefaultSampleRate = 44100.0;
// Upper limit on the channel counts the channel I/O string may ask for.
constexpr int kMaxChannels = 64;
// Identity names are held in fields of this many bytes, terminator included.
constexpr int kIdentityNameSize = 128;
