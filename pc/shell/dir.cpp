// DIR: the listing of a directory or of the files a pattern matches.
#include <cstdio>
#include <ctime>

#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell/impl.h"

namespace pc::shell {
namespace {

// "ZELVORAN EXE         12345 07-03-98   2:05p"; a directory shows <DIR> in place of the size.
std::string EntryLine(const dos::DirEntry& entry) {
  const size_t dot = entry.name.find('.');
  const std::string stem = entry.name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : entry.name.substr(dot + 1);
  std::tm when{};
  const std::time_t modified = entry.modified;
  localtime_r(&modified, &when);
  const int hour12 = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  const char half = when.tm_hour < 12 ? 'a' : 'p';
  char size[24];
  if (entry.directory) {
    std::snprintf(size, sizeof size, "%-14s", " <DIR>");
  } else {
    std::snprintf(size, sizeof size, "%14llu", static_cast<unsigned long long>(entry.size));
  }
  char line[96];
  std::snprintf(line, sizeof line, "%-8s %-3s%s %02d-%02d-%02d  %2d:%02d%c", stem.c_str(),
                extension.c_str(), size, when.tm_mon + 1, when.tm_mday, when.tm_year % 100,
                hour12, when.tm_min, half);
  return line;
}

}  // namespace

void Shell::Impl::DirCommand(const CommandLine& command) {
  dos::Dos& dos = machine.dos();
  const std::vector<std::string> names = NamesOf(command);
  std::string directory;
  std::string pattern = "*.*";
  try {
    if (names.empty()) {
      directory = dos.CurrentDirectory();
    } else if (const char drive = DriveOnly(names.front())) {
      if (!dos.HasDrive(drive)) {
        Line("Invalid drive specification");
        return;
      }
      directory = dos.CurrentDirectory(drive);
    } else if (!HasWildcards(names.front()) && dos.IsDirectory(names.front())) {
      directory = dos.FullPath(names.front());
    } else {
      const PathSplit split = SplitLastPart(names.front());
      directory = DirectoryOfPrefix(dos, split.prefix);
      if (!split.last.empty()) pattern = split.last;
      // "dir ZEL" lists ZEL.*, as DOS does.
      if (pattern.find('.') == std::string::npos) pattern += ".*";
    }
  } catch (const RuntimeError&) {
    Line("Path not found");
    return;
  }

  std::vector<dos::DirEntry> entries;
  try {
    entries = dos.List(JoinPath(directory, pattern));
  } catch (const RuntimeError&) {
    Line("Path not found");
    return;
  }

  Line(std::string(" Volume in drive ") + directory.front() + " has no label");
  Line(" Directory of " + directory);
  Line();
  if (entries.empty()) {
    Line("File not found");
    return;
  }
  int files = 0;
  unsigned long long bytes = 0;
  for (const dos::DirEntry& entry : entries) {
    Line(EntryLine(entry));
    if (!entry.directory) {
      ++files;
      bytes += entry.size;
    }
  }
  unsigned long long free_bytes = 0;
  try {
    free_bytes = dos.FreeSpace(directory.front());
  } catch (const RuntimeError&) {
  }
  char line[80];
  std::snprintf(line, sizeof line, "%9d file(s) %14llu bytes", files, bytes);
  Line(line);
  std::snprintf(line, sizeof line, "%18s%14llu bytes free", "", free_bytes);
  Line(line);
}

}  // namespace pc::shell
