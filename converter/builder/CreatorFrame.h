// The frame every object creator shares.
//
// A creator works in two phases. The creation phase reads what the designer's
// add operation needs and adds the object; a failure there ends the creator
// with one report-object error line (LogCreationFailure) and creates nothing.
// The settings phase then tries every further setting on its own
// (RunSkippingFailure): a setting whose value does not convert or that the
// designer refuses is skipped without a log line, and the next one is tried.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "converter/core/ConversionContext.h"
#include "converter/core/FailureSteps.h"
#include "designer/ReportDesigner.h"
#include "base/OperationError.h"

namespace velmora {

// Writes the report-object error line for a failed creation phase: the
// failure's description, the creator's operation text and the block's
// "Name" entry as held.
void LogCreationFailure(ConversionContext& ctx, const std::exception& failure,
                        const Text& operation, const PropertySet& properties);

// The section to add an object to; throws BuilderError when there is none.
designer::DesignerSection& RequireSection(designer::DesignerSection* section);
// The report to work in; throws BuilderError when there is none.
designer::DesignerReport& RequireReport(designer::DesignerReport* report);

// a + b (or a - b) as a 32-bit number; throws BuilderError (overflow) when
// the result does not fit.
std::int32_t CheckedSum(std::int64_t a, std::int64_t b);
// A computed value as a 32-bit number; throws BuilderError when it does not fit.
std::int32_t CheckedWhole(std::int64_t value);

}  // namespace velmora
