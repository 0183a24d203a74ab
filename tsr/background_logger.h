#pragma once
// What the two background loggers have in common: the start-up file, the pass over the
// configuration, going resident with the install check, the wake-up cycle around the scan
// (screen saved and restored, the keyboard poll, Alt-u), the pop-up window and the loading of
// the configuration and card description at the first scan. Each logger states its own
// differences by overriding the hooks in the protected section.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/kernel.h"
#include "pc/machine.h"
#include "pc/program.h"
#include "shared/logger_state.h"
#include "shared/startup_file.h"
#include "tsr/screen_texts.h"

namespace tsr {

class BackgroundLogger : public pc::Program, public pc::ResidentProgram {
 public:
  static constexpr int kKeyboardPolls = 4000;
  static constexpr size_t kImageReserveBytes = 5000;

  // The start-up, then GoResident: kResident once asleep, kEnded when a copy was found.
  pc::ProgramExit Run(pc::Machine& machine, std::string_view command_tail) final;
  After HandleWakeUp(pc::Registers& registers) final;
  // The program's working need (its object and every table and text it holds) plus 5,000 bytes.
  size_t ImageBytes() const final;

  // The program's globals, open to inspection.
  shared::StartupFile Startup;  // ConfigName, DataSubdir, CardFileName, ProductDir
  std::string DataPath;
  int32_t PopupTicks = 0;
  std::string SwapFileName;
  int16_t SavedCursorRow = 0;
  int16_t SavedCursorColumn = 0;
  uint16_t SavedSegment = pc::Video::kColourSegment;
  std::string SavedScreen;
  std::string LastKey;
  // Configuration, card, scan tables and the values the shared services work on.
  shared::LoggerState state;
  int16_t ScansPerRun = 0;
  int16_t ChannelNo = 0;
  int32_t ValueBase = 0;
  int32_t ValueIndex = 0;
  float Reading = 0;
  // The rate of the interval part in use, formed at the start-up and again at the first scan.
  int16_t RateValue = 0;
  std::string RateUnit;

 protected:
  // How a timed wake-up goes on once the logger's own part of it is done.
  enum class Continue {
    kPollKeyboard,   // the window is up: poll, restore, test Alt-u, sleep
    kRestoreScreen,  // nothing to poll for: restore, test Alt-u, sleep
    kEnd,            // the program ends (it has put the screen back itself when it should)
  };

  explicit BackgroundLogger(shared::Variant variant);

  // --- What each logger does its own way ---
  virtual void LoggerStartup() = 0;
  // Ticks of the 18.2 Hz timer between timed wake-ups, as the logger computes them.
  virtual int32_t WakeUpTicks() const = 0;
  virtual std::string_view SwapFileBaseName() const = 0;
  // Between loading the answer pair and the first sleep.
  virtual void BeforeFirstSleep();
  // A timed wake-up's own part, with the screen saved and before the keyboard poll: the total
  // test, the beep and the scan.
  virtual Continue TimedWakeUp() = 0;
  // Alt-u was the last key: true when the program ends.
  virtual bool AltUPressed() = 0;
  // sizeof the concrete object; ImageBytes adds the dynamic sizes.
  virtual size_t ObjectBytes() const = 0;
  virtual size_t OwnDynamicBytes() const { return 0; }

  // --- Shared procedures ---
  pc::Machine& machine() { return *machine_; }
  pc::ProgramExit GoResident();
  // Reads `file_name` from the current directory into Startup.
  void ReadStartupFile(std::string_view file_name);
  // One typed pass over the whole configuration file, every number read as a single; gives
  // the items a start-up keeps (interval parts and total) and nothing of the channel records.
  struct IntervalSettings {
    float IntervalHours = 0, IntervalMinutes = 0, IntervalSeconds = 0, ScansPerRun = 0;
  };
  IntervalSettings ReadIntervalSettings(std::string_view path);
  // The first scan's loading: the whole configuration, the rate of its interval, the card
  // description, MaxVoltage and gains from the card and the card's limits.
  void LoadConfigurationAndCard(std::string_view config_path, std::string_view card_path);
  // Channels scanned: ChannelCount, a negative count taken as none.
  int ScannedChannels() const;
  void DrawWindowTop();
  void DrawChannelLine();  // the line of state.ScanChannel from ScanValues(ValueIndex)
  void DrawWindowBottom();
  void RestoreScreen();
  static bool IsAltU(std::string_view key);
  // Heap bytes of a text; a short one lives inside its object and is counted with it.
  static size_t HeapBytes(const std::string& text);

 private:
  void PollKeyboard();
  size_t DynamicBytes() const;

  pc::Machine* machine_ = nullptr;
};

}  // namespace tsr
