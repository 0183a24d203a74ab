// The zelpc binary on a pseudo-terminal, as a user would run it. Every wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/configuration.h"
#include "tests/support/format_files.h"
#include "tests/support/pty_session.h"
#include "tests/support/zelpc_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtySession;
using testsupport::Visible;

using Environment = std::vector<std::pair<std::string, std::string>>;

// zelpc on a terminal of the given size.
class ZelpcSession : public PtySession {
 public:
  ZelpcSession(int rows, int columns, const std::vector<std::string>& arguments,
               const Environment& environment = {})
      : PtySession(ZEL_ZELPC_BINARY, rows, columns, arguments, environment) {}
};

// The character set a locale name chooses, whatever the test runner's own settings.
Environment Locale(const std::string& name) {
  return {{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", name}};
}

bool ExitedWith(const std::optional<int>& status, int code) {
  return status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

class TerminalSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_dir_ = fs::temp_directory_path() /
                ("zelpc-terminal-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_dir_);
    fs::create_directories(work_dir_);
  }
  void TearDown() override { fs::remove_all(work_dir_); }

  std::vector<std::string> Arguments() const { return {"--workdir", work_dir_.string()}; }

  // Left as it was found: the modes zelpc changed are back, and the alternate screen was left
  // at the end with nothing written after it.
  static void ExpectRestored(const PtySession& session) {
    const termios before = session.initial_modes();
    const termios after = session.ModesNow();
    const tcflag_t local = ICANON | ECHO | ISIG;
    const tcflag_t input = IXON | ICRNL;
    EXPECT_EQ(after.c_lflag & local, before.c_lflag & local);
    EXPECT_EQ(after.c_iflag & input, before.c_iflag & input);

    const std::string& out = session.output();
    const size_t entered = out.rfind("\x1b[?1049h");
    const size_t left = out.rfind("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos);
    ASSERT_NE(left, std::string::npos);
    EXPECT_LT(entered, left);
    EXPECT_EQ(Visible(out.substr(left)), "");
    EXPECT_NE(out.find("\x1b[?1036r", out.rfind("\x1b[?1036h")), std::string::npos)
        << "Meta-sends-Esc is put back";
  }

  // `exit` at the prompt ends zelpc with status 0 and the terminal as it was.
  static void ExitEndsCleanly(PtySession& session) {
    session.Type("exit\r");
    const std::optional<int> status = session.WaitExit();
    ASSERT_TRUE(status.has_value()) << "zelpc did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    ExpectRestored(session);
  }

  fs::path work_dir_;
};

TEST_F(TerminalSessionTest, DirAtThePromptThenExitEndsCleanly) {
  ZelpcSession session(25, 80, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>")) << Visible(session.output());

  const size_t before_dir = session.VisibleSize();
  // The data directory's listing fits the screen, so nothing scrolls away before it is drawn.
  session.Type("dir data\r");
  EXPECT_TRUE(session.WaitFor("Directory of A:\\ZELVORA\\DATA", before_dir))
      << Visible(session.output());
  EXPECT_TRUE(session.WaitFor("DEMO", before_dir)) << Visible(session.output());
  const size_t summary = session.Find("bytes free", before_dir);
  ASSERT_NE(summary, std::string::npos) << Visible(session.output());
  // The prompt comes back below the listing; the terminal may draw it by scrolling the old
  // prompt line down rather than writing it again, so the `exit` it takes is the proof.

  ExitEndsCleanly(session);
}

TEST_F(TerminalSessionTest, TooSmallTerminalIsToldSoUntilItGrows) {
  ZelpcSession session(20, 60, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("The terminal must be at least 80 x 25; it is 60 x 20."))
      << Visible(session.output());
  EXPECT_TRUE(session.WaitFor("Keys typed are dropped until it is larger."));
  EXPECT_TRUE(session.WaitFor("Ctrl-\\ switches the virtual PC off."));
  const size_t before = session.VisibleSize();
  session.SetSize(25, 80);  // the program gets SIGWINCH
  EXPECT_TRUE(session.WaitFor("A:\\ZELVORA>", before)) << Visible(session.output());

  session.Type("exit\r");
  const std::optional<int> status = session.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectRestored(session);
}

TEST_F(TerminalSessionTest, KeysTypedWhileTooSmallNeverReachTheMachine) {
  ZelpcSession session(24, 80, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("it is 80 x 24.")) << Visible(session.output());
  session.Type("echo typed unseen\r");
  ASSERT_TRUE(session.WaitUntilTypingRead());
  const size_t before = session.VisibleSize();
  session.SetSize(25, 80);
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>", before)) << Visible(session.output());

  session.Type("exit\r");
  EXPECT_TRUE(ExitedWith(session.WaitExit(), 0));
  EXPECT_EQ(Visible(session.output()).find("typed unseen"), std::string::npos)
      << Visible(session.output());
}

// The terminal is asked to grow to fit, keeping a dimension that is already large enough, and
// to take its old size back however the session ends.
TEST_F(TerminalSessionTest, SmallXtermIsAskedToGrowAndGivenItsSizeBack) {
  struct Case {
    const char* name;
    const char* term;
    int signal;  // sent once the prompt shows, or 0 to type exit
    bool asks;
  };
  const Case cases[] = {
      {"exit typed", "xterm-256color", 0, true},
      {"crash", "xterm-256color", SIGABRT, true},
      {"a terminal without xterm's window operations", "linux", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZelpcSession session(24, 100, Arguments(), {{"TERM", c.term}});
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("it is 100 x 24.")) << Visible(session.output());
    const size_t request = session.output().find("\x1b[8;25;100t");
    EXPECT_EQ(request != std::string::npos, c.asks);
    const size_t before = session.VisibleSize();
    session.SetSize(25, 100);  // as the terminal would on the request
    ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>", before)) << Visible(session.output());

    if (c.signal != 0) {
      kill(session.pid(), c.signal);
    } else {
      session.Type("exit\r");
    }
    const std::optional<int> status = session.WaitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(c.signal != 0 ? WIFSIGNALED(*status) : WIFEXITED(*status));
    const size_t restore = session.output().find("\x1b[8;24;100t");
    EXPECT_EQ(restore != std::string::npos, c.asks);
    if (c.asks) {
      EXPECT_GT(restore, request);
      ExpectRestored(session);
    }
    // No other size request: cursor moves to row 8 share the sequence's start, not its end.
    const std::regex size_request("\x1b\\[8;[0-9]+;[0-9]+t");
    const std::string& out = session.output();
    const size_t from = request == std::string::npos ? 0 : request + 1;
    std::smatch next;
    const bool another = std::regex_search(out.begin() + static_cast<std::ptrdiff_t>(from),
                                           out.end(), next, size_request);
    EXPECT_EQ(another ? from + static_cast<size_t>(next.position(0)) : std::string::npos,
              restore);
  }
}

// What was sent between switching to the terminal's line-drawing set and back.
std::string LineDrawingText(std::string_view raw) {
  std::string text;
  for (size_t at = raw.find("\x1b(0"); at != std::string::npos; at = raw.find("\x1b(0", at + 1)) {
    text += Visible(raw.substr(at, raw.find("\x1b(B", at) - at));
  }
  return text;
}

// Boxes go out as the line-drawing set, not as UTF-8, to a terminal whose locale is not UTF-8.
TEST_F(TerminalSessionTest, BoxesFollowTheLocalesCharacterSet) {
  struct Case {
    const char* locale;
    bool utf8;
  };
  const Case cases[] = {
      {"C", false},
      {"C.UTF-8", true},
      {"xx_YY.UTF-8", true},  // named but not installed: the terminal is still UTF-8
  };
  // The installer's menu box, all drawn: its bottom corners come last.
  const std::string utf8_bottom_corners = "\xe2\x94\x94\xe2\x94\x80";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ZelpcSession session(25, 80, Arguments(), Locale(c.locale));
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>")) << Visible(session.output());
    const size_t before = session.output().size();
    session.Type("install\r");
    const bool drawn = session.WaitUntil([&](std::string_view raw) {
      raw.remove_prefix(before);
      if (c.utf8) return raw.find(utf8_bottom_corners) != std::string::npos;
      const std::string pieces = LineDrawingText(raw);
      return pieces.find('m') != std::string::npos && pieces.find('j') != std::string::npos;
    });
    const std::string out = session.output().substr(before);
    kill(session.pid(), SIGTERM);
    EXPECT_TRUE(ExitedWith(session.WaitExit(), 128 + SIGTERM));
    ASSERT_TRUE(drawn) << Visible(out);

    if (c.utf8) {
      EXPECT_EQ(out.find("\x1b(0"), std::string::npos);
      continue;
    }
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char ch) { return ch & 0x80; }), 0)
        << "only ASCII goes out";
    const std::string pieces = LineDrawingText(out);
    for (const char piece : std::string("lqkx")) {
      EXPECT_NE(pieces.find(piece), std::string::npos) << piece << " in " << pieces;
    }
  }
}

