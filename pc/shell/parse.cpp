// Splitting command lines and DOS names for the command interpreter.
#include <algorithm>
#include <array>
#include <cctype>

#include "pc/runtime_error.h"
#include "pc/shell/impl.h"

namespace pc::shell {
namespace {

constexpr std::array<std::string_view, 15> kInternalCommands = {
    "CD", "CHDIR", "MD",   "MKDIR",  "COPY", "DIR", "TYPE",  "DEL",
    "ERASE", "CLS", "ECHO", "PROMPT", "EXIT", "REM", "PAUSE"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsArgumentSeparator(char c) { return IsBlank(c) || c == ',' || c == ';' || c == '='; }
// Characters that end the command word even without a blank ("dir/w", "copy,a").
bool EndsCommandWord(char c) {
  return IsArgumentSeparator(c) || c == '/' || c == '+' || c == '<' || c == '>' || c == '|' ||
         c == '"';
}
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string TrimBlanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool IsSwitch(std::string_view arg) { return !arg.empty() && arg.front() == '/'; }

std::vector<std::string> NamesOf(const CommandLine& command) {
  std::vector<std::string> names;
  for (const std::string& arg : command.args) {
    if (!IsSwitch(arg)) names.push_back(arg);
  }
  return names;
}

char DriveOnly(std::string_view text) {
  if (text.size() == 2 && text[1] == ':' && IsLetter(text[0])) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  return 0;
}

bool IsInternalCommand(std::string_view upper_name) {
  return std::find(kInternalCommands.begin(), kInternalCommands.end(), upper_name) !=
         kInternalCommands.end();
}

std::vector<std::string> SplitArguments(std::string_view tail) {
  std::vector<std::string> args;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) args.push_back(std::move(current));
    current.clear();
  };
  for (char c : tail) {
    if (IsArgumentSeparator(c)) {
      flush();
    } else if (c == '/') {
      flush();  // a switch stands apart even when it is glued to a name ("a.txt/v")
      current += c;
    } else {
      current += c;
    }
  }
  flush();
  return args;
}

CommandLine ParseCommandLine(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  size_t end = start;
  while (end < line.size() && !EndsCommandWord(line[end])) ++end;
  std::string_view word = line.substr(start, end - start);

  // An internal command's name may run into its argument: "cd\", "cd..", "echo.", "md\data".
  size_t letters = 0;
  while (letters < word.size() && IsLetter(word[letters])) ++letters;
  if (letters < word.size() && (word[letters] == '\\' || word[letters] == '.') &&
      IsInternalCommand(Upper(word.substr(0, letters)))) {
    end = start + letters;
    word = word.substr(0, letters);
  }

  CommandLine command;
  command.name = std::string(word);
  command.tail = std::string(line.substr(end));
  command.args = SplitArguments(command.tail);
  return command;
}

PathSplit SplitLastPart(std::string_view path) {
  const size_t cut = path.find_last_of("\\:");
  if (cut == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string out(directory);
  if (out.empty() || out.back() != '\\') out += '\\';
  out += name;
  return out;
}

std::string DirectoryOfPrefix(const dos::Dos& dos, std::string_view prefix) {
  if (prefix.empty()) return dos.CurrentDirectory();
  if (const char drive = DriveOnly(prefix)) {
    if (!dos.HasDrive(drive)) throw RuntimeError(kPathNotFound);
    return dos.CurrentDirectory(drive);
  }
  std::string directory(prefix);
  // "\" and "C:\" name a root and keep their backslash; "DATA\" is the directory DATA.
  const bool root = directory == "\\" || (directory.size() == 3 && DriveOnly(directory.substr(0, 2)));
  if (!root && directory.back() == '\\') directory.pop_back();
  return dos.FullPath(directory);
}

namespace {

std::string ApplyPart(std::string_view pattern, std::string_view source, size_t limit) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      if (i < source.size()) out += source.substr(i);
      break;
    }
    if (c == '?') {
      if (i < source.size()) out += source[i];
    } else {
      out += c;
    }
  }
  if (out.size() > limit) out.resize(limit);
  return out;
}

void SplitName(std::string_view name, std::string_view& stem, std::string_view& extension) {
  const size_t dot = name.find('.');
  stem = name.substr(0, dot);
  extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

std::string ApplyNameTemplate(std::string_view name_template, std::string_view source_name) {
  std::string_view template_stem, template_extension, source_stem, source_extension;
  SplitName(name_template, template_stem, template_extension);
  SplitName(source_name, source_stem, source_extension);
  std::string stem = ApplyPart(template_stem, source_stem, 8);
  if (stem.empty()) stem = std::string(source_stem);
  const std::string extension = ApplyPart(template_extension, source_extension, 3);
  return Upper(extension.empty() ? stem : stem + "." + extension);
}

std::string FileErrorText(int error_number) {
  switch (error_number) {
    case kFileNotFound: return "File not found";
    case kDiskFull: return "Insufficient disk space";
    case kBadFileName: return "Invalid filename";
    case kPermissionDenied: return "Write protect error";
    case kDiskNotReady: return "Drive not ready";
    case kPathFileAccessError: return "Access denied";
    case kPathNotFound: return "Path not found";
    default: return ErrorDescription(error_number);
  }
}

}  // namespace pc::shell
