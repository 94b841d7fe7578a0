#include "migrate/AccessDatabase.h"

// mdbtools.h wraps its glib include in extern "C", which C++ headers that
// glib pulls in refuse: include glib first.
#include <glib.h>
#include <mdbtools.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "migrate/AccessValues.h"
#include "migrate/MigrateError.h"

namespace velmora::migrate {

namespace fs = std::filesystem;

struct AccessDatabase::Handle {
  MdbHandle* mdb = nullptr;
  std::string path;
  ~Handle() {
    if (mdb != nullptr) mdb_close(mdb);
  }
};

namespace {

constexpr int kRowOffsetMask = 0x1fff;
constexpr int kRowDeleted = 0x4000;

// Access's relationship flags (MSysRelationships.grbit).
constexpr long kRelationNotEnforced = 0x2;
constexpr long kRelationCascadeUpdates = 0x100;
constexpr long kRelationCascadeDeletes = 0x1000;

struct TableDefDeleter {
  void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

MdbColumn* ColumnAt(MdbTableDef* table, unsigned i) {
  return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

bool IsSystemName(const std::string& name) {
  if (!name.empty() && name[0] == '~') return true;
  return name.size() >= 4 && g_ascii_strncasecmp(name.c_str(), "MSys", 4) == 0;
}

// Checks the file's first page before libmdb reads it: libmdb takes any
// bytes for a database and reads past the end of a short file.
void CheckHeader(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    throw MigrateError(migrate_errnum::kCannotOpen, path + ": no such file");
  }
  const std::uintmax_t size = fs::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (!in || error) throw MigrateError(migrate_errnum::kCannotOpen, path + ": cannot be read");
  unsigned char header[0x20] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const auto got = static_cast<std::size_t>(in.gcount());
  const bool jet = got >= 0x18 && header[0] == 0 && header[1] == 1 && header[2] == 0 && header[3] == 0 &&
                   (std::memcmp(header + 4, "Standard Jet DB", 15) == 0 ||
                    std::memcmp(header + 4, "Standard ACE DB", 15) == 0);
  if (!jet) {
    throw MigrateError(migrate_errnum::kNotAccess,
                       path + ": not an Access database (no Jet or ACE header)");
  }
  const unsigned version = header[0x14];
  const std::uintmax_t pageSize = version == 0 ? 2048 : 4096;
  if (size < 3 * pageSize || size % pageSize != 0) {
    throw MigrateError(migrate_errnum::kTruncated,
                       path + ": the file is truncated (" + std::to_string(size) +
                           " bytes, not a whole number of " + std::to_string(pageSize) +
                           "-byte pages)");
  }
}

std::string Utf8FromStored(MdbHandle* mdb, const char* data, std::size_t length) {
  if (length == 0) return {};
  std::string out(length * 3 + 16, '\0');
  const int written = mdb_unicode2ascii(mdb, data, length, out.data(), out.size() - 1);
  out.resize(static_cast<std::size_t>(std::max(written, 0)));
  return out;
}

AccessType TypeOf(const MdbColumn* column) {
  switch (column->col_type) {
    case MDB_BOOL: return AccessType::YesNo;
    case MDB_BYTE: return AccessType::Byte;
    case MDB_INT: return AccessType::Integer;
    case MDB_LONGINT: return AccessType::Long;
    case MDB_MONEY: return AccessType::Currency;
    case MDB_FLOAT: return AccessType::Single;
    case MDB_DOUBLE: return AccessType::Double;
    case MDB_DATETIME: return AccessType::DateTime;
    case MDB_BINARY: return AccessType::Binary;
    case MDB_TEXT: return AccessType::Text;
    case MDB_OLE: return AccessType::OleObject;
    case MDB_MEMO: return AccessType::Memo;
    case MDB_REPID: return AccessType::ReplicationId;
    case MDB_NUMERIC: return AccessType::Decimal;
    case MDB_COMPLEX: return AccessType::Attachment;
    default: return AccessType::Binary;
  }
}

const char* Property(const MdbColumn* column, const char* key) {
  return column->props != nullptr ? mdb_col_get_prop(column, key) : nullptr;
}

class MdbTableRows : public TableRows {
 public:
  MdbTableRows(MdbHandle* mdb, TableDefPtr table, std::string name)
      : mdb_(mdb), table_(std::move(table)), name_(std::move(name)) {
    mdb_rewind_table(table_.get());
    fields_.resize(table_->num_cols);
    lobBuffer_.resize(2 * MDB_PGSIZE);
  }

