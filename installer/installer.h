#pragma once
// install: the installer. It measures the PC, backs up or installs the system, selects or
// programs the A/D card, keeps a few configuration items and starts the data logger or the
// demonstration program in its place.
//
// How it is put together
// ----------------------
// * State. InstallerGlobals is the installer's whole state, every value under its own name: the
//   values that the start-up, the files and the screen kit hold for every menu, then one part a
//   menu (`installer.programmer.TemplateRow`). Installer derives from it. A start and a restart
//   assign a fresh InstallerGlobals: every value, key action and the error trap are cleared at
//   once. The configuration items that other installer values are one with (ScreenType,
//   DataSubdir, ChannelCount, DisplayType, Polarity and SpeedFigure, which is item 13) live only
//   in `Configuration` and are reached through the accessors of those names.
//   Every text held here is code page 437 bytes, one byte a screen column; literals are written
//   in UTF-8 and converted with Cp437(...).
// * Procedures. Installer's members are what more than one part of the installer calls: the
//   transfers, the screen kit, the function keys, the files, the error trap, the launch and
//   each menu's entry. A menu's own procedures live in its file, as functions of an Installer&;
//   the card library, the card programmer and the Install menu, spread over several files, share
//   theirs through card_library.h, card_programmer.h and install_menu.h.
// * Control that leaves a menu without returning is one mechanism: a MenuTransfer is thrown
//   (through the Leave... functions) and caught only by the top-menu loop, which then opens what
//   the transfer names: a title switch goes through the loop head (logo, trap armed) to the menu
//   of MenuTitle; OpenMenuOfTitle opens that menu again from its start without the logo; the
//   Run menu entries; the start-up's configuration step from a menu; any continuation
//   (LeaveFor). A restart and the installer's end pass the loop and are caught by Run, which
//   starts over or returns the program's exit (a program started in the installer's place goes
//   back as start_in_place). So a menu never calls another menu directly; nothing grows the
//   stack.
// * Run-time errors (pc::RuntimeError) raised once the loop head has armed the trap are caught
//   by the top-menu loop and handed to HandleInstallerError, which says where to go on (the Run
//   menu's F10 entry, or the error box and a restart). The error box's location number is
//   MenuTitle × 100 + MenuItem. The Install menu's copy resumes behind its directory step
//   through RunResumableCopy, which catches the resumed errors itself.
// * Function keys. A screen registers its actions with BindKey (or SetKeyAction and
//   SwitchKey) and switches keys off with SwitchAllKeysOff or DisableInstallerKeys. Every key
//   wait of the menus (WaitKey: the navigation loop, the field editor, the boxes that wait)
//   runs the action of a function key that is on, between its own reads, and goes on waiting;
//   a key that is off reaches the wait as its two-character code. An action does not run
//   again while it runs.
// * The navigation loop knows no menu: a screen that gives a key a meaning of its own in every
//   menu registers a NavigationHook once, when the installer is made (the card programmer's
//   Esc, the Help menu's way on to the Install menu).
// * Where the code lives: startup.cpp (start-up, reload, top-menu loop, transfers),
//   menu_kit.cpp (menu bar, boxes, navigation, field editor, help boxes and footers, progress
//   box, message panel) with colours.h (the colour pairs by role) and screen_text.h,
//   function_keys.cpp, logo_picture.cpp, config_files.cpp (configuration, start-up files, card
//   description file), error_trap.cpp, program_launch.cpp (program start, restart, exit),
//   equipment.cpp (probe and System menu), and the menus: install_menu*.cpp,
//   installed_card_menu.cpp (A/d), card_library*.cpp, card_programmer.cpp and
//   program_composer.cpp, run_menu.cpp, help_menu.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "installer/colours.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/program.h"
#include "shared/card_description.h"
#include "shared/configuration.h"

