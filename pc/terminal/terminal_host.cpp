#include "pc/terminal/terminal_host.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "pc/terminal/cell_look.h"
#include "pc/terminal/deadline_timer.h"
#include "pc/terminal/idle_timing.h"
#include "pc/terminal/key_decoder.h"
#include "pc/terminal/screen_painter.h"
#include "pc/terminal/signal_watch.h"
#include "pc/terminal/size_notice.h"
#include "pc/terminal/terminal_entry.h"
#include "pc/terminal/terminfo_controls.h"

// Last, and without its function-like macros (move, clear, erase, timeout ...).
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace pc::terminal {
namespace {

// A lone Esc is Esc once the terminal has been quiet this long after it.
constexpr int64_t kEscapeGapMicros = 15'000;
// While programs compute: look at the terminal this often, and draw at most this often.
constexpr int64_t kInputCheckMicros = 5'000;
constexpr int64_t kFrameMicros = 25'000;

// xterm: send Meta as an Esc prefix (saved first, restored on exit).
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeRestore = "\x1b[?1036r";

int64_t HostMicros(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}
int64_t SteadyMicros() { return HostMicros(CLOCK_MONOTONIC); }
// Good to a few milliseconds and much cheaper: for the checks made at every poll.
int64_t CoarseMicros() { return HostMicros(CLOCK_MONOTONIC_COARSE); }

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// The locale name the user chose for the character set, as setlocale() reads the environment.
std::string_view ChosenLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

bool NamesUtf8(std::string_view locale) {
  std::string folded;
  for (const char c : locale) {
    if (c != '-') folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return folded.find("utf8") != std::string::npos;
}

// Takes the user's character set and tells whether it is UTF-8, the one character set in which
// the terminal shows the code page's glyphs as they are. A UTF-8 locale that is named but not
// installed still means a UTF-8 terminal. Only the character set: number forms must stay those
// of the C locale.
bool ChooseCharacterSet() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) {
    if (NamesUtf8(ChosenLocaleName()) && (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr ||
                                          std::setlocale(LC_CTYPE, "en_US.UTF-8") != nullptr)) {
      return true;
    }
  }
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

bool IsXtermLike() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strstr(term, "xterm") != nullptr;
}

// xterm's window operation that sets the text area's size.
std::string ResizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

}  // namespace

struct TerminalHost::Impl {
  explicit Impl(Machine& m) : machine(m) {}

  void Start();
  void Finish();

  void Idle(int64_t deadline);
  void Poll();

  [[noreturn]] void End(int signal);
  void ThrowIfEnded() const {
    if (ending_signal != 0) throw PowerOff{};
  }
  // Signals and input waiting now, and an Esc whose quiet gap has passed. True when keys came.
  bool Service(const pollfd* ready);
  bool ServiceNow();
  bool ReadInput();
  bool ResolveEscape(int64_t now);
  bool PushKeys();
  void TakeSignals();
  void Suspend();
  void Resize();

  void Draw();
  void CheckSize();
  void SetUpPainter();

  Machine& machine;
  SCREEN* screen = nullptr;
  int in_fd = STDIN_FILENO;
  int out_fd = STDOUT_FILENO;
  termios original_modes{};
  SignalWatch signals;
  DeadlineTimer timer;
  KeyDecoder decoder;
  int64_t last_input_at = 0;  // when the decoder was last fed
  int64_t last_service_at = 0;
  // When the last frame that changed anything went out: an unchanged one takes no frame's slot,
  // so the first change after a quiet spell goes out at once.
  int64_t last_frame_at = 0;
  std::unique_ptr<ScreenPainter> painter;
  bool unicode = true;  // the terminal shows UTF-8; otherwise line drawing and ASCII
  bool meta_sends_escape = false;
  std::string size_restore;  // asks the terminal for the size it had before a resize request

  bool repaint_all = true;
  bool too_small = false;
  bool bell_pending = false;
  int ending_signal = 0;
};

