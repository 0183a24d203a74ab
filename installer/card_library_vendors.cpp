// The vendor cards of the library. The title lengths are part of the table: some titles keep a
// trailing blank of the name field, others leave off a suffix such as "/B".
#include "installer/card_library.h"

namespace installer {

const std::array<VendorCard, kVendorCardCount>& VendorCards() {
  static constexpr std::array<VendorCard, kVendorCardCount> kCards{{
      {"│Amplicon PC27      │", 13, "AMPLPC27"},
      {"│Amplicon PC26A/26AT│", 19, "AMPLPC26"},
      {"│Amplicon PC60A/61A │", 19, "AMPLPC60"},
      {"│Bede PC-ADH24      │", 13, "BEDEAD24"},
      {"│Cil PC-alpha-16M12 │", 18, "CILA1612"},
      {"│Decision DCI-40    │", 15, "DECDCI40"},
      {"│Decision DCI-50    │", 15, "DECDCI50"},
      {"│Decision DCI-60    │", 15, "DECDCI60"},
      {"│Decision DCI-70    │", 15, "DECDCI70"},
      {"│Flytech FPC-010    │", 15, "FLYFPC10"},
      {"│Flytech FPC-011    │", 15, "FLYFPC11"},
      {"│Flytech FPC-023    │", 15, "FLYFPC23"},
      {"│Flytech FPC-024    │", 15, "FLYFPC24"},
      {"│PC-Labs PCL711/B   │", 14, "LAPCL711"},
      {"│PC-Labs PCL812     │", 14, "LAPCL812"},
      {"│PC-Labs PCL718/818 │", 14, "LAPCL718"},
      {"│UEI PC26           │", 8, "UEI_PC26"},
      {"│UEI PC30           │", 8, "UEI_PC30"},
      {"│UEI PC60           │", 8, "UEI_PC60"},
  }};
  return kCards;
}

}  // namespace installer
