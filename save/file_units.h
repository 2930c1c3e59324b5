// The 32-bit little-endian units the persistent files are made of, and
// strings padded to whole units. The reader never steps past its bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shiori::save {

inline constexpr size_t kUnit = 4;

class UnitWriter {
 public:
  void Int(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
  }
  void Float(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Int(bits);
  }
  void Bytes(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void Byte(uint8_t b) { bytes_.push_back(b); }
  // Zero bytes up to the next whole unit.
  void PadToUnit() {
    while (bytes_.size() % kUnit) bytes_.push_back(0);
  }
  // `text`, its NUL and zero bytes up to the next whole unit.
  void PaddedString(std::string_view text) {
    Bytes(text);
    Byte(0);
    PadToUnit();
  }
  size_t Size() const { return bytes_.size(); }
  std::span<const uint8_t> View() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

class UnitReader {
 public:
  explicit UnitReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return pos_; }
  size_t Left() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  bool Int(int32_t& value) {
    if (Left() < kUnit) return false;
    uint32_t v = 0;
    for (size_t i = 0; i < kUnit; ++i) v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    value = static_cast<int32_t>(v);
    pos_ += kUnit;
    return true;
  }
  bool Float(float& value) {
    int32_t bits;
    if (!Int(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  // The next unit, left unread, equals these four bytes.
  bool NextUnitIs(const uint8_t (&unit)[kUnit]) const {
    return Left() >= kUnit && std::memcmp(bytes_.data() + pos_, unit, kUnit) == 0;
  }
  // Bytes up to (not including) `end`; false when `end` does not come
  // within `maxLength` bytes or before the end of the data.
  bool Until(uint8_t end, size_t maxLength, std::string& out) {
    for (size_t i = pos_; i < bytes_.size() && i - pos_ <= maxLength; ++i) {
      if (bytes_[i] == end) {
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), i - pos_);
        return true;
      }
    }
    return false;
  }
  // Steps over `units` whole units; false (and no step) past the end.
  bool Skip(size_t units) {
    if (units > Left() / kUnit) return false;
    pos_ += units * kUnit;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace shiori::save
