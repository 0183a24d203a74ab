#pragma once
// The I/O port bus: 8-bit IN and OUT at 16-bit addresses, with devices on port ranges.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(uint16_t port) = 0;
  virtual void Out(uint16_t port, uint8_t value) = 0;
};

class PortBus {
 public:
  // Attaches a device to ports first..last; a later device on the same ports wins.
  void Attach(uint16_t first, uint16_t last, std::shared_ptr<PortDevice> device);
  // An unclaimed port reads FFh and ignores writes. Out writes the low 8 bits of the value.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, long value);

  // All ports go to the host's real ports instead (a real card); see host_ports.h.
  void SetBackend(std::shared_ptr<PortDevice> backend) { backend_ = std::move(backend); }

 private:
  struct Range {
    uint16_t first, last;
    std::shared_ptr<PortDevice> device;
  };
  PortDevice* Find(uint16_t port) const;
  std::vector<Range> ranges_;
  std::shared_ptr<PortDevice> backend_;
};

// A device for tests: records every access in order and answers INs from queues.
class RecordingPortDevice : public PortDevice {
 public:
  struct Access {
    bool is_out;
    uint16_t port;
    uint8_t value;
    bool operator==(const Access&) const = default;
  };
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
  void QueueIn(uint16_t port, std::vector<uint8_t> values);  // answered in order
  void SetDefault(uint16_t port, uint8_t value);  // answer once the queue is empty (else 0)
  const std::vector<Access>& log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // "OUT 303,83 OUT 300,00 IN 300=12": the log as text, ports and values in hex.
  std::string LogText() const;

 private:
  std::vector<Access> log_;
  std::map<uint16_t, std::deque<uint8_t>> queued_;
  std::map<uint16_t, uint8_t> defaults_;
};

}  // namespace pc