// A string capability of the terminal type's terminfo entry; empty when it has none. Defined at
// the end, where the terminfo header's capability macros meet no other code.
std::string TerminfoString(const char* term, const char* name);

// The terminal's own start-up strings (the alternate screen, the line-drawing set's designation)
// come before the first frame: a box selected before its set is designated shows as letters, and
// a screen drawn before the alternate one is entered is left behind on the normal one.
TEST_F(TerminalSessionTest, TerminalIsSetUpBeforeTheFirstFrame) {
  for (const char* term : {"linux", "cygwin", "screen"}) {
    SCOPED_TRACE(term);
    const std::string select = TerminfoString(term, "smacs");
    ASSERT_FALSE(select.empty());
    std::vector<std::string> start_up;
    for (const char* name : {"smcup", "enacs"}) {
      std::string value = TerminfoString(term, name);
      if (!value.empty()) start_up.push_back(std::move(value));
    }
    ASSERT_FALSE(start_up.empty());

    Environment environment = Locale("C");
    environment.emplace_back("TERM", term);
    ZelpcSession session(25, 80, Arguments(), environment);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>")) << Visible(session.output());
    session.Type("install\r");
    const bool boxed = session.WaitUntil(
        [&](std::string_view raw) { return raw.find(select) != std::string::npos; });
    kill(session.pid(), SIGTERM);
    EXPECT_TRUE(ExitedWith(session.WaitExit(), 128 + SIGTERM));
    ASSERT_TRUE(boxed);

    const std::string& out = session.output();
    const size_t first_select = out.find(select);
    const size_t first_prompt = out.find("A:\\ZELVORA>");
    for (const std::string& value : start_up) {
      const size_t at = out.find(value);
      ASSERT_NE(at, std::string::npos) << testing::PrintToString(value);
      EXPECT_LT(at, first_select) << testing::PrintToString(value);
      EXPECT_LT(at, first_prompt) << testing::PrintToString(value);
    }
  }
}

