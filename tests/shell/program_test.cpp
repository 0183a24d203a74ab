// Starting programs from their files, the hand-over to a program started in place, and what
// the interpreter does when a program ends.
#include <cstdio>
#include <functional>

#include "pc/cp437.h"
#include "pc/kernel.h"
#include "pc/runtime_error.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// A program whose run is a function of the test.
class TestProgram : public pc::Program {
 public:
  using Body = std::function<pc::ProgramExit(pc::Machine&, std::string_view)>;
  // The flag is optional and isn't owned; where one is given, it has to outlive the program
  // object.
  explicit TestProgram(Body body, bool* destroyed = nullptr)
      : body_(std::move(body)), destroyed_(destroyed) {}
  ~TestProgram() override {
    // Lets a test see the moment when the interpreter lets go of the program, which the screen
    // doesn't show.
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  pc::ProgramExit Run(pc::Machine& machine, std::string_view tail) override {
    return body_(machine, tail);
  }

 private:
  Body body_;
  bool* destroyed_;
};

class ProgramTest : public ShellTest {
 protected:
  // Makes \ZELVORA the current directory and registers "hello", but writes no file for it. A
  // registered program can't be started from the command line until a test writes a program file
  // naming it.
  ProgramTest() {
    a.MakeDir("ZELVORA");
    machine.dos().ChangeDirectory("\\ZELVORA");
    Register("hello", [](pc::Machine& m, std::string_view tail) {
      // The brackets make the exact extent of the tail visible, including an empty one.
      m.video().Print("hello [" + std::string(tail) + "]\r\n");
      return pc::ProgramExit{};
    });
  }

  // Registers a factory and leaves the file to the test, so that a file may have another name than
  // the identity in it. All objects the factory makes report to the same destroyed flag.
  void Register(const std::string& identity, TestProgram::Body body, bool* destroyed = nullptr) {
    machine.programs().Register(identity, [body, destroyed] {
      return std::make_shared<TestProgram>(body, destroyed);
    });
  }

  static TestProgram::Body Prints(const std::string& text) {
    // The text is captured by value because the body runs after Prints has returned.
    return [text](pc::Machine& m, std::string_view) {
      m.video().Print(text + "\r\n");
      return pc::ProgramExit{};
    };
  }
};

// The identity inside the file picks the program, not the file's name. The tail loses the one
// space after the command word but keeps the spacing within it, so "hello one  two" passes "one
// two". The last two lines start the program from another directory by a relative and by a full
// path.
TEST_F(ProgramTest, ProgramFileStartsTheProgramItNames) {
  WriteProgramFile(a, "ZELVORA/HELLO.EXE", "hello");
  WriteProgramFile(a, "ZELVORA/COPY2.EXE", "hello");  // a copy runs like the original
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("hello one  two");
  d.TypeLine("HELLO.EXE");
  d.TypeLine("copy2 x");
  d.TypeLine("cd \\");
  d.TypeLine("zelvora\\hello in");
  d.TypeLine("a:\\zelvora\\hello.exe path");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>hello one  two",
                            "hello [one  two]",
                            "",
                            "A:\\ZELVORA>HELLO.EXE",
                            "hello []",
                            "",
                            "A:\\ZELVORA>copy2 x",
                            "hello [x]",
                            "",
                            "A:\\ZELVORA>cd \\",
                            "",
                            "A:\\>zelvora\\hello in",
                            "hello [in]",
                            "",
                            "A:\\>a:\\zelvora\\hello.exe path",
                            "hello [path]",
                            "",
                            "A:\\>",
                        }));
}

// All three files exist at first. Taking away the one that was just chosen uncovers the next in
// line, so the steps must stay in this order.
TEST_F(ProgramTest, ComComesBeforeExeBeforeBat) {
  Register("com", Prints("the COM file"));
  Register("exe", Prints("the EXE file"));
  WriteProgramFile(a, "ZELVORA/PICK.COM", "com");
  WriteProgramFile(a, "ZELVORA/PICK.EXE", "exe");
  a.Write("ZELVORA/PICK.BAT", "@echo the BAT file\r\n");
  struct Step {
    const char* remove;  // host file taken away before the step
    const char* shown;
  } steps[] = {{nullptr, "the COM file"}, {"ZELVORA/PICK.COM", "the EXE file"},
               {"ZELVORA/PICK.EXE", "the BAT file"}};
  for (const Step& step : steps) {
    if (step.remove != nullptr) std::remove((a / step.remove).c_str());
    // On an empty screen the program's output stands in row 1, since Execute prints no prompt or
    // command line.
    machine.video().Clear();
    machine.shell().Execute("pick");
    // Each expected text is 12 characters long; the cut drops the rest of the row.
    EXPECT_EQ(pc::Cp437ToUtf8(machine.video().RowText(1)).substr(0, 12), step.shown);
  }
}

