#include "pc/dos/path.h"

#include <array>

#include "pc/dos/dos.h"
#include "pc/runtime_error.h"

namespace pc::dos::path {
namespace {

[[noreturn]] void BadName() { throw RuntimeError(kBadFileName); }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return TrimRight(s);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The characters DOS takes in a name besides letters and digits.
bool IsNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '(': case ')':
    case '-': case '@': case '^': case '_': case '`': case '{': case '}': case '~':
      return true;
    default:
      return false;
  }
}

bool IsDeviceName(const std::string& name) {
  static const std::array<std::string_view, 12> kDevices = {
      "CON", "AUX", "PRN", "NUL", "CLOCK$", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  for (std::string_view device : kDevices) {
    if (name == device) return true;
  }
  return false;
}

// Cleans the characters of a name or extension into `out`; false for a refused character.
bool CleanCharacters(std::string_view in, bool wildcards, std::string& out) {
  for (char raw : in) {
    char c = Upper(raw);
    if (IsNameCharacter(c) || (wildcards && (c == '*' || c == '?'))) {
      out += c;
    } else {
      return false;
    }
  }
  return true;
}

std::optional<std::string> TryCleanPart(std::string_view raw, bool wildcards) {
  size_t dot = raw.find('.');
  std::string_view name = TrimRight(raw.substr(0, dot));
  std::string_view ext = dot == std::string_view::npos ? std::string_view{}
                                                       : TrimRight(raw.substr(dot + 1));
  if (name.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  std::string clean_name;
  std::string clean_ext;
  if (!CleanCharacters(name, wildcards, clean_name)) return std::nullopt;
  if (!CleanCharacters(ext, wildcards, clean_ext)) return std::nullopt;
  if (clean_name.size() > 8) clean_name.resize(8);
  if (clean_ext.size() > 3) clean_ext.resize(3);
  if (IsDeviceName(clean_name)) return std::nullopt;
  if (clean_ext.empty()) return clean_name;
  return clean_name + "." + clean_ext;
}

}  // namespace

DrivePart SplitDrive(std::string_view path) {
  path = Trim(path);
  DrivePart out;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = Upper(path[0]);
    if (letter < 'A' || letter > 'Z') BadName();
    out.drive = letter;
    path.remove_prefix(2);
  }
  out.rest = path;
  return out;
}

std::string CleanPart(std::string_view raw, bool wildcards) {
  std::optional<std::string> clean = TryCleanPart(raw, wildcards);
  if (!clean) BadName();
  return *clean;
}

CleanPath Clean(std::string_view rest, const std::vector<std::string>& base, bool wildcards_last) {
  CleanPath out;
  bool absolute = !rest.empty() && IsSeparator(rest.front());
  if (!absolute) out.parts = base;
  out.names_directory = true;  // an empty rest names the directory it starts from
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t end = pos;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view piece = rest.substr(pos, end - pos);
    bool last = end >= rest.size();
    pos = end + 1;
    if (piece.empty()) continue;  // "\\" and a leading or trailing separator
    piece = TrimRight(piece);
    if (piece == ".") {
      out.names_directory = true;
    } else if (piece == "..") {
      if (!out.parts.empty()) out.parts.pop_back();  // held at the root, as DOS does
      out.names_directory = true;
    } else {
      out.parts.push_back(CleanPart(piece, wildcards_last && last));
      out.names_directory = false;
    }
  }
  if (!rest.empty() && IsSeparator(rest.back())) out.names_directory = true;
  return out;
}

std::optional<std::string> DosNameOfHost(std::string_view host) {
  if (host.empty() || host.size() > 12 || host.find(' ') != std::string_view::npos) {
    return std::nullopt;
  }
  std::optional<std::string> clean = TryCleanPart(host, false);
  if (!clean || clean->size() != host.size()) return std::nullopt;  // cut, or a trailing dot
  return clean;
}

bool HasWildcards(std::string_view part) {
  return part.find_first_of("*?") != std::string_view::npos;
}

std::string JoinDos(char drive, const std::vector<std::string>& parts) {
  std::string out{drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

}  // namespace pc::dos::path

namespace pc::dos {
namespace {

// The 11 characters of a name in directory-entry form: 8 of name, 3 of extension, blank-padded;
// in a pattern "*" fills the rest of its part with "?" (characters after it do not count).
std::array<char, 11> EntryForm(std::string_view s) {
  std::array<char, 11> out;
  out.fill(' ');
  size_t dot = s.find('.');
  std::string_view name = s.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
  auto fill = [&out](std::string_view part, size_t first, size_t width) {
    for (size_t i = 0; i < width && i < part.size(); ++i) {
      char c = part[i];
      if (c == '*') {
        for (size_t j = i; j < width; ++j) out[first + j] = '?';
        return;
      }
      out[first + i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  };
  fill(name, 0, 8);
  fill(ext, 8, 3);
  return out;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::array<char, 11> p = EntryForm(pattern);
  std::array<char, 11> n = EntryForm(name);
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

}  // namespace pc::dos
