// Report objects: field, text, line, box and picture objects.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

using ObjectsTest = SampleReportTest;

// FieldOf looks the field up in the attached table, and the returned object must show that very
// field, so the addresses are compared and not the names.
TEST_F(ObjectsTest, FieldAndTextObjectsKeepTheirSettings) {
  DatabaseTable& orders = Attach(u"Orders");
  DesignerSection& details = report->Sections().Item(u"D");
  FieldObject& f = details.AddFieldObject(FieldOf(orders, u"Amount"), 100, 50);
  EXPECT_EQ(f.Left(), 100);
  EXPECT_EQ(f.Top(), 50);
  EXPECT_EQ(&f.ShownField(), &FieldOf(orders, u"Amount"));
  EXPECT_FALSE(f.Name().empty());
  f.SetName(u"txtAmount");
  f.SetWidth(2880);
  // Zero is a usable height; the refusal test below shows that negative sizes are not.
  f.SetHeight(0);
  EXPECT_EQ(f.Name(), u"txtAmount");
  EXPECT_EQ(f.Width(), 2880);
  EXPECT_EQ(f.Height(), 0);
  // The font is edited in a local variable and handed back with SetFont, so the comparison after
  // it covers name, size and weight together.
  DesignerFont font = f.Font();
  EXPECT_EQ(font.Name(), u"Arial");
  font.SetSize(10.5);
  font.SetBold(true);
  f.SetFont(font);
  EXPECT_EQ(f.Font(), font);
  f.SetSuppress(true);
  EXPECT_TRUE(f.Suppress());

  TextObject& t = report->Sections().Item(u"PH").AddTextObject(u"Amount", 100, 0);
  EXPECT_EQ(t.TextValue(), u"Amount");
  // The two objects lie in different sections, D and PH, and still get different default names,
  // because names are shared by the whole report.
  EXPECT_NE(t.Name(), f.Name());
  EXPECT_EQ(report->Sections().Item(u"PH").ObjectCount(), 1u);
  // The reference returned by AddTextObject must be the object the section holds, so a setter
  // called on it changes the report itself.
  EXPECT_EQ(&report->Sections().Item(u"PH").ObjectAt(0), &t);
  TextObject& empty = details.AddTextObject(u"", 0, 0);
  EXPECT_EQ(empty.TextValue(), u"");
}

