// IUnitInfo: units and program lists (the plug-in offers one unit with one program list).
#pragma once

#include <cstddef>

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

// A declaration is enough because setUnitProgramData only passes a pointer.
class IBStream;

inline constexpr UnitID kRootUnitId = 0;
// The root unit carries this as its parentUnitId, since the root's own id, 0, is a real unit and
// cannot mean "none".
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};
// 4 + 4 + 256 for the 128 UTF-16 units puts programListId at 264; every field aligns to 4 or less,
// so no padding appears.
static_assert(sizeof(UnitInfo) == 268 && alignof(UnitInfo) == 4);
static_assert(offsetof(UnitInfo, parentUnitId) == 4 && offsetof(UnitInfo, name) == 8 &&
              offsetof(UnitInfo, programListId) == 264);

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == 264 && alignof(ProgramListInfo) == 4);
static_assert(offsetof(ProgramListInfo, name) == 4 &&
              offsetof(ProgramListInfo, programCount) == 260);

// Lists and units are enumerated by index, but the program methods take the id found in the info
// record, not that index.
class IUnitInfo : public FUnknown {
public:
  virtual int32 VST3_API getUnitCount() = 0;                                               // slot 3
  virtual tresult VST3_API getUnitInfo(int32 unitIndex, UnitInfo* info) = 0;               // slot 4
  virtual int32 VST3_API getProgramListCount() = 0;                                        // slot 5
  virtual tresult VST3_API getProgramListInfo(int32 listIndex, ProgramListInfo* info) = 0; // 6
  // An array parameter is really a pointer, so sizeof(name) inside an implementation gives the
  // pointer's size, not 256. The caller's buffer holds 127 units and the terminator.
  virtual tresult VST3_API getProgramName(ProgramListID listId, int32 programIndex,
                                          String128 name) = 0; // slot 7
  virtual tresult VST3_API getProgramInfo(ProgramListID listId, int32 programIndex,
                                          const char8* attributeId, String128 value) = 0; // 8
  // Slot 9.
  virtual tresult VST3_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult VST3_API getProgramPitchName(ProgramListID listId, int32 programIndex,
                                               int16 midiPitch, String128 name) = 0; // slot 10
  virtual UnitID VST3_API getSelectedUnit() = 0;                                     // slot 11
  virtual tresult VST3_API selectUnit(UnitID unitId) = 0;                            // slot 12
  // The answer goes out through unitId; the return value only tells whether there is one.
  virtual tresult VST3_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                        int32 channel, UnitID* unitId) = 0; // slot 13
  // UnitID and ProgramListID are both int32, so the compiler cannot tell which kind of id is
  // passed here.
  virtual tresult VST3_API setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                              IBStream* data) = 0; // slot 14

protected:
  ~IUnitInfo() = default;
};
inline constexpr Uid kIUnitInfoIid = Uid::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

} // namespace vst3
