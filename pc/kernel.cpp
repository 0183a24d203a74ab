// The resident-program kernel.
//
// Choices the kernel makes where the services leave room:
// - Timer count: it starts at the tick of the sleep and runs out when the timer has moved on by
//   the count in whole ticks (the wake-up is due at Clock::MicrosOfTick(sleep tick + count)), so
//   the time a wake-up takes is not counted and the schedule does not drift. A multiplex wake-up
//   leaves the count alone. A count that ran out several times without a safe point gives one
//   wake-up. A count of 0 or less arms none.
// - Several wake-ups due at one safe point run one after the other, earliest first, each
//   program at most once per safe point.
// - Order: the command interpreter is the first foreground program; every program start and
//   every going resident takes the next number. The release is refused while the innermost
//   foreground program's number is later than the resident's, while any later resident is
//   still there (pending or not), and in a multiplex wake-up. Asked outside a wake-up it is no.
// - The install pair: when two residents registered the same pair, the later one answers.
// - First sleep: the swap path is checked (drive letter, colon, backslash, else error 64) even
//   when the image goes to expanded memory; a file open is error 75 (Path/File access error);
//   a swap file that cannot be written passes on the DOS error and is not left behind.
//   Expanded memory is taken when some is fitted and what other residents hold leaves room.
// - The swap file holds a short signature, the sleep number and zero padding up to the image
//   size; a later sleep rewrites only the signature and number (and pads a file found short).
// - A sleep with more files open than at the start of the wake-up is error 75. An error stop
//   (also a failed put-away) shows the message on a line of its own at the cursor and ends the
//   program as an end does: removed now when the release is allowed, otherwise it stays
//   resident, is never woken again, and is removed at a safe point that allows it. The files
//   a wake-up leaves open are closed when it ends or stops, if none were open before it began
//   (otherwise they cannot be told from the interrupted program's).
// - A multiplex caller whose wake-up stopped on an error gets its registers back unchanged.
// - ArmTimer and ArmMultiplex inside a wake-up re-arm the waking program (a new timer count
//   starts at its coming sleep); otherwise they set up the innermost foreground program.
// - Removal at switch-off does not happen: swap files stay on the disk like on a real PC.
// - The current colour is part of a resident's state: the one it went resident with, then the
//   one each wake-up leaves; a wake-up draws in it and gives the interrupted program its own back.
#include "pc/kernel.h"

#include <algorithm>
#include <string_view>

#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "pc/video.h"

namespace pc {

namespace {

constexpr std::string_view kSwapSignature = "RESIDENT IMAGE\r\n\x1a";

std::string SwapHeader(uint32_t sleep_number) {
  std::string header(kSwapSignature);
  for (int shift = 0; shift < 32; shift += 8) {
    header.push_back(static_cast<char>((sleep_number >> shift) & 0xFF));
  }
  return header;
}

bool IsFullDosPath(std::string_view path) {
  if (path.size() < 3) return false;
  const char drive = path[0];
  const bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
  return letter && path[1] == ':' && path[2] == '\\';
}

struct Arm {
  int32_t timer_ticks = 0;
  bool multiplex = false;
  uint16_t ax = 0, dx = 0;
};

}  // namespace

struct PopupKernel::Impl {
  struct Resident {
    std::shared_ptr<ResidentProgram> program;
    Arm arm;
    uint64_t order = 0;
    Registers registers;
    size_t image_bytes = 0;
    bool in_expanded_memory = false;
    std::string swap_path;
    uint32_t sleeps = 0;
    uint64_t due_tick = 0;
    bool restart_count = false;  // re-armed inside the current wake-up
    bool pending_removal = false;
    bool stopped = false;  // ended on an error; never woken again
    uint64_t last_pass = 0;
    TextColour colour;  // the program's own, kept while it sleeps
  };
  struct Foreground {
    uint64_t order = 0;
    Arm arm;
  };

  explicit Impl(Machine& m) : machine(m) { foreground.push_back({}); }

  Machine& machine;
  std::vector<std::unique_ptr<Resident>> residents;  // in the order they went resident
  std::vector<Foreground> foreground;                // innermost last
  uint64_t last_order = 0;
  uint64_t wake_ups = 0;
  uint64_t pass = 0;
  size_t expanded_memory_used = 0;

  Resident* current = nullptr;  // the program awake now
  bool current_multiplex = false;
  int files_open_at_wake_up = 0;

  bool TimerLive(const Resident& r) const { return r.arm.timer_ticks > 0 && !r.stopped; }

  bool AllowedFor(const Resident& r, bool multiplex) const {
    if (multiplex) return false;
    if (foreground.back().order > r.order) return false;
    return std::none_of(residents.begin(), residents.end(),
                        [&](const auto& other) { return other->order > r.order; });
  }

