// The error type of velmora-render's own outputs (CSV, the PDF/A file).
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::render {

namespace render_errnum {
// The render program's own block (base/ErrorRegistry.h).
constexpr std::int32_t kCannotWrite = static_cast<std::int32_t>(0x80047301u);
constexpr std::int32_t kBadSetting = static_cast<std::int32_t>(0x80047302u);
}  // namespace render_errnum

class RenderError : public OperationError {
 public:
  RenderError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora Render", std::move(description)) {}
};

}  // namespace velmora::render
