// zelpc: the virtual PC on the host terminal, at the DOS prompt with the distribution disk in
// drive A:, or headless on virtual time running a script.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "app/work_dir.h"
#include "pc/machine.h"
#include "pc/scripted/scripted_driver.h"
#include "pc/terminal/terminal_entry.h"
#include "pc/terminal/terminal_host.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "Usage: zelpc [OPTION]...\n"
    "Runs the virtual PC at its DOS prompt on this terminal. Without --drive, drive\n"
    "A: is a copy of the distribution disk, made at the first start and kept from\n"
    "then on (remove the working directory's A folder for a fresh copy), and drive\n"
    "C: a hard disk, both under the working directory; the prompt starts in\n"
    "A:\\ZELVORA.\n"
    "\n"
    "The prompt has a drive change (A:), cd, md, copy, dir, type, del, cls, echo,\n"
    "prompt, rem, pause and exit, and starts batch files and programs by name. It has\n"
    "no history and no line editing: Backspace takes back a character, Esc the line.\n"
    "`exit` ends zelpc (it asks first while a resident program is installed).\n"
    "Ctrl-C is the PC's break key: at the prompt it drops the typed line, in a batch\n"
    "file it asks \"Terminate batch job (Y/N)?\", and inside the programs it is an\n"
    "ordinary key. Ctrl-\\ (or the signal SIGTERM or SIGHUP) switches the PC off at\n"
    "once and restores the terminal.\n"
    "\n"
    "  --drive L=DIR[,diskette][,ro][,capacity=BYTES]\n"
    "                       map drive L: to the host directory DIR (repeatable):\n"
    "                       a diskette drive (A: or B:), write-protected, of the\n"
    "                       given size\n"
    "  --start PATH         the drive and directory the prompt starts in\n"
    "                       (default A:\\ZELVORA)\n"
    "  --workdir DIR        where the default drives live (default $HOME/.zelpc): a\n"
    "                       new or empty directory, or one zelpc made; one zelpc at\n"
    "                       a time\n"
    "  --adapter NAME       display adapter: vga (default), ega, cga, herc, mono\n"
    "  --ems BYTES          expanded memory free for resident programs (default 0)\n"
    "  --model-byte HEX     the ROM's model byte (default FC)\n"
    "  --card OPTION        the simulated A/D card and its signals, one key=value\n"
    "                       each (repeatable): kind=N, channels=N, bits=N,\n"
    "                       chN=SIGNAL (const:C, ramp:FROM:TO:PERIOD,\n"
    "                       sine:OFFSET:AMPLITUDE:PERIOD with PERIOD in seconds\n"
    "                       above 0, list:A,B,C), din=N, busy=N,\n"
    "                       fault=kind3|dead|none, ports=CH,LOW,HIGH[,STATUS[,MASK]],\n"
    "                       layout=right|left\n"
    "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
    "                       the date and time at switch-on (default: the host's; with\n"
    "                       --script 1998-07-03 14:05:00, so that a script replays)\n"
    "  --host-ports FIRST-LAST\n"
    "                       use the host's real I/O ports in this range (hex, e.g.\n"
    "                       300-31F)\n"
    "  --printer FILE       append what is printed on LPT1 to FILE\n"
    "  --script FILE        run FILE's script headless on virtual time, dumps to\n"
    "                       standard output (\"-\" reads standard input)\n"
    "  --help               show this text\n"
    "  --version            show zelpc's version\n";

struct CommandLine {
  app::SessionOptions session;
  std::string script;
  bool help = false;
  bool version = false;
};

// A mistake in the command line or its values: reported with exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message) { throw UsageError(message); }

long long ParseNumber(const std::string& option, const std::string& text, int base) {
  size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used, base);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < 0) Fail(option + ": not a number: " + text);
  return value;
}

