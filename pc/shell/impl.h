#pragma once
// Internal to the command interpreter: its state and the pieces shared by pc/shell/*.cpp.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/shell/shell.h"

namespace pc {
class Machine;
}  // namespace pc

namespace pc::shell {

// DOS's command line buffer holds 127 characters and the CR.
inline constexpr size_t kLineLimit = 127;

// A command line as the interpreter splits it. `name` is the command word as typed; an internal
// command's word may run straight into its argument ("cd\zelvora", "cd..", "echo.", "dir/w").
struct CommandLine {
  std::string name;
  std::string tail;               // everything behind the name, as typed
  std::vector<std::string> args;  // the tail cut at blanks, tabs, ',', ';', '='; switches apart
};

CommandLine ParseCommandLine(std::string_view line);
std::vector<std::string> SplitArguments(std::string_view tail);
bool IsInternalCommand(std::string_view upper_name);

std::string Upper(std::string_view text);
std::string TrimBlanks(std::string_view text);
bool HasWildcards(std::string_view text);
bool IsSwitch(std::string_view arg);
// The arguments that are not switches.
std::vector<std::string> NamesOf(const CommandLine& command);
// "C:" alone: the letter (upper case); 0 otherwise.
char DriveOnly(std::string_view text);

// A path cut behind its last '\' or ':' ("A:\ZELVORA\" and "ZE*.*").
struct PathSplit {
  std::string prefix;
  std::string last;
};
PathSplit SplitLastPart(std::string_view path);
// The full DOS path of a directory and a name in it.
std::string JoinPath(std::string_view directory, std::string_view name);
// The full path of the directory that a prefix of SplitLastPart names ("" the current one).
std::string DirectoryOfPrefix(const dos::Dos& dos, std::string_view prefix);

// The destination name that a copy template ("*.BAK", "?A*.*") gives a source name; name and
// extension are filled separately.
std::string ApplyNameTemplate(std::string_view name_template, std::string_view source_name);

// The DOS message for a failure of a file operation inside a command.
std::string FileErrorText(int error_number);

struct Shell::Impl {
  explicit Impl(Machine& machine_in) : machine(machine_in) {}

  Machine& machine;
  std::string prompt = "$p$g";
  bool interactive_echo = true;
  bool exit_requested = false;
  int program_depth = 0;  // programs running now, started by this interpreter
  int execute_depth = 0;  // Execute calls running now

  // Echo state of the prompt, of each Execute and of each batch file, innermost last.
  std::vector<bool*> echo_frames;

  // One batch file running at a level (the prompt, or one Execute of one program), with the
  // batch files that took its place one after the other.
  struct Batch {
    struct Start {
      std::string text;
      std::vector<std::string> parameters;  // %0 to %9
    };
    int program_depth = 0;
    int execute_depth = 0;
    std::optional<Start> next;  // the batch file that takes this one's place after its line
    bool break_seen = false;    // a break was echoed while a line ran (a question, pause)
  };
  std::vector<Batch*> batches;

  // Output at the cursor, in the current colour.
  void Out(std::string_view cp437);
  void Line(std::string_view cp437 = {});
  void ToLineStart();          // a new line unless the cursor is at column 1
  void SeparateFromOutput();   // the blank line DOS leaves before the next prompt

  bool& Echo();
  std::string Prompt() const;
  // A typed line; a break drops it (echoed "^C") and gives the empty text.
  std::string ReadLine(size_t max_characters);
  void EraseBehindCursor();
  // Asks `question` until Y or N comes (either case, echoed as typed); true for Y. With
  // `cancel_is_no`, Esc and a break answer N too (the break is noted for the batch file too).
  bool AskYesNo(std::string_view question, bool cancel_is_no);

  // The batch file running at this level, or none.
  Batch* CurrentBatch();
  // A break was taken and echoed while a line ran: its batch file asks before the next line.
  void NoteBreak();

  void RunLine(std::string_view line);
  bool RunInternal(const CommandLine& command);
  void RunExternal(const CommandLine& command);
  void RunProgram(const std::string& identity, std::string_view tail);
  void RunBatch(const std::string& path, const CommandLine& command);
  void RunBatchChain(Batch& batch);
  void TakeBatchLineTurn();
  bool BreakEndsBatch(Batch& batch);
  // `exit` at the outermost prompt asks first while a program is resident.
  bool SwitchOffAllowed();

  // Internal commands
  void ChangeDrive(char letter);
  void ChangeDirectoryCommand(const CommandLine& command);
  void MakeDirectoryCommand(const CommandLine& command);
  void CopyCommand(const CommandLine& command);
  void DirCommand(const CommandLine& command);
  void TypeCommand(const CommandLine& command);
  void DeleteCommand(const CommandLine& command);
  void EchoCommand(const CommandLine& command);
  void PromptCommand(const CommandLine& command);
  void PauseCommand();

  // Copy helpers (copy.cpp)
  bool CopyOneFile(const std::string& source, const std::string& destination);
  bool WriteCopy(const std::string& destination, std::string_view bytes);
  bool SameFile(const std::string& a, const std::string& b) const;
  // Joins the files at `sources` (full DOS paths), in order, into `destination`.
  void JoinCopy(const std::vector<std::string>& sources, const std::string& destination);

  // Keeps an echo state on the frame stack while it lives.
  class EchoFrame {
   public:
    // A state of its own, starting as `echo`.
    EchoFrame(Impl& shell, bool echo) : shell_(shell), echo_(echo) {
      shell_.echo_frames.push_back(&echo_);
    }
    // A state that outlives the frame.
    EchoFrame(Impl& shell, bool* kept) : shell_(shell) { shell_.echo_frames.push_back(kept); }
    ~EchoFrame() { shell_.echo_frames.pop_back(); }
    EchoFrame(const EchoFrame&) = delete;
    EchoFrame& operator=(const EchoFrame&) = delete;

   private:
    Impl& shell_;
    bool echo_ = true;
  };
};

}  // namespace pc::shell
