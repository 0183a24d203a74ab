// Ctrl-C and Ctrl-Break as DOS's break: at the prompt, in batch files and inside programs; and
// `exit` while a program is resident.
#include <cstdint>
#include <functional>

#include "pc/kernel.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// A program whose run is a function of the test.
class TestProgram : public pc::Program {
 public:
  using Body = std::function<pc::ProgramExit(pc::Machine&)>;
  explicit TestProgram(Body body) : body_(std::move(body)) {}
  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override { return body_(machine); }

 private:
  Body body_;
};

// Goes resident and sleeps for good.
class Sleeper : public pc::Program, public pc::ResidentProgram {
 public:
  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override {
    // The shared pointer is built from two parts: shared_from_this() supplies the ownership and
    // `this` the ResidentProgram side of the object, so the kernel's pointer keeps the whole
    // program alive after Run returns. shared_from_this() needs an object that a shared_ptr
    // already owns, which is why the factory uses make_shared.
    machine.kernel().FirstSleep(std::shared_ptr<pc::ResidentProgram>(shared_from_this(), this),
                                "A:\\SLEEPER.SWP", pc::Registers{}, true);
    return {pc::ProgramExit::Kind::kResident, {}};
  }
  After HandleWakeUp(pc::Registers&) override { return After::kSleep; }
  size_t ImageBytes() const override { return 1000; }
};

class BreakTest : public ShellTest {
 protected:
  // Puts a program on drive A: that runs `body` when `identity` is typed as a command. The factory
  // holds its own copy of the body and makes a new TestProgram at each call. Whatever the body
  // captures by reference must outlive the last run.
  void Register(const std::string& identity, TestProgram::Body body) {
    machine.programs().Register(identity, [body] { return std::make_shared<TestProgram>(body); });
    WriteProgramFile(a, identity + ".EXE", identity);
  }
};

