#pragma once
// The BIOS data area, the ROM model byte and the video BIOS adapter queries of the profile.
#include <array>
#include <cstdint>

#include "pc/machine_profile.h"
#include "pc/registers.h"

namespace pc {

class Dos;

class Bios {
 public:
  explicit Bios(const MachineProfile& profile);

  const MachineProfile& profile() const { return profile_; }
  // From now on the drive counts follow the DOS drive table as it is at each read: the diskette
  // bits of the equipment word (bit 0: any, bits 6-7: count - 1) count the diskette drives mapped
  // at A: and B:, the hard disk count (0075h) the mapped drives that are no diskette drives.
  void FollowDrives(const Dos& dos) { dos_ = &dos; }
  // A byte of the data area at segment 0040h (offsets 0 to FFh).
  uint8_t DataByte(uint16_t offset) const;
  void SetDataByte(uint16_t offset, uint8_t value);
  uint8_t ModelByte() const { return profile_.model_byte; }  // F000:FFFE
  // Video BIOS, interrupt 10h: AX=1A00h (display combination) and AH=12h BL=10h (EGA info).
  // Other functions return the registers unchanged.
  Registers Int10(Registers in) const;

 private:
  MachineProfile profile_;
  std::array<uint8_t, 256> data_{};
  const Dos* dos_ = nullptr;
};

}  // namespace pc
