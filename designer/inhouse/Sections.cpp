/*
 * Builds the contents of a report section and keeps a report's sections in order. An Add method
 * checks its arguments, has newObject fill in a name and frame, then passes the finished object to
 * keep, which stores it and tells the report. Pictures and subreports first ask the report for a
 * file it already holds; on a miss the file is loaded and remembered there. Below that, picture
 * bytes and decoded image facts have caches of their own that serve the whole process. The list
 * finds sections by position or by name, ignoring case.
 */
#include "designer/inhouse/Sections.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "designer/inhouse/Checks.h"
#include "designer/inhouse/ContentCache.h"
#include "designer/inhouse/FieldLists.h"
#include "designer/inhouse/FileSnapshot.h"
#include "rpt/ImageProbe.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer::inhouse {

using rpt::ImageInfo;

namespace {

// Twips, like the object sizes in the header: 2 inches wide and 1 inch high at 1440 twips per
// inch.
constexpr std::int32_t kDefaultSubreportWidth = 2880;
constexpr std::int32_t kDefaultSubreportHeight = 1440;
constexpr std::uintmax_t kLargestPicture = 64u * 1024 * 1024;

// Turns two edges into a size. The subtraction is done in 64 bits because two valid 32-bit edges
// can lie further apart than 32 bits hold: from -2000000000 to 2000000000 is 4000000000, which is
// refused instead of wrapping. Equal edges give 0, which is accepted.
std::int32_t span(std::int32_t from, std::int32_t to, TextView what) {
  const long long size = static_cast<long long>(to) - from;
  requireNonNegative(size, what);
  if (size > std::numeric_limits<std::int32_t>::max())
    throw DesignerError(designer_errnum::kInvalidArgument, Text(what) + u" is too large");
  return static_cast<std::int32_t>(size);
}

// A logo shown by every report of a run is read from disk once while it
// stays unchanged.
std::shared_ptr<const std::string> readPictureFile(const Text& imageFile) {
  // One store for the process, so different reports showing the same file share it.
  static FileSnapshots pictureFiles(64u << 20);
  // Must come before the name is used as a path: C file functions end a path at the first NUL and
  // would open another file than the one named.
  requireNoNul(imageFile, u"A picture file name");
  std::shared_ptr<const std::string> bytes;
  // Unreadable files leave the switch and reach the throw below it, which also ends the function
  // for a result no case lists.
  switch (pictureFiles.Read(toUtf8(imageFile), kLargestPicture, bytes)) {
    case SnapshotResult::kRead: return bytes;
    case SnapshotResult::kNotRegular:
      throw DesignerError(designer_errnum::kFileNotFound, u"Picture file not found: " + imageFile);
    case SnapshotResult::kTooLarge:
      throw DesignerError(designer_errnum::kBadImage, u"Picture file too large or unreadable: " + imageFile);
    case SnapshotResult::kUnreadable: break;
  }
  throw DesignerError(designer_errnum::kBadImage, u"Cannot read picture file: " + imageFile);
}

// Decoding checks every pixel; a logo used by every report of a run is
// checked once.
ImageInfo probeImageOnce(const std::shared_ptr<const std::string>& file, const Text& imageFile) {
  // The same snapshot again (a logo on every report) needs no look-up.
  thread_local std::shared_ptr<const std::string> lastFile;
  thread_local ImageInfo lastInfo;
  // Compares pointers, not contents, so it costs nothing for large files. Holding lastFile keeps
  // that snapshot alive; without it, a later snapshot could get the same address and be given the
  // wrong image's facts.
  if (file == lastFile) return lastInfo;
  // Keyed by the bytes, so two file names with equal contents are decoded once.
  static ContentCache<ImageInfo> probed(64u << 20);
  const std::string& bytes = *file;
  std::optional<ImageInfo> known = probed.Find(bytes);
  if (!known) {
    // If this throws, nothing is remembered and the next call probes again.
    known = rpt::ProbeImage(bytes, imageFile);
    probed.Remember(bytes, *known);
  }
  lastFile = file;
  lastInfo = *known;
  return *known;
}

}  // namespace

