// The Help menu: the help text, "install NOW!", the how-to-install guide and the about box.
#include <string>

#include "installer/installer.h"
#include "installer/screen_text.h"
#include "pc/keyboard.h"
#include "pc/runtime_error.h"

namespace installer {
namespace {

// Must stay the position of "install NOW!" in SetHelpMenuItems and of its case in ShowHelpMenu;
// the navigation hook compares MenuItem with it.
constexpr int16_t kInstallNowItem = 2;

// The product banner of the guide's row 25: name, what it is, maker and year, version.
constexpr const char* kProductBanner =
    " Zelvoran │ PC data logging with A/D cards │ Zelvora Systems 1991 │ version 1.0 ";

// The 17 lines fill rows 3 to 19 and the bottom line follows on row 20. ShowInstallGuide draws the
// shadow at fixed rows, so a line added or removed here means changing those rows too.
constexpr const char* kGuideLines[] = {
    "│Install Zelvoran by│", "│1st backing up the │", "│original disk. You │",
    "│can decide where by│", "│using enter to     │", "│<change drive>.Next│",
    "│check your A/D card│", "│in A/D or Libary   │", "│menus. Choose A/D  │",
    "│libary to find your│", "│card. Then Install │", "│the <working copy>.│",
    "│You can alter where│", "│with <prog.path> & │", "│<data path>. Then  │",
    "│use Run menu if the│", "│default drive is OK│"};

// The order of the lines is the numbering that the switch in ShowHelpMenu relies on.
void SetHelpMenuItems(Installer& install) {
  install.SetMenuLines({"│what Zelvoran does │", "│install NOW!       │", "│how to install     │",
                        "│about Zelvoran     │"});
}

// Sets the title itself because the install guide can also be shown under another title and still
// ends here.
[[noreturn]] void OpenHelpMenu(Installer& install) {
  install.MenuTitle = kHelpTitle;
  install.OpenMenuOfTitle();
}

// The viewer writes over the screen, so the logo and the menu bar are drawn again before the menu
// opens. The colour call changes the foreground and passes the current background back.
[[noreturn]] void ShowHelpText(Installer& install) {
  pc::Video& video = install.machine().video();
  video.SetColour(install.ScreenColours[3], video.Background());
  install.machine().shell().Execute("view help.txt");
  install.ShowLogoScreen();
  install.DrawMenuBar();
  OpenHelpMenu(install);
}

// Loads the installed card, shows the setup and waits for one key. It never returns to the menu
// loop: Esc reopens the Help menu, and a finished install goes to the Run menu.
[[noreturn]] void ConfirmInstallNow(Installer& install) {
  // The box names the installed card, whatever card the library was showing.
  install.CardFileName = "current";
  // This replaces the card in memory, and neither it nor CardFileName is put back on Esc. An empty
  // file goes to ResumeStartup instead of giving a card.
  install.LoadCardDescriptionFile();
  install.DisableInstallerKeys();

  // The directory's line has room for 13 characters of its name and no more.
  const std::string& product_dir = install.ProductDir;
  // Tested before the subtraction below, which is unsigned: a name of 14 characters would wrap to
  // a huge blank count. HandleInstallerError answers this error number with the Run menu. A name
  // of 7 characters gets 6 blanks.
  if (product_dir.size() > 13) throw pc::RuntimeError(pc::kIllegalFunctionCall);
  const std::string directory_line = Cp437("│on ") + install.drives.WorkingCopyDrive + ":\\" +
                                     product_dir + std::string(13 - product_dir.size(), ' ') +
                                     Cp437("│");
  const std::string& title = install.Card.CardTitle;
  // Skips the title's first character and takes up to 19 more, the room between the two bars. The
  // size test matters for an empty title, where substr(1) would throw.
  const std::string card_name = title.size() > 1 ? title.substr(1, 19) : "";

  const int column = install.HelpColumn;
  install.SetColourPair(colours::kHelpBox);
  install.Put(2, column, Cp437("┌────────install─now┐"));
  install.Put(3, column, Cp437("│Zelvoran has been  │"));
  install.Put(4, column, Cp437("│configured to run  │"));
  install.Put(5, column, directory_line);
  install.Put(6, column, Cp437("│using the          │"));
  install.Put(7, column, Cp437("├") + card_name + Cp437("┤"));
  install.Put(8, column, Cp437("│If this setup is OK│"));
  install.Put(9, column, Cp437("│hit enter to       │"));
  install.SetColourPair(colours::kHighlight);
  install.Put(10, column, Cp437("│install Zelvoran   │"));
  install.SetColourPair(colours::kHelpBox);
  install.Put(11, column, Cp437("│or hit escape to   │"));
  install.Put(12, column, Cp437("│to alter the setup │"));
  install.ShowHintLine("");
  // The box is written by hand on rows 2 to 12, so 13 is the row after it; a line added above
  // moves this number.
  install.CloseHelpBox(13);

  // F10 is still on here, as DisableInstallerKeys stops at F9, so WaitKey may run its action and
  // leave for the Run menu without returning a key.
  if (install.WaitKey() == pc::keys::kEsc) {
    install.ShowLogoScreen();
    OpenHelpMenu(install);
  }
  // An error thrown by the copy skips the next line, so the "done" entry of the Run menu is
  // reached only after a copy that returned.
  install.InstallWorkingCopy();
  install.LeaveForRunMenu(RunMenuEntry::kInstallDone);
}

void ShowKeysHelp(Installer& install) {
  install.DisableInstallerKeys();
  const int row = install.DrawHelpBox(
      {"┌───────────────help┐", "│Left/right arrow   │", "│keys move you on to│",
       "│the next menu.     │", "│Up/down arrow keys │", "│move you to choices│",
       "│to alter. <Enter>  │", "│to change. <Escape>│", "│always lets you    │",
       "│start again. <f1>  │", "│always gives help. │"});
  install.ShowHintLine(" Function keys are available during installation.");
  install.ShowReturnFooter(row);
}

// No key wait: the box stays beside the menu until something is drawn over it.
[[noreturn]] void ShowAboutBox(Installer& install) {
  // The keys need no switching on afterwards: ShowHelpMenu binds F1 to F4 again when the menu
  // opens.
  install.DisableInstallerKeys();
  const int row = install.DrawHelpBox({"┌──────────────about┐", "│Zelvoran has been  │",
                                       "│developed by       │", "│Zelvora Systems    │",
                                       "│for data logging   │", "│and control with a │",
                                       "│PC and an A/D card.│", "│                   │",
                                       "│Version 1.0        │", "│(c) 1991           │"});
  install.ShowHintLine("");
  install.CloseHelpBox(row);
  OpenHelpMenu(install);
}

}  // namespace

// ShowInstallGuide sets InstallNowPending and this hook uses it up, checking after a key of the
// menu navigation.
void AddHelpMenuHooks(Installer& install) {
  // Once the guide has been shown from the Help title, the highlight reaching "install NOW!"
  // opens the Install menu, Enter not needed.
  NavigationHook hook;
  hook.after_key = [&install] {
    if (install.help.InstallNowPending == 1 && install.MenuTitle == kHelpTitle &&
        install.MenuItem == kInstallNowItem) {
      install.EntryText.clear();
      // Cleared before leaving, so the jump happens once; later visits to the item need Enter
      // until the guide is shown again from the Help title.
      install.help.InstallNowPending = 0;
      install.MenuTitle = kInstallTitle;
      install.LeaveForTitleSwitch();
    }
  };
  install.AddNavigationHook(std::move(hook));
}

void Installer::ShowHelpMenu() {
  if (library.SelectedNameLength > 0) {
    // A library card picked and neither accepted nor dropped: its menu stands in for this one.
    RedrawSelectedCardMenu();
  }
  SetHelpMenuItems(*this);
  MenuItem = 1;
  library.SelectedNameLength = 0;
  // The programmer's template reaches down to row 24, the hint line's row, so a blank hint would
  // wipe its last line.
  if (ProgrammingActive != 1 && ProgramViewShown != 1) ShowHintLine("");
  ShowKeyLegend(Cp437("f1 help │2 instl│3 now  │4 about│") + std::string(40, ' '));
  BindKey(1, [this] { ShowHelpText(*this); });
  BindKey(2, [this] { ShowInstallGuide(); });
  BindKey(3, [this] { ConfirmInstallNow(*this); });
  BindKey(4, [this] { ShowAboutBox(*this); });
  BindKey(10, [this] { LeaveForRunMenu(RunMenuEntry::kF10); });
  // Keys left on by an earlier menu would still run that menu's actions.
  for (int key = 5; key <= 9; ++key) SwitchKey(key, false);

  SetColourPair(colours::kMenuBox);
  Put(2, 2, Cp437("┌───────────────help┐"));
  DrawMenuBox();
  for (;;) {
    RunMenuNavigation();
    // Items 1, 2 and the default never return and need no break. The guide does return when
    // GuideWaits is false, and the navigation then goes on.
    switch (MenuItem) {
      case 1: ShowHelpText(*this);
      case 2: ConfirmInstallNow(*this);
      case 3: ShowInstallGuide(); break;
      default: ShowAboutBox(*this);
    }
  }
}

void Installer::ShowInstallGuide() {
  // Takes F10 off as well, unlike DisableInstallerKeys, so while the guide waits function keys
  // arrive as ordinary keys.
  SwitchAllKeysOff();
  // Only a guide opened from the Help title arms the jump to the Install menu and puts the banner
  // over the key legend; from elsewhere an earlier arming is dropped.
  if (MenuTitle == kHelpTitle) {
    help.InstallNowPending = 1;
    SetColourPair(colours::kKeyLegend);
    Put(25, 1, Cp437(kProductBanner));
  } else {
    help.InstallNowPending = 0;
  }

  const int column = help.GuideColumn;
  SetColourPair(colours::kHelpBox);
  Put(2, column, Cp437("┌───────────────────┐"));
  int row = 3;
  for (const char* line : kGuideLines) Put(row++, column, Cp437(line));
  Put(row, column, Cp437("└───────────────────┘"));

  SetColourPair(colours::kShadow);
  const std::string shadow = Cp437("█");
  // The shadow lies one row down and one column right of the box: rows 3 to 20 beside it, then row
  // 21 below.
  for (int shadow_row = 3; shadow_row <= 20; ++shadow_row) Put(shadow_row, column + 21, shadow);
  Put(21, column + 1, Repeated("█", 21));

  // On false the guide stays on the screen and control goes straight back to the caller, with the
  // function keys still off.
  if (!GuideWaits()) return;
  ShowKeysHelp(*this);
  // Empty lines: the navigation's highlight must draw nothing over the guide.
  for (size_t line = 1; line <= 21; ++line) MenuLines[line].clear();
  // The hook also runs in this navigation, so moving to "install NOW!" can leave from here;
  // otherwise its return reopens the Help menu.
  RunMenuNavigation();
  OpenHelpMenu(*this);
}

}  // namespace installer