  bool Next(std::vector<FieldValue>& row) override {
    MdbTableDef* table = table_.get();
    row.resize(table->num_cols);
    for (;;) {
      if (!pageLoaded_) {
        if (finished_ || mdb_read_next_dpg(table) == 0) {
          finished_ = true;
          CheckComplete();
          return false;
        }
        pageLoaded_ = true;
        nextRow_ = 0;
      }
      const int rows = mdb_get_int16(mdb_->pg_buf, mdb_->fmt->row_count_offset);
      if (rows < 0 || nextRow_ >= rows) {
        pageLoaded_ = false;
        continue;
      }
      const int rowNumber = nextRow_++;
      int start = 0;
      std::size_t size = 0;
      if (mdb_find_row(mdb_, rowNumber, &start, &size) != 0 || size == 0) continue;
      if ((start & kRowDeleted) != 0) continue;
      start &= kRowOffsetMask;
      const int count = mdb_crack_row(table, start, size, fields_.data());
      if (count < 0 || static_cast<unsigned>(count) < table->num_cols) {
        throw MigrateError(migrate_errnum::kDamaged,
                           "table " + name_ + ": a row cannot be read (the file is damaged)");
      }
      for (unsigned i = 0; i < table->num_cols; ++i) {
        const MdbField& field = fields_[i];
        if (field.colnum < 0 || static_cast<unsigned>(field.colnum) >= table->num_cols) {
          throw MigrateError(migrate_errnum::kDamaged, "table " + name_ + ": a row names no column");
        }
        Decode(ColumnAt(table, static_cast<unsigned>(field.colnum)), field,
               row[static_cast<std::size_t>(field.colnum)]);
      }
      ++read_;
      return true;
    }
  }

  std::uint64_t RowsRead() const override { return read_; }

 private:
  void CheckComplete() const {
    if (read_ != table_->num_rows) {
      throw MigrateError(migrate_errnum::kDamaged,
                         "table " + name_ + ": read " + std::to_string(read_) + " of its " +
                             std::to_string(table_->num_rows) +
                             " rows (the file is truncated or damaged)");
    }
  }

  const unsigned char* Bytes(const MdbField& field, int need) const {
    if (field.start < 0 || field.siz < need || field.start + need > mdb_->fmt->pg_size) {
      throw MigrateError(migrate_errnum::kDamaged, "table " + name_ + ": a value lies outside its page");
    }
    return mdb_->pg_buf + field.start;
  }

  template <typename T>
  T Read(const MdbField& field) const {
    T value;
    std::memcpy(&value, Bytes(field, sizeof(T)), sizeof(T));
    return value;
  }

  // The whole of a Memo or OLE value, following its pages.
  std::string LongValue(MdbColumn* column, const MdbField& field) {
    const unsigned char* header = Bytes(field, MDB_MEMO_OVERHEAD);
    std::memcpy(lobBuffer_.data(), header, MDB_MEMO_OVERHEAD);
    column->bind_ptr = lobBuffer_.data();
    column->cur_value_start = field.start;
    column->cur_value_len = field.siz;
    std::size_t size = 0;
    void* data = mdb_ole_read_full(mdb_, column, &size);
    column->bind_ptr = nullptr;
    std::string bytes(static_cast<const char*>(data), size);
    std::free(data);
    // The first word holds the value's length (its top two bits are flags).
    std::uint32_t declared = 0;
    std::memcpy(&declared, header, sizeof declared);
    declared &= 0x3fffffffu;
    if (bytes.size() != declared) {
      throw MigrateError(migrate_errnum::kDamaged,
                         "table " + name_ + ", column " + column->name + ": a value of " + std::to_string(declared) +
                             " bytes reads as " + std::to_string(bytes.size()) +
                             " (the file is truncated or damaged)");
    }
    return bytes;
  }