  void Remove(Resident& r) {
    if (r.in_expanded_memory) {
      expanded_memory_used -= r.image_bytes;
    } else {
      try {
        machine.dos().Delete(r.swap_path);
      } catch (const RuntimeError&) {
        // Already gone or unreachable: nothing more to free.
      }
    }
    auto it = std::find_if(residents.begin(), residents.end(),
                           [&](const auto& p) { return p.get() == &r; });
    if (it != residents.end()) residents.erase(it);
  }

  void CloseFilesLeftByWakeUp() {
    Dos& dos = machine.dos();
    if (files_open_at_wake_up == 0 && dos.OpenFileCount() > 0) dos.CloseAll();
  }

  void ErrorStop(Resident& r, int number, bool multiplex) {
    Video& video = machine.video();
    if (video.CursorColumn() != 1) video.Print("\r\n");
    video.Print(RuntimeErrorMessage(number));
    video.Print("\r\n");
    CloseFilesLeftByWakeUp();
    if (AllowedFor(r, multiplex)) {
      Remove(r);
    } else {
      r.stopped = true;
      r.pending_removal = true;
    }
  }

  void WriteSwapFile(Resident& r) {
    std::string image = SwapHeader(r.sleeps);
    image.resize(r.image_bytes, '\0');
    machine.dos().WriteFile(r.swap_path, image);
  }

  // At every later sleep: only the header changes, so only the header is written.
  void PutAway(Resident& r) {
    ++r.sleeps;
    if (r.in_expanded_memory) return;
    Dos& dos = machine.dos();
    std::string header = SwapHeader(r.sleeps);
    header.resize(std::min(header.size(), r.image_bytes));
    const int handle = dos.Open(r.swap_path, OpenMode::kBinary);
    try {
      dos.Seek(handle, 0);
      dos.Write(handle, header);
      const uint64_t size = dos.Size(handle);
      if (size < r.image_bytes) {
        dos.Seek(handle, size);
        dos.Write(handle, std::string(r.image_bytes - static_cast<size_t>(size), '\0'));
      }
    } catch (...) {
      dos.Close(handle);
      throw;
    }
    dos.Close(handle);
  }

  // One wake-up of `r`; leaves in `registers` what goes back to a multiplex caller. `r` may be
  // gone afterwards.
  void Wake(Resident& r, Registers& registers, bool multiplex) {
    struct Awake {
      Impl& impl;
      ~Awake() {
        impl.current = nullptr;
        impl.current_multiplex = false;
      }
    } awake{*this};
    // The woken program draws in its own colour; the interrupted one gets its colour back.
    ColourScope colour(machine.video(), r.colour);
    ++wake_ups;
    current = &r;
    current_multiplex = multiplex;
    r.restart_count = false;
    files_open_at_wake_up = machine.dos().OpenFileCount();
    // On every way out but a sleep or a removal the caller gets its registers back as handed.
    struct GiveBack {
      Registers& registers;
      const Registers handed;
      bool kept = false;
      ~GiveBack() {
        if (!kept) registers = handed;
      }
    } give_back{registers, registers};
    // Hold the program while it runs, whatever happens to its entry.
    const std::shared_ptr<ResidentProgram> program = r.program;

    ResidentProgram::After after;
    try {
      after = program->HandleWakeUp(registers);
      r.colour = machine.video().Colour();
    } catch (const RuntimeError& error) {
      ErrorStop(r, error.number(), multiplex);
      return;
    }
    const bool ending = after == ResidentProgram::After::kEnd || r.pending_removal;
    if (ending && AllowedFor(r, multiplex)) {
      give_back.kept = true;
      CloseFilesLeftByWakeUp();
      Remove(r);
      return;
    }
    if (machine.dos().OpenFileCount() > files_open_at_wake_up) {
      ErrorStop(r, kPathFileAccessError, multiplex);
      return;
    }
    try {
      PutAway(r);
    } catch (const RuntimeError& error) {
      ErrorStop(r, error.number(), multiplex);
      return;
    }
    give_back.kept = true;
    if (after == ResidentProgram::After::kEnd) r.pending_removal = true;
    r.registers = registers;
    if (!multiplex || r.restart_count) {
      r.due_tick = machine.clock().Ticks() + static_cast<uint64_t>(std::max(r.arm.timer_ticks, 1));
    }
  }

