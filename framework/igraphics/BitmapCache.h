// The process-wide cache of decoded bitmaps, keyed by resource number. Each image is decoded
// once per process and shared by every editor surface; entries stay for the life of the process.
#pragma once

class LICE_Bitmap;

// The decoded image of resource id: taken from the cache, or read from the resource registry
// and decoded as PNG on the first request. Null when the resource is missing or is not a valid
// PNG (nothing is cached then, and the next request tries again). Guarded by the cache's own
// process-wide lock. Any thread.
const LICE_Bitmap* GetCachedBitmap(int id);
