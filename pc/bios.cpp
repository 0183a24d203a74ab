#include "pc/bios.h"

#include <algorithm>

#include "pc/dos.h"

namespace pc {

namespace {

constexpr uint16_t kEquipmentLow = 0x10;
constexpr uint16_t kHardDiskCount = 0x75;
constexpr uint8_t kDisketteBits = 0xC1;  // bit 0 and bits 6-7 of the equipment word

struct DriveCounts {
  int diskettes = 0;
  int hard_disks = 0;
};

DriveCounts CountDrives(const Dos& dos) {
  DriveCounts counts;
  for (char letter : dos.DriveLetters()) {
    if (!dos.Drive(letter).diskette) {
      ++counts.hard_disks;
    } else if (letter == 'A' || letter == 'B') {
      ++counts.diskettes;
    }
  }
  return counts;
}

}  // namespace

Bios::Bios(const MachineProfile& profile) : profile_(profile) {
  const bool mono =
      profile.adapter == DisplayAdapter::kMda || profile.adapter == DisplayAdapter::kHercules;
  data_[0x10] = static_cast<uint8_t>(profile.equipment_word & 0xFF);
  data_[0x11] = static_cast<uint8_t>(profile.equipment_word >> 8);
  data_[0x13] = static_cast<uint8_t>(profile.base_memory_kb & 0xFF);
  data_[0x14] = static_cast<uint8_t>(profile.base_memory_kb >> 8);
  data_[0x49] = mono ? 7 : 3;  // video mode
  data_[0x4A] = 80;
  const uint16_t crtc = mono ? 0x3B4 : 0x3D4;
  data_[0x63] = static_cast<uint8_t>(crtc & 0xFF);
  data_[0x64] = static_cast<uint8_t>(crtc >> 8);
  data_[0x96] = profile.keyboard_flags;
}

uint8_t Bios::DataByte(uint16_t offset) const {
  offset &= 0xFF;
  if (dos_ != nullptr && (offset == kEquipmentLow || offset == kHardDiskCount)) {
    const DriveCounts counts = CountDrives(*dos_);
    if (offset == kHardDiskCount) return static_cast<uint8_t>(std::min(counts.hard_disks, 255));
    uint8_t bits = 0;
    if (counts.diskettes > 0) bits = static_cast<uint8_t>(0x01 | (counts.diskettes - 1) << 6);
    return static_cast<uint8_t>((data_[kEquipmentLow] & ~kDisketteBits) | bits);
  }
  return data_[offset];
}

void Bios::SetDataByte(uint16_t offset, uint8_t value) { data_[offset & 0xFF] = value; }

Registers Bios::Int10(Registers in) const {
  Registers out = in;
  const DisplayAdapter a = profile_.adapter;
  if (in.ax == 0x1A00) {
    // Display combination: only a VGA answers 1Ah.
    if (a == DisplayAdapter::kVga) {
      out.ax = 0x001A;
      out.bx = 0x0008;  // VGA with colour display active
    }
  } else if (in.ah() == 0x12 && in.bl() == 0x10) {
    // EGA information: an EGA or VGA returns its memory size in BL; others leave BL alone.
    if (a == DisplayAdapter::kEga || a == DisplayAdapter::kVga) {
      out.bx = 0x0003;  // colour, 256 KB
      out.cx = 0x0009;
    }
  }
  return out;
}

}  // namespace pc