void TerminalHost::Impl::Start() {
  if (tcgetattr(in_fd, &original_modes) != 0) {
    throw std::runtime_error("cannot read the terminal's modes: " +
                             std::string(std::strerror(errno)));
  }
  unicode = ChooseCharacterSet();
  RequireUsableTerminal(out_fd);
  // The signal handlers are in place before the screen starts, so the library keeps its own off.
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) throw std::runtime_error(CannotUseTerminalType());
  set_term(screen);
  LearnTerminalKeys(decoder);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the keys are decoded here, from the raw bytes
  typeahead(-1);
  termios modes{};
  tcgetattr(in_fd, &modes);
  // Ctrl-S and Ctrl-Q are keys, and Enter stays CR. Ctrl-C is a key too, the machine's break;
  // Ctrl-\ stays the host's signal, the emergency switch-off, and Ctrl-Z suspends.
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR);
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(in_fd, TCSANOW, &modes);
  def_prog_mode();
  SetUpPainter();
  // The library sends its start-up strings (the alternate screen, the line-drawing set's
  // designation, ...) only at its first refresh; the painter's frames must come after them.
  doupdate();

  meta_sends_escape = IsXtermLike();
  if (meta_sends_escape) WriteAll(out_fd, kMetaSendsEscapeOn);
  if (IsXtermLike() && (LINES < Video::kRows || COLS < Video::kColumns)) {
    size_restore = ResizeRequest(LINES, COLS);
    WriteAll(out_fd, ResizeRequest(std::max(LINES, Video::kRows), std::max(COLS, Video::kColumns)));
  }
  std::string undo;
  if (meta_sends_escape) undo += kMetaSendsEscapeRestore;
  undo += Capability("sgr0") + Capability("cnorm") + Capability("rmcup") + size_restore;
  SignalWatch::SetCrashRestore(isatty(out_fd) ? out_fd : in_fd, original_modes, undo);

  machine.speaker().SetOnBeep([this] { bell_pending = true; });
  CheckSize();
  Draw();
}

void TerminalHost::Impl::Finish() {
  machine.speaker().SetOnBeep({});
  if (screen == nullptr) return;
  if (meta_sends_escape) WriteAll(out_fd, kMetaSendsEscapeRestore);
  if (painter != nullptr) WriteAll(out_fd, painter->Release());
  endwin();
  WriteAll(out_fd, size_restore);
  delscreen(screen);
  screen = nullptr;
  tcsetattr(in_fd, TCSANOW, &original_modes);
  SignalWatch::ClearCrashRestore();
}

// The curses library sets the terminal up and puts it back; the painter draws the screen.
void TerminalHost::Impl::SetUpPainter() {
  const bool colours = has_colors();
  if (colours) start_color();
  painter = std::make_unique<ScreenPainter>(ControlsFromTerminfo(),
                                            SchemeFor(colours, COLORS, COLOR_PAIRS), unicode);
}

void TerminalHost::Impl::End(int signal) {
  ending_signal = signal;
  throw PowerOff{};
}

void TerminalHost::Impl::Idle(int64_t deadline) {
  ThrowIfEnded();
  if (ServiceNow()) return;
  // At once when there is time to look at it; a program taking many short waits in a row is
  // drawn at the frame rate, as when it computes.
  const int64_t start = machine.clock().NowMicros();
  const bool long_wait = deadline == kForever || deadline - start >= kFrameMicros;
  if (long_wait || bell_pending || CoarseMicros() - last_frame_at >= kFrameMicros) Draw();
  if (machine.clock().is_virtual() && deadline != kForever) {
    machine.clock().AdvanceTo(deadline);
    return;
  }
  for (;;) {
    const int64_t now = machine.clock().NowMicros();
    if (deadline != kForever && now >= deadline) return;
    // One wait to the deadline, on the timer where there is one.
    int timeout = -1;
    if (deadline == kForever || machine.clock().is_virtual()) {
      timer.Disarm();
    } else if (timer.available()) {
      timer.ArmIn(deadline - now);
    } else {
      timeout = PollTimeoutMillis(now, deadline);
    }
    if (decoder.Waiting()) {
      const int64_t left = last_input_at + kEscapeGapMicros - SteadyMicros();
      const int gap = left <= 0 ? 0 : static_cast<int>((left + 999) / 1000);
      if (timeout < 0 || gap < timeout) timeout = gap;
    }
    pollfd fds[3] = {{in_fd, POLLIN, 0}, {signals.fd(), POLLIN, 0}, {timer.fd(), POLLIN, 0}};
    const int ready = poll(fds, 3, timeout);
    if (ready < 0 && errno != EINTR) End(SIGHUP);
    const bool keys = ready > 0 ? Service(fds) : ResolveEscape(SteadyMicros());
    if (keys) return;
    if (repaint_all) Draw();  // after a resize or a repaint
  }
}