// Each line fails for a different reason: a file that holds no program identity, an identity
// nobody registered, a file that isn't a program, a name whose only match is .TXT, a directory
// called TOOL.EXE, a name that doesn't exist, a path on the wrong drive, and a wildcard.
TEST_F(ProgramTest, WhatNamesNoProgramIsABadCommand) {
  a.Write("ZELVORA/ZELVORAN.EXE", "MZ\x90\x00 a real program would be here");
  WriteProgramFile(a, "ZELVORA/DEMO.EXE", "nobody-registered-this");
  a.Write("ZELVORA/README.TXT", "text");
  a.MakeDir("ZELVORA/TOOL.EXE");
  pc::scripted::ScriptedDriver& d = Start();
  for (const char* line : {"zelvoran", "demo.exe", "readme.txt", "readme", "tool", "nothing",
                           "C:\\ZELVORA\\ZELVORAN.EXE", "ze*.exe"}) {
    d.TypeLine(line);
    // The message stands two rows above the new prompt, with the blank row between them. Counting
    // from the cursor finds it however far down the screen the session has come.
    EXPECT_EQ(d.Row(machine.video().CursorRow() - 2).substr(0, 24), "Bad command or file name")
        << line;
  }
}

// The error leaves Run as an exception, which the interpreter turns into a message before it
// prompts again. "working" was printed without a line end, so the message has to start a new row.
TEST_F(ProgramTest, RunTimeErrorEndsTheProgramWithItsMessage) {
  Register("failing", [](pc::Machine& m, std::string_view) -> pc::ProgramExit {
    m.video().Print("working");
    throw pc::RuntimeError(pc::kFileNotFound);
  });
  WriteProgramFile(a, "ZELVORA/FAILING.EXE", "failing");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("failing");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>failing",
                            "working",
                            "Run-time error 53: File not found",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

// A program names its successor in the second field of its ProgramExit: a path, then a space and
// the tail. The successor must not start until the first program's object is destroyed. No prompt
// or blank row comes between the two, as they count as one command.
TEST_F(ProgramTest, ProgramStartedInPlaceRunsOnceTheFirstHasGone) {
  bool installer_gone = false;
  bool gone_when_successor_ran = false;
  Register(
      "installer",
      [](pc::Machine& m, std::string_view) {
        m.video().Print("installer ends\r\n");
        return pc::ProgramExit{pc::ProgramExit::Kind::kEnded, "A:\\ZELVORA\\NEXT.EXE handed"};
      },
      &installer_gone);
  Register("next", [&](pc::Machine& m, std::string_view tail) {
    // The flag is copied at the moment the successor runs; read after the session it would be true
    // in either order.
    gone_when_successor_ran = installer_gone;
    m.video().Print("next [" + std::string(tail) + "]\r\n");
    return pc::ProgramExit{};
  });
  Register("to-missing", [](pc::Machine&, std::string_view) {
    // No ZELVORAN.EXE is written in this test, so the hand-over fails with the message a typed
    // command would get.
    return pc::ProgramExit{pc::ProgramExit::Kind::kEnded, "A:\\ZELVORA\\ZELVORAN.EXE"};
  });
  WriteProgramFile(a, "ZELVORA/INSTALL.EXE", "installer");
  WriteProgramFile(a, "ZELVORA/NEXT.EXE", "next");
  WriteProgramFile(a, "ZELVORA/OTHER.EXE", "to-missing");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("install");
  d.TypeLine("other");
  EXPECT_TRUE(gone_when_successor_ran);
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>install",
                            "installer ends",
                            "next [handed]",
                            "",
                            "A:\\ZELVORA>other",
                            "Bad command or file name",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

// Open files are closed when the outermost program ends, not when one started from within another
// does. An inner program may leave a file open, and its end must not close the handles of the
// program that called it.
TEST_F(ProgramTest, FilesCloseWhenTheOutermostProgramEnds) {
  a.Write("ZELVORA/DATA.TXT", "data");
  // A value no count can have, which shows if the outer program never ran.
  int open_after_inner = -1;
  bool outer_handle_usable = false;
  Register("leaver", [](pc::Machine& m, std::string_view) {
    // The handle is dropped on purpose, so the interpreter alone can close the file.
    m.dos().Open("DATA.TXT", pc::dos::OpenMode::kInput);
    return pc::ProgramExit{};
  });
  Register("outer", [&](pc::Machine& m, std::string_view) {
    const int handle = m.dos().Open("DATA.TXT", pc::dos::OpenMode::kInput);
    m.shell().Execute("leaver");
    open_after_inner = m.dos().OpenFileCount();
    outer_handle_usable = m.dos().Read(handle, 4) == "data";
    return pc::ProgramExit{};
  });
  WriteProgramFile(a, "ZELVORA/LEAVER.EXE", "leaver");
  WriteProgramFile(a, "ZELVORA/OUTER.EXE", "outer");
  machine.shell().Execute("leaver");
  EXPECT_EQ(machine.dos().OpenFileCount(), 0);
  machine.shell().Execute("outer");
  // One handle of the outer program and one that the leaver left behind.
  EXPECT_EQ(open_after_inner, 2);
  EXPECT_TRUE(outer_handle_usable);
  EXPECT_EQ(machine.dos().OpenFileCount(), 0);
}

// Goes resident with a wake-up every second and notes whether it could be removed each time.
class Resident : public pc::Program, public pc::ResidentProgram {
 public:
  explicit Resident(std::vector<bool>& releases) : releases_(releases) {}
  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override {
    // HandleWakeUp isn't given the machine, so the pointer is kept here, before FirstSleep makes
    // wake-ups possible.
    machine_ = &machine;
    machine.kernel().ArmTimer(18);
    // With the cursor back at the top, the next prompt comes on row 1 without the usual blank row
    // before it.
    machine.video().Clear();
    machine.kernel().FirstSleep(std::shared_ptr<pc::ResidentProgram>(shared_from_this(), this),
                                "A:\\ZELVORA\\TEST.SWP", pc::Registers{}, true);
    return {pc::ProgramExit::Kind::kResident, {}};
  }
  After HandleWakeUp(pc::Registers&) override {
    // Asks at each wake-up, since the answer changes as other programs start and end above this
    // one.
    releases_.push_back(machine_->kernel().ReleaseAllowed());
    return After::kSleep;
  }
  size_t ImageBytes() const override { return 1000; }

 private:
  std::vector<bool>& releases_;
  pc::Machine* machine_ = nullptr;
};

// While the waiter runs above it in memory, the resident program must not be released; once the
// waiter has ended, it may be again.
TEST_F(ProgramTest, ResidentProgramSeesTheProgramsStartedAfterIt) {
  std::vector<bool> releases;
  machine.programs().Register("resident", [&] { return std::make_shared<Resident>(releases); });
  Register("waiter", [](pc::Machine& m, std::string_view) {
    m.WaitSeconds(3.5);
    return pc::ProgramExit{};
  });
  WriteProgramFile(a, "ZELVORA/RESIDENT.EXE", "resident");
  WriteProgramFile(a, "ZELVORA/WAITER.EXE", "waiter");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("resident");
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\ZELVORA>"}));  // the prompt returns on the cleared screen
  d.TypeLine("waiter");
  // Just past the waiter's 3.5 seconds. A wake-up between its end and this point would be counted
  // with the waiting ones although release was allowed, so the margin is kept small.
  d.Advance(3.6);
  const size_t while_waiting = releases.size();
  d.Advance(2);
  // Without wake-ups in both phases the loop below would prove nothing.
  ASSERT_GE(while_waiting, 3u);
  ASSERT_GT(releases.size(), while_waiting);
  for (size_t i = 0; i < releases.size(); ++i) {
    // If three wake-ups fell into the wait, numbers 0 to 2 must have recorded false and the later
    // ones true.
    EXPECT_EQ(releases[i], i >= while_waiting) << "wake-up " << i;
  }
  EXPECT_EQ(machine.kernel().ResidentCount(), 1u);
}

}  // namespace
}  // namespace shell_test