namespace installer {

using pc::Cp437;

// The menu-bar titles, as MenuTitle holds them; the navigation wraps behind the last.
inline constexpr int16_t kInstallTitle = 1;
inline constexpr int16_t kAdTitle = 2;  // the installed card
inline constexpr int16_t kLibraryTitle = 3;
inline constexpr int16_t kHelpTitle = 4;
inline constexpr int16_t kSystemTitle = 5;
inline constexpr int16_t kRunTitle = 6;
inline constexpr int16_t kTitleCount = 6;

// The columns of the boxes beside the menus. Help boxes, the progress box and the card's
// specification box stand at HelpColumn: the help column, where they are drawn in the help
// colours, or the programmer's column, where its specification box takes the menu box colours.
inline constexpr int16_t kHelpColumn = 24;
inline constexpr int16_t kProgrammerBoxColumn = 2;
// The how-to-install guide stands at GuideColumn: the guide column, from which it waits as the
// Help title's screen, or beside the Install menu's help, from which it returns at once.
inline constexpr int16_t kGuideColumn = 2;
inline constexpr int16_t kGuideBesideInstallHelpColumn = 46;

// The values of InstallerMode.
inline constexpr int16_t kModeNone = 0;       // at start, and behind a reload or a program view
inline constexpr int16_t kModeHelpShown = 1;  // a menu's help box has been shown
// From the Run help's mode on, help footers leave out their "escape to restart" line.
inline constexpr int16_t kModeRunHelp = 5;
// A stored card program is being drawn: no current-row marker, the Run menu's lines kept.
inline constexpr int16_t kModeProgramView = 6;
inline constexpr int16_t kModeReload = 7;  // ReloadInstalledCard runs: ResumeStartup returns to it

// The configuration as the installer holds it before any file is read: every item 0 or empty.
shared::ConfigurationFile ZeroConfiguration();

// The logo screen's picture: 15 rows of 80 columns, code page 437.
const std::array<std::string, 15>& LogoPicture();

// ===== The installer's state, part by part =====

// The equipment probe's findings (equipment.cpp); the System menu lists EquipmentLines.
struct EquipmentValues {
  std::array<std::string, 11> EquipmentLines{};  // 1..10
  uint8_t ModelByte = 0;
  int16_t AdapterCode = 0;
  int16_t FloppyCount = 0;
  int16_t HardDiskCount = 0;
  int16_t SerialPortCount = 0;
  int16_t ParallelPortCount = 0;
  int32_t BaseMemoryKb = 0;
};

// The drive letters of the Install and Run menus, first set by the probe.
struct DriveLetters {
  std::string SourceDrive;  // the default drive: current at start, the programs start from it
  std::string BackupDrive;
  std::string TargetDrive;
  std::string WorkingCopyDrive;
};

// The copy's steps are numbered in their order from its start; the pause behind the directory
// step, where a resumed copy goes on, is this one.
inline constexpr int16_t kFirstResumedCopyStep = 5;

// The Install menu's copies (install_menu*.cpp).
struct CopyValues {
  int16_t InstalledFlag = 0;   // 0 backup copy, 1 working copy
  int16_t CopyInProgress = 0;  // the copy runs behind its drive change: errors 5, 75, 76 resume it
  int16_t CopyStep = 0;        // the copy's step running, for RunResumableCopy
};

// The card library (card_library*.cpp).
struct LibraryValues {
  std::string SelectedCardName;    // 19 characters
  int16_t SelectedNameLength = 0;  // above 0 while a vendor card is selected
};

// The card programmer and its line composer (card_programmer.cpp, program_composer.cpp).
struct ProgrammerValues {
  int16_t TemplateRow = 0;                    // 3..24; 25 once row 24 is stored
  std::array<int16_t, 25> TemplateRowUsed{};  // by screen row: 1 once a line is stored for it
  int16_t EscapeRestartsRow = 0;              // the template is shown: Esc restarts the row
  std::string PendingWaitCode;                // empty: no line pending
  int16_t WaitKind = 0;                       // 0 none, 1 loop, 2 data, 3 next, 4 set
  std::string PendingCommand, AlternativeCommand;
  std::string FixedTarget;     // a target row's word, or an entered address on its way
  std::string PendingAddress;  // 7 characters
  std::string PendingSuffix;   // 8 characters, or empty
  std::string PendingCount;    // the loop count as typed, or the formula digit and two blanks
  std::array<std::string, 6> FirstSubLine{}, SecondSubLine{};  // by WaitKind, 33 characters
  std::string BaseAddress, AddressOffset, HexText;
  int16_t LineStored = 0;  // the pending line is stored in this pass of the row loop
  int16_t InstallRequested = 0;
  std::string LineNumberText;
};

// The Run menu (run_menu.cpp).
struct RunMenuValues {
  std::string FontName;  // "standard", or "zelfont " once the loader has run
  int16_t DriveSwitchPending = 0;
};

// The Help menu and its how-to-install guide (help_menu.cpp).
struct HelpMenuValues {
  int16_t GuideColumn = 0;
  int16_t InstallNowPending = 0;  // the guide was shown from the Help title
};

// A function key's action and its switch.
struct KeyTrap {
  std::function<void()> action;
  bool on = false;
  bool running = false;
};

struct InstallerGlobals {
  // --- The files' values (config_files.cpp, startup.cpp) ---
  std::string ConfigName, CardFileName, ProductDir;  // DataSubdir is configuration item 26
  std::string DataPath;                              // "\" + ProductDir + DataSubdir
  std::string DataSubdirName;                        // DataSubdir without its backslashes
  shared::ConfigurationFile Configuration = ZeroConfiguration();
  shared::CardDescriptionFile Card;  // ProgramLineCount, CardTitle, CardDescription, CardProgram
  std::string PolarityText;          // "unipolar" or " bipolar"
  std::string ContinueSetupLine;     // "│continue set-up... │"

