#include "pc/shell/standins.h"

#include <cctype>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/runtime_error.h"

namespace pc::shell {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// The screen-font loader: a text terminal has no font to load.
class FontLoader : public Program {
 public:
  ProgramExit Run(Machine&, std::string_view) override { return {}; }
};

// Shows a text file a screen at a time: 24 lines, then a status line on row 25. Any key shows
// the next page; Esc, or a key on the last page, ends it.
class TextViewer : public Program {
 public:
  static constexpr int kPageLines = 24;

  ProgramExit Run(Machine& machine, std::string_view command_tail) override {
    Video& video = machine.video();
    const std::vector<std::string> words = Words(command_tail);
    if (words.empty()) {
      video.Print("File name required\r\n");
      return {};
    }
    std::string text;
    try {
      text = machine.dos().ReadFile(words.front());
    } catch (const RuntimeError&) {
      video.Print("File not found - " + words.front() + "\r\n");
      return {};
    }
    const std::vector<std::string> lines = ScreenLines(text);
    for (size_t first = 0;; first += kPageLines) {
      video.Clear();
      for (size_t i = 0; i < kPageLines && first + i < lines.size(); ++i) {
        if (!lines[first + i].empty()) video.PrintAt(static_cast<int>(i) + 1, 1, lines[first + i]);
      }
      const bool last_page = first + kPageLines >= lines.size();
      video.PrintAt(Video::kRows, 1, last_page ? "-- end --" : "-- more --");
      const std::string key = machine.keyboard().Wait();
      if (last_page || key == keys::kEsc) break;
    }
    video.Clear();
    return {};
  }

 private:
  // Lines at CR LF or LF, cut at 80 columns, tabs to the next multiple of 8, up to Ctrl-Z.
  static std::vector<std::string> ScreenLines(std::string_view text) {
    const size_t end = text.find('\x1a');
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
      if (c == '\n') {
        lines.push_back(std::move(current));
        current.clear();
      } else if (c == '\r') {
        continue;
      } else if (c == '\t') {
        do {
          current += ' ';
        } while (current.size() % 8 != 0);
      } else {
        current += c;
      }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    for (std::string& line : lines) {
      if (line.size() > static_cast<size_t>(Video::kColumns)) line.resize(Video::kColumns);
    }
    return lines;
  }
};

// Copies a diskette as DOS does, with the prompts for the source and the target diskette. On one
// drive the source and the target are the same diskette, so nothing changes; onto another drive
// every file and directory is copied.
class DiskCopy : public Program {
 public:
  ProgramExit Run(Machine& machine, std::string_view command_tail) override {
    dos::Dos& dos = machine.dos();
    Video& video = machine.video();
    const std::vector<std::string> words = Words(command_tail);
    const char source = words.size() > 0 ? DriveOf(words[0]) : dos.CurrentDriveLetter();
    const char target = words.size() > 1 ? DriveOf(words[1]) : source;
    if (!IsDiskette(dos, source) || !IsDiskette(dos, target)) {
      video.Print("Invalid drive specification\r\n"
                  "Specified drive does not exist\r\n"
                  "or is non-removable\r\n");
      return {};
    }
    for (;;) {
      video.Print(std::string("\r\nInsert SOURCE diskette in drive ") + source + ":\r\n");
      WaitForKey(machine);
      video.Print(std::string("\r\nInsert TARGET diskette in drive ") + target + ":\r\n");
      WaitForKey(machine);
      if (source != target) {
        try {
          CopyTree(dos, std::string(1, source) + ":\\", std::string(1, target) + ":\\");
        } catch (const RuntimeError& error) {
          video.Print("\r\n" + ErrorDescription(error.number()) + "\r\n");
          video.Print("Target diskette may be unusable\r\n");
        }
      }
      video.Print("\r\nCopy another diskette (Y/N)? ");
      const char answer = AskYesNo(machine);
      video.Print(std::string(1, answer) + "\r\n");
      if (answer == 'N') break;
    }
    return {};
  }

 private:
  static char DriveOf(std::string_view word) {
    if (word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]))) {
      return static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return 0;
  }

  static bool IsDiskette(const dos::Dos& dos, char letter) {
    return letter != 0 && dos.HasDrive(letter) && dos.Drive(letter).diskette;
  }

  static void WaitForKey(Machine& machine) {
    machine.video().Print("\r\nPress any key to continue . . .");
    machine.keyboard().Wait();
    machine.video().Print("\r\n");
  }

  static char AskYesNo(Machine& machine) {
    for (;;) {
      const std::string key = machine.keyboard().Wait();
      if (key.size() != 1) continue;
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      if (c == 'Y' || c == 'N') return c;
    }
  }

  static void CopyTree(dos::Dos& dos, const std::string& from, const std::string& to) {
    for (const dos::DirEntry& entry : dos.List(from + "*.*")) {
      if (entry.directory) {
        if (!dos.IsDirectory(to + entry.name)) dos.MakeDirectory(to + entry.name);
        CopyTree(dos, from + entry.name + "\\", to + entry.name + "\\");
      } else {
        dos.WriteFile(to + entry.name, dos.ReadFile(from + entry.name));
      }
    }
  }
};

}  // namespace

void RegisterStandInPrograms(ProgramRegistry& registry) {
  registry.Register("zelfont", [] { return std::make_shared<FontLoader>(); });
  registry.Register("view", [] { return std::make_shared<TextViewer>(); });
  registry.Register("diskcopy", [] { return std::make_shared<DiskCopy>(); });
}

}  // namespace pc::shell