  void Decode(MdbColumn* column, const MdbField& field, FieldValue& value) {
    if (column->col_type == MDB_BOOL) {
      // A Yes/No lives in the null bit: set means Yes.
      value.SetInteger(field.is_null ? 0 : 1);
      return;
    }
    if (field.is_null) {
      value.SetNull();
      return;
    }
    switch (column->col_type) {
      case MDB_BYTE: value.SetInteger(*Bytes(field, 1)); break;
      case MDB_INT: value.SetInteger(Read<std::int16_t>(field)); break;
      case MDB_LONGINT: value.SetInteger(Read<std::int32_t>(field)); break;
      case MDB_MONEY: value.SetText(CurrencyText(Read<std::int64_t>(field))); break;
      case MDB_FLOAT: value.SetReal(Read<float>(field)); break;
      case MDB_DOUBLE: value.SetReal(Read<double>(field)); break;
      case MDB_DATETIME: {
        std::string text = AccessDateText(Read<double>(field));
        if (text.empty()) {
          value.SetNull();
        } else {
          value.SetText(std::move(text));
        }
        break;
      }
      case MDB_TEXT:
        value.SetText(Utf8FromStored(mdb_, reinterpret_cast<const char*>(Bytes(field, 0)),
                                     static_cast<std::size_t>(field.siz)));
        break;
      case MDB_MEMO: {
        std::string raw = field.siz >= MDB_MEMO_OVERHEAD ? LongValue(column, field) : std::string();
        value.SetText(Utf8FromStored(mdb_, raw.data(), raw.size()));
        break;
      }
      case MDB_OLE:
        value.SetBlob(field.siz >= MDB_MEMO_OVERHEAD ? LongValue(column, field) : std::string());
        break;
      case MDB_REPID: value.SetText(GuidText(Bytes(field, 16))); break;
      case MDB_NUMERIC: value.SetText(DecimalText(Bytes(field, 17), column->col_scale)); break;
      case MDB_COMPLEX:
        // The attachments themselves live in hidden tables libmdb does not follow.
        value.SetNull();
        break;
      default:
        value.SetBlob(std::string(reinterpret_cast<const char*>(Bytes(field, 0)),
                                  static_cast<std::size_t>(field.siz)));
        break;
    }
  }

  MdbHandle* mdb_;
  TableDefPtr table_;
  std::string name_;
  std::vector<MdbField> fields_;
  std::vector<char> lobBuffer_;
  bool pageLoaded_ = false;
  bool finished_ = false;
  int nextRow_ = 0;
  std::uint64_t read_ = 0;
};

MdbCatalogEntry* FindTable(MdbHandle* mdb, const std::string& name) {
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type == MDB_TABLE && name == entry->object_name) return entry;
  }
  return nullptr;
}

TableDefPtr LoadTable(MdbHandle* mdb, const std::string& name) {
  MdbCatalogEntry* entry = FindTable(mdb, name);
  if (entry == nullptr) throw MigrateError(migrate_errnum::kUnknownTable, "no table " + name);
  struct stat status {};
  if (fstat(fileno(mdb->f->stream), &status) == 0 &&
      static_cast<std::uintmax_t>(entry->table_pg + 1) * static_cast<std::uintmax_t>(mdb->fmt->pg_size) >
          static_cast<std::uintmax_t>(status.st_size)) {
    throw MigrateError(migrate_errnum::kTruncated, "table " + name +
                                                       ": its definition lies past the end of the file "
                                                       "(the file is truncated)");
  }
  TableDefPtr table(mdb_read_table(entry));
  if (!table || mdb_read_columns(table.get()) == nullptr) {
    throw MigrateError(migrate_errnum::kDamaged, "table " + name + ": its definition cannot be read");
  }
  mdb_read_indices(table.get());
  return table;
}

}  // namespace