// Zero is allowed. The check comes first, so a refused height leaves the old one in place.
void InHouseSection::SetHeight(std::int32_t twips) {
  requireNonNegative(twips, u"A section's height");
  settings_.height = twips;
}

// The setting found by key supplies both the allowed range and the field to write. An unknown key
// is an error, not ignored.
void InHouseSection::SetSectionSetting(std::string_view key, std::int32_t value) {
  const rpt::SectionIntegerSetting* setting = rpt::FindSectionIntegerSetting(key);
  if (setting == nullptr) {
    throw DesignerError(designer_errnum::kInvalidArgument, u"No section setting is named " + fromUtf8(key));
  }
  requireRange(value, setting->min, setting->max, u"The section setting " + fromUtf8(key));
  // A pointer to member picks the field, so this method needs no branch per setting.
  settings_.*setting->member = value;
}

void InHouseSection::AddPageBreak(std::int32_t top) {
  requireNonNegative(top, u"A page break's position");
  auto& breaks = settings_.pageBreaks;
  // Keeps the breaks sorted from top to bottom: adding 1000 to 500, 2000 gives 500, 1000, 2000. A
  // repeated position is kept and goes after its equals.
  breaks.insert(std::upper_bound(breaks.begin(), breaks.end(), top), top);
}

CommonSettings InHouseSection::newObject(TextView kind, std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height) const {
  CommonSettings c;
  c.name = report_->NextObjectName(kind);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

// Takes ownership of a new object and reports it with an empty old name. The reference is taken
// before the move empties the pointer, and it stays valid as objects_ grows because the vector
// moves pointers, not objects.
template <class T>
T& InHouseSection::keep(std::unique_ptr<T> object) {
  T& ref = *object;
  objects_.push_back(std::move(object));
  report_->ObjectRenamed(ref, TextView());
  return ref;
}

FieldObject& InHouseSection::AddFieldObject(Field& field, std::int32_t left, std::int32_t top) {
  // A field of another report is refused here, before a name is asked for.
  RequireFieldOf(*report_, field, u"Field object");
  return keep(std::make_unique<InHouseFieldObject>(
      *report_, newObject(u"Field", left, top, kDefaultObjectWidth, kDefaultObjectHeight), field));
}

TextObject& InHouseSection::AddTextObject(const Text& text, std::int32_t left, std::int32_t top) {
  return keep(std::make_unique<InHouseTextObject>(
      *report_, newObject(u"Text", left, top, kDefaultObjectWidth, kDefaultObjectHeight), text));
}

LineObject& InHouseSection::AddLineObject(std::int32_t left, std::int32_t top, std::int32_t right,
                                          std::int32_t bottom) {
  // Corners become origin and size: 100, 200, 1540, 200 is stored as width 1440 and height 0, a
  // horizontal line.
  const auto width = span(left, right, u"A line's width (right - left)");
  const auto height = span(top, bottom, u"A line's height (bottom - top)");
  return keep(std::make_unique<InHouseLineObject>(*report_, newObject(u"Line", left, top, width, height)));
}

BoxObject& InHouseSection::AddBoxObject(std::int32_t left, std::int32_t top, std::int32_t right,
                                        std::int32_t bottom) {
  // Both sizes are checked before newObject runs, so a refused box asks the report for no name.
  const auto width = span(left, right, u"A box's width (right - left)");
  const auto height = span(top, bottom, u"A box's height (bottom - top)");
  return keep(std::make_unique<InHouseBoxObject>(*report_, newObject(u"Box", left, top, width, height)));
}

PictureObject& InHouseSection::AddPictureObject(const Text& imageFile, std::int32_t left, std::int32_t top) {
  requireName(imageFile, u"A picture file");
  // A report shows one version of each picture file: read (and checked for
  // changes) once per report, however many pictures show it.
  std::shared_ptr<const std::string> file = report_->PictureFileRead(imageFile);
  // Null means this report has not read the file yet. It is remembered after a successful read, so
  // a failed one is tried again next time.
  if (!file) {
    file = readPictureFile(imageFile);
    report_->RememberPictureFile(imageFile, file);
  }
  ImageInfo info = probeImageOnce(file, imageFile);
  EmbeddedImage image;
  // Keeps the last part of the path: logos/a.png becomes a.png.
  image.fileName = fromUtf8(std::filesystem::path(toUtf8(imageFile)).filename().string());
  image.format = info.format;
  image.widthPixels = info.widthPixels;
  image.heightPixels = info.heightPixels;
  image.data = file;
  return AddPicture(std::move(image), left, top);
}

InHousePictureObject& InHouseSection::AddPicture(EmbeddedImage image, std::int32_t left, std::int32_t top) {
  // An image of 200 x 100 pixels becomes 3000 x 1500 twips. The sizes are worked out before the
  // image is moved from below.
  const std::int32_t width = image.widthPixels * kTwipsPerPixel;
  const std::int32_t height = image.heightPixels * kTwipsPerPixel;
  return keep(std::make_unique<InHousePictureObject>(*report_, newObject(u"Picture", left, top, width, height),
                                                     std::move(image)));
}

SubreportObject& InHouseSection::AddSubreportObject(const Text& reportFile, std::int32_t left, std::int32_t top) {
  requireName(reportFile, u"A subreport file");
  // Like its pictures, a report embeds one version of each subreport file.
  std::shared_ptr<const SharedReportFile> file = report_->SubreportFileRead(reportFile);
  if (!file) {
    file = std::make_shared<const SharedReportFile>(LoadSharedReportFile(reportFile));
    report_->RememberSubreportFile(reportFile, file);
  }
  // The remembered file is shared and const, so the moves below take from this copy and leave the
  // original usable for the next subreport of the same file.
  SharedReportFile embedded = *file;
  Text subreportName = SubreportNameOf(reportFile);
  // The check on the path above does not cover the name derived from it.
  requireName(subreportName, u"A subreport");
  return keep(std::make_unique<InHouseSubreportObject>(
      *report_, newObject(u"Subreport", left, top, kDefaultSubreportWidth, kDefaultSubreportHeight),
      std::move(subreportName), std::move(embedded.report), std::move(embedded.makeCopy)));
}

// Takes over a report that is already built, so unlike AddSubreportObject it loads nothing and has
// no makeCopy to pass on.
InHouseSubreportObject& InHouseSection::AddSubreport(Text subreportName, std::unique_ptr<InHouseReport> embedded,
                                                     std::int32_t left, std::int32_t top) {
  requireName(subreportName, u"A subreport");
  return keep(std::make_unique<InHouseSubreportObject>(
      *report_, newObject(u"Subreport", left, top, kDefaultSubreportWidth, kDefaultSubreportHeight),
      std::move(subreportName), std::move(embedded)));
}

ReportObject& InHouseSection::ObjectAt(std::size_t index) {
  requireIndex(index, objects_.size(), u"Object");
  return objects_[index]->Object();
}

// ---------------------------------------------------------------- list

DesignerSection& InHouseSectionList::Item(const Text& shortName) {
  // Item throws for a missing name where Find returns null; use Find when absence is normal.
  if (DesignerSection* s = Find(shortName)) return *s;
  throw DesignerError(designer_errnum::kSectionNotFound, u"The report has no section " + shortName);
}

DesignerSection* InHouseSectionList::Find(const Text& shortName) {
  const std::size_t i = IndexOf(shortName);
  return i < sections_.size() ? sections_[i].get() : nullptr;
}

DesignerSection& InHouseSectionList::At(std::size_t index) {
  requireIndex(index, sections_.size(), u"Section");
  return *sections_[index];
}

// An index past the end is clamped: with 5 sections, index 9 appends. Names are not checked for
// repeats. Later sections move up one index, but references to them stay valid.
InHouseSection& InHouseSectionList::Insert(std::size_t index, std::unique_ptr<InHouseSection> section) {
  InHouseSection& ref = *section;
  sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(std::min(index, sections_.size())),
                   std::move(section));
  return ref;
}

// The first match wins if two sections share a name. Find relies on the size being returned for a
// missing name.
std::size_t InHouseSectionList::IndexOf(TextView shortName) const {
  for (std::size_t i = 0; i < sections_.size(); ++i)
    if (equalsIgnoreCase(sections_[i]->Name(), shortName)) return i;
  return sections_.size();
}

}  // namespace velmora::designer::inhouse
