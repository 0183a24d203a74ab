// Writes the generated files of the distribution disk from their definitions:
//   write_dist_files [DIR]   (DIR: the source tree's dist/)
// The tests compare dist/ with the same definitions; run this after changing one.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "tests/support/dist_files.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc > 2) {
    std::cerr << "usage: write_dist_files [DIR]\n";
    return 2;
  }
  const fs::path dir = argc == 2 ? fs::path(argv[1]) : fs::path(ZEL_SOURCE_DIR) / "dist";
  const std::vector<testsupport::DistFile> files = testsupport::AllDistFiles();
  for (const testsupport::DistFile& file : files) {
    const fs::path path = dir / file.path;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << file.bytes;
    out.close();
    if (ec || !out) {
      std::cerr << "write_dist_files: cannot write " << path.string() << "\n";
      return 1;
    }
  }
  std::cout << files.size() << " files written to " << dir.string() << "\n";
  return 0;
}
