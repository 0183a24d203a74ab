#include "pc/runtime/text_file.h"

#include <string>

namespace pc::runtime {

SequentialReader ReadSequentialFile(dos::Dos& dos, std::string_view path) {
  // Open for input (53 when missing), take everything, close: the reader holds no open file.
  return SequentialReader(dos.ReadFile(path));
}

void WriteSequentialFile(dos::Dos& dos, std::string_view path, const SequentialWriter& writer) {
  dos.WriteFile(path, writer.bytes());
}

}  // namespace pc::runtime
