// One value read from an Access row, in the form every target binds.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::migrate {

struct FieldValue {
  enum class Kind { Null, Integer, Real, Text, Blob };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;
  double real = 0;
  // Text: UTF-8 (also exact decimals, ISO dates and GUIDs); Blob: the bytes.
  std::string bytes;

  void SetNull() { kind = Kind::Null; bytes.clear(); }
  void SetInteger(std::int64_t v) { kind = Kind::Integer; integer = v; }
  void SetReal(double v) { kind = Kind::Real; real = v; }
  void SetText(std::string v) { kind = Kind::Text; bytes = std::move(v); }
  void SetBlob(std::string v) { kind = Kind::Blob; bytes = std::move(v); }
};

}  // namespace velmora::migrate
