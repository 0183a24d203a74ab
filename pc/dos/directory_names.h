#pragma once
// Internal to the DOS layer: the host spellings of DOS names in the directories looked into
// lately, so that looking up a name that is not there does not list its directory each time.
//
// What is kept: from one listing of a directory (known by device and inode), the host names
// with lower-case letters that DOS shows as each DOS name ("Demo.cfg" and "demo.cfg" for
// DEMO.CFG), in byte order. The upper-case spelling comes first in byte order and is always asked
// of the host itself, so it is not kept. The caller confirms every spelling given with fstatat
// (they are candidates, not answers) and calls Forget when one has vanished.
//
// Why it stays exact: the names are used only while one fstat of the directory shows it as it
// was (device, inode, modification and change times to the nanosecond); any change of its
// entries changes those times. Host clocks stamp coarsely (a clock tick; two seconds on FAT), so
// a change made in the same tick just after a listing would leave the times as they were: a
// listing is used for later lookups only when the directory had last changed kSettleSeconds or
// more before it began; else it serves its own lookup alone. The DOS layer's own changes are
// applied to the names as it makes them (Before and After around the host call), so that a run of
// them (a COPY of many files) does not list the directory each time; such names are used for
// kSettleSeconds after the last change, and then one listing confirms them. What can go unseen
// meanwhile is only a host change that the directory's times cannot tell apart: one made in the
// same clock tick as a change the names were brought up to date with, or in the moment between
// the look before an own change and the change; the confirming listing sees it.
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

class DirectoryNames {
 public:
  static constexpr int kSettleSeconds = 3;
  static constexpr size_t kMaxDirectories = 8;

  // The host names with lower-case letters that DOS shows as `dos_name` in the directory open
  // as `dirfd`, in byte order. Lists the directory when the names kept cannot be used; a
  // directory that cannot be read fails with its DOS error.
  std::vector<std::string> Spellings(int dirfd, const std::string& dos_name);
  // A spelling given for this directory has vanished: its names are listed again next time.
  void Forget(int dirfd);

  // A change the DOS layer is about to make in a directory: the directory as it is before.
  struct Change {
    dev_t dev = 0;
    ino_t ino = 0;
    bool current = false;  // the names kept were the directory's own until now
  };
  Change Before(int dirfd);
  // The change is made: the host name it added and the one it removed (empty for none).
  void After(const Change& change, int dirfd, std::string_view added, std::string_view removed);

 private:
  struct Directory {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec modified{}, changed{};  // the directory's times when the names were last right
    timespec listed{};               // when the listing began
    bool own = false;                // the DOS layer's own changes applied since the listing
    std::map<std::string, std::vector<std::string>> spellings;  // DOS name -> host names
  };

  Directory* Find(dev_t dev, ino_t ino);
  void Drop(dev_t dev, ino_t ino);
  static bool SameTimes(const Directory& dir, const struct stat& st);
  static bool Usable(const Directory& dir, const timespec& now);
  Directory& List(int dirfd, const struct stat& st, const timespec& now);

  std::list<Directory> directories_;  // the most recently used first
};

}  // namespace pc::dos
