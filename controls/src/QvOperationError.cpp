/*
 * Builds an operation error; what_ is converted from the already moved-into description_, which
 * must therefore be declared before it.
 */
#include "QvMultiColumn/QvOperationError.h"

#include <utility>

namespace velmora {

QvOperationError::QvOperationError(std::int32_t number, QString source, QString description)
    : number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      what_(description_.toStdString()) {}

}  // namespace velmora
