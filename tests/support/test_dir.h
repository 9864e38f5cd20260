// A folder of the running test's own, for the files it writes: made fresh
// under the temporary folder with a unique name, so that tests running at
// the same time (in one process or many) never share a file. Removed with
// everything in it when the process ends, unless a test failed.
#pragma once

#include <string>

// The folder of the current test (of the current suite inside
// SetUpTestSuite), ending in '/'; the same folder for every call within
// that test.
std::string test_dir();