AccessDatabase::AccessDatabase(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
AccessDatabase::~AccessDatabase() = default;

std::unique_ptr<AccessDatabase> AccessDatabase::Open(const std::string& path) {
  CheckHeader(path);
  auto handle = std::make_unique<Handle>();
  handle->path = path;
  handle->mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
  if (handle->mdb == nullptr) {
    throw MigrateError(migrate_errnum::kCannotOpen, path + ": libmdb cannot open it");
  }
  GPtrArray* catalog = mdb_read_catalog(handle->mdb, MDB_ANY);
  if (catalog == nullptr || FindTable(handle->mdb, "MSysObjects") == nullptr) {
    throw MigrateError(migrate_errnum::kEncrypted,
                       path + ": its catalogue cannot be read: the database is encrypted "
                              "(Access encrypts every page of a database with a password) or "
                              "damaged; remove the password in Access and try again");
  }
  return std::unique_ptr<AccessDatabase>(new AccessDatabase(std::move(handle)));
}

std::string AccessDatabase::FormatName() const {
  switch (handle_->mdb->f->jet_version) {
    case MDB_VER_JET3: return "Jet 3 (Access 97)";
    case MDB_VER_JET4: return "Jet 4 (Access 2000-2003)";
    case MDB_VER_ACCDB_2007: return "ACE 12 (Access 2007)";
    case MDB_VER_ACCDB_2010: return "ACE 14 (Access 2010)";
    case MDB_VER_ACCDB_2013: return "ACE 15 (Access 2013)";
    case MDB_VER_ACCDB_2016: return "ACE 16 (Access 2016)";
    case MDB_VER_ACCDB_2019: return "ACE 17 (Access 2019)";
    default: return "Access (version " + std::to_string(handle_->mdb->f->jet_version) + ")";
  }
}

std::vector<std::string> AccessDatabase::UserTableNames() const {
  std::vector<std::string> names;
  MdbHandle* mdb = handle_->mdb;
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || IsSystemName(entry->object_name)) continue;
    if (!mdb_is_user_table(entry)) continue;
    names.emplace_back(entry->object_name);
  }
  return names;
}

std::vector<std::string> AccessDatabase::LinkedTableNames() const {
  std::vector<std::string> names;
  MdbHandle* mdb = handle_->mdb;
  for (unsigned i = 0; i < mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
    if (entry->object_type == MDB_LINKED_TABLE) names.emplace_back(entry->object_name);
  }
  return names;
}

bool AccessDatabase::HasTable(const std::string& name) const {
  return FindTable(handle_->mdb, name) != nullptr;
}

TableInfo AccessDatabase::ReadTable(const std::string& name) const {
  MdbHandle* mdb = handle_->mdb;
  TableDefPtr table = LoadTable(mdb, name);
  const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
  TableInfo info;
  info.name = name;
  info.rowCount = table->num_rows;
  for (unsigned i = 0; i < table->num_cols; ++i) {
    MdbColumn* column = ColumnAt(table.get(), i);
    ColumnInfo c;
    c.name = column->name;
    c.type = TypeOf(column);
    if (c.type == AccessType::Text) {
      // Jet 4 and later store text as UTF-16: the size is in bytes.
      c.length = jet3 ? column->col_size : column->col_size / 2;
    } else if (c.type == AccessType::Binary) {
      c.length = column->col_size;
    } else if (c.type == AccessType::Decimal) {
      c.precision = column->col_prec;
      c.scale = column->col_scale;
    }
    c.autoNumber = c.type == AccessType::Long && column->is_long_auto != 0;
    const char* required = Property(column, "Required");
    c.required = c.type == AccessType::YesNo || c.autoNumber ||
                 (required != nullptr && (required[0] == 'y' || required[0] == 'Y'));
    if (const char* defaultValue = Property(column, "DefaultValue")) c.defaultValue = defaultValue;
    info.columns.push_back(std::move(c));
  }
  for (unsigned k = 0; k < table->num_idxs; ++k) {
    auto* index = static_cast<MdbIndex*>(g_ptr_array_index(table->indices, k));
    // Type 2 marks the index Access keeps for a relationship's many side.
    if (index->index_type == 2 || index->num_keys == 0) continue;
    IndexInfo idx;
    idx.name = index->name;
    idx.primaryKey = index->index_type == 1;
    idx.unique = idx.primaryKey || (index->flags & MDB_IDX_UNIQUE) != 0;
    for (unsigned j = 0; j < index->num_keys && j < MDB_MAX_IDX_COLS; ++j) {
      const int number = index->key_col_num[j];
      if (number < 1 || static_cast<unsigned>(number) > table->num_cols) {
        throw MigrateError(migrate_errnum::kDamaged, "table " + name + ": index " + idx.name +
                                                         " names a column that does not exist");
      }
      idx.columns.push_back({ColumnAt(table.get(), static_cast<unsigned>(number - 1))->name,
                             index->key_col_order[j] == MDB_DESC});
    }
    info.indexes.push_back(std::move(idx));
  }
  // Access requires a value in every column of the primary key.
  if (const IndexInfo* key = info.PrimaryKey()) {
    for (const IndexColumn& keyColumn : key->columns) {
      for (ColumnInfo& c : info.columns) {
        if (c.name == keyColumn.name) c.required = true;
      }
    }
  }
  // The definition page keeps the last AutoNumber handed out right after the
  // row count.
  if (mdb_read_pg(mdb, table->entry->table_pg) == mdb->fmt->pg_size) {
    info.lastAutoNumber = mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_num_rows_offset + 4);
  }
  return info;
}

