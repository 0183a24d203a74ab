#pragma once
// Internal to the DOS layer: new contents for an existing host file, written so that a write the
// host refuses (a full disk, a size limit, an I/O error) leaves the old contents as they were,
// byte for byte, and no other file behind.
//
// The usual way: a new file beside the old one, under a host name DOS does not see (it begins
// with a dot), with the old one's owner, group and mode, written and flushed, then renamed over
// it. The file itself is written instead, its new size reserved first so that a full disk or a
// size limit fails before a byte of it changes, when a new file would not do: the file has other
// hard links (a rename would part it from them), it must stay the same host file, no new file
// can be made in its directory, its owner or group cannot be given to one, the directory does
// not let it be renamed over, or the disk has room for the new contents only once the old ones
// are gone.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "pc/dos/directory_names.h"

namespace pc::dos {

struct ReplacedFile {
  int dirfd = -1;           // the directory it is in
  std::string host;         // its host name there
  int fd = -1;              // open on it for writing
  struct stat old {};       // as it is now
  bool keep_inode = false;  // it must stay the same host file (a handle has it open)
};

// Fails with the DOS error of the host's failure. `stamp` is given the descriptor of the file
// that is to hold the contents, once they are written. The directory's changes are told to
// `names`.
void ReplaceFile(const ReplacedFile& file, std::string_view bytes, DirectoryNames& names,
                 const std::function<void(int fd)>& stamp);

}  // namespace pc::dos
