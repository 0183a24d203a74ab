#include "pc/machine.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "pc/video_status_port.h"

namespace pc {

Machine::Machine(const MachineProfile& profile, Clock::Mode clock_mode)
    : clock_(clock_mode), bios_(profile), video_(bios_), keyboard_(*this) {
  bios_.FollowDrives(dos_);
  kernel_ = std::make_unique<PopupKernel>(*this);
  shell_ = std::make_unique<Shell>(*this);
  // Files carry the machine's own date and time, as DOS stamps them; the listing shows the
  // host's local time of the stamp, so the stamp is that local time.
  dos_.SetFileClock([this] {
    const DateTime now = clock_.Now();
    std::tm fields{};
    fields.tm_year = now.year - 1900;
    fields.tm_mon = now.month - 1;
    fields.tm_mday = now.day;
    fields.tm_hour = now.hour;
    fields.tm_min = now.minute;
    fields.tm_sec = now.second;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
  });
  if (profile.adapter == DisplayAdapter::kMda || profile.adapter == DisplayAdapter::kHercules) {
    ports_.Attach(0x3BA, 0x3BA,
                  std::make_shared<VideoStatusPort>(profile.adapter == DisplayAdapter::kHercules));
  }
}

Machine::~Machine() = default;

void Machine::WaitUntil(int64_t deadline_micros) {
  for (;;) {
    kernel_->RunDueWakeUps();
    if (clock_.NowMicros() >= deadline_micros) return;
    Idle(std::min(deadline_micros, kernel_->NextDueMicros()));
  }
}

void Machine::WaitSeconds(double seconds) {
  WaitUntil(clock_.NowMicros() + static_cast<int64_t>(seconds * 1e6));
}

void Machine::SpinLoop(long passes) {
  if (passes <= 0) return;
  clock_.Consume(passes * static_cast<int64_t>(profile().empty_loop_10000_micros) / 10000);
}

void Machine::Poll() {
  if (host_ != nullptr) host_->Poll(*this);
}

void Machine::Idle(int64_t deadline_micros) {
  if (host_ != nullptr) {
    host_->Idle(*this, deadline_micros);
    return;
  }
  if (deadline_micros == kForever) throw PowerOff{};
  if (clock_.is_virtual()) {
    clock_.AdvanceTo(deadline_micros);
  } else {
    const int64_t wait = deadline_micros - clock_.NowMicros();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
  }
}

void Machine::PollKeysUntil(int64_t deadline_micros) {
  if (host_ != nullptr) {
    host_->PollKeysUntil(*this, deadline_micros);
  } else {
    Idle(deadline_micros);
  }
}

}  // namespace pc
