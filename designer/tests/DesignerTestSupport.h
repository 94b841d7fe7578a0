// Helpers shared by the designer's tests: a report on the sample SQLite
// data source, error expectations and small image files made on the spot.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "designer/ReportDesigner.h"
#include "testing/TestDataSource.h"

namespace velmora::designer::test {

inline constexpr char16_t kDriver[] = u"crdb_odbc.dll";

// A data source name not used before in this process. unixODBC caches what
// it read from odbc.ini per data source name for a while, so each fixture
// names its own.
std::string FreshDsn();

// Runs call and expects a DesignerError with that number; returns its
// description ("" when nothing or something else was thrown).
Text ExpectDesignerError(std::int32_t number, const std::function<void()>& call);

// A PNG file of width x height pixels (RGB, stored deflate blocks).
std::string MakePng(int width, int height);
// A 24-bit BMP file of width x height pixels.
std::string MakeBmp(int width, int height);
// A baseline JPEG file of width x height pixels (written by stb_image_write).
std::string MakeJpeg(int width, int height);
// The smallest GIF: one transparent pixel.
std::string MakeGif();

// A temporary folder with the sample database as a fresh data source,
// a designer application and a new report.
class SampleReportTest : public ::testing::Test {
 protected:
  SampleReportTest();

  // Attaches a sample table through ODBC.
  DatabaseTable& Attach(const Text& table);
  // The field of that name of table (fails the test when missing).
  static DatabaseField& FieldOf(DatabaseTable& table, TextView name);
  Text PathOf(const std::string& name) const { return fromUtf8((dir.path() / name).string()); }

  Text Dsn() const { return fromUtf8(source.dsn()); }

  velmora::testing::TempDir dir;
  velmora::testing::SqliteDataSource source;
  std::unique_ptr<DesignerApplication> app;
  std::unique_ptr<DesignerReport> report;
};

}  // namespace velmora::designer::test
