#include "pc/speaker.h"

#include <fstream>

namespace pc {

void Printer::Print(std::string_view bytes) {
  if (!host_file_.empty()) {
    std::ofstream out(host_file_, std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace pc