app::DriveMapping ParseDrive(const std::string& text) {
  if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != '=') {
    Fail("--drive: expected L=DIR[,diskette][,ro][,capacity=BYTES]: " + text);
  }
  app::DriveMapping drive;
  drive.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  std::vector<std::string> parts;
  std::stringstream rest(text.substr(2));
  for (std::string part; std::getline(rest, part, ',');) parts.push_back(part);
  if (parts.empty() || parts[0].empty()) Fail("--drive: no directory: " + text);
  drive.host_dir = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& flag = parts[i];
    if (flag == "diskette") {
      drive.diskette = true;
    } else if (flag == "ro") {
      drive.write_protected = true;
    } else if (flag.rfind("capacity=", 0) == 0) {
      drive.capacity = ParseNumber("--drive capacity", flag.substr(9), 10);
    } else {
      Fail("--drive: unknown setting \"" + flag + "\"");
    }
  }
  if (drive.diskette && drive.letter != 'A' && drive.letter != 'B') {
    Fail(std::string("--drive: a diskette drive is A: or B:, not ") + drive.letter + ":");
  }
  std::error_code error;
  if (!fs::is_directory(drive.host_dir, error)) Fail("--drive: not a directory: " + drive.host_dir);
  return drive;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

pc::DateTime ParseClock(const std::string& text) {
  pc::DateTime t;
  char tail = 0;
  const int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour,
                            &t.minute, &t.second, &tail);
  if (n != 6 || t.year < 1980 || t.year > 2099 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59) {
    Fail("--clock: expected \"YYYY-MM-DD HH:MM:SS\" (1980-2099): " + text);
  }
  return t;
}

// Refused here rather than lost at the first print: the file must be one that can be written.
void CheckPrinterFile(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  if (fs::is_directory(file, ec)) Fail("--printer: a directory, not a file: " + path);
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) Fail("--printer: no such directory: " + dir.string());
  const fs::path target = fs::exists(file, ec) ? file : dir;
  if (access(target.c_str(), W_OK) != 0) Fail("--printer: cannot write " + path);
}

void CheckHostPorts(const std::string& text) {
  const size_t dash = text.find('-');
  const auto first = ParseNumber("--host-ports", text.substr(0, dash), 16);
  const auto last =
      dash == std::string::npos ? first : ParseNumber("--host-ports", text.substr(dash + 1), 16);
  if (first > 0xFFFF || last > 0xFFFF || last < first) Fail("--host-ports: not a range: " + text);
}

CommandLine Parse(int argc, char** argv) {
  CommandLine line;
  app::SessionOptions& s = line.session;
  std::optional<pc::DisplayAdapter> adapter;
  std::optional<long long> ems, model_byte;

  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::optional<std::string> inline_value;
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name.resize(eq);
    }
    auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= argc) Fail(name + ": needs a value");
      return argv[++i];
    };
    if (name == "--help" || name == "-h") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else if (name == "--drive") {
      s.drives.push_back(ParseDrive(value()));
    } else if (name == "--start") {
      s.start_directory = value();
    } else if (name == "--workdir") {
      s.work_dir = value();
    } else if (name == "--adapter") {
      pc::DisplayAdapter a{};
      const std::string v = value();
      if (!pc::ParseAdapter(v, a)) Fail("--adapter: one of vga, ega, cga, herc, mono: " + v);
      adapter = a;
    } else if (name == "--ems") {
      ems = ParseNumber(name, value(), 10);
      if (*ems > 0xFFFFFFFFLL) Fail("--ems: too large");
    } else if (name == "--model-byte") {
      std::string v = value();
      if (v.rfind("0x", 0) == 0 || v.rfind("0X", 0) == 0) v = v.substr(2);
      model_byte = ParseNumber(name, v, 16);
      if (*model_byte > 0xFF) Fail("--model-byte: one byte, 00 to FF");
    } else if (name == "--card") {
      s.card_options.push_back(value());
    } else if (name == "--clock") {
      s.virtual_start = ParseClock(value());
      s.virtual_start_set = true;
    } else if (name == "--host-ports") {
      s.host_ports = value();
      CheckHostPorts(s.host_ports);
    } else if (name == "--printer") {
      s.printer_file = value();
      CheckPrinterFile(s.printer_file);
    } else if (name == "--script") {
      line.script = value();
      std::error_code error;
      if (fs::is_directory(line.script, error)) {
        Fail("--script: a directory, not a file: " + line.script);
      }
    } else {
      Fail("unknown option " + name + " (see --help)");
    }
  }
  try {
    app::ParseCardOptions(s);  // only checked here: the machine takes them when it is built
  } catch (const std::runtime_error& e) {
    Fail(e.what());
  }
  if (adapter) s.profile = pc::ProfileForAdapter(*adapter);
  if (ems) s.profile.ems_free_bytes = static_cast<uint32_t>(*ems);
  if (model_byte) s.profile.model_byte = static_cast<uint8_t>(*model_byte);
  if (!line.script.empty()) s.clock = pc::Clock::Mode::kVirtual;
  return line;
}

