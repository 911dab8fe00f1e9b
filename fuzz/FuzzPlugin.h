#pragma once
// One plug-in instance of the VST3 build kept for the whole run: a host also feeds one
// instance input after input. Created on first use after the run's platform; destroyed at exit.
class IPlugEffect;

namespace fuzz {

IPlugEffect& SharedPlugin();

} // namespace fuzz
