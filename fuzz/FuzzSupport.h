#pragma once
// Shared pieces of the fuzz targets. Each target file defines LLVMFuzzerTestOneInput and runs
// one reader of outside input on the bytes; the same sources link either with libFuzzer (the
// TRESSEL_FUZZ build) or with the corpus replay test (tests/fuzz). Single-threaded: every call
// comes from the driver's thread, which plays host, editor and audio thread in turn.
#include <cstddef>
#include <cstdint>
#include <string>

class HeadlessPlatform;
class IPlugEffect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Reports a broken expectation about the current input. Defined by the driver: the libFuzzer
// build prints it and aborts (so the input is kept as a crash), the replay test records a
// failure and goes on.
void Fail(const std::string& what);

// The scripted platform of the whole run, made current on first use; its documents folder is a
// fresh temporary folder, removed at exit. Call it before constructing a plug-in, so that the
// platform outlives every instance.
HeadlessPlatform& Platform();

// Checks what must hold after any input: first a stereo signal with differing channels (1024,
// 2048 and 512 frames) played in the sweep, equalizer and bypass modes, in 64-bit and in 32-bit
// samples, coming out finite (the stored mode is put back); then mCurrentFilter in 0..98,
// mPresetName terminated within its 52 bytes, every host parameter finite in [0, 1], the state
// writer giving exactly 3500 bytes and the same bytes twice, the written state read back whole
// and written again unchanged. Reports through Fail. The state and audio calls take the plug-in
// lock themselves.
void CheckPlugin(IPlugEffect& plug);

// Runs the editor's redraw pass over the whole surface (every control dirty, then drawn) when
// the plug-in has an editor surface. Editor thread.
void DrawEditor(IPlugEffect& plug);

} // namespace fuzz
