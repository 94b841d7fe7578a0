#include "migrate/QueryTranslation.h"

namespace velmora::migrate {

QueryTranslation TranslateQueryForTarget(const std::string&, TargetKind) {
  QueryTranslation result;
  result.error = "query translation not yet available";
  return result;
}

}  // namespace velmora::migrate
