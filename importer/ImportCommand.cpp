#include "importer/ImportCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "base/CommandLine.h"
#include "importer/ExportSyntax.h"
#include "importer/ImportError.h"
#include "importer/LayoutWriter.h"
#include "importer/ReportImport.h"
#include "importer/ReportOrder.h"
#include "importer/TextDecoding.h"

namespace velmora::importer {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxExportBytes = 1024ull * 1024 * 1024;

const char kUsage[] =
    "Usage: velmora-import [--dsn NAME] [--out DIR] [--encoding CODEPAGE] [--name NAME] EXPORT...\n"
    "\n"
    "Reads Access report exports (SaveAsText) and writes one <report>.lyt per report,\n"
    "its pictures, and reports.txt (subreports first) into DIR, for velmora11.\n"
    "\n"
    "  EXPORT          an export file, or a folder: its *.bas, *.report and *.txt files\n"
    "  --dsn NAME      ODBC data source written into every layout (DataSource \"ODBC:NAME\")\n"
    "  --out DIR       output folder, made when missing (default: the current folder)\n"
    "  --encoding CP   code page of exports with no byte-order mark that are not UTF-8\n"
    "                  (default 1252; also 1250, 1257, windows-1251, ...)\n"
    "  --name NAME     report name for a single export (default: the file name)\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "\n"
    "Exit status: 0 all imported, 1 some export refused or some file not written, 2 bad usage.\n";

const ProgramDescription kProgram{"velmora-import", kUsage};

struct Options {
  std::string dsn;
  std::string outDir = ".";
  std::string codePage = "1252";
  std::string name;
  bool nameGiven = false;
  std::vector<std::string> exports;
};

bool HasExportExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".bas" || ext == ".report" || ext == ".txt";
}

std::string Plural(int n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

std::string CountList(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [kind, n] : counts) text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
  return text;
}

bool WriteFile(const fs::path& path, const std::string& bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    std::error_code ec(errno, std::generic_category());
    error = "cannot write " + path.string() + ": " + ec.message();
    return false;
  }
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    error = "cannot write " + path.string() + ": write failed (disk full?)";
    return false;
  }
  return true;
}

