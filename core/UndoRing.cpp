// Recording into the undo ring and starting it afresh. The undo and redo actions themselves
// walk the ring in the dispatcher.
#include "core/IPlugEffect.h"

namespace {
// The filter whose snapshot is taken; mCurrentFilter is kept in range by every writer, the
// clamp only keeps a stray value from reading outside the bank.
int SnapshotFilter(int current) {
  return current < 0 ? 0 : (current >= kMaxFilters ? kMaxFilters - 1 : current);
}
} // namespace

void IPlugEffect::undo_add() {
  const int n = mUndoCursor >= kUndoSlots - 1 ? 0 : mUndoCursor + 1;
  mUndoCursor = n;
  mUndoTop = n;
  if (n == mUndoFloor) mUndoFloor = n >= kUndoSlots - 1 ? 0 : n + 1;
  const int f = SnapshotFilter(mCurrentFilter);
  mUndoFilter[n] = mCurrentFilter;
  mUndoFreq[n] = mFilterFreq[f];
  mUndoGain[n] = mFilterGain[f];
  mUndoWidth[n] = mFilterWidth[f];
  mUndoChannel[n] = mFilterChannel[f];
  mUndoType[n] = mFilterType[f];
}

void IPlugEffect::undo_reset() {
  mUndoFloor = mUndoTop = mUndoCursor = 0;
  const int f = SnapshotFilter(mCurrentFilter);
  mUndoFilter[0] = mCurrentFilter;
  mUndoFreq[0] = mFilterFreq[f];
  mUndoGain[0] = mFilterGain[f];
  mUndoWidth[0] = mFilterWidth[f];
  mUndoChannel[0] = mFilterChannel[f];
  mUndoType[0] = mFilterType[f];
}
