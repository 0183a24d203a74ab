#pragma once
// Internal to the DOS layer: the first phase of path handling. A DOS path is made into a clean
// DOS name (drive letter, upper case, `\` parts, `.` dropped, `..` held at the root, parts cut to
// 8.3, allowed characters only) without touching the host. Only pc/dos/dos.cpp joins the result to
// a drive's host directory.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos::path {

// The drive letter of a path ("C:..." gives 'C', upper case; 0 when none) and the rest. Blanks
// around the whole path are dropped. A ':' after anything but one letter is error 64.
struct DrivePart {
  char drive = 0;
  std::string_view rest;
};
DrivePart SplitDrive(std::string_view path);

struct CleanPath {
  std::vector<std::string> parts;  // from the root of the drive, each a clean 8.3 name
  bool names_directory = false;    // empty, or ends in a separator, `.` or `..`
};

// Cleans the rest of a path (after the drive) against `base`, the drive's current directory,
// which a relative path starts from. With `wildcards_last`, the last part may hold `*` and `?`.
// Error 64 for names DOS refuses.
CleanPath Clean(std::string_view rest, const std::vector<std::string>& base, bool wildcards_last);

// One name part: upper case, "NAME.EXT" with the name cut to 8 and the extension to 3, blanks at
// the end of the name or the extension dropped ("DEMO    .CFG" is "DEMO.CFG"), a trailing dot
// dropped. Error 64 for an empty name, a second dot, a blank inside, a character DOS refuses
// (also every control character and every byte above 127), or a device name (CON, AUX, PRN, NUL,
// CLOCK$, COM1-COM4, LPT1-LPT3, with or without extension).
std::string CleanPart(std::string_view raw, bool wildcards);

// The DOS name a host directory entry shows as, when the host name is already a clean 8.3 name
// apart from letter case ("demo.cfg" -> "DEMO.CFG"); nothing for any other host name (too long,
// blanks, a second or trailing dot, refused characters, "." and ".."), which DOS does not see.
std::optional<std::string> DosNameOfHost(std::string_view host);

bool HasWildcards(std::string_view part);

// "C:\ZELVORA\DATA", "A:\".
std::string JoinDos(char drive, const std::vector<std::string>& parts);

}  // namespace pc::dos::path
