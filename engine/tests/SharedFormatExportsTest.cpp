// Real Access exports whose text boxes carry display formats, imported,
// converted and printed against SQLite data made for them here: the text
// listing and the PDF show the values in those formats, in the locale the
// report was made in (the French invoice in fr_FR, the others in en_US).
// Each table's rows pass the report's own filter (N° commande > 11072,
// invoices of November 2014).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/LocaleInfo.h"
#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

fs::path sharedExports() { return fs::path(VELMORA_TEST_SOURCE_DIR) / ".." / "shared" / "saveastext"; }

struct FormattedExport {
  const char* file;    // in ../shared/saveastext
  const char* locale;  // the locale it prints in
  const char* sql;     // its record source, made as a table with rows
  // Lines of the text listing ("  name = text"), each in order.
  std::vector<std::string> lines;
  // Texts the PDF's pages show.
  std::vector<std::string> onPages;
};

const std::vector<FormattedExport>& formattedExports() {
  static const std::vector<FormattedExport> exports = {
      {"nw_facture.report", "fr_FR.UTF-8",
       R"sql(CREATE TABLE "Factures" ("N° commande" INTEGER, "Code client" TEXT, "Destinataire" TEXT,
            "Adresse livraison" TEXT, "Pays livraison" TEXT, "Adresse" TEXT, "Pays" TEXT, "Vendeur" TEXT,
            "Date commande" DATE, "À livrer avant" DATE, "Date envoi" DATE, "Nom du messager" TEXT,
            "Réf produit" INTEGER, "Nom du produit" TEXT, "Prix unitaire" NUMERIC, "Quantité" INTEGER,
            "Remise (%)" NUMERIC, "PrixTotal" NUMERIC, "Port" NUMERIC, "Région" TEXT, "Ville" TEXT,
            "Code postal" TEXT, "Ville livraison" TEXT, "Région livraison" TEXT, "Code postal livraison" TEXT,
            "Société" TEXT, "SousTotalFacture" NUMERIC);
          INSERT INTO "Factures" VALUES (11077, 'VINET', 'Vins et alcools Chevalier', '59 rue de l''Abbaye',
            'France', '59 rue de l''Abbaye', 'France', 'Buchanan', '2026-12-17', '2027-01-14', '2026-12-29',
            'Federal Shipping', 11, 'Queso Cabrales', 1234.5, 12, 0.15, 12592.0, 32.38, NULL, 'Reims', '51100',
            'Reims', NULL, '51100', 'Vins et alcools Chevalier', 12592.0);)sql",
       {"  Datecommande = 17-d\u00e9c.-26", "  \u00c0livreravant = 14-janv.-27", "  Prixunitaire = 1\u202f234,50 F",
        "  Quantit\u00e9 = 12", "  Remise = 15%", "  PrixTotal = 12\u202f592,00 F",
        "  SousTotalFacture = 12\u202f592,00 F", "  Port = 32,38 F"},
       // (The group footer's amounts are left off the pages by their layout.)
       {"17-d\u00e9c.-26", "14-janv.-27", "1\u202f234,50 F", "15%", "12\u202f592,00 F"}},
      {"kc_salesbypress.bas", "en_US.UTF-8",
       R"sql(CREATE TABLE "qryRptSalesByPress" ("MachineModel" TEXT, "InvoiceNum" INTEGER, "InvoiceDate" DATE,
            "DocketNum" TEXT, "sellfor" NUMERIC, "markup" NUMERIC, "CompName" TEXT, "SalesRep" TEXT,
            "ProjectName" TEXT, "quotefor" NUMERIC, "TOTSELLFOR" NUMERIC, "TotQuoteFor" NUMERIC);
          INSERT INTO "qryRptSalesByPress" VALUES ('Heidelberg SM74', 1001, '2014-11-17', 'D-7', 1234.5, 0.125,
            'Acme', 'Ann', 'Catalogue', 1000, 1734.5, 1500);
          INSERT INTO "qryRptSalesByPress" VALUES ('Heidelberg SM74', 1002, '2014-11-05', 'D-8', 500, 0.2,
            'Bolt', 'Ben', 'Flyer', 400, 1734.5, 1500);)sql",
       {"  InvoiceDate = 17-Nov-14", "  sellfor = 1234.50", "  discount = 0.13", "  InvoiceDate = 05-Nov-14",
        "  sellfor = 500.00", "  SubTotal = $1,734.50", "  Text27 = $867.25"},
       // Its text boxes have no height in the export (Access grows them):
       // the pages leave them empty whatever their format.
       {}},
      {"kc_reporttype.bas", "en_US.UTF-8",
       R"sql(CREATE TABLE "tblReportType" ("ReportType" TEXT, "Description" TEXT, "Printer" TEXT, "PaperBin" INTEGER,
            "Copies" INTEGER, "DefaultSize" BIT, "Duplex" INTEGER, "ItemLayout" TEXT);
          INSERT INTO "tblReportType" VALUES ('INV', 'Invoice', 'Laser', 1, 2, -1, 0, 'Wide');
          INSERT INTO "tblReportType" VALUES ('LBL', 'Labels', 'Label', 2, 1, 0, 0, 'Six up');)sql",
       {"  AutoDate = Thursday, December 17, 2026", "  AutoTime = 09:45:43 PM", "  DefaultSize = True",
        "  DefaultSize = False"},
       {"Thursday, December 17, 2026", "09:45:43 PM", "True", "False"}},
  };
  return exports;
}

