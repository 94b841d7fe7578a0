// Base64 (RFC 4648, standard alphabet, with padding) for embedded files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::rpt {

std::string EncodeBase64(std::string_view bytes);

// The decoded bytes, or nullopt when text is not well-formed base64.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace velmora::rpt
