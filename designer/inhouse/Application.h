// The in-house designer: the factory of its application, which makes and
// loads report files (.rpt) and reads its data sources through ODBC.
#pragma once

#include <memory>

#include "designer/ReportDesigner.h"

namespace velmora::designer {

// A DesignerFactory: the in-house designer's application for the ProgID
// "CrystalRunTime.Application" (any case). Throws DesignerError
// (kInvalidArgument) for another ProgID.
std::unique_ptr<DesignerApplication> CreateInHouseDesigner(const Text& progId, Generation generation);

}  // namespace velmora::designer
