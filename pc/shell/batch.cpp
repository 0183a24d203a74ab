// Batch files: one command a line, shown behind the prompt while echo is on.
#include <cctype>

#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/shell/impl.h"

namespace pc::shell {
namespace {

// Lines end at CR LF, a lone CR or a lone LF; the text ends at its first Ctrl-Z.
std::vector<std::string> BatchLines(std::string_view text) {
  const size_t end = text.find('\x1a');
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

// %0 is the batch file's name as typed, %1 to %9 its arguments, %% one percent sign. The line
// that comes out is cut to what a command line holds, so a batch file that starts itself with
// ever longer parameters cannot grow without end.
std::string ReplaceParameters(std::string_view line, const std::vector<std::string>& parameters) {
  std::string out;
  for (size_t i = 0; i < line.size() && out.size() < kLineLimit; ++i) {
    if (line[i] == '%' && i + 1 < line.size()) {
      const char next = line[i + 1];
      if (next == '%') {
        out += '%';
        ++i;
        continue;
      }
      if (std::isdigit(static_cast<unsigned char>(next))) {
        const size_t index = static_cast<size_t>(next - '0');
        if (index < parameters.size()) out += parameters[index];
        ++i;
        continue;
      }
    }
    out += line[i];
  }
  if (out.size() > kLineLimit) out.resize(kLineLimit);
  return out;
}

}  // namespace

void Shell::Impl::RunBatch(const std::string& path, const CommandLine& command) {
  Batch::Start start;
  try {
    start.text = machine.dos().ReadFile(path);
  } catch (const RuntimeError& error) {
    Line(FileErrorText(error.number()));
    return;
  }
  start.parameters.push_back(command.name);
  for (const std::string& arg : command.args) start.parameters.push_back(arg);

  // A batch file started from a batch file takes its place once the line that started it is
  // done: the first one does not go on. The chain runs in the one frame, so a batch file that
  // starts itself loops in constant memory.
  if (Batch* running = CurrentBatch()) {
    running->next = std::move(start);
    return;
  }
  Batch batch{program_depth, execute_depth, std::move(start), false};
  batches.push_back(&batch);
  try {
    RunBatchChain(batch);
  } catch (...) {
    batches.pop_back();
    throw;
  }
  batches.pop_back();
}

void Shell::Impl::RunBatchChain(Batch& batch) {
  EchoFrame echo(*this, Echo());  // the echo state goes on from one file of the chain to the next
  while (batch.next && !exit_requested) {
    const Batch::Start start = std::move(*batch.next);
    batch.next.reset();
    for (const std::string& raw : BatchLines(start.text)) {
      TakeBatchLineTurn();
      if (BreakEndsBatch(batch)) return;
      const std::string line = TrimBlanks(ReplaceParameters(raw, start.parameters));
      if (line.empty()) continue;
      if (Echo() && line.front() != '@') {
        SeparateFromOutput();
        Out(Prompt());
        Line(line);
      }
      RunLine(line);
      if (batch.next || exit_requested) break;
    }
  }
}

void Shell::Impl::TakeBatchLineTurn() {
  // Reading the line takes DOS a moment; the host and the resident programs get their turn, so
  // that a batch file that loops starves nobody and can be broken off. The lines' time is slept
  // off about a terminal frame at a time rather than line by line, which spares the host most
  // of its wake-ups; a wake-up that falls due cuts the sleep short.
  constexpr int64_t kPaceSliceMicros = 25'000;
  machine.clock().ConsumeInSlices(machine.profile().batch_line_micros, kPaceSliceMicros,
                                  machine.kernel().NextDueMicros());
  machine.Poll();
  machine.kernel().RunDueWakeUps();
}

bool Shell::Impl::BreakEndsBatch(Batch& batch) {
  const bool typed = machine.keyboard().TakeBreak();
  if (!typed && !batch.break_seen) return false;
  batch.break_seen = false;
  if (typed) Out("^C\r\n");
  if (!AskYesNo("Terminate batch job (Y/N)?", false)) return false;
  batch.next.reset();  // every file of the chain ends
  return true;
}

}  // namespace pc::shell
