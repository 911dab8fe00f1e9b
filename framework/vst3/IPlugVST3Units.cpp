// IPlugVST3: the unit and program-list information (one root unit, one list over the presets).
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/Vst3Strings.h"

using namespace vst3;

// The count matches getUnitInfo, which accepts index 0 only.
int32 IPlugVST3::Units::getUnitCount() try { return 1; } catch (...) {
  return 0;
}

tresult IPlugVST3::Units::getUnitInfo(int32 unitIndex, UnitInfo* info) try {
  if (!info) return kInvalidArgument;
  if (unitIndex != 0) return kResultFalse;
  *info = UnitInfo{};
  info->id = kRootUnitId;
  info->parentUnitId = kNoParentUnitId;
  CopyTextUtf16(info->name, 128, "Root");
  // Ties the preset list to the root unit. The preset parameter carries the same unit id, which is
  // how a host can pair that parameter with these names.
  info->programListId = kProgramListId;
  return kResultOk;
} catch (...) {
  return kInternalError;
}

int32 IPlugVST3::Units::getProgramListCount() try { return 1; } catch (...) {
  return 0;
}

tresult IPlugVST3::Units::getProgramListInfo(int32 listIndex, ProgramListInfo* info) try {
  if (!info) return kInvalidArgument;
  if (listIndex != 0) return kResultFalse;
  *info = ProgramListInfo{};
  info->id = kProgramListId;
  CopyTextUtf16(info->name, 128, "Presets");
  // A program index is a preset index, so this count is also the upper limit that getProgramName
  // checks.
  info->programCount = mPlug.NPresets();
  return kResultOk;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Units::getProgramName(ProgramListID listId, int32 programIndex,
                                         String128 name) try {
  if (!name) return kInvalidArgument;
  if (listId != kProgramListId || programIndex < 0 || programIndex >= mPlug.NPresets())
    return kResultFalse;
  // The preset name is looked up and copied under the plug-in lock, as getParamStringByValue does
  // for the same names.
  WDL_MutexLock lock(mPlug.mMutex);
  CopyTextUtf16(name, 128, mPlug.GetPresetName(programIndex));
  return kResultOk;
} catch (...) {
  return kInternalError;
}

// Programs carry no further attributes: the answer is the same for any arguments, and the text
// buffer is not written.
tresult IPlugVST3::Units::getProgramInfo(ProgramListID, int32, const char8*, String128) try {
  return kResultFalse;
} catch (...) {
  return kInternalError;
}

tresult IPlugVST3::Units::hasProgramPitchNames(ProgramListID, int32) try {
  return kResultFalse;
} catch (...) {
  return kInternalError;
}

// Agrees with hasProgramPitchNames, which reports none for every program.
tresult IPlugVST3::Units::getProgramPitchName(ProgramListID, int32, int16, String128) try {
  return kResultFalse;
} catch (...) {
  return kInternalError;
}
