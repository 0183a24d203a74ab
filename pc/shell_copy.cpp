// COPY: one file, or every file a wildcard matches, into a directory, onto a name template or
// into one file.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell_impl.h"

namespace pc {
namespace {

struct Sources {
  std::string directory;
  std::vector<std::string> names;  // files only, as DOS shows them
  bool wildcard = false;           // the names are shown as they are copied
};

Sources FindSources(const Dos& dos, const std::string& source) {
  Sources found;
  std::string pattern;
  if (const char drive = shell::DriveOnly(source)) {
    if (!dos.HasDrive(drive)) return found;
    found.directory = dos.CurrentDirectory(drive);
    pattern = "*.*";
    found.wildcard = true;
  } else if (!shell::HasWildcards(source) && dos.IsDirectory(source)) {
    found.directory = dos.FullPath(source);
    pattern = "*.*";
    found.wildcard = true;
  } else {
    const shell::PathSplit split = shell::SplitLastPart(source);
    found.directory = shell::DirectoryOfPrefix(dos, split.prefix);
    pattern = split.last;
    found.wildcard = shell::HasWildcards(pattern);
  }
  if (pattern.empty()) return found;
  for (const DirEntry& entry : dos.List(shell::JoinPath(found.directory, pattern))) {
    if (!entry.directory) found.names.push_back(entry.name);
  }
  return found;
}

enum class TargetKind { kDirectory, kTemplate, kFile };

struct Target {
  TargetKind kind = TargetKind::kDirectory;
  std::string path;           // the directory, or the file's full path
  std::string name_template;  // kTemplate
};

// Fails with the message to show.
struct TargetError {
  std::string message;
};

Target FindTarget(const Dos& dos, const std::string& destination) {
  Target target;
  if (destination.empty()) {
    target.path = dos.CurrentDirectory();
    return target;
  }
  if (const char drive = shell::DriveOnly(destination)) {
    if (!dos.HasDrive(drive)) throw TargetError{"Invalid drive specification"};
    target.path = dos.CurrentDirectory(drive);
    return target;
  }
  if (destination.size() >= 2 && destination[1] == ':' &&
      !dos.HasDrive(shell::Upper(destination)[0])) {
    throw TargetError{"Invalid drive specification"};
  }
  const shell::PathSplit split = shell::SplitLastPart(destination);
  if (split.last.empty()) {  // "C:\ZELVORA\" can only be a directory
    try {
      target.path = shell::DirectoryOfPrefix(dos, split.prefix);
      if (dos.IsDirectory(target.path)) return target;
    } catch (const RuntimeError&) {
    }
    throw TargetError{"Invalid directory"};
  }
  if (shell::HasWildcards(split.last)) {
    target.kind = TargetKind::kTemplate;
    target.name_template = shell::Upper(split.last);
    try {
      target.path = shell::DirectoryOfPrefix(dos, split.prefix);
    } catch (const RuntimeError&) {
      throw TargetError{"Invalid directory"};
    }
    return target;
  }
  try {
    if (dos.IsDirectory(destination)) {
      target.path = dos.FullPath(destination);
      return target;
    }
    target.kind = TargetKind::kFile;
    target.path = dos.FullPath(destination);
  } catch (const RuntimeError& error) {
    throw TargetError{shell::FileErrorText(error.number())};
  }
  return target;
}

std::string CopiedLine(int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%9d file(s) copied", count);
  return text;
}

}  // namespace

bool Shell::Impl::SameFile(const std::string& a, const std::string& b) const {
  const Dos& dos = machine.dos();
  try {
    // By the host file, not the names: two drive letters may stand for one host directory.
    const std::optional<FileIdentity> source = dos.IdentityOf(a);
    return source && source == dos.IdentityOf(b);
  } catch (const RuntimeError&) {
    return false;
  }
}

bool Shell::Impl::WriteCopy(const std::string& destination, std::string_view bytes) {
  Dos& dos = machine.dos();
  try {
    // WriteFile refuses what cannot fit and removes a file whose writing failed part-way.
    dos.WriteFile(destination, bytes);
    const std::vector<DirEntry> written = dos.List(destination);
    if (written.size() != 1 || written.front().size != bytes.size()) {
      dos.Delete(destination);  // a short write is no copy
      throw RuntimeError(kDiskFull);
    }
    return true;
  } catch (const RuntimeError& error) {
    Line(shell::FileErrorText(error.number()));
    return false;
  }
}

bool Shell::Impl::CopyOneFile(const std::string& source, const std::string& destination) {
  Dos& dos = machine.dos();
  std::string bytes;
  try {
    bytes = dos.ReadFile(source);
  } catch (const RuntimeError& error) {
    Line(shell::FileErrorText(error.number()));
    return false;
  }
  if (!WriteCopy(destination, bytes)) return false;
  // COPY keeps the source's date and time.
  try {
    std::error_code ignored;
    const auto when = std::filesystem::last_write_time(dos.HostPath(source), ignored);
    if (!ignored) std::filesystem::last_write_time(dos.HostPath(destination), when, ignored);
  } catch (const RuntimeError&) {
  }
  return true;
}

void Shell::Impl::CopyCommand(const shell::CommandLine& command) {
  Dos& dos = machine.dos();
  const std::vector<std::string> names = shell::NamesOf(command);
  if (names.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (names.size() > 2) {
    Line("Too many parameters - " + names[2]);
    return;
  }

  Sources sources;
  try {
    sources = FindSources(dos, names[0]);
  } catch (const RuntimeError&) {
    sources.names.clear();
  }
  if (sources.names.empty()) {
    Line("File not found");
    Line(CopiedLine(0));
    return;
  }

  Target target;
  try {
    target = FindTarget(dos, names.size() > 1 ? names[1] : std::string());
  } catch (const TargetError& error) {
    Line(error.message);
    Line(CopiedLine(0));
    return;
  }

  int copied = 0;
  if (target.kind == TargetKind::kFile && sources.names.size() > 1) {
    // Several files onto one name: DOS joins them into that file.
    std::string joined;
    bool any = false;
    for (const std::string& name : sources.names) {
      const std::string source = shell::JoinPath(sources.directory, name);
      Line(name);
      if (SameFile(source, target.path)) continue;
      try {
        joined += dos.ReadFile(source);
        any = true;
      } catch (const RuntimeError& error) {
        Line(shell::FileErrorText(error.number()));
      }
    }
    if (any && WriteCopy(target.path, joined)) copied = 1;
    Line(CopiedLine(copied));
    return;
  }

  for (const std::string& name : sources.names) {
    const std::string source = shell::JoinPath(sources.directory, name);
    std::string destination;
    switch (target.kind) {
      case TargetKind::kDirectory: destination = shell::JoinPath(target.path, name); break;
      case TargetKind::kTemplate:
        destination =
            shell::JoinPath(target.path, shell::ApplyNameTemplate(target.name_template, name));
        break;
      case TargetKind::kFile: destination = target.path; break;
    }
    if (sources.wildcard) Line(name);
    if (SameFile(source, destination)) {
      Line("File cannot be copied onto itself");
      break;
    }
    if (!CopyOneFile(source, destination)) break;
    ++copied;
  }
  Line(CopiedLine(copied));
}

}  // namespace pc
