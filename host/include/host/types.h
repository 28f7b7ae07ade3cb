// Basic value types shared by every area of the host interface.
#pragma once

#include <cstdint>

namespace host {

using Int32 = std::int32_t;
using Int64 = std::int64_t;
using Float = double;

/// Three Floats: a position, a scale, an angle triple or a colour (1.0 = full intensity).
struct Vector {
  Float x = 0.0;
  Float y = 0.0;
  Float z = 0.0;
  friend bool operator==(const Vector&, const Vector&) = default;
};

/// A four-character code such as 'fmet', built without multi-character literals.
constexpr Int32 FourCC(const char (&code)[5]) {
  return static_cast<Int32>(
      (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
      (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
      static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

}  // namespace host