  // --- Control (startup.cpp, error_trap.cpp) ---
  int16_t InstallerMode = kModeNone;
  int16_t TitleCount = 0;
  bool ErrorTrapArmed = false;

  // --- The screen kit (menu_kit.cpp, function_keys.cpp) ---
  std::array<int16_t, 8> ScreenColours{};       // colour 1..7; element 0 unused
  std::array<std::string, 11> MenuBarTitles{};  // 1..6
  int16_t MenuTitle = 0;                        // kInstallTitle .. kRunTitle
  std::array<std::string, 22> MenuLines{};      // 1..MenuItemCount, 21 columns each
  int16_t MenuItem = 0;
  int16_t MenuItemCount = 0;
  std::string EntryText;  // the navigation's last key; the field editor's text
  std::string LastKey;    // the field editor's last key
  int16_t HelpColumn = 0;
  std::string RunKeyLabel;  // "│10 run"
  // The card programmer runs: the navigation neither highlights nor switches titles.
  int16_t ProgrammingActive = 0;
  int16_t ProgramViewShown = 0;  // a card program fills the work area: no hint line below it
  std::string ProgressWord;
  std::array<std::string, 11> ProgressLines{};
  int16_t ProgressLineCount = 0;
  std::array<KeyTrap, 11> FunctionKeys{};  // F1..F10

  // --- The menus' own values ---
  EquipmentValues equipment;
  DriveLetters drives;
  CopyValues copy;
  LibraryValues library;
  ProgrammerValues programmer;
  RunMenuValues run;
  HelpMenuValues help;

  // The configuration items that are installer values too.
  std::string& ScreenType() { return Configuration.global.ScreenType; }
  std::string& DataSubdir() { return Configuration.global.DataSubdir; }
  int16_t& ChannelCount() { return Configuration.global.ChannelCount; }
  int16_t& DisplayType() { return Configuration.global.DisplayType; }
  int16_t& Polarity() { return Configuration.global.Polarity; }
  int16_t& SpeedFigure() { return Configuration.global.IntervalHz; }

  bool BoxesInHelpColours() const { return HelpColumn == kHelpColumn; }
  bool GuideWaits() const { return help.GuideColumn == kGuideColumn; }

