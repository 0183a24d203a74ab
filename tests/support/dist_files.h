#pragma once
// What the generated files of the distribution disk hold, made by the system's own writers from
// the definitions in tests/support: the tests compare dist/ with them and write_dist_files
// writes them.
#include <array>
#include <string>
#include <vector>

#include "shared/card_description.h"

namespace testsupport {

struct DistFile {
  std::string path;  // below dist/, parts separated by '/'
  std::string bytes;
};

// The start-up files, the installed and default card and the two configurations.
std::vector<DistFile> DistDataFiles();
// The card library's vendor card files.
std::vector<DistFile> DistVendorFiles();
// The program files, each carrying the identity of the program it starts.
std::vector<DistFile> DistProgramFiles();
struct DistProgram {
  const char* file_name;  // in dist/ZELVORA
  const char* identity;
};
const std::vector<DistProgram>& DistPrograms();
// Every generated file of the disk.
std::vector<DistFile> AllDistFiles();

// One card program line as the card programmer composes it for a template row.
struct CardLine {
  int row;
  const char* wait = "";
  const char* command = "";
  const char* address = "";
  const char* suffix = "";
  const char* count = "";
  const char* sub_lines = "";  // the six 4-character sub-line fields, 24 characters
};

struct VendorFile {
  const char* base_name;
  const char* title_name;  // the name as the card title holds it
  const char* kind;        // "" for a card program
  std::array<const char*, 12> fields;
  std::vector<CardLine> program;
  // How the simulated card is set up to answer, and what the reading is against the count.
  std::vector<std::string> card_options;
  int reading_offset = 0;
};

// In the order of the library's list.
const std::vector<VendorFile>& VendorFiles();
// The card title of a card named `name`: the name in a box top 21 characters wide.
std::string CardTitle(const std::string& name);
shared::CardDescriptionFile CardOf(const VendorFile& file);
// Below dist/.
std::string DistPathOf(const VendorFile& file);

}  // namespace testsupport
