#pragma once
// The command interpreter: the DOS prompt, internal commands, batch files and program start.
#include <memory>
#include <string>
#include <string_view>

namespace pc {

class Machine;

class Shell {
 public:
  explicit Shell(Machine& machine);
  ~Shell();

  // The interactive prompt: reads and runs command lines until `exit` (which asks first while a
  // program is resident). Ctrl-C or Ctrl-Break drops the line being typed.
  void RunPrompt();
  // Runs one command line for a program (the command interpreter's /C): an internal command, a
  // batch file or a program, output at the cursor; returns when it has ended.
  void Execute(std::string_view command_line);
  // The prompt as it would be shown now ("A:\ZELVORA>").
  std::string PromptText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
