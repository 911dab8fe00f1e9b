#pragma once
// The plug-in instance of the VST3 build each input runs on. Every input gets a freshly
// constructed instance (the one of the previous input is destroyed first), so that what an input
// finds does not hang on the inputs before it and replays alone. Made after the run's platform;
// the last one is destroyed at exit.
class IPlugEffect;

namespace fuzz {

// Destroys the previous input's instance and returns a fresh one. Call once per input.
IPlugEffect& FreshPlugin();

} // namespace fuzz
