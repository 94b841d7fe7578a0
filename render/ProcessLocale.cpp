/*
 * Sets the locale in steps that override parts of the one before, so LC_ALL comes first and
 * LC_NUMERIC after it.
 */
#include "render/ProcessLocale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace velmora::render {

void SetProcessLocale() {
  if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_ALL, "C");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace velmora::render
