#pragma once
// Sequential text files on DOS drives.
#include <string_view>

#include "pc/dos/dos.h"
#include "pc/runtime/sequential_text.h"

namespace pc::runtime {

// Opens the file for input, takes its items and closes it: the reader holds no open file.
SequentialReader ReadSequentialFile(dos::Dos& dos, std::string_view path);
// Creates or replaces the file with what the writer holds.
void WriteSequentialFile(dos::Dos& dos, std::string_view path, const SequentialWriter& writer);

}  // namespace pc::runtime