// The two objects are put in different sections, so a check that looked through one section alone
// would miss the clash.
TEST_F(ObjectsTest, ObjectNamesAreUniqueInTheReportIgnoringCase) {
  DesignerSection& rh = report->Sections().Item(u"RH");
  DesignerSection& rf = report->Sections().Item(u"RF");
  TextObject& a = rh.AddTextObject(u"a", 0, 0);
  TextObject& b = rf.AddTextObject(u"b", 0, 0);
  a.SetName(u"lblTitle");
  ExpectDesignerError(designer_errnum::kDuplicateName, [&] { b.SetName(u"LBLTITLE"); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { b.SetName(u""); });
  a.SetName(u"lblTitle");  // an object may keep its own name
  // Default names never clash with names given by hand.
  b.SetName(u"Text3");
  // This is the third text object added here, so a default name taken from a plain count would be
  // Text3, which b already holds.
  TextObject& c = rh.AddTextObject(u"c", 0, 0);
  EXPECT_NE(c.Name(), u"Text3");
  EXPECT_NE(c.Name(), u"lblTitle");
}

// Names are kept in an index (checking a name must not walk every object:
// a report of 32,000 labels took seconds per label). Renaming frees the old
// name, and an object may change the case of its own name.
TEST_F(ObjectsTest, RenamedObjectsFreeTheirOldNames) {
  DesignerSection& details = report->Sections().Item(u"D");
  TextObject& a = details.AddTextObject(u"a", 0, 0);
  TextObject& b = details.AddTextObject(u"b", 0, 0);
  // The default name is kept before the rename, since b and later a must be able to take it over.
  const Text first = a.Name();
  a.SetName(u"lblOne");
  b.SetName(first);  // free again
  EXPECT_EQ(b.Name(), first);
  // The new spelling differs from the old one by case alone. The check must not see the object as
  // its own duplicate, and the new spelling must be stored.
  a.SetName(u"LBLONE");
  EXPECT_EQ(a.Name(), u"LBLONE");
  ExpectDesignerError(designer_errnum::kDuplicateName, [&] { b.SetName(u"lblone"); });
  // The names now move in a circle: a leaves lblOne, b takes it and so gives up the first default
  // name, and a takes that one back. A stale index entry at any step would raise a duplicate
  // error.
  a.SetName(u"lblTwo");
  b.SetName(u"lblOne");
  ExpectDesignerError(designer_errnum::kDuplicateName, [&] { a.SetName(u"LblOne"); });
  a.SetName(first);  // freed by b's rename
  // The default names made here must step around the names already in use, including the default
  // name that was freed and taken again.
  for (int i = 0; i < 1000; ++i) details.AddTextObject(u"x", 0, 0);
  std::set<Text> names;
  // Folding the case makes names that differ by case alone fall together. With the two objects
  // from above there are 1002, so one clash would leave 1001 names in the set.
  for (std::size_t i = 0; i < details.ObjectCount(); ++i) names.insert(foldCase(details.ObjectAt(i).Name()));
  EXPECT_EQ(names.size(), details.ObjectCount());
}

TEST_F(ObjectsTest, ObjectSettingsRefuseNegativeSizesAndUnknownCodes) {
  DesignerSection& d = report->Sections().Item(u"D");
  TextObject& t = d.AddTextObject(u"x", 0, 0);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetWidth(-60); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetHeight(-1); });
  // Line style codes run from 0 to 4: 5 and -1 are the nearest values outside, and the loop below
  // sets all five that are allowed.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetLeftLineStyle(5); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetBottomLineStyle(-1); });
  // Alignment 4 is accepted further down, so 5 is the first code above the range.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetHorAlignment(5); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetTextSetting("leftPadding", -1); });
  // Paddings have an upper bound as well as a lower one: 22 * 1440 + 1 is 31681 and is refused.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetTextSetting("topPadding", 22 * 1440 + 1); });
  // Setting names are matched with their case, unlike object names: leftPadding is known,
  // LeftPadding is not.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetTextSetting("LeftPadding", 10); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { t.SetTextSetting("margin", 10); });
  t.SetLeft(-30);  // positions may be negative
  EXPECT_EQ(t.Left(), -30);
  for (int style = 0; style <= 4; ++style) t.SetTopLineStyle(style);
  t.SetHorAlignment(4);

  // A line is given by its two end points and stored as position and size: 4000 - 1000 gives the
  // width 3000, and 500 - 500 the height 0.
  LineObject& line = d.AddLineObject(1000, 500, 4000, 500);
  EXPECT_EQ(line.Width(), 3000);
  EXPECT_EQ(line.Height(), 0);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { line.SetLineThickness(-1); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { line.SetLineStyle(9); });
  line.SetLineThickness(0);
  // The corners become a size in the same way: 3030 - 970 is 2060 and 1530 - 470 is 1060.
  BoxObject& box = d.AddBoxObject(970, 470, 3030, 1530);
  EXPECT_EQ(box.Left(), 970);
  EXPECT_EQ(box.Width(), 2060);
  EXPECT_EQ(box.Height(), 1060);
  box.SetFillColor(255);
  // The second point may not lie left of or above the first: 9 - 10 would give a width of -1.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { d.AddLineObject(10, 0, 9, 0); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { d.AddBoxObject(0, 10, 10, 9); });
  // The distance is 4294967295, while a signed 32-bit number ends at 2147483647, so the
  // subtraction must not be done in 32 bits before the check.
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { d.AddLineObject(INT32_MIN, 0, INT32_MAX, 0); });  // width does not fit
  // The last valid index is ObjectCount() - 1; one past it must raise an error and not read beyond
  // the list.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { d.ObjectAt(d.ObjectCount()); });
}

TEST_F(ObjectsTest, FieldObjectForAFieldOfAnotherReportIsRefused) {
  auto other = app->NewReport();
  FormulaField& foreign = other->Formulas().Add(u"Formula1", u"1");
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { report->Sections().Item(u"RH").AddFieldObject(foreign, 9000, 0); });
  // The refusal must come before the object is put into the section, or a half-made object would
  // stay behind.
  EXPECT_EQ(report->Sections().Item(u"RH").ObjectCount(), 0u);
}

struct PictureCase {
  const char* file;
  std::string bytes;
  int widthPixels, heightPixels;
};