// Two lines are dropped, one by each break key. Had either left its text behind, the echo would
// not run as typed. A dropped line is followed directly by the next prompt, without the blank line
// that follows a command.
TEST_F(BreakTest, BreakAtThePromptDropsTheLine) {
  pc::scripted::ScriptedDriver& d = Start();
  d.Type("dir");
  d.Press("Ctrl-C");
  d.Type("cd");
  d.Press("Ctrl-Break");
  d.TypeLine("echo alive");
  EXPECT_FALSE(d.finished());
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>dir^C",
                            "A:\\>cd^C",
                            "A:\\>echo alive",
                            "alive",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(BreakTest, BatchFileAsksBeforeItsNextLine) {
  a.Write("THREE.BAT", "@echo off\r\necho one\r\necho two\r\necho three\r\n");
  struct Case {
    const char* name;
    std::vector<const char*> answer;  // keys pressed at the question
    std::vector<std::string> shown;
  } cases[] = {
      {"other keys are ignored until N, and the batch file goes on",
       {"x", "Esc", "Ctrl-C", "n"},
       {"A:\\>three", "^C", "Terminate batch job (Y/N)? n", "one", "two", "three", "", "A:\\>"}},
      {"Y ends it", {"Y"}, {"A:\\>three", "^C", "Terminate batch job (Y/N)? Y", "", "A:\\>"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    machine.video().Clear();
    pc::scripted::ScriptedDriver& d = Start();
    d.TypeLine("three");  // the first line waits for its turn
    // The break comes before even "@echo off" has run. After N that line still takes effect, since
    // the three echo lines then show no prompts.
    d.Press("Ctrl-C");
    for (const char* key : test.answer) d.Press(key);
    d.Advance(1);
    EXPECT_EQ(d.Screen(), ScreenOf(test.shown));
    // The machine is shared by the cases, so the session ends here and the next case starts its
    // own on a cleared screen.
    driver.reset();
  }
}

TEST_F(BreakTest, BreakTakenByALineStillAsks) {
  a.MakeDir("FILES");
  a.Write("FILES/KEEP.TXT", "k");
  struct Case {
    const char* line;
    std::vector<std::string> shown;
  } cases[] = {
      {"pause", {"Press any key to continue . . .^C"}},
      {"del files\\*.*", {"All files in directory will be deleted!", "Are you sure (Y/N)?^C"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.line);
    a.Write("ASK.BAT", std::string("@") + test.line + "\r\n@echo not reached\r\n");
    pc::scripted::ScriptedDriver& d = Start();
    d.TypeLine("ask");
    // Lets the batch line get as far as its own question. Without this the break would come before
    // the line had started, which is the case of the test above.
    d.Advance(1);
    d.Press("Ctrl-C");
    d.Press("y");
    d.Advance(1);
    std::vector<std::string> shown = {"A:\\>ask"};
    shown.insert(shown.end(), test.shown.begin(), test.shown.end());
    shown.insert(shown.end(), {"Terminate batch job (Y/N)? y", "", "A:\\>"});
    EXPECT_EQ(d.Screen(), ScreenOf(shown));
    // For the del case this shows that the break counted as a refusal: the question was left
    // without deleting anything.
    EXPECT_TRUE(a.Exists("FILES/KEEP.TXT"));
    driver.reset();
    machine.video().Clear();
  }
}

TEST_F(BreakTest, SelfStartingBatchFileLoopsInConstantStackUntilBroken) {
  // Where each round's program runs on the machine's stack, and when.
  std::vector<uintptr_t> frames;
  std::vector<int64_t> times;
  Register("probe", [&](pc::Machine& m) {
    // The frame address of this very call. If a batch file started from a batch file were a nested
    // call, each round would sit deeper in the stack and the addresses would differ.
    frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    times.push_back(m.clock().NowMicros());
    return pc::ProgramExit{};
  });
  a.Write("LOOP.BAT", "@probe\r\n@loop %1\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("loop on");
  d.Advance(60);
  // Stops the test here if the loop did not run, as the lines below index the first two entries.
  ASSERT_GT(frames.size(), 100u);
  for (size_t i = 1; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i], frames[0]) << "round " << i;
  }
  // Two lines a round at 10 ms each.
  EXPECT_EQ(times[1] - times[0], 20'000);
  // 60 s of virtual time at 20 ms a round gives 3000 rounds; the margin of 2 allows for the rounds
  // at either end.
  EXPECT_NEAR(static_cast<double>(frames.size()), 3000, 2);

  d.Press("Ctrl-C");
  d.Press("y");
  const size_t rounds = frames.size();
  d.TypeLine("echo back");
  // A chain still running would add about 50 rounds in this second, so an unchanged count shows
  // that it has ended.
  d.Advance(1);
  EXPECT_EQ(frames.size(), rounds) << "Y ends the whole chain";
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\>loop on", "^C", "Terminate batch job (Y/N)? y", "",
                                  "A:\\>echo back", "back", "", "A:\\>"}));
}

TEST_F(BreakTest, BreakInsideAProgramIsAnOrdinaryKey) {
  Register("keyer", [](pc::Machine& m) {
    const std::string first = m.keyboard().Wait();
    std::string polled;
    while (polled.empty()) polled = m.keyboard().Read();
    // to_string prints the characters as numbers: "1:3" is one character with code 3 for Ctrl-C,
    // "2:0" is two characters, the second of them 0, for Ctrl-Break.
    m.video().Print("keys " + std::to_string(first.size()) + ":" + std::to_string(first[0]) +
                    " " + std::to_string(polled.size()) + ":" + std::to_string(polled[1]) +
                    "\r\n");
    return pc::ProgramExit{};
  });
  a.Write("KEYS.BAT", "@keyer\r\n@echo the batch goes on\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("keys");
  d.Advance(1);
  d.Press("Ctrl-C");
  d.Press("Ctrl-Break");
  d.Advance(1);
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\>keys", "keys 1:3 2:0", "the batch goes on", "", "A:\\>"}));
}

// `last` takes the place of INNER.BAT, so the rest of that file is dropped, but the chain ends
// inside Execute. The program then finishes and OUTER.BAT carries on with its next line.
TEST_F(BreakTest, BatchFileRunByAProgramIsItsOwn) {
  Register("caller", [](pc::Machine& m) {
    m.shell().Execute("inner");
    m.video().Print("the program goes on\r\n");
    return pc::ProgramExit{};
  });
  a.Write("OUTER.BAT", "@echo off\r\ncaller\r\necho the outer file goes on\r\n");
  a.Write("INNER.BAT", "@echo off\r\necho in inner\r\nlast\r\necho not reached\r\n");
  // This file does not turn echo off itself; its line stays hidden because the setting of
  // INNER.BAT carries over.
  a.Write("LAST.BAT", "echo in last\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("outer");
  d.Advance(1);
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>outer",
                            "in inner",
                            "in last",
                            "the program goes on",
                            "the outer file goes on",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(BreakTest, ExitAsksWhileAProgramIsResident) {
  machine.programs().Register("sleeper", [] { return std::make_shared<Sleeper>(); });
  WriteProgramFile(a, "SLEEPER.EXE", "sleeper");
  Register("quitter", [](pc::Machine& m) {
    m.shell().Execute("exit");  // a program's exit ends only its command
    return pc::ProgramExit{};
  });
  a.Write("BYE.BAT", "@exit\r\n@echo the batch goes on\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("sleeper");
  // The question depends on a resident program, so the rest means nothing unless the sleeper
  // stayed.
  ASSERT_EQ(machine.kernel().ResidentCount(), 1u);
  d.TypeLine("quitter");
  d.TypeLine("exit");
  d.Press("x");  // neither Y nor N
  d.Press("n");
  d.TypeLine("exit");
  d.Press("Esc");
  // A break at the question inside a batch file is a break there: the file asks to end.
  for (const char* answer : {"n", "y"}) {
    d.TypeLine("bye");
    d.Advance(1);
    d.Press("Ctrl-C");
    // This answers the batch file's question, not the one about switching off, so even "y" only
    // ends BYE.BAT and the prompt comes back.
    d.Press(answer);
    d.Advance(1);
  }
  EXPECT_FALSE(d.finished());
  const std::string question =
      "A program is still resident; its data will be lost. Switch off anyway (Y/N)?";
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>sleeper",
                            "",
                            "A:\\>quitter",
                            "",
                            "A:\\>exit",
                            question + " n",
                            "",
                            "A:\\>exit",
                            question,
                            "",
                            "A:\\>bye",
                            question + " ^C",
                            "Terminate batch job (Y/N)? n",
                            "the batch goes on",
                            "",
                            "A:\\>bye",
                            question + " ^C",
                            "Terminate batch job (Y/N)? y",
                            "",
                            "A:\\>",
                        }));
  // The program is still resident, and Y alone, after N, Esc and a break have each kept the
  // session going, ends it.
  d.TypeLine("exit");
  d.Press("y");
  EXPECT_TRUE(d.finished());
}

}  // namespace
}  // namespace shell_test