void TerminalHost::Impl::Poll() {
  ThrowIfEnded();
  const int64_t now = CoarseMicros();
  if (now - last_service_at >= kInputCheckMicros) {
    last_service_at = now;
    ServiceNow();
  }
  if (now - last_frame_at >= kFrameMicros || bell_pending) Draw();
}

bool TerminalHost::Impl::ServiceNow() {
  pollfd fds[2] = {{in_fd, POLLIN, 0}, {signals.fd(), POLLIN, 0}};
  if (poll(fds, 2, 0) <= 0) return ResolveEscape(SteadyMicros());
  return Service(fds);
}

bool TerminalHost::Impl::Service(const pollfd* ready) {
  if (ready[1].revents & POLLIN) TakeSignals();
  bool keys = false;
  if (ready[0].revents & POLLIN) {
    keys = ReadInput();
  } else if (ready[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    End(SIGHUP);  // the terminal went away
  }
  return ResolveEscape(SteadyMicros()) || keys;
}

bool TerminalHost::Impl::ReadInput() {
  char buffer[1024];
  const ssize_t n = read(in_fd, buffer, sizeof buffer);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) End(SIGHUP);
  if (n <= 0) return false;
  decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  last_input_at = SteadyMicros();
  return PushKeys();
}

bool TerminalHost::Impl::ResolveEscape(int64_t now) {
  if (!decoder.Waiting() || now - last_input_at < kEscapeGapMicros) return false;
  decoder.QuietGap();
  return PushKeys();
}

bool TerminalHost::Impl::PushKeys() {
  bool any = false;
  for (std::string& key : decoder.TakeKeys()) {
    // Nobody can see what is typed while the screen does not fit: such keys are dropped.
    if (too_small) continue;
    machine.keyboard().Push(key);
    any = true;
  }
  return any;
}

void TerminalHost::Impl::TakeSignals() {
  int ending = 0;
  for (int signal : signals.Take()) {
    if (SignalWatch::IsEnding(signal)) {
      if (ending == 0) ending = signal;
    } else if (signal == SIGTSTP) {
      Suspend();
    } else if (signal == SIGWINCH) {
      Resize();
    } else if (signal == SIGCONT) {
      repaint_all = true;
    }
  }
  if (ending != 0) End(ending);
}

void TerminalHost::Impl::Suspend() {
  WriteAll(out_fd, painter->Release());
  if (meta_sends_escape) WriteAll(out_fd, kMetaSendsEscapeRestore);
  endwin();
  signals.StopProcess();
  // Continued: take the terminal again, at whatever size it has now (the library's refresh puts
  // its screen modes back).
  reset_prog_mode();
  doupdate();
  if (meta_sends_escape) WriteAll(out_fd, kMetaSendsEscapeOn);
  Resize();
}

void TerminalHost::Impl::Resize() {
  winsize size{};
  if (ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  repaint_all = true;
  CheckSize();
}

void TerminalHost::Impl::CheckSize() {
  too_small = LINES < Video::kRows || COLS < Video::kColumns;
  if (!too_small) return;
  WriteAll(out_fd, painter->Message(TooSmallNotice(COLS, LINES)));
  repaint_all = true;
}

void TerminalHost::Impl::Draw() {
  const bool bell = std::exchange(bell_pending, false);
  if (too_small) return;
  if (repaint_all) painter->Forget();
  repaint_all = false;
  Video& video = machine.video();
  const uint16_t segment = video.ActiveSegment();
  const std::string frame = painter->Frame(video.Memory(segment), segment == Video::kMonoSegment,
                                           video.CursorRow(), video.CursorColumn(), bell);
  if (frame.empty()) return;
  last_frame_at = CoarseMicros();
  WriteAll(out_fd, frame);
}

TerminalHost::TerminalHost(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {
  if (!Available()) throw std::runtime_error("standard input and output must be a terminal");
  try {
    impl_->Start();
  } catch (...) {
    impl_->Finish();
    throw;
  }
  machine.SetHost(this);
}

TerminalHost::~TerminalHost() {
  if (impl_->machine.host() == this) impl_->machine.SetHost(nullptr);
  impl_->Finish();
}

void TerminalHost::Idle(Machine&, int64_t deadline) { impl_->Idle(deadline); }
void TerminalHost::Poll(Machine&) { impl_->Poll(); }
int TerminalHost::ending_signal() const { return impl_->ending_signal; }
bool TerminalHost::Available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

}  // namespace pc::terminal
