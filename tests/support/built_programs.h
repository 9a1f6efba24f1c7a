#pragma once

// The programs the build made, by their absolute paths. Only built_programs.cpp is compiled
// with those paths, so no other test file's compile line names the build folder and a clone
// built in another folder finds them in the compiler cache.

namespace orvane::test {

const char* orvaneProgram();
const char* orvaneCliProgram();
const char* fakeTrayHostProgram();

}  // namespace orvane::test