// Refused before anything is written: the working directory is not made.
TEST_F(TerminalSessionTest, TerminalTypesThatCannotShowTheScreenAreRefused) {
  struct Case {
    const char* term;
    const char* message;
  };
  const Case cases[] = {
      {"dumb", "zelpc: cannot use the terminal type \"dumb\": it cannot move the cursor"},
      {"no-such-terminal", "zelpc: cannot use the terminal type \"no-such-terminal\""},
      {"", "zelpc: cannot use the terminal type \"\""},
  };
  const fs::path fresh = work_dir_ / "fresh";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    ZelpcSession session(25, 80, {"--workdir", fresh.string()}, {{"TERM", c.term}});
    ASSERT_TRUE(session.started());
    EXPECT_TRUE(ExitedWith(session.WaitExit(), 1));
    EXPECT_EQ(session.output(), std::string(c.message) + "\r\n");
    EXPECT_FALSE(fs::exists(fresh));
  }
}

TEST_F(TerminalSessionTest, EndingSignalsSwitchOffAndRestoreTheTerminal) {
  struct Case {
    const char* name;
    int signal;         // sent with kill(), or 0 to type `typed`
    const char* typed;  // what the user types
    int exit_code;      // zelpc's own exit status
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, "", 128 + SIGTERM},
      {"SIGHUP", SIGHUP, "", 128 + SIGHUP},
      {"SIGINT from outside", SIGINT, "", 128 + SIGINT},
      {"Ctrl-\\ typed", 0, "\x1c", 128 + SIGQUIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZelpcSession session(25, 80, Arguments());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>"));
    if (c.signal != 0) {
      kill(session.pid(), c.signal);
    } else {
      session.Type(c.typed);
    }
    const std::optional<int> status = session.WaitExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), c.exit_code);
    ExpectRestored(session);
  }
}

