#pragma once
// The equipment of one virtual PC: what the BIOS, the adapter, memory and timing look like.
#include <cstdint>
#include <string>

namespace pc {

enum class DisplayAdapter { kMda, kHercules, kCga, kEga, kVga };

struct MachineProfile {
  uint8_t model_byte = 0xFC;            // F000:FFFE
  // 0040:0010 (80x25 colour, 8087 absent); a machine's diskette bits and its hard disk count
  // (0040:0075) follow its mapped drives.
  uint16_t equipment_word = 0x0020;
  uint16_t base_memory_kb = 640;        // 0040:0013
  uint8_t keyboard_flags = 0x10;        // 0040:0096 (bit 4: enhanced keyboard)
  DisplayAdapter adapter = DisplayAdapter::kVga;
  uint32_t ems_free_bytes = 0;          // expanded memory free for swapped images
  // Timing of a period PC, so timed loops behave as there.
  uint32_t empty_loop_10000_micros = 9000;  // 10000 empty loop passes
  uint32_t key_poll_micros = 500;           // one keyboard read without waiting
  // One line of a batch file: DOS opens the file again, finds the line and reads it.
  uint32_t batch_line_micros = 10000;
};

// "vga" (the default), "ega", "cga", "herc", "mono": the profile of such a PC.
MachineProfile ProfileForAdapter(DisplayAdapter adapter);
bool ParseAdapter(const std::string& name, DisplayAdapter& adapter);

}  // namespace pc
