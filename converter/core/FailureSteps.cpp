#include "converter/core/FailureSteps.h"

#include "converter/core/ConversionContext.h"

namespace velmora {

FailureInfo CurrentFailure() {
  try {
    throw;
  } catch (const OperationError& e) {
    return {e.number(), e.source(), e.description()};
  } catch (const std::exception& e) {
    return {0, u"Velmora", fromUtf8(e.what())};
  } catch (...) {
    return {0, u"Velmora", u"Unknown failure"};
  }
}

Text FailureDescription(const std::exception& failure) {
  if (const auto* e = dynamic_cast<const OperationError*>(&failure)) return e->description();
  return fromUtf8(failure.what());
}

Text FailureTail(const FailureInfo& failure) {
  return u"(" + failure.source + u":" + NumberText(failure.number) + u")";
}

}  // namespace velmora
