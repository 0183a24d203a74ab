// The distribution disk's program files carry the identity of the program they start.
#include <gtest/gtest.h>

#include <string>

#include "pc/program.h"
#include "tests/support/dist_files.h"
#include "tests/support/host_files.h"

namespace {

TEST(DistributionProgramFiles, CarryTheirIdentities) {
  for (const testsupport::DistProgram& p : testsupport::DistPrograms()) {
    const std::string path = std::string(ZEL_SOURCE_DIR) + "/dist/ZELVORA/" + p.file_name;
    const std::string bytes = testsupport::ReadHostFile(path);
    EXPECT_EQ(bytes, pc::ProgramRegistry::ProgramFileBytes(p.identity)) << p.file_name;
    EXPECT_EQ(pc::ProgramRegistry::IdentityOf(bytes), p.identity) << p.file_name;
  }
}

}  // namespace
