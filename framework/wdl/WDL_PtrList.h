// An ordered list of pointers that can own what it points to.
#pragma once

#include <vector>

// Keeps pointers in insertion order. Whether an entry is deleted when it leaves the list is
// chosen per call (wantDelete). Out-of-range indices are answered with null / ignored.
// Not thread-safe: the owner serialises its use.
template <class T> class WDL_PtrList {
public:
  WDL_PtrList() = default;
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;
  // Does not delete the entries: the owner calls Empty(true) when it owns them.
  ~WDL_PtrList() = default;

  // Appends p (null allowed) and returns it.
  T* Add(T* p) {
    mList.push_back(p);
    return p;
  }
  // Inserts p before index (clamped into 0..size) and returns it.
  T* Insert(int index, T* p) {
    if (index < 0) index = 0;
    if (index > GetSize()) index = GetSize();
    mList.insert(mList.begin() + index, p);
    return p;
  }
  // The entry at index, or null when the index is out of range.
  T* Get(int index) const {
    return index >= 0 && index < GetSize() ? mList[static_cast<size_t>(index)] : nullptr;
  }
  int GetSize() const { return static_cast<int>(mList.size()); }
  // Index of the first entry equal to p, or -1.
  int Find(const T* p) const {
    for (int i = 0; i < GetSize(); ++i)
      if (mList[static_cast<size_t>(i)] == p) return i;
    return -1;
  }
  // Removes the entry at index (nothing when out of range), deleting it when wantDelete.
  void Delete(int index, bool wantDelete = false) {
    if (index < 0 || index >= GetSize()) return;
    T* p = mList[static_cast<size_t>(index)];
    mList.erase(mList.begin() + index);
    if (wantDelete) delete p;
  }
  // Removes every entry, the last first, deleting each when wantDelete.
  void Empty(bool wantDelete = false) {
    while (!mList.empty()) {
      T* p = mList.back();
      mList.pop_back();
      if (wantDelete) delete p;
    }
  }

private:
  std::vector<T*> mList;
};