  // What InstallerMode decides.
  bool HelpFooterOffersEscape() const { return InstallerMode < kModeRunHelp; }
  bool DrawingProgramView() const { return InstallerMode == kModeProgramView; }
  bool MarksCurrentTemplateRow() const { return InstallerMode < kModeProgramView; }
  bool ReloadingCard() const { return InstallerMode == kModeReload; }
};

// ===== Control =====

// How the Run menu is entered; each makes a different item current.
enum class RunMenuEntry {
  kTopMenu,      // the top-menu loop and the System menu's last item: item 2, nothing redrawn
  kF10,          // F10 in the other menus and the error trap: logo and menu bar, item 2
  kEsc,          // Esc in any menu and F10 in the System menu: the same with item 3
  kInstallDone,  // behind "install NOW": item 5 and the switch to the working copy's drive
};

// Thrown to leave a menu for good; caught by the top-menu loop (restart and end by Run).
struct MenuTransfer {
  enum class Kind {
    kTitleSwitch,    // loop head (logo, trap armed), then the menu of MenuTitle
    kOpenMenu,       // the menu of MenuTitle from its start, no logo
    kRunMenu,        // the Run menu by `run_entry`
    kContinue,       // `then`, then the menu of MenuTitle
    kResumeStartup,  // the start-up from its configuration step, then the loop head
    kRestart,        // the start from its first step with everything cleared
    kEnd,            // the installer ends with `exit`
  };
  Kind kind = Kind::kTitleSwitch;
  RunMenuEntry run_entry = RunMenuEntry::kTopMenu;
  std::function<void()> then;
  pc::ProgramExit exit;
};

// What a screen adds to the key loop of every menu. A hook acts by leaving for good (a
// transfer); one that returns leaves the key to the loop.
struct NavigationHook {
  std::function<void()> on_escape;       // Esc, before it opens the Run menu
  std::function<void()> after_key;       // behind every key that the loop did not leave for
  std::function<void()> on_logo_screen;  // the logo screen has drawn over the work area
};

class Installer : public pc::Program, public InstallerGlobals {
 public:
  Installer();
  // The navigation hooks hold the installer they were made for.
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;
  pc::ProgramExit Run(pc::Machine& machine, std::string_view command_tail) override;
  // For tests that drive single procedures on a machine's thread.
  void Attach(pc::Machine& machine) { machine_ = &machine; }
  pc::Machine& machine() { return *machine_; }

  // ===== Start-up (startup.cpp) =====
  // The start-up file and the card it names read again; the rest of the start-up does not run.
  void ReloadInstalledCard();
  // Where the start-up goes on when a file it reads is empty: behind a reload it returns to the
  // reload's caller; otherwise it leaves the menu for the configuration step of the start-up.
  void ResumeStartup();

  // Transfers (each leaves the menu for good).
  [[noreturn]] void LeaveForTitleSwitch();  // MenuTitle set by the caller
  [[noreturn]] void OpenMenuOfTitle();      // the menu of MenuTitle from its start
  [[noreturn]] void LeaveForRunMenu(RunMenuEntry entry);
  [[noreturn]] void LeaveFor(std::function<void()> then);
  [[noreturn]] void LeaveForRestart();
  [[noreturn]] void EndInstaller(pc::ProgramExit exit);

  // ===== Screen kit (menu_kit.cpp) =====
  void SetColourPair(ColourPair pair);
  void Put(int row, int column, std::string_view cp437);  // in the colours in effect
  void ApplyScreenType();                                 // ScreenColours from ScreenType
  void StepScreenType();  // the screen item's step, with the new colours
  void InitMenuBarTitles();
  void DrawMenuBar();
  // MenuLines 1.. from whole box lines (UTF-8), and MenuItemCount.
  void SetMenuLines(std::initializer_list<std::string_view> utf8_lines);
  void DrawMenuBox();
  void RedrawMenuItem();
  void HighlightMenuItem();
  void RunMenuNavigation();
  void AddNavigationHook(NavigationHook hook);
  void EditField(int line, int column, int width);
  void EditDriveLetter(int line);              // result in EntryText; empty entry is error 5
  void ShowHintLine(std::string_view cp437);   // row 24, padded to 80
  void ShowKeyLegend(std::string_view cp437);  // row 25: the legend and RunKeyLabel
  // A help box's top and text lines (UTF-8) from row 2 at HelpColumn in the help colours;
  // returns the first row below them, for the footer.
  int DrawHelpBox(std::initializer_list<std::string_view> utf8_lines);
  void ShowAcceptFooter(int row);
  void ShowReturnFooter(int row);
  void CloseHelpBox(int bottom_row);
  void DrawBoxShadow(int bottom_row, int width);
  void ShowLogoScreen();
  void ShowProgressBox();
  void ShowMessagePanel();

