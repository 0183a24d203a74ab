#pragma once
// Temporary host directories and small helpers for the DOS tests.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pc/dos.h"
#include "pc/runtime_error.h"
#include "tests/support/error_of.h"
#include "tests/support/host_dir.h"

namespace dostest {

using TempDir = testsupport::HostDir;

using testsupport::ErrorOf;

inline pc::DriveConfig HardDisk(const std::string& dir) {
  pc::DriveConfig config;
  config.host_dir = dir;
  return config;
}

}  // namespace dostest