// The machine and, with the default drives, the lock on their working directory, which is held
// until the machine is gone.
struct Session {
  std::unique_ptr<app::WorkDirLock> work_dir_lock;
  std::unique_ptr<pc::Machine> machine;
};

Session Build(app::SessionOptions& options) {
  Session session;
  if (options.drives.empty()) {
    if (options.work_dir.empty()) {
      const char* home = std::getenv("HOME");
      if (home == nullptr || *home == '\0') {
        Fail("no HOME for the working directory; give --workdir");
      }
      options.work_dir = std::string(home) + "/.zelpc";
    }
    session.work_dir_lock = app::PrepareDefaultDrives(options, app::DistributionDirectory());
  }
  session.machine = app::CreateMachine(options);
  return session;
}

// A closed standard stream would be taken by the next file opened (the working directory's
// lock, a drive's file) and written into. Each closed one is held by /dev/null opened the other
// way round, so that using it still fails as it would have.
void HoldClosedStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// What was written to standard output has reached it; otherwise a message and false.
bool StandardOutputWritten() {
  errno = 0;
  if (std::cout.flush()) return true;
  const int error = errno;
  std::cerr << "zelpc: cannot write standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : "") << "\n";
  return false;
}

int RunScript(app::SessionOptions& options, const std::string& path) {
  std::ifstream file;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) Fail("cannot read the script " + path);
  }
  std::istream& script = path == "-" ? std::cin : file;
  Session session = Build(options);
  pc::scripted::ScriptedDriver driver(*session.machine);
  // The driver stops at a dump it cannot write and says so itself.
  return driver.RunScript(script, std::cout, std::cerr) && StandardOutputWritten() ? 0 : 1;
}

int RunOnTerminal(app::SessionOptions& options) {
  if (!pc::terminal::TerminalHost::Available()) {
    Fail("standard input and output must be a terminal (or run a script with --script FILE)");
  }
  // Before the working directory is made: a refused start writes nothing.
  pc::terminal::RequireUsableTerminal(STDOUT_FILENO);
  Session session = Build(options);
  pc::Machine* machine = session.machine.get();
  int ending_signal = 0;
  {
    pc::terminal::TerminalHost host(*machine);
    try {
      machine->shell().RunPrompt();
    } catch (const pc::PowerOff&) {
    }
    ending_signal = host.ending_signal();
  }  // the terminal is restored here, before anything more is written
  return ending_signal != 0 ? 128 + ending_signal : 0;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  // Past a file-size limit a write fails with EFBIG, which the DOS drives report as a full disk,
  // instead of the signal ending zelpc with the terminal left raw.
  signal(SIGXFSZ, SIG_IGN);
  try {
    CommandLine line = Parse(argc, argv);
    if (line.help) {
      std::cout << kUsage;
      return StandardOutputWritten() ? 0 : 1;
    }
    if (line.version) {
      std::cout << "zelpc " << ZEL_VERSION << "\n";
      return StandardOutputWritten() ? 0 : 1;
    }
    if (!line.script.empty()) return RunScript(line.session, line.script);
    return RunOnTerminal(line.session);
  } catch (const UsageError& e) {
    std::cerr << "zelpc: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "zelpc: " << e.what() << "\n";
    return 1;
  }
}
