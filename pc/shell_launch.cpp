// Commands that are files: program files found by name and started by the identity they carry,
// batch files, and the outside programs that stand on the PATH.
#include <array>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell_impl.h"

namespace pc {
namespace {

// Outside programs found as if a directory on the PATH held them.
struct PathProgram {
  std::string_view name;
  std::string_view identity;
};
constexpr std::array<PathProgram, 2> kPathPrograms = {{
    {"VIEW", "view"},
    {"DISKCOPY", "diskcopy"},
}};

constexpr std::array<std::string_view, 3> kRunnableExtensions = {"COM", "EXE", "BAT"};

bool IsRunnableExtension(std::string_view extension) {
  for (std::string_view e : kRunnableExtensions) {
    if (extension == e) return true;
  }
  return false;
}

bool IsFile(const Dos& dos, const std::string& path) {
  try {
    return dos.Exists(path) && !dos.IsDirectory(path);
  } catch (const RuntimeError&) {
    return false;  // a name DOS refuses names no file
  }
}

// Tells the kernel which foreground program runs, also when the program leaves by an exception.
class ForegroundScope {
 public:
  ForegroundScope(Machine& machine, int& depth) : machine_(machine), depth_(depth) {
    ++depth_;
    machine_.kernel().ForegroundStarted();
  }
  ~ForegroundScope() {
    --depth_;
    try {
      machine_.kernel().ForegroundEnded();
    } catch (...) {  // nothing may leave a destructor; the kernel reports its own faults
    }
  }
  ForegroundScope(const ForegroundScope&) = delete;
  ForegroundScope& operator=(const ForegroundScope&) = delete;

 private:
  Machine& machine_;
  int& depth_;
};

}  // namespace

void Shell::Impl::RunExternal(const shell::CommandLine& command) {
  Dos& dos = machine.dos();
  const std::string name = shell::Upper(command.name);
  const shell::PathSplit split = shell::SplitLastPart(name);
  const bool has_path = !split.prefix.empty();
  const size_t dot = split.last.find('.');
  const std::string stem = split.last.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : split.last.substr(dot + 1);

  std::string found;
  if (!stem.empty() && !shell::HasWildcards(name)) {
    if (dot != std::string::npos) {
      if (IsRunnableExtension(extension) && IsFile(dos, name)) found = name;
    } else {
      for (std::string_view e : kRunnableExtensions) {
        const std::string candidate = name + "." + std::string(e);
        if (IsFile(dos, candidate)) {
          found = candidate;
          break;
        }
      }
    }
  }

  if (found.empty()) {
    if (!has_path) {
      for (const PathProgram& program : kPathPrograms) {
        if (stem == program.name && (extension.empty() || extension == "COM" ||
                                     extension == "EXE") &&
            machine.programs().Has(program.identity)) {
          RunProgram(std::string(program.identity), command.tail);
          return;
        }
      }
    }
    Line("Bad command or file name");
    return;
  }

  if (found.size() > 4 && found.substr(found.size() - 4) == ".BAT") {
    RunBatch(found, command);
    return;
  }
  std::string bytes;
  try {
    bytes = dos.ReadFile(found);
  } catch (const RuntimeError&) {
    Line("Bad command or file name");
    return;
  }
  const std::optional<std::string> identity = ProgramRegistry::IdentityOf(bytes);
  if (!identity || !machine.programs().Has(*identity)) {
    Line("Bad command or file name");
    return;
  }
  RunProgram(*identity, command.tail);
}

void Shell::Impl::RunProgram(const std::string& identity, std::string_view tail) {
  std::shared_ptr<Program> program = machine.programs().Create(identity);
  if (!program) {
    Line("Bad command or file name");
    return;
  }
  ProgramExit exit;
  {
    ForegroundScope scope(machine, program_depth);
    // The colour is each program's own: whoever started this one gets its colour back.
    ColourScope colour(machine.video());
    try {
      exit = program->Run(machine, shell::TrimBlanks(tail));
    } catch (const RuntimeError& error) {
      // A program without an error handler of its own ends with the run-time error message.
      ToLineStart();
      Line(RuntimeErrorMessage(error.number()));
      exit = ProgramExit{};
    }
  }
  // Whatever stays resident is the kernel's now; this copy of the program is done.
  program.reset();
  // DOS closes the files of a program that ends. Only the outermost program's end closes them,
  // as the handles of a program that started this one are still its own.
  if (program_depth == 0) machine.dos().CloseAll();
  if (!exit.start_in_place.empty()) RunLine(exit.start_in_place);
}

}  // namespace pc
