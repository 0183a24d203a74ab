#pragma once
// What the Install menu's files share: the copies (install_menu_copy.cpp), the autoexec.bat item
// (install_menu_autoexec.cpp) and the menu's screen they return to (install_menu.cpp).
#include <cstdint>

#include "installer/installer.h"

namespace installer {

// The product directory's item, where the highlight goes when a copy needs that name.
inline constexpr int16_t kProductDirItem = 4;
// The current item behind a working copy or the autoexec.bat item: past the menu's seven, so
// that the next Enter leads on to the A/d menu and the highlight draws nothing meanwhile.
inline constexpr int16_t kLeadOnItem = 9;

void CopyDistribution(Installer& install);     // the backup copy
void RewriteStartupBatch(Installer& install);  // autoexec.bat in the target drive's root
// The menu's screen behind a copy: the logo, the menu box, the key legend and the menu bar.
void RedrawCopyScreen(Installer& install);

}  // namespace installer
