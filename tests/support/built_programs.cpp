#include "support/built_programs.h"

// Each test folder's CMakeLists.txt gives this file the paths its programs use.
namespace orvane::test {

#ifdef ORVANE_PROGRAM
const char* orvaneProgram() { return ORVANE_PROGRAM; }
#endif
#ifdef ORVANE_CLI_PROGRAM
const char* orvaneCliProgram() { return ORVANE_CLI_PROGRAM; }
#endif
#ifdef FAKE_TRAY_HOST_PROGRAM
const char* fakeTrayHostProgram() { return FAKE_TRAY_HOST_PROGRAM; }
#endif

}  // namespace orvane::test