void PrintSummary(std::ostream& out, const ImportedReport& report, const std::string& source) {
  const ImportSummary& s = report.summary;
  int controls = 0;
  for (const auto& [kind, n] : s.controlsByKind) controls += n;
  out << report.name << " <- " << source << " (" << s.encoding << ")\n";
  out << "  imported: " << Plural(s.sections, "section") << ", " << Plural(s.groups, "group") << ", "
      << Plural(s.sortOnlyLevels, "sort-only level") << ", " << Plural(controls, "control");
  if (controls > 0) out << " (" << CountList(s.controlsByKind) << ")";
  out << "\n";
  if (!s.passedOverKinds.empty()) {
    out << "  passed over by the converter: " << CountList(s.passedOverKinds) << "\n";
  }
  for (const std::string& c : s.changed) out << "  changed: " << c << "\n";
  for (const std::string& n : s.notes) out << "  note: " << n << "\n";
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  bool endOfOptions = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (!endOfOptions && a == "--") {
      endOfOptions = true;
      continue;
    }
    if (!endOfOptions) {
      if (auto status = AnswerStandardOption(kProgram, a, out)) return *status;
    }
    if (!endOfOptions && a.rfind("--", 0) == 0) {
      std::string name = a, value;
      const std::size_t eq = a.find('=');
      bool hasValue = false;
      if (eq != std::string::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        hasValue = true;
      }
      if (name != "--dsn" && name != "--out" && name != "--encoding" && name != "--name") {
        return RejectUnknownOption(kProgram, name, err);
      }
      if (!hasValue) {
        if (i + 1 >= arguments.size()) {
          err << "velmora-import: " << name << " needs a value\n" << kUsage;
          return kExitUsage;
        }
        value = arguments[++i];
      }
      if (name == "--dsn") options.dsn = value;
      if (name == "--out") options.outDir = value;
      if (name == "--encoding") options.codePage = value;
      if (name == "--name") {
        options.name = value;
        options.nameGiven = true;
      }
      continue;
    }
    options.exports.push_back(a);
  }
  if (options.exports.empty()) {
    err << "velmora-import: no export given\n" << kUsage;
    return kExitUsage;
  }
  try {
    CodePageName(options.codePage);
  } catch (const ImportError& e) {
    err << "velmora-import: --encoding: " << e.what() << "\n";
    return kExitUsage;
  }

  // The files to read: files as named, folders by their export files.
  std::vector<fs::path> files;
  int status = kExitOk;
  for (const std::string& e : options.exports) {
    std::error_code ec;
    const fs::path path(e);
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> found;
      for (const auto& entry : fs::directory_iterator(path, ec)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && HasExportExtension(entry.path())) found.push_back(entry.path());
      }
      if (ec) {
        err << "velmora-import: " << e << ": cannot list the folder: " << ec.message() << "\n";
        status = kExitSomeFailed;
      }
      std::sort(found.begin(), found.end());
      if (found.empty()) err << "velmora-import: " << e << ": no *.bas, *.report or *.txt file in the folder\n";
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(path);
    }
  }
  if (options.nameGiven && files.size() != 1) {
    err << "velmora-import: --name needs exactly one export file\n";
    return kExitUsage;
  }

  const fs::path outDir(options.outDir);
  {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec || !fs::is_directory(outDir)) {
      err << "velmora-import: cannot use the output folder " << outDir.string() << ": "
          << (ec ? ec.message() : std::string("not a folder")) << "\n";
      return kExitSomeFailed;
    }
  }

  ImportOptions importOptions;
  importOptions.dsn = options.dsn;
  importOptions.codePage = options.codePage;

  std::vector<ReportNode> nodes;
  std::vector<std::string> layoutFiles;
  std::set<std::string> usedNames;
  for (const fs::path& file : files) {
    const std::string shown = file.string();
    try {
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(file, ec);
      if (ec) throw ImportError(import_errnum::kCannotRead, "cannot read: " + ec.message());
      if (size > kMaxExportBytes) throw ImportError(import_errnum::kCannotRead, "larger than 1 GB, not a report export");
      std::ifstream in(file, std::ios::binary);
      if (!in) throw ImportError(import_errnum::kCannotRead, "cannot open the file");
      std::string bytes(static_cast<std::size_t>(size), '\0');
      in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(in.gcount()));

      std::string name = options.nameGiven ? options.name : file.stem().string();
      ImportedReport report = ImportReport(bytes, name, importOptions);
      // Two exports of the same name: the later one gets a number.
      std::string key = ReportKey(report.name);
      if (usedNames.count(key) != 0) {
        std::string unique;
        for (int n = 2;; ++n) {
          unique = report.name + "_" + std::to_string(n);
          if (usedNames.count(ReportKey(unique)) == 0) {
            key = ReportKey(unique);
            break;
          }
        }
        report.summary.changed.push_back("report name " + report.name + " already imported: named " + unique);
        report.name = unique;
        report.report.name = unique;
      }

      std::string error;
      bool written = true;
      for (const PictureOutput& picture : report.pictures) {
        if (!WriteFile(outDir / picture.fileName, picture.bytes, error)) written = false;
      }
      const std::string layoutName = report.name + ".lyt";
      if (written) written = WriteFile(outDir / layoutName, WriteLayout(report), error);
      PrintSummary(out, report, shown);
      if (!written) {
        err << "velmora-import: " << shown << ": " << error << "\n";
        status = kExitSomeFailed;
        continue;
      }
      out << "  wrote " << layoutName;
      if (!report.pictures.empty()) out << " and " << Plural(static_cast<int>(report.pictures.size()), "picture");
      out << "\n";
      usedNames.insert(key);
      nodes.push_back({report.name, report.subreports});
      layoutFiles.push_back(layoutName);
    } catch (const OperationError& e) {
      err << "velmora-import: " << shown << ": " << e.what() << "\n";
      status = kExitSomeFailed;
    } catch (const std::bad_alloc&) {
      err << "velmora-import: " << shown << ": out of memory\n";
      status = kExitSomeFailed;
    }
  }

  const ReportOrder order = OrderReports(nodes);
  for (const std::string& m : order.messages) err << "velmora-import: " << m << "\n";
  std::string list;
  for (std::size_t i : order.order) list += layoutFiles[i] + "\r\n";
  std::string error;
  if (!WriteFile(outDir / "reports.txt", list, error)) {
    err << "velmora-import: " << error << "\n";
    return kExitSomeFailed;
  }
  std::set<std::string> imported;
  for (const ReportNode& n : nodes) imported.insert(ReportKey(n.name));
  for (const ReportNode& n : nodes) {
    for (const std::string& sub : n.subreports) {
      if (imported.count(ReportKey(sub)) == 0) {
        out << "note: " << n.name << " embeds " << sub
            << ", which was not imported in this run: convert it into the same folder first\n";
      }
    }
  }
  out << "reports.txt: " << Plural(static_cast<int>(order.order.size()), "report") << " in " << outDir.string()
      << (order.messages.empty() ? "" : " (subreport cycle broken, see above)") << "\n";
  return status;
}

}  // namespace velmora::importer
