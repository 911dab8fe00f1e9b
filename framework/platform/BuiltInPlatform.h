// The built-in platform of the operating system the build is for. Each form folder beside
// headless/ (linux/, later win32/) defines it; the build compiles exactly one form, and nothing
// outside this layer includes this header or a form's own.
#pragma once

#include "framework/platform/IPlatform.h"

// The one built-in implementation, made on first use and kept for the life of the process.
// Any thread.
IPlatform& BuiltInPlatform();