TEST_F(ObjectsTest, PicturesOfUsableImagesAreEmbeddedWithTheirPixelSize) {
  const PictureCase cases[] = {
      {"logo.png", MakePng(4, 3), 4, 3},
      {"wide.png", MakePng(300, 2), 300, 2},
      {"logo.bmp", MakeBmp(5, 7), 5, 7},
      {"photo.jpg", MakeJpeg(16, 9), 16, 9},
      {"dot.gif", MakeGif(), 1, 1},
  };
  DesignerSection& rh = report->Sections().Item(u"RH");
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.file);
    dir.write(c.file, c.bytes);
    PictureObject& p = rh.AddPictureObject(PathOf(c.file), 100, 200);
    EXPECT_EQ(p.Left(), 100);
    EXPECT_EQ(p.Top(), 200);
    // One pixel becomes 15 report units, so the 4 x 3 picture is 60 wide and 45 high, and the 300
    // pixels of wide.png become 4500.
    EXPECT_EQ(p.Width(), c.widthPixels * 15);
    EXPECT_EQ(p.Height(), c.heightPixels * 15);
    p.SetXScaling(0.75);
    // Zero is accepted as a scale, a negative number is not. NaN needs its own check: it compares
    // false with everything, so a test for "below zero" alone would let it through.
    p.SetYScaling(0);
    p.SetLeftCropping(-250);  // a picture smaller than its frame
    p.SetRightCropping(250);
    ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { p.SetXScaling(-1); });
    ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { p.SetYScaling(std::nan("")); });
  }
  EXPECT_EQ(rh.ObjectCount(), std::size(cases));
}

TEST_F(ObjectsTest, MissingOrUnusablePictureFilesAreRefused) {
  const std::string png = MakePng(8, 8);
  dir.write("notes.png", "This is a text file, not a picture.\n");
  dir.write("empty.png", "");
  dir.write("truncated.png", png.substr(0, png.size() / 2));
  // The first 8 bytes are the PNG signature, so the file is recognised as a PNG and must then fail
  // on what follows.
  dir.write("garbled.png", png.substr(0, 8) + std::string(64, 'x'));
  std::string huge = MakePng(1, 1);
  // The width starts at byte 16, after the 8-byte signature and the length and type of the first
  // chunk, 4 bytes each. Hex 2710 is 10000. The length 8 is given because the bytes contain zeros.
  huge.replace(16, 8, std::string("\x00\x00\x27\x10\x00\x00\x27\x10", 8));  // 10000 x 10000 in IHDR
  dir.write("huge.png", huge);
  // Found by fuzzing: a JPEG Huffman table of 257 codes, which the decoder
  // would build past the end of its table.
  dir.write("huffman.jpg", std::string("\xff\xd8\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xc4\xff\xff\x01\x00\x00\xd6\x46\x6d\x30\x61\x01\x00\x42\x30\x4d", 91));
  dir.write("fake.jpg", std::string("\xFF\xD8\xFF", 3) + std::string(40, '\0'));
  std::filesystem::create_directory(dir.path() / "folder.png");
  struct Case {
    const char* file;
    std::int32_t number;
  };
  const Case cases[] = {
      {"absent.png", designer_errnum::kFileNotFound}, {"folder.png", designer_errnum::kFileNotFound},
      {"notes.png", designer_errnum::kBadImage},      {"empty.png", designer_errnum::kBadImage},
      {"truncated.png", designer_errnum::kBadImage},  {"garbled.png", designer_errnum::kBadImage},
      {"fake.jpg", designer_errnum::kBadImage},       {"huge.png", designer_errnum::kBadImage},
      {"huffman.jpg", designer_errnum::kBadImage},
  };
  DesignerSection& rh = report->Sections().Item(u"RH");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The helper returns the error's text, which must name the file so that a user can tell which
    // picture failed.
    const Text d = ExpectDesignerError(c.number, [&] { rh.AddPictureObject(PathOf(c.file), 0, 0); });
    EXPECT_NE(d.find(fromUtf8(c.file)), Text::npos) << toUtf8(d);
  }
  // Only the size bytes were changed, so the chunk's checksum no longer fits them. The message
  // must still speak of the pixels, not of a damaged file.
  EXPECT_NE(ExpectDesignerError(designer_errnum::kBadImage, [&] { rh.AddPictureObject(PathOf("huge.png"), 0, 0); })
                .find(u"million pixels"),
            Text::npos);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { rh.AddPictureObject(u"", 0, 0); });
  dir.write("real.png", MakePng(2, 2));
  // Code that takes the path as a C string would stop at the null character and open real.png,
  // which exists and is a usable picture. The length 5 keeps the null and the four characters
  // after it.
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { rh.AddPictureObject(PathOf("real.png") + Text(u"\0.txt", 5), 0, 0); });
  EXPECT_EQ(rh.ObjectCount(), 0u);
}

}  // namespace
}  // namespace velmora::designer::test
