// One preset slot of the plug-in base: a name and, once it holds one, a state block.
#pragma once

#include "framework/iplug/ByteChunk.h"

// A preset. mInitialized tells whether mChunk holds a state written by SerializeState.
// The name is kept in a fixed field, always zero-terminated. Guarded by the plug-in lock.
struct IPreset {
  static constexpr int kNameSize = 256; // name field, terminator included

  bool mInitialized = false;
  char mName[kNameSize] = "Empty";
  ByteChunk mChunk;

  // Stores a copy of name, cut to kNameSize - 1 bytes; null means "Empty".
  void SetName(const char* name);
};
