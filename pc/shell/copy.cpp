// COPY: one file, or every file a wildcard matches, into a directory, onto a name template or
// into one file; files joined with '+' into one.
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell/impl.h"

namespace pc::shell {
namespace {

struct Sources {
  std::string directory;
  std::vector<std::string> names;  // files only, as DOS shows them
  bool wildcard = false;           // the names are shown as they are copied
};

Sources FindSources(const dos::Dos& dos, const std::string& source) {
  Sources found;
  std::string pattern;
  if (const char drive = DriveOnly(source)) {
    if (!dos.HasDrive(drive)) return found;
    found.directory = dos.CurrentDirectory(drive);
    pattern = "*.*";
    found.wildcard = true;
  } else if (!HasWildcards(source) && dos.IsDirectory(source)) {
    found.directory = dos.FullPath(source);
    pattern = "*.*";
    found.wildcard = true;
  } else {
    const PathSplit split = SplitLastPart(source);
    found.directory = DirectoryOfPrefix(dos, split.prefix);
    pattern = split.last;
    found.wildcard = HasWildcards(pattern);
  }
  if (pattern.empty()) return found;
  for (const dos::DirEntry& entry : dos.List(JoinPath(found.directory, pattern))) {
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

Target FindTarget(const dos::Dos& dos, const std::string& destination) {
  Target target;
  if (destination.empty()) {
    target.path = dos.CurrentDirectory();
    return target;
  }
  if (const char drive = DriveOnly(destination)) {
    if (!dos.HasDrive(drive)) throw TargetError{"Invalid drive specification"};
    target.path = dos.CurrentDirectory(drive);
    return target;
  }
  if (destination.size() >= 2 && destination[1] == ':' &&
      !dos.HasDrive(Upper(destination)[0])) {
    throw TargetError{"Invalid drive specification"};
  }
  const PathSplit split = SplitLastPart(destination);
  if (split.last.empty()) {  // "C:\ZELVORA\" can only be a directory
    try {
      target.path = DirectoryOfPrefix(dos, split.prefix);
      if (dos.IsDirectory(target.path)) return target;
    } catch (const RuntimeError&) {
    }
    throw TargetError{"Invalid directory"};
  }
  if (HasWildcards(split.last)) {
    target.kind = TargetKind::kTemplate;
    target.name_template = Upper(split.last);
    try {
      target.path = DirectoryOfPrefix(dos, split.prefix);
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
    throw TargetError{FileErrorText(error.number())};
  }
  return target;
}

// COPY's operands: a '+', with or without blanks around it, joins the names beside it into one
// source ("a.txt+b.txt", "a.txt + b.txt").
std::vector<std::string> CopyOperands(const std::vector<std::string>& names) {
  std::vector<std::string> operands;
  for (const std::string& name : names) {
    if (!operands.empty() && (operands.back().back() == '+' || name.front() == '+')) {
      operands.back() += name;
    } else {
      operands.push_back(name);
    }
  }
  return operands;
}

// The names that '+' joins in a source (no DOS name holds a '+').
std::vector<std::string> JoinedParts(const std::string& source) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (begin <= source.size()) {
    size_t end = source.find('+', begin);
    if (end == std::string::npos) end = source.size();
    if (end > begin) parts.push_back(source.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

std::string DestinationOf(const Target& target, const std::string& source_name) {
  switch (target.kind) {
    case TargetKind::kDirectory: return JoinPath(target.path, source_name);
    case TargetKind::kTemplate:
      return JoinPath(target.path, ApplyNameTemplate(target.name_template, source_name));
    case TargetKind::kFile: break;
  }
  return target.path;
}

std::string CopiedLine(int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%9d file(s) copied", count);
  return text;
}

}  // namespace

bool Shell::Impl::SameFile(const std::string& a, const std::string& b) const {
  const dos::Dos& dos = machine.dos();
  try {
    // By the host file, not the names: two drive letters may stand for one host directory.
    const std::optional<dos::FileIdentity> source = dos.IdentityOf(a);
    return source && source == dos.IdentityOf(b);
  } catch (const RuntimeError&) {
    return false;
  }
}

bool Shell::Impl::WriteCopy(const std::string& destination, std::string_view bytes) {
  dos::Dos& dos = machine.dos();
  try {
    // WriteFile writes every byte or fails with the old file (or none) left as it was.
    dos.WriteFile(destination, bytes);
    return true;
  } catch (const RuntimeError& error) {
    Line(FileErrorText(error.number()));
    return false;
  }
}

bool Shell::Impl::CopyOneFile(const std::string& source, const std::string& destination) {
  dos::Dos& dos = machine.dos();
  std::string bytes;
  try {
    bytes = dos.ReadFile(source);
  } catch (const RuntimeError& error) {
    Line(FileErrorText(error.number()));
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

void Shell::Impl::JoinCopy(const std::vector<std::string>& sources,
                           const std::string& destination) {
  dos::Dos& dos = machine.dos();
  // Every source is read before the destination is written, so that a destination that is one
  // of the sources gives its own bytes at its place.
  std::string joined;
  bool any = false;
  for (const std::string& source : sources) {
    Line(SplitLastPart(source).last);
    try {
      joined += dos.ReadFile(source);
      any = true;
    } catch (const RuntimeError& error) {
      Line(FileErrorText(error.number()));
    }
  }
  Line(CopiedLine(any && WriteCopy(destination, joined) ? 1 : 0));
}

void Shell::Impl::CopyCommand(const CommandLine& command) {
  dos::Dos& dos = machine.dos();
  const std::vector<std::string> operands = CopyOperands(NamesOf(command));
  if (operands.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (operands.size() > 2) {
    Line("Too many parameters - " + operands[2]);
    return;
  }

  const std::vector<std::string> parts = JoinedParts(operands[0]);
  std::vector<Sources> found;
  for (const std::string& part : parts) {
    try {
      Sources sources = FindSources(dos, part);
      if (!sources.names.empty()) found.push_back(std::move(sources));
    } catch (const RuntimeError&) {
    }
  }
  if (found.empty()) {
    Line("File not found");
    Line(CopiedLine(0));
    return;
  }

  Target target;
  try {
    target = FindTarget(dos, operands.size() > 1 ? operands[1] : std::string());
  } catch (const TargetError& error) {
    Line(error.message);
    Line(CopiedLine(0));
    return;
  }

  const Sources& first = found.front();
  if (parts.size() > 1 || (target.kind == TargetKind::kFile && first.names.size() > 1)) {
    // Several files onto one name: DOS joins them into that file, named after the first source
    // when the destination is a directory or a template.
    std::vector<std::string> sources;
    for (const Sources& part : found) {
      for (const std::string& name : part.names) sources.push_back(JoinPath(part.directory, name));
    }
    JoinCopy(sources, DestinationOf(target, first.names.front()));
    return;
  }

  int copied = 0;
  for (const std::string& name : first.names) {
    const std::string source = JoinPath(first.directory, name);
    const std::string destination = DestinationOf(target, name);
    if (first.wildcard) Line(name);
    if (SameFile(source, destination)) {
      Line("File cannot be copied onto itself");
      break;
    }
    if (!CopyOneFile(source, destination)) break;
    ++copied;
  }
  Line(CopiedLine(copied));
}

}  // namespace pc::shell
