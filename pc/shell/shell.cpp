#include "pc/shell/shell.h"

#include <cctype>
#include <cstdio>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell/impl.h"

namespace pc::shell {
namespace {


const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

int Weekday(int year, int month, int day) {
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[(month + 11) % 12] + day) % 7;
}

}  // namespace

Shell::Shell(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {}
Shell::~Shell() = default;

void Shell::RunPrompt() {
  Impl& s = *impl_;
  Impl::EchoFrame frame(s, &s.interactive_echo);
  s.exit_requested = false;
  for (;;) {
    if (s.interactive_echo) s.Out(s.Prompt());
    const std::string line = s.ReadLine(kLineLimit);
    s.RunLine(line);
    if (s.exit_requested) break;
    if (s.interactive_echo && !TrimBlanks(line).empty()) s.SeparateFromOutput();
  }
  s.exit_requested = false;
}

void Shell::Execute(std::string_view command_line) {
  Impl& s = *impl_;
  Impl::EchoFrame frame(s, true);
  // The caller's colour is its own: what the command line changes (cls) ends with it.
  ColourScope colour(s.machine.video());
  const bool exit_before = s.exit_requested;
  ++s.execute_depth;
  try {
    s.RunLine(command_line);
  } catch (...) {
    --s.execute_depth;
    s.exit_requested = exit_before;
    throw;
  }
  --s.execute_depth;
  s.exit_requested = exit_before;
}

std::string Shell::PromptText() const { return impl_->Prompt(); }

// --- Output -----------------------------------------------------------------------------------

void Shell::Impl::Out(std::string_view cp437) { machine.video().Print(cp437); }

void Shell::Impl::Line(std::string_view cp437) {
  Out(cp437);
  Out("\r\n");
}

void Shell::Impl::ToLineStart() {
  if (machine.video().CursorColumn() != 1) Out("\r\n");
}

void Shell::Impl::SeparateFromOutput() {
  // A cleared screen (cls, a program gone resident) takes the prompt on its first row.
  const Video& video = machine.video();
  if (video.CursorRow() == 1 && video.CursorColumn() == 1) return;
  Out("\r\n");
}

bool& Shell::Impl::Echo() {
  if (echo_frames.empty()) return interactive_echo;
  return *echo_frames.back();
}

// --- The prompt -------------------------------------------------------------------------------

std::string Shell::Impl::Prompt() const {
  std::string out;
  const dos::Dos& dos = machine.dos();
  for (size_t i = 0; i < prompt.size(); ++i) {
    if (prompt[i] != '$' || i + 1 == prompt.size()) {
      out += prompt[i];
      continue;
    }
    const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(prompt[++i])));
    switch (code) {
      case 'p':
        try {
          out += dos.CurrentDirectory();
        } catch (const RuntimeError&) {
          out += dos.CurrentDriveLetter();
          out += ':';
        }
        break;
      case 'n': out += dos.CurrentDriveLetter(); break;
      case 'g': out += '>'; break;
      case 'l': out += '<'; break;
      case 'b': out += '|'; break;
      case 'q': out += '='; break;
      case '$': out += '$'; break;
      case '_': out += "\r\n"; break;
      case 'h': out += '\b'; break;
      case 'e': out += '\x1b'; break;
      case 't': {
        const DateTime now = machine.clock().Now();
        const int64_t hundredths = machine.clock().NowMicros() / 10000 % 100;
        char text[16];
        std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", now.hour, now.minute, now.second,
                      static_cast<int>(hundredths));
        out += text;
        break;
      }
      case 'd': {
        const DateTime now = machine.clock().Now();
        char text[24];
        std::snprintf(text, sizeof text, "%s %02d-%02d-%04d",
                      kWeekdays[Weekday(now.year, now.month, now.day)], now.month, now.day,
                      now.year);
        out += text;
        break;
      }
      default: break;  // DOS shows nothing for a code it does not know
    }
  }
  return out;
}

