#include "pc/ports.h"

#include <cstdio>

namespace pc {

void PortBus::Attach(uint16_t first, uint16_t last, std::shared_ptr<PortDevice> device) {
  ranges_.push_back(Range{first, last, std::move(device)});
}

PortDevice* PortBus::Find(uint16_t port) const {
  for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it) {
    if (port >= it->first && port <= it->last) return it->device.get();
  }
  return nullptr;
}

uint8_t PortBus::In(uint16_t port) {
  if (backend_) return backend_->In(port);
  if (PortDevice* d = Find(port)) return d->In(port);
  return 0xFF;
}

void PortBus::Out(uint16_t port, long value) {
  const auto byte = static_cast<uint8_t>(value & 0xFF);
  if (backend_) {
    backend_->Out(port, byte);
    return;
  }
  if (PortDevice* d = Find(port)) d->Out(port, byte);
}

uint8_t RecordingPortDevice::In(uint16_t port) {
  uint8_t value = 0;
  auto q = queued_.find(port);
  if (q != queued_.end() && !q->second.empty()) {
    value = q->second.front();
    q->second.pop_front();
  } else if (auto d = defaults_.find(port); d != defaults_.end()) {
    value = d->second;
  }
  log_.push_back(Access{false, port, value});
  return value;
}

void RecordingPortDevice::Out(uint16_t port, uint8_t value) {
  log_.push_back(Access{true, port, value});
}

void RecordingPortDevice::QueueIn(uint16_t port, std::vector<uint8_t> values) {
  auto& q = queued_[port];
  q.insert(q.end(), values.begin(), values.end());
}

void RecordingPortDevice::SetDefault(uint16_t port, uint8_t value) { defaults_[port] = value; }

std::string RecordingPortDevice::LogText() const {
  std::string out;
  char buf[32];
  for (const Access& a : log_) {
    if (!out.empty()) out += ' ';
    if (a.is_out) {
      std::snprintf(buf, sizeof buf, "OUT %X,%02X", a.port, a.value);
    } else {
      std::snprintf(buf, sizeof buf, "IN %X=%02X", a.port, a.value);
    }
    out += buf;
  }
  return out;
}

}  // namespace pc
