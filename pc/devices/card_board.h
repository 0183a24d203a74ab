#pragma once
// A plug-in card as the bus sees it: one device over the card's port range, made of parts (the
// A/D converter, the digital i/o, the D/A latches) whose ports may overlap. A write goes to
// every part that listens on the port; a read is answered by the first part, in the order
// added, that drives the port; a port nobody drives reads FFh.
#include <cstdint>
#include <memory>
#include <vector>

#include "pc/ports.h"

namespace pc::devices {

class CardPart : public PortDevice {
 public:
  virtual bool Drives(uint16_t port) const = 0;   // answers IN
  virtual bool Listens(uint16_t port) const = 0;  // takes OUT
};

class CardBoard : public PortDevice {
 public:
  void Add(std::shared_ptr<CardPart> part) { parts_.push_back(std::move(part)); }
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  std::vector<std::shared_ptr<CardPart>> parts_;
};

}  // namespace pc::devices
