// The layout syntax as one module: what the writer writes, the reader reads
// back as it was written; and a layout the reader reads (the examples) is
// written again into text that reads back the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "access/LayoutTextReader.h"
#include "access/LayoutTextWriter.h"

namespace velmora::access {
namespace {

// A block as the reader gives it, in UTF-8.
struct ReadBlock {
  std::string kind;
  std::string name;
  std::vector<std::pair<std::string, std::string>> properties;
  bool operator==(const ReadBlock&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadBlock& block) {
  out << "Begin " << block.kind << " [" << block.name << "]";
  for (const auto& [name, value] : block.properties) out << " " << name << "=[" << value << "]";
  return out;
}

std::vector<ReadBlock> Read(const Text& text) {
  const ScannedLayout scanned = ScanLayout(text);
  if (scanned.failure) std::rethrow_exception(scanned.failure);
  std::vector<ReadBlock> blocks;
  for (const ScannedLayout::Block& b : scanned.blocks) {
    ReadBlock block{toUtf8(b.kind), toUtf8(b.name), {}};
    for (std::size_t i = b.first; i < b.first + b.count; ++i)
      block.properties.emplace_back(toUtf8(scanned.properties[i].name), toUtf8(scanned.properties[i].value));
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// A block to write: its properties, then its nested blocks.
struct WrittenProperty {
  std::string name;
  std::string value;
  bool quoted;
};
struct WrittenBlock {
  std::string kind;
  std::string name;
  std::vector<WrittenProperty> properties;
  std::vector<WrittenBlock> children;
};

void Write(LayoutTextWriter& writer, const WrittenBlock& block) {
  writer.Begin(block.kind, block.name);
  for (const WrittenProperty& p : block.properties) {
    if (p.quoted) {
      writer.Quoted(p.name, p.value);
    } else {
      writer.Bare(p.name, p.value);
    }
  }
  for (const WrittenBlock& child : block.children) Write(writer, child);
  writer.End();
}

// The reader does not track nesting: it gives the blocks in file order.
void Flatten(const WrittenBlock& block, std::vector<ReadBlock>& out) {
  ReadBlock read{block.kind, block.name, {}};
  for (const WrittenProperty& p : block.properties) read.properties.emplace_back(p.name, p.value);
  out.push_back(std::move(read));
  for (const WrittenBlock& child : block.children) Flatten(child, out);
}

// Every kind of line and value the grammar has: blocks with and without a
// name, empty and nested three deep, siblings; quoted values that are empty,
// padded, hold quotes, " = ", a tab, a trailing " _", the words Begin and
// End, letters beyond ASCII; bare numbers, negative and with a fraction;
// names that start with Begin or End.
const WrittenBlock kEveryLine{
    "Report",
    "rptEvery",
    {{"RecordSource", "SELECT * FROM Orders", true},
     {"DataSource", "ODBC:Northwind", true},
     {"RecordFilter", "", true},
     {"LeftMargin", "1440", false},
     {"BottomMargin", "1080.5", false}},
    {{"Group", "GroupLevel1", {{"Field", "=Year([OrderDate])", true}, {"Order", "Descending", true}}, {}},
     {"Section",
      "PageHeader",
      {{"Height", "700", false}, {"ForceNewPage", "Before", true}},
      {{"Label",
        "lblPage",
        {{"Caption", "=\"Page \" & [Page] & \" of \" & [Pages]", true},
         {"FontName", "  padded  ", true},
         {"Tag", "a = b", true},
         {"StatusBarText", "tab\there", true},
         {"ControlTipText", "continues _", true},
         {"ShortcutMenuBar", "Begin", true},
         {"Description", "End", true},
         {"Comment", "R\xC3\xA9" "capitulatif \xC4\x80", true},
         {"BeginTime", "1", false},
         {"EndTime", "2", false},
         {"ForeColor", "-2147483633", false},
         {"Left", "-1", false}},
        {{"Page", "", {{"Index", "0", false}}, {}}}},
       {"PageBreak", "pgbBreak", {}, {}}}},
     {"Section", "ReportDetail", {}, {}}}};

TEST(LayoutSyntax, WhatIsWrittenReadsBackAsWritten) {
  LayoutTextWriter writer;
  Write(writer, kEveryLine);
  const std::string text = std::move(writer).Take();
  std::vector<ReadBlock> expected;
  Flatten(kEveryLine, expected);
  EXPECT_EQ(Read(fromUtf8(text)), expected);
}

TEST(LayoutSyntax, WriterWritesTheHeaderFourBlanksPerLevelAndCrLf) {
  LayoutTextWriter writer;
  writer.Begin("Report", "rptA");
  writer.Quoted("Caption", "x");
  writer.Begin("Section", "");
  writer.Bare("Height", "10");
  writer.End();
  writer.End();
  EXPECT_EQ(std::move(writer).Take(),
            "Version = 20\r\nBegin Report rptA\r\n    Caption = \"x\"\r\n    Begin Section\r\n        Height = 10\r\n"
            "    End\r\nEnd\r\n");
}

TEST(LayoutSyntax, WriterRefusesWhatTheReaderWouldLose) {
  {
    LayoutTextWriter writer;
    writer.Begin("Report", "rptA");
    writer.Begin("Section", "ReportDetail");
    writer.End();
    EXPECT_THROW(writer.Bare("Width", "1"), std::logic_error) << "a property after a nested block belongs to none";
  }
  {
    LayoutTextWriter writer;
    EXPECT_THROW(writer.Bare("Width", "1"), std::logic_error) << "outside every block";
    EXPECT_THROW(writer.End(), std::logic_error);
  }
  {
    LayoutTextWriter writer;
    writer.Begin("Report", "rptA");
    EXPECT_THROW(std::move(writer).Take(), std::logic_error) << "a block left open";
  }
}

std::filesystem::path SourceDir() {
  const char* dir = std::getenv("VELMORA_SOURCE_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(VELMORA_TEST_SOURCE_DIR);
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every value written quoted: the reader drops only the enclosing quotes,
// so whatever it read comes back.
std::string WriteFlat(const std::vector<ReadBlock>& blocks) {
  LayoutTextWriter writer;
  for (const ReadBlock& block : blocks) {
    writer.Begin(block.kind, block.name);
    for (const auto& [name, value] : block.properties) writer.Quoted(name, value);
    writer.End();
  }
  return std::move(writer).Take();
}

TEST(LayoutSyntax, EveryExampleLayoutReadWrittenAndReadAgainIsEqual) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "examples")) {
    if (entry.path().extension() != ".lyt") continue;
    ++examples;
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<ReadBlock> first = Read(decodeInputFile(Bytes(entry.path())));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Read(fromUtf8(WriteFlat(first))), first);
  }
  EXPECT_GE(examples, 6);
}

}  // namespace
}  // namespace velmora::access
