#pragma once
// DOS drives and files. Each drive letter maps to a host directory; DOS paths are resolved
// inside that directory and never reach outside it. Every failure is a RuntimeError with the DOS
// error number, never a host exception.
//
// Names: a path is first made a clean DOS name (drive, `/` as `\`, upper case, `.` dropped, `..`
// held at the root, each part cut to 8.3 ("VERYLONGNAME.TEXT" is "VERYLONG.TEX"), blanks at the
// end of a name or extension dropped); an empty path, a second dot, a blank inside a name, a
// character DOS refuses (controls and bytes above 127 included), wildcards where no pattern is
// taken, or a device name (CON, NUL, LPT1, ...) is error 64. Only then is it matched part by part,
// case-insensitively, against the host entries as they are at that moment. The other host
// spellings of a directory's names are kept between lookups, so that a name that is not there
// costs no listing; they are used only while the directory's times show it unchanged and each is
// confirmed on the host, so that the view stays the host's (pc/dos/directory_names.h says why).
// DOS sees only regular files and directories whose host names are 8.3 names apart from case;
// symbolic links, devices and other host names are invisible (a link is never followed, not even
// within the drive). Of host names differing only in case, the first in byte order counts
// ("DEMO.CFG" before "Demo.cfg" before "demo.cfg"). New files and directories get the upper-case
// DOS name on the host; replacing a file keeps its host name.
//
// Errors: 53 file missing, 61 disk full (host ENOSPC, or the drive's capacity), 64 bad name,
// 70 write-protected drive or host permission, 71 unmapped, not-ready or vanished drive, 75
// path/file access (a directory used as a file, an existing directory or file made again, an
// open file deleted, a host entry DOS does not see in the way), 76 path missing; misuse of a
// handle is BASIC's 52 (bad file number) and a write to a file opened for input 54 (bad file
// mode).
#include <cstdint>
#include <functional>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

struct DriveConfig {
  std::string host_dir;                  // the host directory that is the drive's root
  bool diskette = false;                 // a diskette drive (A:, B:) rather than a hard disk
  bool write_protected = false;          // writes fail with error 70
  std::optional<uint64_t> capacity;      // free space is capped to capacity minus bytes used
  bool ready = true;                     // false: every access is error 71 (no diskette)
};

enum class OpenMode {
  kInput,   // existing file, read from byte 0 (53 when missing)
  kOutput,  // created or replaced, written from byte 0
  kAppend,  // created when missing, written at its end
  kBinary,  // read and write by byte position; created when missing, never shortened. An
            // existing file on a write-protected drive (or read-only on the host) opens for
            // reading; writes to it are error 70
};

struct DirEntry {
  std::string name;  // as DOS shows it: upper case, "NAME.EXT" or "NAME"
  bool directory = false;
  uint64_t size = 0;
  std::time_t modified = 0;
};

// Which host file a DOS path names, to tell whether two paths name one file (two drives on one
// host directory, a hard link): equal for one file, whatever the spellings.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Matches an 8.3 name against a DOS wildcard pattern: name and extension separately, "*" fills
// the rest of its part (what follows it in that part does not count), "?" one character or the
// blank end of a part as on DOS ("DEMO?.CFG" matches "DEMO1.CFG" and "DEMO.CFG"); "*.*" also
// matches a name without extension, and a pattern without extension ("*", "DEMO") only such names.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

class Dos {
 public:
  Dos();
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Drives
  void MapDrive(char letter, DriveConfig config);
  bool HasDrive(char letter) const;
  const DriveConfig& Drive(char letter) const;
  std::vector<char> DriveLetters() const;
  // The current drive: until SetCurrentDrive is called, the lowest-lettered mapped drive that is
  // ready (so 'A' when a diskette is in A:), else the lowest mapped one, else 'C' (no drives).
  // Mapping drives re-decides it only until SetCurrentDrive has chosen one.
  int CurrentDrive() const;  // 0 = A
  char CurrentDriveLetter() const;
  void SetCurrentDrive(char letter);  // 71 when the drive does not exist or is not ready

  // Directories (mapping a drive to another host directory starts it at its root)
  std::string CurrentDirectory() const;             // "C:\ZELVORA", "A:\"; 71 unmapped drive
  std::string CurrentDirectory(char letter) const;  // of another drive
  void ChangeDirectory(std::string_view path);      // 76 when missing; a drive in the path
                                                    // changes that drive's directory only
  void MakeDirectory(std::string_view path);        // 75 when it exists, 76 parent missing
  void Delete(std::string_view path);               // 53 when missing; wildcards delete every
                                                    // matching file, as KILL does
  // The host's free bytes, capped by capacity minus the bytes of all files under the drive root.
  uint64_t FreeSpace(char letter) const;
  // The time that files created or written are stamped with when closed, as DOS stamps them
  // with its own clock; without one the host's time stays.
  void SetFileClock(std::function<std::time_t()> now);

  // Names
  // The clean name only: the host is not asked (wildcards stay in the last part).
  std::string FullPath(std::string_view path) const;  // "C:\ZELVORA\DATA\DEMO.CFG"; 64 bad name
  bool Exists(std::string_view path) const;           // file or directory; a pattern: any file
  bool IsDirectory(std::string_view path) const;
  // Entries of a directory matching the pattern's last part ("C:\ZELVORA\*.CFG", "*.*", "DATA").
  // A pattern that names a directory lists it with "*.*". 76 when the directory is missing.
  // Sorted by name; directories included (flagged), "." and ".." not.
  std::vector<DirEntry> List(std::string_view pattern) const;
  // The host path of an existing or new DOS file (for the platform layer: copy, swap files).
  std::string HostPath(std::string_view path) const;
  // The identity of an existing file; none for a missing file or a directory.
  std::optional<FileIdentity> IdentityOf(std::string_view path) const;

  // Whole files
  std::string ReadFile(std::string_view path);
  // Create or replace; contents that cannot fit are refused (61) before the old file is touched.
  // A write the host refuses (a full disk, a size limit, an I/O error) leaves the old file as it
  // was and no partial or other file: the new contents replace it only once written
  // (pc/dos/file_replace.h). Handles open on the file see the new contents.
  void WriteFile(std::string_view path, std::string_view bytes);

  // Handles
  int Open(std::string_view path, OpenMode mode);
  void Close(int handle);
  void CloseAll();
  int OpenFileCount() const;
  void Seek(int handle, uint64_t position);
  uint64_t Position(int handle) const;
  std::string Read(int handle, size_t count);  // from the position; shorter at the end
  void Write(int handle, std::string_view bytes);  // at the position; 61 when the disk is full
  uint64_t Size(int handle) const;
  void Truncate(int handle, uint64_t size);  // the position stays where it was
  bool Eof(int handle) const;  // position at or past the end

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace pc::dos
