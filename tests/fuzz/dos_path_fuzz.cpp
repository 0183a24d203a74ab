// DOS path making on any text: only "bad file name", clean 8.3 parts that stay as they are when
// cleaned again, and a joined path that cleans to the same parts. Then the same text through the
// DOS services that only look, on a drive in a sandbox: their host paths never leave the drive's
// directory, the listing shows only names DOS can see, and nothing outside the drive changes.
//
// Input: the drive's current directory, a LF, then the path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/dos/path.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/sandbox.h"

namespace {

// Tests the 8.3 shape on its own first, so that a mistake in CleanPart cannot vouch for itself,
// and then requires that cleaning the part again changes nothing.
bool IsCleanPart(const std::string& part, bool wildcards) {
  if (part == "." || part == ".." || part.find_first_of("\\/: ") != std::string::npos) {
    return false;
  }
  const size_t dot = part.find('.');
  const size_t name = dot == std::string::npos ? part.size() : dot;
  // For "FILE.TXT" the dot is at 4, which gives a name of 4 and an extension of 8 - 4 - 1 = 3.
  // "FILE." gives an extension of 0 and is refused, while "FILE" without a dot passes.
  const size_t extension = dot == std::string::npos ? 0 : part.size() - dot - 1;
  if (name == 0 || name > 8 || extension > 3 || (dot != std::string::npos && extension == 0)) {
    return false;
  }
  std::string again;
  if (!fuzz::Completes([&] { again = pc::dos::path::CleanPart(part, wildcards); },
                       {pc::kBadFileName})) {
    return false;
  }
  return again == part;
}

void CheckCleanParts(const pc::dos::path::CleanPath& path, bool wildcards_last,
                     std::string_view input) {
  for (size_t i = 0; i < path.parts.size(); ++i) {
    // Wildcards are accepted in the last part alone, and only if the path was cleaned with that
    // permission. A path without parts passes.
    const bool wildcards = wildcards_last && i + 1 == path.parts.size();
    if (!IsCleanPart(path.parts[i], wildcards)) {
      fuzz::Fault("a cleaned path holds a part that is not clean", fuzz::Shown(input));
    }
  }
}

// If the text is refused, the assignment never happens and the base stays empty, so the path under
// test is then resolved from the root.
std::vector<std::string> Base(std::string_view text) {
  std::vector<std::string> base;
  fuzz::Completes([&] { base = pc::dos::path::Clean(text, {}, false).parts; }, {pc::kBadFileName});
  return base;
}

void CheckNames(std::string_view base_text, std::string_view path) {
  const std::vector<std::string> base = Base(base_text);
  pc::dos::path::DrivePart drive;
  if (!fuzz::Completes([&] { drive = pc::dos::path::SplitDrive(path); }, {pc::kBadFileName})) {
    return;
  }
  // The same path is tried with and without wildcards in its last part. A refusal in one mode says
  // nothing about the other, hence the continue.
  for (const bool wildcards_last : {false, true}) {
    pc::dos::path::CleanPath clean;
    if (!fuzz::Completes([&] { clean = pc::dos::path::Clean(drive.rest, base, wildcards_last); },
                         {pc::kBadFileName})) {
      continue;
    }
    CheckCleanParts(clean, wildcards_last, path);
    const std::string joined = pc::dos::path::JoinDos('C', clean.parts);
    pc::dos::path::CleanPath again;
    fuzz::MustComplete("cleaning a joined clean path", [&] {
      // The joined path should be absolute, so the base must have no influence. "OTHER" differs
      // from the base used before, and would show up in the parts if the path were taken as
      // relative.
      again =
          pc::dos::path::Clean(pc::dos::path::SplitDrive(joined).rest, {"OTHER"}, wildcards_last);
    });
    if (again.parts != clean.parts) {
      fuzz::Fault("a joined clean path cleans to other parts", fuzz::Shown(path));
    }
  }
  // The same text also serves as a host file name. Where it has a DOS name, that name must be the
  // text in capitals with nothing shortened. The conversion is done by hand, so bytes outside a-z
  // stay as they are.
  if (const auto name = pc::dos::path::DosNameOfHost(path)) {
    std::string upper(path);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (*name != upper || !IsCleanPart(*name, false)) {
      fuzz::Fault("a host name shows as another DOS name", fuzz::Shown(path));
    }
  }
}

// The static object is created on the first call and then shared by all inputs of the process.
fuzz::Sandbox& TheSandbox() {
  static fuzz::Sandbox sandbox;
  return sandbox;
}

void CheckLookups(std::string_view base_text, std::string_view path) {
  fuzz::Sandbox& sandbox = TheSandbox();
  // The snapshot is taken once, before the first DOS call, and later inputs are compared with that
  // same state. The Dos object, in contrast, is new for each input, so the current directory does
  // not carry over.
  static const fuzz::Sandbox::Snapshot outside = sandbox.Take();
  pc::dos::Dos dos;
  pc::dos::DriveConfig config;
  config.host_dir = sandbox.drive();
  dos.MapDrive('C', config);
  // The failures of names and of entries that are missing, not ready or in the way.
  const std::initializer_list<int> refusals = {pc::kFileNotFound, pc::kBadFileName,
                                               pc::kDiskNotReady, pc::kPathFileAccessError,
                                               pc::kPathNotFound};
  // A refused directory does not end the check; the lookups below still run.
  fuzz::Completes([&] { dos.ChangeDirectory(base_text); }, refusals);

  std::string host;
  if (fuzz::Completes([&] { host = dos.HostPath(path); }, refusals)) {
    const std::string& root = config.host_dir;
    // The prefix alone is not enough: with a root of /tmp/d, the path /tmp/dx also begins with it,
    // so the next character must be a slash or the end. A trailing "/.." needs its own test
    // because the search for "/../" expects a closing slash.
    const bool inside = host.compare(0, root.size(), root) == 0 &&
                        (host.size() == root.size() || host[root.size()] == '/') &&
                        host.find("/../") == std::string::npos &&
                        host.find("/./") == std::string::npos &&
                        host.find("//") == std::string::npos &&
                        !(host.size() >= 3 && host.compare(host.size() - 3, 3, "/..") == 0);
    if (!inside) fuzz::Fault("a host path leaves the drive: " + host, fuzz::Shown(path));
  }
  fuzz::Completes([&] { dos.FullPath(path); }, refusals);
  fuzz::Completes([&] { dos.Exists(path); }, refusals);
  fuzz::Completes([&] { dos.IsDirectory(path); }, refusals);
  std::vector<pc::dos::DirEntry> entries;
  if (fuzz::Completes([&] { entries = dos.List(path); }, refusals)) {
    // Names on the host that do not fit 8.3 must be left out of the listing, so each entry has to
    // pass as a clean part without wildcards.
    for (const pc::dos::DirEntry& entry : entries) {
      if (!IsCleanPart(entry.name, false)) {
        fuzz::Fault("a listing shows a name DOS cannot see: " + fuzz::Shown(entry.name),
                    fuzz::Shown(path));
      }
    }
  }
  std::string bytes;
  // The content is not examined. What counts is that reading ends normally or with one of the
  // listed errors.
  fuzz::Completes([&] { bytes = dos.ReadFile(path); }, refusals);
  // Comes last so that it covers all the calls above.
  sandbox.CheckUnchanged(outside, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\n');
  // Without a LF the whole input is the path and the base is empty. Only the first LF separates,
  // so later ones remain part of the path.
  const std::string_view base =
      cut == std::string_view::npos ? std::string_view{} : input.substr(0, cut);
  const std::string_view path = cut == std::string_view::npos ? input : input.substr(cut + 1);
  CheckNames(base, path);
  CheckLookups(base, path);
  return 0;
}