  Resident* NextDue(uint64_t now) const {
    Resident* next = nullptr;
    for (const auto& r : residents) {
      if (!TimerLive(*r) || r->last_pass == pass || r->due_tick > now) continue;
      if (next == nullptr || r->due_tick < next->due_tick) next = r.get();
    }
    return next;
  }
};

PopupKernel::PopupKernel(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {}

PopupKernel::~PopupKernel() = default;

void PopupKernel::ArmTimer(int32_t ticks) {
  if (impl_->current != nullptr) {
    impl_->current->arm.timer_ticks = ticks;
    impl_->current->restart_count = true;
    return;
  }
  impl_->foreground.back().arm.timer_ticks = ticks;
}

void PopupKernel::ArmMultiplex(uint16_t ax, uint16_t dx) {
  Arm& arm = impl_->current != nullptr ? impl_->current->arm : impl_->foreground.back().arm;
  arm.multiplex = true;
  arm.ax = ax;
  arm.dx = dx;
}

Registers PopupKernel::Int2F(Registers in) {
  if (impl_->current != nullptr) return in;
  Impl::Resident* answering = nullptr;
  for (const auto& r : impl_->residents) {
    if (r->arm.multiplex && !r->stopped && r->arm.ax == in.ax && r->arm.dx == in.dx) {
      answering = r.get();  // the latest one hooked the interrupt last
    }
  }
  if (answering == nullptr) return in;
  Registers registers = in;
  impl_->Wake(*answering, registers, true);
  return registers;
}

void PopupKernel::FirstSleep(std::shared_ptr<ResidentProgram> program, std::string_view swap_path,
                             Registers loaded, bool allow_expanded_memory) {
  Impl& k = *impl_;
  Arm arm = k.foreground.back().arm;
  k.foreground.back().arm = {};
  if (!IsFullDosPath(swap_path)) throw RuntimeError(kBadFileName);
  Dos& dos = k.machine.dos();
  if (dos.OpenFileCount() > 0) throw RuntimeError(kPathFileAccessError);

  auto r = std::make_unique<Impl::Resident>();
  r->program = std::move(program);
  r->arm = arm;
  r->registers = loaded;
  r->image_bytes = r->program->ImageBytes();
  const size_t fitted = k.machine.profile().ems_free_bytes;
  const size_t free = fitted - std::min(fitted, k.expanded_memory_used);
  if (allow_expanded_memory && fitted > 0 && free >= r->image_bytes) {
    r->in_expanded_memory = true;
    k.expanded_memory_used += r->image_bytes;
  } else {
    r->swap_path = dos.FullPath(swap_path);
    try {
      k.WriteSwapFile(*r);
    } catch (const RuntimeError&) {
      try {
        if (dos.Exists(r->swap_path)) dos.Delete(r->swap_path);
      } catch (const RuntimeError&) {
        // The write's own error is the one to report.
      }
      throw;
    }
  }
  r->colour = k.machine.video().Colour();
  r->order = ++k.last_order;
  r->due_tick = k.machine.clock().Ticks() + static_cast<uint64_t>(std::max(arm.timer_ticks, 1));
  k.residents.push_back(std::move(r));
}

bool PopupKernel::ReleaseAllowed() const {
  if (impl_->current == nullptr) return false;
  return impl_->AllowedFor(*impl_->current, impl_->current_multiplex);
}

void PopupKernel::RunDueWakeUps() {
  Impl& k = *impl_;
  if (k.current != nullptr) return;
  RemovePendingWhereAllowed();
  ++k.pass;
  while (Impl::Resident* next = k.NextDue(k.machine.clock().Ticks())) {
    next->last_pass = k.pass;
    Registers registers = next->registers;
    k.Wake(*next, registers, false);
  }
  RemovePendingWhereAllowed();
}

int64_t PopupKernel::NextDueMicros() const {
  // Nothing can wake while a wake-up runs, so its own waits must not be cut short.
  if (impl_->current != nullptr) return kForever;
  int64_t next = kForever;
  for (const auto& r : impl_->residents) {
    if (impl_->TimerLive(*r)) next = std::min(next, Clock::MicrosOfTick(r->due_tick));
  }
  return next;
}

void PopupKernel::ForegroundStarted() {
  impl_->foreground.push_back({++impl_->last_order, {}});
}

void PopupKernel::ForegroundEnded() {
  if (impl_->foreground.size() > 1) impl_->foreground.pop_back();
}

size_t PopupKernel::ResidentCount() const { return impl_->residents.size(); }

bool PopupKernel::InWakeUp() const { return impl_->current != nullptr; }

uint64_t PopupKernel::wake_ups() const { return impl_->wake_ups; }

void PopupKernel::RemovePendingWhereAllowed() {
  Impl& k = *impl_;
  if (k.current != nullptr) return;
  // Latest first: removing a later resident may free an earlier one.
  for (size_t i = k.residents.size(); i-- > 0;) {
    Impl::Resident& r = *k.residents[i];
    if (r.pending_removal && k.AllowedFor(r, false)) k.Remove(r);
  }
}

}  // namespace pc
