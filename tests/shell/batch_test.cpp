// Batch files: echo, hidden lines, parameters, chaining, and the installer's autoexec.bat.
#include "shell_fixture.h"

namespace shell_test {
namespace {

class BatchTest : public ShellTest {
 protected:
  BatchTest() {
    a.MakeDir("ZELVORA");
    a.Write("ZELVORA/ZELTITLE.TXT", "  ZELVORA data logger\r\n");
    machine.programs().Register("logger", [] {
      struct Logger : pc::Program {
        pc::ProgramExit Run(pc::Machine& m, std::string_view) override {
          m.video().Print("logger runs\r\n");
          return {};
        }
      };
      return std::make_shared<Logger>();
    });
    WriteProgramFile(a, "ZELVORA/ZELVORAN.EXE", "logger");
  }

  // Types a command line that starts a batch file and gives its lines the time they take.
  static void RunBatchLine(pc::scripted::ScriptedDriver& d, std::string_view line) {
    d.TypeLine(line);
    d.Advance(1);
  }
};

// The installer's autoexec.bat: six 80-byte records, each its text, a CR and blanks.
std::string StartupBatchBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    std::string record = line + "\r";
    record.resize(80, ' ');
    bytes += record;
  }
  return bytes;
}

TEST_F(BatchTest, InstallersAutoexecRunsWithEchoOff) {
  const std::string autoexec = StartupBatchBytes(
      {"@echo off", "cd\\zelvora", "type zeltitle.txt", "zelvoran.exe", "prompt $p$q", "cd\\"});
  ASSERT_EQ(autoexec.size(), 480u);
  a.Write("AUTOEXEC.BAT", autoexec);
  pc::scripted::ScriptedDriver& d = Start();
  RunBatchLine(d, "autoexec");
  d.TypeLine("cd");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>autoexec",
                            "  ZELVORA data logger",
                            "logger runs",
                            "",
                            "A:\\=cd",
                            "A:\\",
                            "",
                            "A:\\=",
                        }));
}

TEST_F(BatchTest, EchoOnShowsEachLineBehindThePrompt) {
  a.Write("SHOW.BAT", "echo first %1\r\n@echo hidden %2\r\ncd zelvora\n\r\necho %0 100%%\r");
  pc::scripted::ScriptedDriver& d = Start();
  RunBatchLine(d, "show one two");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>show one two",
                            "",
                            "A:\\>echo first one",
                            "first one",
                            "hidden two",
                            "",
                            "A:\\>cd zelvora",
                            "",
                            "A:\\ZELVORA>echo show 100%",
                            "show 100%",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

TEST_F(BatchTest, EchoOffLastsOnlyForTheBatchFile) {
  a.Write("QUIET.BAT", "echo off\r\necho quiet\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  RunBatchLine(d, "quiet.bat");
  d.TypeLine("echo");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>quiet.bat",
                            "",
                            "A:\\>echo off",
                            "quiet",
                            "",
                            "A:\\>echo",
                            "ECHO is on",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(BatchTest, BatchStartedFromABatchTakesItsPlace) {
  a.Write("FIRST.BAT", "@echo off\r\necho in first\r\nsecond\r\necho not reached\r\n");
  a.Write("SECOND.BAT", "echo in second\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  RunBatchLine(d, "first");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>first",
                            "in first",
                            "in second",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(BatchTest, ExitInABatchEndsThePrompt) {
  a.Write("BYE.BAT", "@echo off\r\necho bye\r\nexit\r\necho not reached\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  RunBatchLine(d, "bye");
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\>bye", "bye"}));
}

// A batch file that starts itself with ever longer parameters: the line is cut to what a command
// line holds, so each round stays the same size.
TEST_F(BatchTest, ParametersThatGrowEveryRoundAreCutToACommandLine) {
  a.Write("GROW.BAT", "@echo %1\r\n@grow %1%1x\r\n");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("grow");
  d.Advance(2);  // a hundred rounds: doubling, the text would pass any memory
  d.Press("Ctrl-C");
  d.Press("y");
  // "@grow " and 121 characters of parameter: the last echo before the break fills a row and 41
  // columns of the next.
  int broken = 1;
  while (broken < 25 && !d.Row(broken).starts_with("^C")) ++broken;
  ASSERT_GT(broken, 2) << d.Screen();
  EXPECT_EQ(d.Row(broken - 2), std::string(80, 'x'));
  EXPECT_EQ(d.Row(broken - 1), std::string(41, 'x') + std::string(39, ' '));
}

}  // namespace
}  // namespace shell_test