void Shell::Impl::EraseBehindCursor() {
  Video& video = machine.video();
  int row = video.CursorRow();
  int column = video.CursorColumn();
  if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = Video::kColumns;
  } else {
    return;
  }
  video.PrintAt(row, column, " ");
  video.SetCursor(row, column);
}

std::string Shell::Impl::ReadLine(size_t max_characters) {
  std::string line;
  for (;;) {
    const std::string key = machine.keyboard().Wait();
    if (keys::IsBreak(key)) {
      Out("^C\r\n");
      NoteBreak();
      return {};
    }
    if (key.empty() || key[0] == '\0') continue;  // extended keys edit nothing here
    const char c = key[0];
    if (c == '\r') {
      Out("\r\n");
      return line;
    }
    if (c == '\b') {
      if (!line.empty()) {
        line.pop_back();
        EraseBehindCursor();
      }
      continue;
    }
    if (c == '\x1b') {
      while (!line.empty()) {
        line.pop_back();
        EraseBehindCursor();
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') continue;
    if (line.size() >= max_characters) continue;
    line += c;
    Out(std::string_view(&c, 1));
  }
}

bool Shell::Impl::AskYesNo(std::string_view question, bool cancel_is_no) {
  Out(question);
  Out(" ");
  for (;;) {
    const std::string key = machine.keyboard().Wait();
    const int c = key.size() == 1 ? std::toupper(static_cast<unsigned char>(key[0])) : 0;
    if (c == 'Y' || c == 'N') {
      Line(key);
      return c == 'Y';
    }
    if (!cancel_is_no) continue;
    if (key == keys::kEsc) {
      Line();
      return false;
    }
    if (keys::IsBreak(key)) {
      Line("^C");
      NoteBreak();  // as at a prompt's line or pause: a batch file asks before its next line
      return false;
    }
  }
}

Shell::Impl::Batch* Shell::Impl::CurrentBatch() {
  if (batches.empty()) return nullptr;
  Batch* batch = batches.back();
  if (batch->program_depth != program_depth || batch->execute_depth != execute_depth) {
    return nullptr;  // a program runs, and this line is its own
  }
  return batch;
}

void Shell::Impl::NoteBreak() {
  if (Batch* batch = CurrentBatch()) batch->break_seen = true;
}

// --- Running a line ---------------------------------------------------------------------------

void Shell::Impl::RunLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  if (start < line.size() && line[start] == '@') ++start;
  line.remove_prefix(start);
  if (TrimBlanks(line).empty()) return;

  const CommandLine command = ParseCommandLine(line);
  try {
    if (RunInternal(command)) return;
  } catch (const RuntimeError& error) {
    ToLineStart();
    Line(FileErrorText(error.number()));
    return;
  }
  RunExternal(command);
}

bool Shell::Impl::RunInternal(const CommandLine& command) {
  if (const char drive = DriveOnly(command.name)) {
    ChangeDrive(drive);
    return true;
  }
  const std::string name = Upper(command.name);
  if (!IsInternalCommand(name)) return false;
  if (name == "CD" || name == "CHDIR") {
    ChangeDirectoryCommand(command);
  } else if (name == "MD" || name == "MKDIR") {
    MakeDirectoryCommand(command);
  } else if (name == "COPY") {
    CopyCommand(command);
  } else if (name == "DIR") {
    DirCommand(command);
  } else if (name == "TYPE") {
    TypeCommand(command);
  } else if (name == "DEL" || name == "ERASE") {
    DeleteCommand(command);
  } else if (name == "CLS") {
    machine.video().SetColour(7, 0);  // DOS clears to 07, whatever a program left
    machine.video().Clear();
  } else if (name == "ECHO") {
    EchoCommand(command);
  } else if (name == "PROMPT") {
    PromptCommand(command);
  } else if (name == "EXIT") {
    if (SwitchOffAllowed()) exit_requested = true;
  } else if (name == "PAUSE") {
    PauseCommand();
  }
  // REM does nothing.
  return true;
}

}  // namespace pc::shell
