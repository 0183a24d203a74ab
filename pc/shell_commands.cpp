// The small internal commands: drive change, cd, md, type, del, echo, prompt, pause, exit.
#include <cctype>

#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell_impl.h"

namespace pc {
namespace {

constexpr size_t kAnswerLimit = 127;

}  // namespace

void Shell::Impl::ChangeDrive(char letter) {
  Dos& dos = machine.dos();
  if (!dos.HasDrive(letter)) {
    Line("Invalid drive specification");
    return;
  }
  try {
    dos.SetCurrentDrive(letter);
  } catch (const RuntimeError&) {
    Line(std::string("Not ready reading drive ") + letter);
  }
}

void Shell::Impl::ChangeDirectoryCommand(const shell::CommandLine& command) {
  Dos& dos = machine.dos();
  const std::vector<std::string> names = shell::NamesOf(command);
  if (names.empty()) {
    Line(dos.CurrentDirectory());
    return;
  }
  const std::string& target = names.front();
  if (const char drive = shell::DriveOnly(target)) {
    if (!dos.HasDrive(drive)) {
      Line("Invalid drive specification");
    } else {
      Line(dos.CurrentDirectory(drive));
    }
    return;
  }
  if (target.size() >= 2 && target[1] == ':' && !dos.HasDrive(shell::Upper(target)[0])) {
    Line("Invalid drive specification");
    return;
  }
  try {
    dos.ChangeDirectory(target);
  } catch (const RuntimeError&) {
    Line("Invalid directory");
  }
}

void Shell::Impl::MakeDirectoryCommand(const shell::CommandLine& command) {
  const std::vector<std::string> names = shell::NamesOf(command);
  if (names.empty()) {
    Line("Required parameter missing");
    return;
  }
  try {
    machine.dos().MakeDirectory(names.front());
  } catch (const RuntimeError&) {
    Line("Unable to create directory");
  }
}

void Shell::Impl::TypeCommand(const shell::CommandLine& command) {
  const std::vector<std::string> names = shell::NamesOf(command);
  if (names.empty()) {
    Line("Required parameter missing");
    return;
  }
  if (shell::HasWildcards(names.front())) {
    Line("File not found");
    return;
  }
  std::string bytes;
  try {
    if (machine.dos().IsDirectory(names.front())) {
      Line("Access denied");
      return;
    }
    bytes = machine.dos().ReadFile(names.front());
  } catch (const RuntimeError& error) {
    Line(shell::FileErrorText(error.number()));
    return;
  }
  // A text file ends at its first end-of-file mark (Ctrl-Z).
  const size_t end = bytes.find('\x1a');
  if (end != std::string::npos) bytes.resize(end);
  Out(bytes);
}

void Shell::Impl::DeleteCommand(const shell::CommandLine& command) {
  Dos& dos = machine.dos();
  const std::vector<std::string> names = shell::NamesOf(command);
  if (names.empty()) {
    Line("Required parameter missing");
    return;
  }
  std::string directory;
  std::string pattern;
  try {
    if (!shell::HasWildcards(names.front()) && dos.IsDirectory(names.front())) {
      directory = dos.FullPath(names.front());
      pattern = "*.*";
    } else {
      const shell::PathSplit split = shell::SplitLastPart(names.front());
      directory = shell::DirectoryOfPrefix(dos, split.prefix);
      pattern = split.last;
    }
  } catch (const RuntimeError&) {
    Line("File not found");
    return;
  }
  std::vector<DirEntry> files;
  try {
    for (const DirEntry& entry : dos.List(shell::JoinPath(directory, pattern))) {
      if (!entry.directory) files.push_back(entry);
    }
  } catch (const RuntimeError&) {
  }
  if (files.empty()) {
    Line("File not found");
    return;
  }
  if (pattern == "*.*" || pattern == "*") {
    Line("All files in directory will be deleted!");
    Out("Are you sure (Y/N)?");
    const std::string answer = shell::TrimBlanks(ReadLine(kAnswerLimit));
    if (answer.empty() || std::toupper(static_cast<unsigned char>(answer[0])) != 'Y') return;
  }
  for (const DirEntry& entry : files) {
    try {
      dos.Delete(shell::JoinPath(directory, entry.name));
    } catch (const RuntimeError& error) {
      Line(shell::FileErrorText(error.number()));
    }
  }
}

void Shell::Impl::EchoCommand(const shell::CommandLine& command) {
  std::string_view tail = command.tail;
  // "echo." shows what follows the dot, an empty line for nothing.
  if (!tail.empty() && tail.front() == '.') {
    Line(tail.substr(1));
    return;
  }
  if (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) tail.remove_prefix(1);
  const std::string word = shell::Upper(shell::TrimBlanks(tail));
  if (word.empty()) {
    Line(Echo() ? "ECHO is on" : "ECHO is off");
  } else if (word == "ON") {
    Echo() = true;
  } else if (word == "OFF") {
    Echo() = false;
  } else {
    Line(tail);
  }
}

void Shell::Impl::PromptCommand(const shell::CommandLine& command) {
  std::string_view tail = command.tail;
  while (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) tail.remove_prefix(1);
  prompt = tail.empty() ? std::string("$p$g") : std::string(tail);
}

void Shell::Impl::PauseCommand() {
  Out("Press any key to continue . . .");
  if (keys::IsBreak(machine.keyboard().Wait())) {
    Out("^C");
    NoteBreak();
  }
  Out("\r\n");
}

bool Shell::Impl::SwitchOffAllowed() {
  // Only the outermost prompt's exit switches the machine off; a program's ends just its command.
  if (execute_depth > 0 || program_depth > 0 || machine.kernel().ResidentCount() == 0) return true;
  ToLineStart();
  return AskYesNo(
      "A program is still resident; its data will be lost. Switch off anyway (Y/N)?", true);
}

}  // namespace pc