// Key sequences with numbers too large for any key, or longer than any key, are dropped whole:
// the keys behind them arrive as typed, and none of their digits reach the prompt.
TEST_F(TerminalSessionTest, OverlongKeySequencesAreDroppedAndTheKeysBehindThemArrive) {
  ZelpcSession session(25, 80, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>")) << Visible(session.output());
  const std::string digits(40, '7');
  const struct {
    std::string sequence, word;
  } cases[] = {
      {"\x1bO1234567890123456789Q", "one"},
      {"\x1b[" + digits + ";" + digits + "~", "two"},
      {"\x1bO" + digits + digits + "P", "three"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const size_t from = session.VisibleSize();
    session.Type(c.sequence + "echo " + c.word + "\r");
    const size_t at = session.Find("echo " + c.word, from);
    ASSERT_NE(at, std::string::npos) << Visible(session.output()).substr(from);
    ASSERT_TRUE(session.WaitFor(c.word, at + 5 + c.word.size())) << Visible(session.output());
  }
  const std::string shown = Visible(session.output());
  EXPECT_EQ(shown.find("777"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("123"), std::string::npos) << shown;
  ExitEndsCleanly(session);
}

// Resident memory of a process in kB, from /proc; -1 when it cannot be read.
long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST_F(TerminalSessionTest, CtrlCIsTheMachinesBreakAndALoopingBatchFileStops) {
  // A first, empty session makes the working directory; the batch file goes onto its C: drive.
  ASSERT_EQ(testsupport::RunZelpc({"--workdir", work_dir_.string(), "--script", "-"}).status, 0);
  std::ofstream(work_dir_ / "C" / "LOOP.BAT", std::ios::binary) << "@echo round\r\n@loop\r\n";
  // Under AddressSanitizer freed memory is held back for a while, which would look like growth.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  PtySession session(ZEL_ZELPC_BINARY, 25, 80, Arguments(),
                     {{"ASAN_OPTIONS", std::string(sanitizer != nullptr ? sanitizer : "") +
                                           ":quarantine_size_mb=0"}});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>"));

  size_t from = session.VisibleSize();
  session.Type("dir\x03");
  size_t at = session.Find("dir^C", from);
  ASSERT_NE(at, std::string::npos) << Visible(session.output());
  // The terminal may show the fresh prompt by scrolling the old one down: the command it takes
  // is the proof.
  session.Type("echo alive\r");
  at = session.Find("echo alive", at);
  ASSERT_NE(at, std::string::npos) << Visible(session.output());
  ASSERT_TRUE(session.WaitFor("alive", at + 10)) << Visible(session.output());

  from = session.VisibleSize();
  session.Type("c:\rloop\r");
  ASSERT_TRUE(session.WaitFor("round", from)) << Visible(session.output());
  session.ReadFor(std::chrono::milliseconds(300));
  const long rss_early = ResidentKilobytes(session.pid());
  session.ReadFor(std::chrono::seconds(2));
  const long rss_late = ResidentKilobytes(session.pid());
  ASSERT_GT(rss_early, 0);
  EXPECT_LT(rss_late - rss_early, 256) << "kB grown while the batch file looped";

  from = session.VisibleSize();
  session.Type("\x03");
  at = session.Find("Terminate batch job (Y/N)?", from);
  ASSERT_NE(at, std::string::npos) << Visible(session.output()).substr(from);
  session.Type("y");
  ASSERT_TRUE(session.WaitFor("C:\\>", at)) << Visible(session.output()).substr(at);

  ExitEndsCleanly(session);
}

TEST_F(TerminalSessionTest, BreakAtExitsQuestionInABatchFileAsksToEndIt) {
  // A first, empty session makes the working directory. The resident logger's interval becomes
  // 10 minutes, so that no window of its takes the keys typed here.
  ASSERT_EQ(testsupport::RunZelpc({"--workdir", work_dir_.string(), "--script", "-"}).status, 0);
  const fs::path config = work_dir_ / "A" / "ZELVORA" / "DATA" / "default.cfg";
  std::string text;
  {
    std::ifstream in(config, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t interval = text.rfind("\r\n10,0,0,5,");
  ASSERT_NE(interval, std::string::npos);
  text.replace(interval, 12, "\r\n10,0,10,0,");
  std::ofstream(config, std::ios::binary) << text;
  std::ofstream(work_dir_ / "C" / "BYE.BAT", std::ios::binary)
      << "@exit\r\n@echo not reached\r\n";

  ZelpcSession session(25, 80, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>"));
  size_t from = session.VisibleSize();
  session.Type("zeltsr\r");
  ASSERT_TRUE(session.WaitFor("returning to DOS", from)) << Visible(session.output()).substr(from);
  // Typed while the logger's banner is up, the keys wait for the prompt.
  session.Type("c:\r");
  size_t at = session.Find("C:\\>", from);
  ASSERT_NE(at, std::string::npos) << Visible(session.output()).substr(from);
  session.Type("bye\r");
  const std::string question = "Switch off anyway (Y/N)?";
  at = session.Find(question, at);
  ASSERT_NE(at, std::string::npos) << Visible(session.output()).substr(from);
  session.Type("\x03");
  at = session.Find("Terminate batch job (Y/N)?", at);
  ASSERT_NE(at, std::string::npos) << Visible(session.output()).substr(from);
  session.Type("y");
  ASSERT_TRUE(session.WaitFor("C:\\>", at)) << Visible(session.output()).substr(at);

  session.Type("exit\r");
  at = session.Find(question, at);
  ASSERT_NE(at, std::string::npos) << Visible(session.output()).substr(from);
  session.Type("y");
  EXPECT_TRUE(ExitedWith(session.WaitExit(), 0));
  EXPECT_EQ(Visible(session.output()).find("not reached"), std::string::npos);
  ExpectRestored(session);
}

// The pop-up windows zeltsr shows while a batch file loops: when each one's last output came
// (its keyboard polls begin) and when its restore came.
class WindowWatch {
 public:
  using Clock = PtySession::Clock;
  struct Window {
    Clock::time_point shown, polling, restored;
  };

  explicit WindowWatch(PtySession& session) : session_(session) {}

  // Reads until window `count` is up and its polls have begun; false when it did not come.
  bool UntilPolling(size_t count) {
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
      if (windows_.size() >= count && Clock::now() - windows_[count - 1].polling > kBurst) {
        return true;
      }
      Read(std::min(until, Clock::now() + std::chrono::milliseconds(10)));
    }
    return false;
  }
  // Reads until the last window is restored; false when it was not.
  bool UntilRestored() {
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < until) {
      if (!windows_.empty() && windows_.back().restored != Clock::time_point{}) return true;
      Read(until);
    }
    return false;
  }
  const Window& last() const { return windows_.back(); }

 private:
  // Output this close to a window's first output is still the window being drawn.
  static constexpr auto kBurst = std::chrono::milliseconds(300);

  void Read(Clock::time_point until) {
    if (!session_.ReadSome(until)) return;
    const auto now = Clock::now();
    const std::string visible = Visible(session_.output());
    size_t shown = 0;
    for (size_t at = visible.find("zelvoran"); at != std::string::npos;
         at = visible.find("zelvoran", at + 1)) {
      ++shown;
    }
    if (shown > windows_.size()) {
      windows_.push_back({now, now, {}});
    } else if (!windows_.empty() && windows_.back().restored == Clock::time_point{}) {
      Window& window = windows_.back();
      (now - window.shown < kBurst ? window.polling : window.restored) = now;
    }
  }

  PtySession& session_;
  std::vector<Window> windows_;
};

// A looping batch file keeps the machine computing; a window must still come down at once when
// a key is typed into it, and stay up for its two seconds of polls when none is. Each is
// measured twice and the better one counts, so that one late read on a loaded machine does not
// decide; late frames of the machine's own are never early.
TEST_F(TerminalSessionTest, WindowComesDownAtOnceWhileABatchFileLoops) {
  ASSERT_EQ(testsupport::RunZelpc({"--workdir", work_dir_.string(), "--script", "-"}).status, 0);
  const fs::path config = work_dir_ / "A" / "ZELVORA" / "DATA" / "default.cfg";
  shared::ConfigurationFile settings = testsupport::ReadConfigurationFile(config);
  settings.global.IntervalSeconds = 3;  // a window every 2.3 s or so
  settings.global.ScansPerRun = 50;
  testsupport::WriteConfigurationFile(config, settings);
  std::ofstream(work_dir_ / "C" / "LOOP.BAT", std::ios::binary) << "@loop\r\n";

  ZelpcSession session(25, 80, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>"));
  session.Type("zeltsr\r");
  WindowWatch watch(session);
  // The batch file starts once the first window, which also reads the settings, is down.
  ASSERT_TRUE(watch.UntilPolling(1)) << Visible(session.output());
  ASSERT_TRUE(watch.UntilRestored());
  session.Type("c:\rloop\r");

  using std::chrono::duration;
  double best_on_screen = 1e9, worst_on_screen = 0;
  double best_key = 1e9, worst_key = 0;
  for (size_t window = 2; window <= 5; ++window) {
    ASSERT_TRUE(watch.UntilPolling(window)) << "window " << window;
    const bool keyed = window % 2 == 1;
    PtySession::Clock::time_point typed{};
    if (keyed) {
      session.ReadFor(std::chrono::milliseconds(200));
      typed = PtySession::Clock::now();
      session.Type("x");
    }
    ASSERT_TRUE(watch.UntilRestored()) << "window " << window;
    const WindowWatch::Window& w = watch.last();
    if (keyed) {
      const double seconds = duration<double>(w.restored - typed).count();
      best_key = std::min(best_key, seconds);
      worst_key = std::max(worst_key, seconds);
    } else {
      const double seconds = duration<double>(w.restored - w.polling).count();
      best_on_screen = std::min(best_on_screen, seconds);
      worst_on_screen = std::max(worst_on_screen, seconds);
    }
  }
  EXPECT_LT(best_key, 0.012) << "seconds from the key to the restore";
  EXPECT_LT(worst_key, 1.0);
  EXPECT_GT(best_on_screen, 1.95) << "seconds on the screen";
  EXPECT_LT(best_on_screen, 2.015) << "seconds on the screen";
  EXPECT_LT(worst_on_screen, 2.5);

  const size_t from = session.VisibleSize();
  session.Type("\x03");
  ASSERT_TRUE(session.WaitFor("Terminate batch job (Y/N)?", from));
  session.Type("y");
  ASSERT_TRUE(session.WaitFor("C:\\>", from));
  kill(session.pid(), SIGTERM);
  EXPECT_TRUE(ExitedWith(session.WaitExit(), 128 + SIGTERM));
}

TEST_F(TerminalSessionTest, CrashRestoresTheTerminalAndStillDies) {
  ZelpcSession session(25, 80, Arguments());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("A:\\ZELVORA>"));
  kill(session.pid(), SIGABRT);
  const std::optional<int> status = session.WaitExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGABRT);
  ExpectRestored(session);
}

}  // namespace

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace {

std::string TerminfoString(const char* term, const char* name) {
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) return {};
  const char* value = tigetstr(name);
  std::string out;
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) out = value;
  del_curterm(cur_term);
  return out;
}

}  // namespace
