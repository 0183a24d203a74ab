// Runs a fuzz target's entry point once over each input file given, or over every file of each
// directory given (in name order), without libFuzzer: the builds that have no libFuzzer replay
// the committed corpus this way. A fault aborts; no input at all is a failure too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path given(argv[i]);
    std::error_code error;
    if (fs::is_directory(given, error)) {
      std::vector<fs::path> files;
      for (const fs::directory_entry& entry : fs::directory_iterator(given)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(given, error)) {
      inputs.push_back(given);
    } else {
      std::cerr << argv[0] << ": no such input file or directory: " << given << "\n";
      return 1;
    }
  }
  if (inputs.empty()) {
    std::cerr << argv[0] << ": no inputs\n";
    return 1;
  }
  for (const fs::path& path : inputs) {
    std::cout << path.string() << std::endl;  // the last one named is the one that failed
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << "ran " << inputs.size() << " inputs\n";
  return 0;
}