TEST(SharedFormatExports, PrintTheirValuesInTheirFormats) {
  if (!fs::exists(sharedExports())) GTEST_SKIP() << "the shared Access exports are not in " << sharedExports();
  for (const char* name : {"en_US.UTF-8", "fr_FR.UTF-8"})
    if (!LocaleInfo::Exists(name)) GTEST_SKIP() << name << " is not generated (scripts/install-deps.sh)";
  velmora::testing::TempDir work;
  const CommandOutcome imported =
      RunCommand(ShellQuoted(VELMORA_IMPORT_PROGRAM) + " --dsn SharedFormats --out " +
                     ShellQuoted((work.path() / "layouts").string()) + " " + ShellQuoted(sharedExports().string()),
                 work.path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  for (const FormattedExport& e : formattedExports()) {
    const std::string name = fs::path(e.file).stem().string();
    SCOPED_TRACE(name);
    const fs::path folder = work.path() / name;
    fs::create_directories(folder / "config");
    velmora::testing::TempDir dataDir;
    velmora::testing::SqliteDataSource data(dataDir, "SharedFormats", e.sql);
    std::ofstream(folder / "config" / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
    fs::copy_file(work.path() / "layouts" / (name + ".lyt"), folder / (name + ".lyt"));
    std::ofstream(folder / "reports.txt") << (folder / (name + ".lyt")).string() << "\n";
    RunCommand("VELMORA_UI=console XDG_CONFIG_HOME=" + ShellQuoted((folder / "config").string()) + " " +
                   ShellQuoted(VELMORA11_PROGRAM) + " " + ShellQuoted((folder / "reports.txt").string()),
               folder);
    const fs::path rpt = folder / (name + ".rpt");
    ASSERT_TRUE(fs::exists(rpt)) << ReadWhole(folder / "ReportConversion.txt");

    // The listing in the report's locale from the environment, and the
    // pages with the same locale given by --locale: the same texts.
    const std::string render = ShellQuoted(VELMORA_RENDER_BINARY) + " --now '2026-12-17 21:45:43' ";
    const CommandOutcome listed = RunCommand(
        "LC_ALL=" + std::string(e.locale) + " setsid " + render + "--text " + ShellQuoted(rpt.string()), folder);
    ASSERT_TRUE(listed.status == 0 || listed.status == 3) << listed.err;
    std::size_t at = 0;
    for (const std::string& line : e.lines) {
      const std::size_t found = listed.out.find("\n" + line + "\n", at);
      EXPECT_NE(found, std::string::npos) << "no line \"" << line << "\" after offset " << at << " in\n" << listed.out;
      if (found != std::string::npos) at = found + 1;
    }
    const CommandOutcome paged = RunCommand("LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen setsid " + render + "--locale " +
                                                e.locale + " -o " + ShellQuoted((folder / "out.pdf").string()) + " " +
                                                ShellQuoted(rpt.string()) + " >/dev/null; pdftotext " +
                                                ShellQuoted((folder / "out.pdf").string()) + " -",
                                            folder);
    ASSERT_EQ(paged.status, 0) << paged.err;
    // pdftotext gives the narrow no-break space (fr_FR's thousands
    // separator) as a blank.
    auto blanked = [](std::string text) {
      for (std::size_t at = text.find("\u202f"); at != std::string::npos; at = text.find("\u202f", at))
        text.replace(at, 3, " ");
      return text;
    };
    const std::string pdfText = blanked(paged.out);
    for (const std::string& shown : e.onPages) {
      const std::string text = blanked(shown);
      EXPECT_NE(pdfText.find(text), std::string::npos) << "the PDF has no \"" << text << "\":\n" << pdfText;
    }
  }
}

}  // namespace
}  // namespace velmora::engine::test
