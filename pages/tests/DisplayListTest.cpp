// The display list the layout hands a page target: what a known report's
// pages hold, item by item, in twips on the page. No Qt: the layout is read
// as any other target (a spreadsheet, HTML) would read it.
#include <gtest/gtest.h>

#include <sstream>

#include "designer/inhouse/Objects.h"
#include "designer/inhouse/Sections.h"
#include "pages/tests/LayoutTestSupport.h"

namespace velmora::pages::test {
namespace {

using namespace designer::inhouse;

// Packs a colour with red in the lowest byte, so rgb(0, 0, 128) is 128 * 65536 = 8,388,608 and is
// expected back as #000080.
constexpr std::int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

std::string show(const Rect64& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
std::string show(Colour c) {
  // Exactly enough for the hash sign, six hex digits and the closing zero.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", c.red, c.green, c.blue);
  return hex;
}
std::string show(LineStyle s) {
  // Indexed by the enum's value, so the order must follow LineStyle. A line set to style 3 below
  // is expected as "dashed".
  const char* names[] = {"none", "single", "double", "dashed", "dotted"};
  return names[int(s)];
}

// One line per item: what it is, where, and how it looks.
std::string describe(const DisplayItem& item) {
  // An item holds at most one kind of content, so the kinds are tried in turn until one matches.
  std::ostringstream out;
  if (const auto* fill = item.As<SectionFill>()) {
    out << "fill " << show(item.frame) << " " << show(fill->colour);
  } else if (const auto* text = item.As<TextRun>()) {
    const char* aligns[] = {"left", "centre", "right", "justify"};
    out << "text \"" << toUtf8(text->text) << "\" in " << show(text->box) << " " << toUtf8(text->font.family)
        << " " << text->font.points << "pt" << (text->font.Bold() ? " bold" : "")
        << (text->font.italic ? " italic" : "") << (text->font.underline ? " underlined" : "") << " "
        << aligns[int(text->align)] << " " << show(text->colour);
  } else if (const auto* line = item.As<LineShape>()) {
    out << "line (" << line->from.x << "," << line->from.y << ")-(" << line->to.x << "," << line->to.y << ") "
        << show(line->style) << " " << line->width << " " << show(line->colour);
  } else if (const auto* box = item.As<BoxShape>()) {
    out << "box " << show(item.frame) << " " << show(box->style) << " " << box->width << " "
        << show(box->colour) << " fill " << (box->fill ? show(*box->fill) : "none");
  } else if (const auto* picture = item.As<PictureShape>()) {
    out << "picture " << show(item.frame) << " " << picture->format << " " << picture->widthPixels << "x"
        << picture->heightPixels << " crop left " << picture->cropping.left << " scale " << picture->xScale
        << "x" << picture->yScale << " " << toUtf8(picture->fileName) << " " << picture->bytes->size()
        << " bytes";
  } else {
    // An item with no content of its own, which is what a picture that does not decode becomes.
    out << "frame " << show(item.frame);
  }
  // The parts from here on are written only when the item has them, so an expected line without
  // "shadow" or "clipped to" also checks that they are absent.
  if (item.back) out << " back " << show(*item.back);
  if (item.border.Any())
    out << " border " << show(item.border.left) << "/" << show(item.border.right) << "/" << show(item.border.top)
        << "/" << show(item.border.bottom) << " " << show(item.border.colour);
  if (item.shadow) out << " shadow";
  if (item.clipped) out << " clipped to " << show(item.clip);
  return out.str();
}

// Gives the section as its in-house type, whose AddPicture takes an image built in memory, so
// these tests need no picture file. The section must exist in the report.
InHouseSection& sectionNamed(InHouseReport& report, TextView name) {
  auto& list = report.SectionListImpl();
  return list.Section(list.IndexOf(name));
}

std::vector<std::string> describe(const DisplayPage& page) {
  std::vector<std::string> lines;
  for (const DisplayItem& item : page.items) lines.push_back(describe(item));
  return lines;
}

// A report header with one object of each kind over a coloured band, a
// details section that starts a new page, and "Page n of m" in the page footer.
struct KnownReport {
  // The report must outlive the run made from it, so the two are kept together.
  std::unique_ptr<InHouseReport> report;
  std::vector<FakeInstance> run;
};

KnownReport MakeKnownReport() {
  KnownReport k;
  k.report = NewReport({{"RH", 2000}, {"D", 600}, {"PF", 400}});
  auto& rh = k.report->Sections().Item(u"RH");
  rh.SetBackColor(rgb(0, 0, 128));
  auto& title = AddText(*k.report, u"RH", u"Quarterly sales", 100, 200, 2880, 300, 12);
  title.SetHorAlignment(2);
  title.SetTextColor(rgb(255, 0, 0));
  title.SetLeftLineStyle(1);
  // The font is changed in a copy and set back, as changing the copy alone leaves the title as it
  // was.
  designer::DesignerFont bold = title.Font();
  bold.SetBold(true);
  title.SetFont(bold);
  AddField(*k.report, u"RH", 3000, 200, 2000, 300);  // a number: right aligned
  auto& line = static_cast<InHouseLineObject&>(rh.AddLineObject(0, 800, 5000, 800));
  line.SetLineColor(rgb(0, 255, 0));
  line.SetLineThickness(30);
  line.SetLineStyle(3);
  // The arguments are two corners, not a corner and a size: the box is 1500 wide and 600 tall.
  auto& box = static_cast<InHouseBoxObject&>(rh.AddBoxObject(0, 1000, 1500, 1600));
  box.SetFillColor(rgb(255, 255, 0));
  box.SetLineColor(rgb(0, 0, 255));
  box.SetLineThickness(30);
  box.SetHasDropShadow(true);
  EmbeddedImage image;
  image.fileName = u"logo.png";
  image.format = "png";
  image.widthPixels = 40;
  image.heightPixels = 20;
  // Nineteen bytes that are no PNG at all. The frame comes from the pixel counts instead: 40 x 20
  // pixels at 15 twips each make 600 x 300 twips.
  image.data = std::make_shared<const std::string>("the picture's bytes");
  auto& picture = sectionNamed(*k.report, u"RH").AddPicture(image, 2000, 1000);
  picture.SetLeftCropping(15);
  // Neither scaling nor cropping resizes the frame here. Both travel with the item for the target
  // to apply, and the frame stays 600 twips wide.
  picture.SetXScaling(2);

  k.report->Sections().Item(u"D").SetNewPageBefore(true);
  AddText(*k.report, u"D", u"Details", 0, 100);
  AddField(*k.report, u"PF", 0, 50, 4000);

  // The key 1 is the field's place among the header's objects, counted from 0 with the title
  // first. Marking the same place as numeric is what gives the right alignment expected below.
  FakeInstance header{u"RH", {{1, u"1,234.50"}}};
  header.numeric[1] = true;
  FakeInstance footer{u"PF"};
  // Object 0 of the footer, its only field, shows the page number and the page count.
  footer.pageOfPages = {0};
  // The footer is listed once, after the details, though both pages are expected to carry it.
  k.run = {header, {u"D"}, footer};
  return k;
}

TEST(DisplayListTest, KnownReportPagesHoldTheirItemsInPageTwips) {
  KnownReport k = MakeKnownReport();
  const PageGeometry geometry = ComputeGeometry(k.report->Settings(), Paper::Letter);
  RecordingTarget target;
  const PageRunResult result = RenderPages(*k.report, geometry, FakeRun(*k.report, k.run), target);
  EXPECT_EQ(result.pages, 2);
  EXPECT_EQ(result.passes, 2);  // the footer shows a field
  // The target sees each page once, although the total in "Page 1 of 2" takes a second pass over
  // the run.
  ASSERT_EQ(target.numbers, (std::vector<int>{1, 2}));

  // Margins of an inch: the report header's top left corner is at (1440, 1440);
  // the body is 9360 twips wide; the footer's 400 twips end the body at 14400.
  const std::vector<std::string> page1 = {
      "fill (1440,1440)-(10800,3440) #000080 clipped to (1440,1440)-(10800,3440)",
      "text \"Quarterly sales\" in (1570,1640)-(4420,1940) DejaVu Sans 12pt bold centre #FF0000 "
      "border single/none/none/none #000000",
      "text \"1,234.50\" in (4440,1640)-(6440,1940) DejaVu Sans 10pt right #000000",
      "line (1440,2240)-(6440,2240) dashed 30 #00FF00 clipped to (1440,1440)-(10800,3440)",
      "box (1440,2440)-(2940,3040) single 30 #0000FF fill #FFFF00 shadow clipped to (1440,1440)-(10800,3440)",
      "picture (3440,2440)-(4040,2740) png 40x20 crop left 15 scale 2x1 logo.png 19 bytes",
      "text \"Page 1 of 2\" in (1440,14050)-(5440,14350) DejaVu Sans 10pt left #000000 "
      "clipped to (1440,14000)-(10800,14400)",
  };
  // The title is placed at 1440 + 100 = 1540, but its box starts at 1570: the left border takes 30
  // twips, while the right edge stays at 1540 + 2880 = 4420.
  EXPECT_EQ(describe(target.pages[0]), page1);
  const std::vector<std::string> page2 = {
      "text \"Details\" in (1440,1540)-(4320,1840) DejaVu Sans 10pt left #000000 "
      "clipped to (1440,1440)-(10800,2040)",
      "text \"Page 2 of 2\" in (1440,14050)-(5440,14350) DejaVu Sans 10pt left #000000 "
      "clipped to (1440,14000)-(10800,14400)",
  };
  EXPECT_EQ(describe(target.pages[1]), page2);

  // Each item remembers where its section's coordinates start on the page.
  EXPECT_EQ(target.pages[0].items[1].origin, (Point{1440, 1440}));
  // The last item belongs to the footer, whose band starts at 14400 - 400.
  EXPECT_EQ(target.pages[0].items.back().origin, (Point{1440, 14000}));
  // The picture shares the report's bytes.
  const auto* picture = target.pages[0].items[5].As<PictureShape>();
  // Stops the test here if item 5 is no picture, before the pointer is used.
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(*picture->bytes, "the picture's bytes");
}

TEST(DisplayListTest, SectionCutByAPageBreakShowsItsPartOnEachPage) {
  // 30,000 twips of details with a back colour on a body of 12,960: three pages.
  auto report = NewReport({{"D", 30000}});
  report->Sections().Item(u"D").SetBackColor(rgb(0, 128, 0));
  AddText(*report, u"D", u"Top", 0, 0);
  AddText(*report, u"D", u"Middle", 0, 14000);
  AddText(*report, u"D", u"Deep", 0, 29000);
  const PageGeometry geometry = ComputeGeometry(report->Settings(), Paper::Letter);
  RecordingTarget target;
  RenderPages(*report, geometry, FakeRun(*report, {{u"D"}}), target);
  ASSERT_EQ(target.pages.size(), 3u);
  // Page 2 shows the section from 12,960 to 25,920: its origin lies that far above the body.
  const std::vector<std::string> page2 = {
      "fill (1440,-11520)-(10800,18480) #008000 clipped to (1440,1440)-(10800,14400)",
      "text \"Middle\" in (1440,2480)-(4320,2780) DejaVu Sans 10pt left #000000 "
      "clipped to (1440,1440)-(10800,14400)",
  };
  // The fill keeps the whole section's frame, from -11,520 to -11,520 + 30,000 = 18,480, and only
  // the clip cuts it to the page. The text lands at -11,520 + 14,000 = 2,480.
  EXPECT_EQ(describe(target.pages[1]), page2);
  EXPECT_EQ(target.pages[1].items[0].origin, (Point{1440, 1440 - 12960}));
  const std::vector<std::string> page3 = {
      "fill (1440,-24480)-(10800,5520) #008000 clipped to (1440,1440)-(10800,5520)",
      "text \"Deep\" in (1440,4520)-(4320,4820) DejaVu Sans 10pt left #000000 "
      "clipped to (1440,1440)-(10800,5520)",
  };
  // The origin is now 1440 - 25,920 = -24,480. Only 4,080 twips of the section are left, so the
  // clip ends at 5,520 instead of at the foot of the body.
  EXPECT_EQ(describe(target.pages[2]), page3);
}

// Stands in for a target's fonts and pictures: one family is missing, and
// no picture decodes.
class StandInResolver final : public ContentResolver {
 public:
  const Text& ResolveFamily(const Text& family) override {
    asked.push_back(toUtf8(family));
    static const Text standIn = u"Stand-in Sans";
    return family == u"Missing Sans" ? standIn : family;
  }
  bool Decodes(const PictureShape& picture) override {
    asked.push_back("picture " + toUtf8(picture.fileName));
    return false;
  }
  std::vector<std::string> asked;
};

// Hands the layout its resolver and keeps a copy of each page, so the test can compare what was
// asked with what was placed.
class ResolvingTarget final : public PageTarget {
 public:
  void Page(int, const DisplayPage& page) override { pages.push_back(page); }
  ContentResolver* Resolver() override { return &resolver; }
  StandInResolver resolver;
  std::vector<DisplayPage> pages;
};

TEST(DisplayListTest, TargetResolvesFontsAndPicturesAsItemsArePlaced) {
  auto report = NewReport({{"RH", 1000}});
  auto& missing = AddText(*report, u"RH", u"Heading", 0, 0);
  designer::DesignerFont font = missing.Font();
  font.SetName(u"Missing Sans");
  missing.SetFont(font);
  EmbeddedImage image;
  image.fileName = u"broken.png";
  image.format = "png";
  image.widthPixels = 10;
  image.heightPixels = 10;
  image.data = std::make_shared<const std::string>("not a picture");
  auto& picture = sectionNamed(*report, u"RH").AddPicture(image, 0, 400);
  // The back colour belongs to the item, not to the picture's content, so it must survive when the
  // picture does not decode.
  picture.SetBackColor(rgb(255, 255, 255));
  // Added after the picture, so the expected order of questions is text, picture, text.
  AddText(*report, u"RH", u"Body", 3000, 0);
  const PageGeometry geometry = ComputeGeometry(report->Settings(), Paper::Letter);
  ResolvingTarget target;
  RenderPages(*report, geometry, FakeRun(*report, {{u"RH"}}), target);
  ASSERT_EQ(target.pages.size(), 1u);
  // Asked in drawing order, once per placed item.
  EXPECT_EQ(target.resolver.asked,
            (std::vector<std::string>{"Missing Sans", "picture broken.png", "DejaVu Sans"}));
  EXPECT_EQ(describe(target.pages[0]),
            (std::vector<std::string>{
                "text \"Heading\" in (1440,1440)-(4320,1740) Stand-in Sans 10pt left #000000 "
                "clipped to (1440,1440)-(10800,2440)",
                "frame (1440,1840)-(1590,1990) back #FFFFFF clipped to (1440,1440)-(10800,2440)",
                "text \"Body\" in (4440,1440)-(7320,1740) DejaVu Sans 10pt left #000000 "
                "clipped to (1440,1440)-(10800,2440)",
            }));
}

}  // namespace
}  // namespace velmora::pages::test
