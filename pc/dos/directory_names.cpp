#include "pc/dos/directory_names.h"

#include <algorithm>
#include <optional>

#include "pc/dos/host_calls.h"
#include "pc/dos/path.h"

namespace pc::dos {
namespace {

using Spelt = std::map<std::string, std::vector<std::string>>;

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// The whole seconds from `earlier` to `later`, rounded down (negative when `later` is earlier).
int64_t SecondsBetween(const timespec& earlier, const timespec& later) {
  int64_t seconds = static_cast<int64_t>(later.tv_sec) - static_cast<int64_t>(earlier.tv_sec);
  if (later.tv_nsec < earlier.tv_nsec) --seconds;
  return seconds;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A host name with no lower-case letter is either the DOS name itself or none DOS sees.
bool HasLowerCase(std::string_view host) {
  return host.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos;
}

// The DOS name that `host` is another spelling of, if it is one.
std::optional<std::string> OtherSpellingOf(std::string_view host) {
  if (!HasLowerCase(host)) return std::nullopt;
  return path::DosNameOfHost(host);
}

Spelt ReadSpellings(int dirfd) {
  Spelt out;
  ForEachHostName(dirfd, [&out](const char* name) {
    if (std::optional<std::string> dos = OtherSpellingOf(name)) out[*dos].emplace_back(name);
  });
  for (auto& [dos, hosts] : out) std::sort(hosts.begin(), hosts.end());
  return out;
}

std::vector<std::string> SpellingsIn(const Spelt& spelt, const std::string& dos_name) {
  auto it = spelt.find(dos_name);
  return it == spelt.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace

std::vector<std::string> DirectoryNames::Spellings(int dirfd, const std::string& dos_name) {
  const timespec now = Now();  // before the directory is looked at
  struct stat st;
  if (::fstat(dirfd, &st) != 0) return SpellingsIn(ReadSpellings(dirfd), dos_name);
  Directory* dir = Find(st.st_dev, st.st_ino);
  if (dir == nullptr || !SameTimes(*dir, st) || !Usable(*dir, now)) dir = &List(dirfd, st, now);
  return SpellingsIn(dir->spellings, dos_name);
}

void DirectoryNames::Forget(int dirfd) {
  struct stat st;
  if (::fstat(dirfd, &st) != 0) {
    directories_.clear();
    return;
  }
  Drop(st.st_dev, st.st_ino);
}

DirectoryNames::Change DirectoryNames::Before(int dirfd) {
  Change change;
  struct stat st;
  if (::fstat(dirfd, &st) != 0) return change;
  change.dev = st.st_dev;
  change.ino = st.st_ino;
  const Directory* dir = Find(st.st_dev, st.st_ino);
  change.current = dir != nullptr && SameTimes(*dir, st);
  return change;
}

void DirectoryNames::After(const Change& change, int dirfd, std::string_view added,
                           std::string_view removed) {
  Directory* dir = Find(change.dev, change.ino);
  if (dir == nullptr) return;
  struct stat st;
  if (!change.current || ::fstat(dirfd, &st) != 0 || st.st_dev != change.dev ||
      st.st_ino != change.ino) {
    Drop(change.dev, change.ino);
    return;
  }
  if (std::optional<std::string> dos = OtherSpellingOf(removed)) {
    auto it = dir->spellings.find(*dos);
    if (it != dir->spellings.end()) {
      std::erase(it->second, removed);
      if (it->second.empty()) dir->spellings.erase(it);
    }
  }
  if (std::optional<std::string> dos = OtherSpellingOf(added)) {
    std::vector<std::string>& hosts = dir->spellings[*dos];
    auto at = std::lower_bound(hosts.begin(), hosts.end(), added);
    if (at == hosts.end() || *at != added) hosts.emplace(at, added);
  }
  dir->modified = st.st_mtim;
  dir->changed = st.st_ctim;
  dir->own = true;
}

DirectoryNames::Directory* DirectoryNames::Find(dev_t dev, ino_t ino) {
  for (auto it = directories_.begin(); it != directories_.end(); ++it) {
    if (it->dev == dev && it->ino == ino) {
      directories_.splice(directories_.begin(), directories_, it);
      return &directories_.front();
    }
  }
  return nullptr;
}

void DirectoryNames::Drop(dev_t dev, ino_t ino) {
  directories_.remove_if([&](const Directory& d) { return d.dev == dev && d.ino == ino; });
}

bool DirectoryNames::SameTimes(const Directory& dir, const struct stat& st) {
  return SameTime(dir.modified, st.st_mtim) && SameTime(dir.changed, st.st_ctim);
}

bool DirectoryNames::Usable(const Directory& dir, const timespec& now) {
  if (dir.own) {
    // Until the directory has been quiet for the margin: then a listing confirms the names.
    const int64_t quiet = SecondsBetween(dir.modified, now);
    return quiet >= 0 && quiet < kSettleSeconds;
  }
  return SecondsBetween(dir.modified, dir.listed) >= kSettleSeconds;
}

DirectoryNames::Directory& DirectoryNames::List(int dirfd, const struct stat& st,
                                                const timespec& now) {
  Directory fresh;
  fresh.dev = st.st_dev;
  fresh.ino = st.st_ino;
  // The times from before the listing: a change made while it runs shows as a change later.
  fresh.modified = st.st_mtim;
  fresh.changed = st.st_ctim;
  fresh.listed = now;
  fresh.spellings = ReadSpellings(dirfd);
  Drop(st.st_dev, st.st_ino);
  directories_.push_front(std::move(fresh));
  if (directories_.size() > kMaxDirectories) directories_.pop_back();
  return directories_.front();
}

}  // namespace pc::dos
