// Every real query export of the shared corpus is read and listed: as a
// view, or with the reason it is not one; none is left out or unreadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/MigrateCommand.h"

namespace velmora::migrate {
namespace {

using namespace testing;

TEST(QueryExportsCorpus, EveryExportIsListedWithItsOutcome) {
  std::string reason;
  const std::string folder = SharedFolder("saveastext-queries", reason);
  if (folder.empty()) GTEST_SKIP() << reason;
  std::ostringstream out, err;
  const int status = RunMigrateCommand({"--queries-from", folder, "--print-sql", "--dialect", "postgresql"}, out, err,
                                       false);
  EXPECT_TRUE(status == kExitComplete || status == kExitIncomplete) << err.str();
  const std::string summary = err.str();
  int exports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".bas") continue;
    ++exports;
    const std::string name = entry.path().stem().string();
    const bool listed = summary.find("\n  migrated      " + name + "\n") != std::string::npos ||
                        summary.find("\n  not migrated  " + name + ": ") != std::string::npos;
    EXPECT_TRUE(listed) << name << " is not in the summary";
    // Every export whose SQL can be had shows it for the reader of the statements.
    EXPECT_EQ(summary.find("  not migrated  " + name + ": " + name + ".bas cannot be read"), std::string::npos);
  }
  EXPECT_EQ(exports, 40);
  EXPECT_NE(summary.find("of 40 migrated as views"), std::string::npos) << summary;

  // What keeps a query from being a view, one example of each kind.
  const std::pair<const char*, const char*> reasons[] = {
      {"brs_comm_sync_proc_passthrough", "a pass-through query"},
      {"it_ConsumiPivotMese", "a crosstab query"},
      {"fr_Commandes_trimestrielles_par_produit", "a crosstab query"},
      {"brs_MakeTable_zzzSmallEQDet", "a make-table query"},
      {"veg_MakeTable_temp_Route_Transect_AverageCover", "a make-table query"},
      {"da_Append_tblFinpost_SumYear_Local", "an append query"},
      {"pos_AppendAudit_ScanBatchTotals", "an append query"},
      {"fleet_Update_Units_from_UPloadTRACTOR", "an update query"},
      {"cable_Delete_BOMComps_ByOpSeq", "a delete query"},
      {"pos_SalesByDepartment_parCashier", "a parameter query (parCashier Long)"},
      {"fr_Ventes_par_employe_et_par_pays", "a parameter query ([Date début] DateTime, [Date fin] DateTime)"},
      {"mfg_ParentsByDescripFilter", "it reads a form's control"},
  };
  for (const auto& [name, why] : reasons) {
    EXPECT_NE(summary.find(std::string("  not migrated  ") + name + ": " + why), std::string::npos) << name;
  }
  // The designer form rebuilt: the French Northwind's order subtotals.
  EXPECT_NE(out.str().find("-- SELECT DISTINCTROW [Détails commandes].[N° commande], "
                           "Sum(CCur([Prix unitaire]*[Quantité]*(1-[Remise (%)])/100)*100) AS SousTotal\n"
                           "-- FROM [Détails commandes]\n"
                           "-- GROUP BY [Détails commandes].[N° commande];"),
            std::string::npos);
}

}  // namespace
}  // namespace velmora::migrate
