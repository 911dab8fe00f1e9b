/*
 * Tests a growing byte buffer through its return values: puts and resizes answer the new total
 * size, reads answer the position after the bytes read, or -1. Reads therefore chain by passing
 * one result on as the next position. Beyond round trips, the cases push positions and lengths out
 * of range and check that a failed read leaves its target alone.
 */
#include "framework/iplug/ByteChunk.h"
#include "framework/wdl/WDL_String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

TEST(ByteChunk, ValuesRoundTripInMachineOrder) {
  ByteChunk c;
  int32_t i = 555;
  double d = 0.85;
  double arr[3] = {1.5, -2.25, 1e-300};
  EXPECT_EQ(c.Put(&i), 4);
  EXPECT_EQ(c.Put(&d), 12);
  // 12 bytes so far plus 3 doubles of 8 make 36.
  EXPECT_EQ(c.PutArray(arr, 3), 36);
  EXPECT_EQ(c.PutBytes("xyz", 3), 39);
  EXPECT_EQ(std::memcmp(c.GetBytes(), &i, 4), 0);
  EXPECT_EQ(std::memcmp(c.GetBytes() + 4, &d, 8), 0);

  int32_t i2 = 0;
  double d2 = 0, arr2[3] = {};
  char raw[3] = {};
  int pos = c.Get(&i2, 0);
  pos = c.Get(&d2, pos);
  pos = c.GetArray(arr2, 3, pos);
  pos = c.GetBytes(raw, 3, pos);
  EXPECT_EQ(pos, 39);
  EXPECT_EQ(i2, 555);
  EXPECT_EQ(d2, 0.85);
  EXPECT_EQ(std::memcmp(arr, arr2, sizeof(arr)), 0);
  EXPECT_EQ(std::memcmp(raw, "xyz", 3), 0);
}

TEST(ByteChunk, ReadsAtAndPastTheEnd) {
  ByteChunk c;
  double d = 3.0;
  c.Put(&d);
  c.PutBytes("ab", 2); // 10 bytes
  // With 10 bytes stored, a read needs pos >= 0 and pos + size <= 10: 2 + 8 fits, 3 + 8 does not,
  // and zero bytes at 10 succeed. The rows with the largest int would overflow a plain sum.
  struct Case {
    int pos;
    int size;
    int result;
  } cases[] = {
      {0, 8, 8},
      {2, 8, 10},
      {3, 8, -1},
      {10, 0, 10},
      {10, 1, -1},
      {11, 0, -1},
      {-1, 0, -1},
      {-1, 8, -1},
      {0, 10, 10},
      {0, 11, -1},
      {std::numeric_limits<int>::max(), 8, -1},
      {4, std::numeric_limits<int>::max(), -1},
  };
  for (const Case& k : cases) {
    unsigned char buf[16];
    std::memset(buf, 0xEE, sizeof(buf));
    // Sizes beyond the local buffer must fail before anything is written.
    int r = c.GetBytes(k.size <= 16 ? buf : nullptr, k.size, k.pos);
    EXPECT_EQ(r, k.result) << "pos " << k.pos << " size " << k.size;
    if (r < 0 && k.size <= 16) {
      for (unsigned char b : buf)
        ASSERT_EQ(b, 0xEE); // a failed read writes nothing
    }
  }
  double got = 7.0;
  EXPECT_EQ(c.Get(&got, 3), -1);
  EXPECT_EQ(got, 7.0);
  EXPECT_EQ(c.GetArray(&got, -1, 0), -1);
}

TEST(ByteChunk, StringsSurviveAndHostileLengthsFail) {
  ByteChunk c;
  c.PutStr("Empty");
  c.PutStr(nullptr);
  WDL_String s;
  // A string is a 4-byte length plus its characters, without terminator: 4 + 5 = 9. The null
  // string is stored as length 0 and ends at 13.
  int pos = c.GetStr(&s, 0);
  EXPECT_EQ(pos, 9);
  EXPECT_STREQ(s.Get(), "Empty");
  pos = c.GetStr(&s, pos);
  EXPECT_EQ(pos, 13);
  EXPECT_STREQ(s.Get(), "");
  EXPECT_EQ(c.GetStr(&s, pos), -1);

  // Five bytes follow the length, so 6 is already one too many.
  for (int32_t len : {-1, 6, 1 << 30, std::numeric_limits<int32_t>::max()}) {
    ByteChunk h;
    h.Put(&len);
    h.PutBytes("short", 5);
    s.Set("kept");
    EXPECT_EQ(h.GetStr(&s, 0), -1) << len;
    EXPECT_STREQ(s.Get(), "kept");
  }
}

TEST(ByteChunk, ResizeClearAndCompare) {
  ByteChunk a, b;
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.GetBytes(), nullptr);
  EXPECT_EQ(a.Resize(16), 16);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(a.GetBytes()[i], 0);
  b.Resize(16);
  EXPECT_TRUE(a.IsEqual(b));
  b.GetBytes()[15] = 1;
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_EQ(a.PutChunk(&b), 32);
  EXPECT_EQ(a.GetBytes()[31], 1);
  // Growing may move the very storage being copied. Old byte 31 must reappear at 32 + 31 = 63.
  EXPECT_EQ(a.PutChunk(&a), 64); // appending itself
  EXPECT_EQ(a.GetBytes()[63], 1);
  a.Clear();
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.Resize(-3), 0);
  EXPECT_EQ(a.PutBytes(nullptr, 4), 0); // nothing to append from
  EXPECT_EQ(a.Size(), 0);
}
