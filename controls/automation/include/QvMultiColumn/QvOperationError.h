// The base of every error the controls library throws: an error number (in
// the usual Basic numbering, or a COM result code for late-bound calls), the
// source that raised it and a description. The library's two layers each
// derive their own type from it (QvError for the controls, AutomationError
// for late-bound access, property bags and registration), so a host can
// catch either one or both through this class.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class QVMULTICOLUMN_EXPORT QvOperationError : public std::exception {
 public:
  QvOperationError(std::int32_t number, QString source, QString description);

  std::int32_t number() const noexcept { return number_; }
  const QString& source() const noexcept { return source_; }
  const QString& description() const noexcept { return description_; }

  // UTF-8 form of the description, for std::exception users.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  QString source_;
  QString description_;
  std::string what_;
};

}  // namespace velmora