std::vector<RelationshipInfo> AccessDatabase::Relationships() const {
  std::vector<RelationshipInfo> result;
  if (!HasTable("MSysRelationships")) return result;
  const TableInfo info = ReadTable("MSysRelationships");
  auto position = [&](const char* column) -> int {
    for (std::size_t i = 0; i < info.columns.size(); ++i) {
      if (info.columns[i].name == column) return static_cast<int>(i);
    }
    throw MigrateError(migrate_errnum::kDamaged, std::string("MSysRelationships has no column ") + column);
  };
  const int name = position("szRelationship"), object = position("szObject"),
            column = position("szColumn"), referenced = position("szReferencedObject"),
            referencedColumn = position("szReferencedColumn"), flags = position("grbit"),
            order = position("icolumn");
  struct Part {
    std::int64_t order;
    std::string column, referencedColumn;
  };
  std::map<std::string, std::pair<RelationshipInfo, std::vector<Part>>> byName;
  std::vector<std::string> names;
  auto rows = OpenRows(info);
  std::vector<FieldValue> row;
  while (rows->Next(row)) {
    const std::string relationship = row[static_cast<std::size_t>(name)].bytes;
    auto [it, added] = byName.try_emplace(relationship);
    RelationshipInfo& r = it->second.first;
    if (added) {
      names.push_back(relationship);
      r.name = relationship;
      r.table = row[static_cast<std::size_t>(object)].bytes;
      r.referencedTable = row[static_cast<std::size_t>(referenced)].bytes;
      const std::int64_t grbit = row[static_cast<std::size_t>(flags)].integer;
      r.enforced = (grbit & kRelationNotEnforced) == 0;
      r.cascadeUpdates = (grbit & kRelationCascadeUpdates) != 0;
      r.cascadeDeletes = (grbit & kRelationCascadeDeletes) != 0;
    }
    it->second.second.push_back({row[static_cast<std::size_t>(order)].integer,
                                 row[static_cast<std::size_t>(column)].bytes,
                                 row[static_cast<std::size_t>(referencedColumn)].bytes});
  }
  for (const std::string& relationship : names) {
    auto& [r, parts] = byName[relationship];
    if (IsSystemName(r.table) || IsSystemName(r.referencedTable)) continue;
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.order < b.order; });
    for (const Part& part : parts) {
      r.columns.push_back(part.column);
      r.referencedColumns.push_back(part.referencedColumn);
    }
    result.push_back(std::move(r));
  }
  return result;
}

std::unique_ptr<TableRows> AccessDatabase::OpenRows(const TableInfo& table) const {
  return std::make_unique<MdbTableRows>(handle_->mdb, LoadTable(handle_->mdb, table.name), table.name);
}

}  // namespace velmora::migrate