  // ===== Function keys (function_keys.cpp) =====
  void SetKeyAction(int key, std::function<void()> action);
  void SwitchKey(int key, bool on);
  void BindKey(int key, std::function<void()> action);  // set and switch on
  void SwitchAllKeysOff();                              // F1..F10
  void DisableInstallerKeys();                          // F1..F9; F10 stays
  // Waits for a key, repeating empty reads, and runs the actions of the function keys that are
  // on meanwhile. WaitRawKey runs none.
  std::string WaitKey();
  std::string WaitRawKey();

  // ===== Files (config_files.cpp) =====
  void LoadConfiguration();
  void SaveConfiguration();
  void WriteStartupFiles();
  // Reads CardFileName + ".ad"; an empty file goes on at ResumeStartup.
  void LoadCardDescriptionFile();
  void SaveCardDescriptionFile();
  bool ReadStartupFile();          // false for an empty file
  bool ReadCardDescriptionFile();  // false for an empty file; the card unchanged
  void BuildDataPaths();           // DataPath and DataSubdirName from the start-up values
  void BuildDataSubdir();          // DataSubdir and DataPath from the two directory names

  // ===== Error trap (error_trap.cpp) =====
  // Where the installer goes on after a trapped error; draws the error box and waits for a
  // key when it restarts.
  MenuTransfer HandleInstallerError(int number);
  // The copy's steps from its directory step on: `make_directories` is passed over when it
  // fails with 5, 75 or 76; `from_resume_point` (which sets CopyStep as it goes) runs again
  // from its start after each such failure, until a failure comes at a step no later than the
  // one before, which ends the copy (CopyInProgress 0) and goes to the trap.
  void RunResumableCopy(const std::function<void()>& make_directories,
                        const std::function<void()>& from_resume_point);

  // ===== Program launch (program_launch.cpp) =====
  enum class LaunchTarget { kDemo, kDataLogger };
  [[noreturn]] void LaunchProgram(LaunchTarget target);
  [[noreturn]] void RestartInstaller();
  [[noreturn]] void ExitInstaller();

  // ===== Equipment probe and System menu (equipment.cpp) =====
  void EquipmentProbe();
  void ShowEquipmentMenu();

  // ===== Install menu (install_menu*.cpp) =====
  void RunInstallMenu();
  // The working-copy installation (also "install NOW!"): returns with the menu's screen drawn.
  void InstallWorkingCopy();
  // One line to the command interpreter: every command of the copies and of the autoexec.bat
  // item goes through here, so a test can see the exact lines and their order.
  virtual void RunDosCommand(const std::string& command_line);

  // ===== A/d menu (installed_card_menu.cpp) =====
  void RunInstalledCardMenu();

  // ===== Card library (card_library*.cpp) =====
  void ShowLibraryMenu();
  // The redraw entry: the selected-card menu's box and key loop again, for the library and Help
  // titles while a vendor card is selected (its legend and keys are set too).
  [[noreturn]] void RedrawSelectedCardMenu();
  // The box of the card's name and description fields at HelpColumn.
  void ShowSpecificationBox();

  // ===== Card programmer (card_programmer.cpp, program_composer.cpp) =====
  // Never returns: it ends in the library menu or the Run menu.
  [[noreturn]] void StartCardProgrammer();
  // The template with the stored program lines, and the current row's marker.
  void ShowCardProgram();
  // The same as a view of a stored program: no row marker.
  void ShowProgramView();

  // ===== Run menu (run_menu.cpp) =====
  void ShowRunMenu();  // the top-menu loop's entry
  void OpenRunMenu(RunMenuEntry entry);

  // ===== Help menu (help_menu.cpp) =====
  void ShowHelpMenu();
  // The how-to-install box at GuideColumn; at the guide column it waits with the keys help
  // beside it and then opens the Help menu, elsewhere it returns at once.
  void ShowInstallGuide();

 private:
  pc::Machine* machine_ = nullptr;
  std::vector<NavigationHook> navigation_hooks_;
};

// The screens whose keys mean something of their own in every menu; the installer registers
// their hooks when it is made.
void AddCardProgrammerHooks(Installer& install);  // card_programmer.cpp
void AddHelpMenuHooks(Installer& install);        // help_menu.cpp

}  // namespace installer
