// The command interpreter's splitting of a command line on any text: the name and the tail are
// the line as typed, the arguments are the tail's words without their separators, switches
// stand apart; a copy's name template gives clean names from clean ones.
//
// Input: the command line, and behind a LF a file name for the copy template (the line's first
// argument is the template).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/path.h"
#include "pc/shell/impl.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

void CheckArguments(const pc::shell::CommandLine& command, std::string_view line) {
  std::string words;
  for (const char c : command.tail) {
    if (!IsSeparator(c)) words += c;
  }
  std::string joined;
  for (const std::string& arg : command.args) {
    const bool sound = !arg.empty() && arg.find_first_of(" \t,;=") == std::string::npos &&
                       arg.find('/', 1) == std::string::npos;
    if (!sound) fuzz::Fault("an argument holds a separator or two switches", fuzz::Shown(line));
    joined += arg;
  }
  if (joined != words) fuzz::Fault("the arguments are not the tail's words", fuzz::Shown(line));
}

void CheckCommandLine(std::string_view line) {
  const pc::shell::CommandLine command = pc::shell::ParseCommandLine(line);
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  if (command.name + command.tail != line.substr(start)) {
    fuzz::Fault("the name and the tail are not the line as typed", fuzz::Shown(line));
  }
  if (command.name.find_first_of(" \t,;=/+<>|\"") != std::string::npos) {
    fuzz::Fault("the command word runs past its end", fuzz::Shown(line));
  }
  CheckArguments(command, line);
}

bool IsDevice(std::string_view name) {
  const std::string_view stem = name.substr(0, name.find('.'));
  for (std::string_view device : {"CON", "AUX", "PRN", "NUL", "CLOCK$", "COM1", "COM2", "COM3",
                                  "COM4", "LPT1", "LPT2", "LPT3"}) {
    if (stem == device) return true;
  }
  return false;
}

bool CleanName(std::string_view text, std::string& clean) {
  return fuzz::Completes([&] { clean = pc::dos::path::CleanPart(text, false); },
                         {pc::kBadFileName});
}

// A template without wildcards names its own file; "*.*" keeps the source's name; any clean
// template gives a clean source a name of 8.3 characters DOS takes, or a device's name.
void CheckNameTemplate(std::string_view line, std::string_view source_text) {
  std::string source;
  if (!CleanName(source_text, source)) return;
  const pc::shell::CommandLine command = pc::shell::ParseCommandLine(line);
  if (command.args.empty()) return;
  std::string name_template;
  if (!fuzz::Completes([&] { name_template = pc::dos::path::CleanPart(command.args[0], true); },
                       {pc::kBadFileName})) {
    return;
  }
  const std::string named = pc::shell::ApplyNameTemplate(name_template, source);
  if (pc::shell::ApplyNameTemplate("*.*", source) != source) {
    fuzz::Fault("\"*.*\" changes a name", fuzz::Shown(source));
  }
  if (!pc::shell::HasWildcards(name_template) && named != name_template) {
    fuzz::Fault("a template without wildcards names another file", fuzz::Shown(line));
  }
  std::string clean;
  if (CleanName(named, clean) ? clean != named : !IsDevice(named)) {
    fuzz::Fault("a name template gives a name DOS refuses: " + fuzz::Shown(named),
                fuzz::Shown(line));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  const std::string_view line = input.substr(0, cut);
  const std::string_view source =
      cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
  CheckCommandLine(line);
  CheckNameTemplate(line, source);
  return 0;
}
