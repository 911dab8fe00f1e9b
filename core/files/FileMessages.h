#pragma once
// The notice texts the preset and filter-list actions show. They are the system's own words and
// are shown exactly as written here.

namespace tressel {

// A file chosen for reading cannot be opened or read whole (preset load, filter-list import).
inline constexpr char kMsgFileOpenError[] = "File Open Error 1.";
// A preset file cannot be created for writing.
inline constexpr char kMsgSaveOpenError[] = "Save File Error_001";
// A preset file could not be written whole.
inline constexpr char kMsgSaveWriteError[] = "Error_004: Can't write file.";
// A preset file of one of the refused older versions.
inline constexpr char kMsgPresetOldVersion[] = "The old version of the HDP file is not supported.";
// A preset file that is too short, or of an unknown version.
inline constexpr char kMsgPresetDamaged[] =
    "HDP file is damaged (or created by a newer version of the program).";

} // namespace tressel
