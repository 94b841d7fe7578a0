#include "migrate/AccessSchema.h"

namespace velmora::migrate {

const char* AccessTypeName(AccessType type) {
  switch (type) {
    case AccessType::YesNo: return "Yes/No";
    case AccessType::Byte: return "Byte";
    case AccessType::Integer: return "Integer";
    case AccessType::Long: return "Long";
    case AccessType::Currency: return "Currency";
    case AccessType::Single: return "Single";
    case AccessType::Double: return "Double";
    case AccessType::DateTime: return "Date/Time";
    case AccessType::Binary: return "Binary";
    case AccessType::Text: return "Text";
    case AccessType::OleObject: return "OLE Object";
    case AccessType::Memo: return "Memo";
    case AccessType::ReplicationId: return "Replication ID";
    case AccessType::Decimal: return "Decimal";
    case AccessType::Attachment: return "Attachment";
  }
  return "?";
}

const IndexInfo* TableInfo::PrimaryKey() const {
  for (const IndexInfo& index : indexes) {
    if (index.primaryKey) return &index;
  }
  return nullptr;
}

const ColumnInfo* TableInfo::FindColumn(const std::string& column) const {
  for (const ColumnInfo& c : columns) {
    if (c.name == column) return &c;
  }
  return nullptr;
}

}  // namespace velmora::migrate
