// The undo ring: recording a snapshot of the current filter, starting the history afresh, and
// the Undo and Redo actions that walk it. 1000 slots, wrapping around; the oldest entry is
// overwritten once all are in use, so at most 999 steps can be undone.
#include "core/IPlugEffect.h"

namespace {
int NextSlot(int s) {
  return s >= kUndoSlots - 1 ? 0 : s + 1;
}
int PreviousSlot(int s) {
  return s <= 0 ? kUndoSlots - 1 : s - 1;
}
// A slot number read back from the members, kept inside the ring.
int ValidSlot(int s) {
  return s < 0 || s >= kUndoSlots ? 0 : s;
}
} // namespace

void IPlugEffect::undo_add() {
  const int n = NextSlot(ValidSlot(mUndoCursor));
  mUndoCursor = n;
  mUndoTop = n;
  if (n == mUndoFloor) mUndoFloor = NextSlot(n);
  const int f = CurrentFilterIndex();
  mUndoFilter[n] = f;
  mUndoFreq[n] = mFilterFreq[f];
  mUndoGain[n] = mFilterGain[f];
  mUndoWidth[n] = mFilterWidth[f];
  mUndoChannel[n] = mFilterChannel[f];
  mUndoType[n] = mFilterType[f];
}

void IPlugEffect::undo_reset() {
  mUndoFloor = mUndoTop = mUndoCursor = 0;
  const int f = CurrentFilterIndex();
  mUndoFilter[0] = f;
  mUndoFreq[0] = mFilterFreq[f];
  mUndoGain[0] = mFilterGain[f];
  mUndoWidth[0] = mFilterWidth[f];
  mUndoChannel[0] = mFilterChannel[f];
  mUndoType[0] = mFilterType[f];
}

void IPlugEffect::RestoreUndoSlot(int s) {
  s = ValidSlot(s);
  const int f = mUndoFilter[s];
  mCurrentFilter = f < 0 || f >= kMaxFilters ? 0 : f;
  mFilterFreq[mCurrentFilter] = mUndoFreq[s];
  mFilterGain[mCurrentFilter] = mUndoGain[s];
  mFilterWidth[mCurrentFilter] = mUndoWidth[s];
  mFilterChannel[mCurrentFilter] = mUndoChannel[s];
  mFilterType[mCurrentFilter] = mUndoType[s];
  filter_to_GUI();
  RaschetKoef();
}

void IPlugEffect::ActionUndo() {
  WDL_MutexLock lock(mMutex);
  if (mUndoCursor == mUndoFloor) return;
  mUndoCursor = PreviousSlot(ValidSlot(mUndoCursor));
  RestoreUndoSlot(mUndoCursor);
}

void IPlugEffect::ActionRedo() {
  WDL_MutexLock lock(mMutex);
  if (mUndoCursor == mUndoTop) return;
  mUndoCursor = NextSlot(ValidSlot(mUndoCursor));
  RestoreUndoSlot(mUndoCursor);
}
