// Property bags in memory and in a file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/FilePropertyBag.h"
#include "QvMultiColumn/automation/MemoryPropertyBag.h"

namespace velmora {
namespace {

// An OLE colour in its system form: 0x80000000 plus index 5, not an RGB value. It has to be a
// uint, because a QVariant holding a uint is of the Color kind while an int would be Int32.
constexpr uint kWindowBackground = 0x80000005u;

// The fractional size, the weight and the underline all differ from a plain font, so a property
// lost on the way through a bag shows up in checkSample. TheFileIsReadableText expects these same
// values in the font's stored text.
QFont sampleFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(9.75);
  f.setWeight(QFont::Bold);
  f.setUnderline(true);
  return f;
}

// What a combo box's save writes for a few properties, some at their default.
void writeSample(PropertyBag& bag) {
  // Both values are shorts, so the entry is saved as a 16-bit integer; RoundTripsThroughTheFile
  // checks that it comes back as one.
  bag.WriteProperty(QStringLiteral("Appearance"), QVariant::fromValue<short>(0), QVariant::fromValue<short>(1));
  bag.WriteProperty(QStringLiteral("AutoExpand"), true, true);  // default: left out
  bag.WriteProperty(QStringLiteral("BackColor"), QVariant(0x000080FFu), QVariant(kWindowBackground));
  bag.WriteProperty(QStringLiteral("ColumnCount"), 3, 1);
  bag.WriteProperty(QStringLiteral("ColumnWidths"), QString(), QString());  // default: left out
  bag.WriteProperty(QStringLiteral("Font"), sampleFont(), QFont(QStringLiteral("Sans Serif")));
  // Semicolons, quotes and a letter outside ASCII test that the file's quoting and encoding bring
  // the text back exactly.
  bag.WriteProperty(QStringLiteral("RowValueList"), QStringLiteral("Name;Town;\"Ann\";Åre"), QString());
  bag.WriteProperty(QStringLiteral("Text"), QString());  // no default: always written
}

void checkSample(const PropertyBag& bag) {
  // One comparison covers two rules: names come back in the order they were first written, and
  // AutoExpand and ColumnWidths are absent because they were at their defaults.
  EXPECT_EQ(bag.Names(), (QStringList{"Appearance", "BackColor", "ColumnCount", "Font", "RowValueList", "Text"}));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("Appearance"), QVariant::fromValue<short>(1)),
            QVariant::fromValue<short>(0));
  // The bag has no entry for this name, so the result is the default passed in. A loading control
  // must therefore pass the same default it saved with.
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("AutoExpand"), true), QVariant(true));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("BackColor"), QVariant(kWindowBackground)), QVariant(0x000080FFu));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("columncount"), 1), QVariant(3));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("ColumnWidths"), QString()), QVariant(QString()));
  // The font is checked property by property instead of as a whole QFont, so a failure names the
  // property that was lost.
  const QFont font = bag.ReadProperty(QStringLiteral("Font"), QFont()).value<QFont>();
  EXPECT_EQ(font.family(), "DejaVu Sans");
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.underline());
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("RowValueList"), QString()).toString(), "Name;Town;\"Ann\";Åre");
  // An empty text that was saved is different from a name that was never saved. Contains tells
  // them apart, and the read without a default would throw if the entry were absent.
  EXPECT_TRUE(bag.Contains(QStringLiteral("Text")));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("Text")).toString(), QString());
}

TEST(MemoryPropertyBag, LeavesOutDefaultsAndReadsThemBack) {
  MemoryPropertyBag bag;
  writeSample(bag);
  checkSample(bag);
}

TEST(MemoryPropertyBag, AValueBackAtItsDefaultDropsTheEarlierOne) {
  MemoryPropertyBag bag;
  bag.WriteProperty(QStringLiteral("ListRows"), 8, 0);
  // The second write spells the name differently and equals its default, so it must remove the
  // saved 8. If it merely skipped the write, the next load would bring the old 8 back.
  bag.WriteProperty(QStringLiteral("LISTROWS"), 0, 0);
  EXPECT_FALSE(bag.Contains(QStringLiteral("ListRows")));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("ListRows"), 0), QVariant(0));
}

TEST(MemoryPropertyBag, ReadingConvertsToTheDefaultsKind) {
  MemoryPropertyBag bag;
  // The two-argument write stores the text as it is. Conversion happens on reading, where the
  // default 1 is an int and so "4" becomes the number 4.
  bag.WriteProperty(QStringLiteral("ColumnCount"), QStringLiteral("4"));
  bag.WriteProperty(QStringLiteral("SortKey"), 70000);
  bag.WriteProperty(QStringLiteral("Sorted"), QStringLiteral("maybe"));
  EXPECT_EQ(bag.ReadProperty(QStringLiteral("ColumnCount"), 1), QVariant(4));
  // 70000 does not fit the 16-bit default, whose largest value is 32767, so it overflows. "maybe"
  // is neither a number nor "True" or "False", so reading it as a Boolean is a type mismatch.
  const struct {
    const char* name;
    QVariant def;
    std::int32_t error;
  } failing[] = {
      {"SortKey", QVariant::fromValue<short>(0), automation_errnum::kOverflow},
      {"Sorted", false, automation_errnum::kTypeMismatch},
  };
  for (const auto& f : failing) {
    try {
      bag.ReadProperty(QString::fromLatin1(f.name), f.def);
      // Reached when the read did not throw. ADD_FAILURE records that and lets the loop go on to
      // the next case, where FAIL would leave the test.
      ADD_FAILURE() << f.name;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), f.error) << f.name;
    }
  }
}

TEST(MemoryPropertyBag, AMissingNameWithoutDefaultIsAnError) {
  MemoryPropertyBag bag;
  try {
    bag.ReadProperty(QStringLiteral("Text"));
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), automation_errnum::kDataValueNotFound);
  }
}

TEST(MemoryPropertyBag, RefusesValuesABagCannotHold) {
  MemoryPropertyBag bag;
  // An invalid variant, a list and an object pointer. Even a null pointer is refused, because the
  // kind decides and not the value.
  for (const QVariant& v : {QVariant(), QVariant(QStringList{QStringLiteral("a")}),
                            QVariant::fromValue(static_cast<QObject*>(nullptr))}) {
    try {
      bag.WriteProperty(QStringLiteral("X"), v, 0);
      ADD_FAILURE() << v.typeName();
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), automation_errnum::kTypeMismatch);
    }
  }
  // A refused write must leave no entry behind, not even an empty one.
  EXPECT_TRUE(bag.IsEmpty());
}

class FileBag : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with an empty folder of
  // its own, which is removed when the fixture is destroyed.
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("combo.qvbag")); }

  // Replaces the whole file. The QFile closes when the function returns, so the bytes are on disk
  // before a bag loads them. ASSERT_TRUE needs a function returning void, and on failure it leaves
  // this helper, not the calling test.
  void writeFile(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  // Loads the file into a bag holding one value, and returns the error.
  AutomationError loadError() {
    FilePropertyBag bag(path());
    // A value that is not in the file. It must survive a failed Load, so Load may replace the
    // bag's contents only once the whole file has proved good.
    bag.WriteProperty(QStringLiteral("Keep"), 1);
    try {
      bag.Load();
    } catch (const AutomationError& e) {
      EXPECT_TRUE(bag.Contains(QStringLiteral("Keep"))) << "a failed load changed the bag";
      return e;
    }
    ADD_FAILURE() << "loaded";
    // The function must return something even when the load succeeds. Number 0 matches no error
    // the callers expect, so their own check fails as well.
    return AutomationError(0, QString());
  }
};

TEST_F(FileBag, RoundTripsThroughTheFile) {
  ASSERT_TRUE(dir.isValid());
  {
    // The inner block destroys this bag before the next one loads, so the values checked below can
    // come from nowhere but the file.
    FilePropertyBag bag(path());
    writeSample(bag);
    bag.Save();
  }
  FilePropertyBag loaded(path());
  loaded.Load();
  checkSample(loaded);

  // Values keep their kinds, and a second save gives the same bytes.
  EXPECT_EQ(loaded.ReadProperty(QStringLiteral("Appearance")).metaType().id(), QMetaType::Short);
  EXPECT_EQ(loaded.ReadProperty(QStringLiteral("BackColor")).metaType().id(), QMetaType::UInt);
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Read before the second Save overwrites the file, and closed so that the same QFile can be
  // opened again for the comparison.
  const QByteArray first = f.readAll();
  f.close();
  loaded.Save();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), first);
}

TEST_F(FileBag, TheFileIsReadableText) {
  FilePropertyBag bag(path());
  writeSample(bag);
  bag.Save();
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("\"format\": \"QvMultiColumn property bag\"")));
  // Colours are written as text with eight hexadecimal digits, not as a JSON number.
  EXPECT_TRUE(text.contains(QStringLiteral("\"value\": \"0x000080FF\"")));
  EXPECT_TRUE(text.contains(QStringLiteral("name=DejaVu Sans;size=9.75;weight=700;italic=0;underline=1")));
  EXPECT_FALSE(text.contains(QStringLiteral("AutoExpand")));
}

TEST_F(FileBag, BadFilesGiveAClearError) {
  // A valid file is made first, so that the truncated case below is a real file cut in half.
  FilePropertyBag good(path());
  writeSample(good);
  good.Save();
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  f.close();

  // Opens the object and stops before the property list; each case that uses it adds the list and
  // the closing brace.
  const QByteArray header = "{\"format\": \"QvMultiColumn property bag\", \"version\": 1, \"properties\": ";
  // The text in mentions must occur in the error message. Broken syntax is reported by byte
  // position, a bad value by its property's name. So 1e39, a valid double but too large for a
  // single, is reported for "S", while 1e400 exceeds even a double and fails by position. "A" and
  // "a" clash because names ignore case.
  const struct {
    const char* what;
    QByteArray bytes;
    const char* mentions;
  } cases[] = {
      {"truncated", whole.left(whole.size() / 2), "at byte"},
      {"empty", QByteArray(), "at byte"},
      {"another format", "{\"format\": \"something else\", \"version\": 1, \"properties\": []}", "format"},
      {"a later version", "{\"format\": \"QvMultiColumn property bag\", \"version\": 2, \"properties\": []}", "version"},
      {"unknown type", header + "[{\"name\": \"A\", \"type\": \"date\", \"value\": 1}]}", "unknown type"},
      {"value of the wrong type", header + "[{\"name\": \"A\", \"type\": \"int16\", \"value\": 70000}]}", "\"A\""},
      {"twice the same name", header + "[{\"name\": \"A\", \"type\": \"int32\", \"value\": 1},"
                                       "{\"name\": \"a\", \"type\": \"int32\", \"value\": 2}]}", "twice"},
      {"broken font", header + "[{\"name\": \"Font\", \"type\": \"font\", \"value\": \"size=8\"}]}", "\"Font\""},
      {"bad colour", header + "[{\"name\": \"C\", \"type\": \"color\", \"value\": \"red\"}]}", "\"C\""},
      // Found by fuzzing: each of these loaded as something that did not save
      // and load back as the same value.
      {"negative escape in a font name",
       header + "[{\"name\": \"Font\", \"type\": \"font\", \"value\": \"name=%-1;size=8\"}]}", "\"Font\""},
      {"font name Qt reads as a family list",
       header + "[{\"name\": \"Font\", \"type\": \"font\", \"value\": \"name=,;size=8\"}]}", "\"Font\""},
      {"font size that rounds to nothing",
       header + "[{\"name\": \"Font\", \"type\": \"font\", \"value\": \"name=A;size=0.00001\"}]}", "\"Font\""},
      {"single out of range", header + "[{\"name\": \"S\", \"type\": \"single\", \"value\": 1e39}]}", "\"S\""},
      {"double out of range", header + "[{\"name\": \"D\", \"type\": \"double\", \"value\": 1e400}]}", "at byte"},
      {"stray % in a font name",
       header + "[{\"name\": \"Font\", \"type\": \"font\", \"value\": \"name=100%;size=8\"}]}", "\"Font\""},
  };
  for (const auto& c : cases) {
    // Overwrites the previous case's file; loadError then loads it into a new bag, so no case
    // depends on the one before.
    writeFile(c.bytes);
    const AutomationError e = loadError();
    EXPECT_EQ(e.number(), automation_errnum::kBadFileFormat) << c.what;
    const QString message = e.description();
    EXPECT_TRUE(message.contains(path())) << c.what << ": " << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.mentions))) << c.what << ": " << message.toStdString();
  }
}

// Values at the edges of what a bag holds load, save and load back as the
// same bytes.
TEST_F(FileBag, EdgeValuesThatLoadSaveUnchanged) {
  const QByteArray header = "{\"format\": \"QvMultiColumn property bag\", \"version\": 1, \"properties\": ";
  // The escapes in the font name stand for ;, = and %, which have a meaning of their own in the
  // stored font text. The numbers are the largest single, a negative one so small that it rounds
  // to the single nearest zero, and the largest double.
  const char* const values[] = {
      R"({"name": "F", "type": "font", "value": "name=%3b%3D%25;size=0.0001;weight=0"})",
      R"({"name": "S", "type": "single", "value": 3.4028234663852886e38})",
      R"({"name": "S", "type": "single", "value": -1e-45})",
      R"({"name": "D", "type": "double", "value": 1.7976931348623157e308})",
  };
  for (const char* value : values) {
    writeFile(header + "[" + value + "]}");
    FilePropertyBag bag(path());
    ASSERT_NO_THROW(bag.Load()) << value;
    // This first save rewrites the handwritten entry in the bag's own layout. The bytes compared
    // below are therefore those of two saves, not the input.
    bag.Save();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    FilePropertyBag again(path());
    ASSERT_NO_THROW(again.Load()) << value;
    // The file holds one property, so the first name is the one under test. Comparing values as
    // well as bytes catches a value that changes on loading.
    EXPECT_EQ(again.ReadProperty(again.Names().first()), bag.ReadProperty(bag.Names().first())) << value;
    again.Save();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first) << value;
  }
}

TEST_F(FileBag, AMissingFileIsReportedAsSuch) {
  // No file was written in this test's new folder, so Load finds none. This has an error number of
  // its own, apart from the one for a damaged file.
  const AutomationError e = loadError();
  EXPECT_EQ(e.number(), automation_errnum::kFileNotFound);
}

TEST_F(FileBag, SavingWhereNoFileCanBeWrittenFailsAndTouchesNothingElse) {
  FilePropertyBag bag(path());
  writeSample(bag);
  bag.Save();
  // The folders in this path do not exist and Save does not create them, so it has to fail.
  FilePropertyBag elsewhere(dir.filePath(QStringLiteral("no/such/folder/bag")));
  elsewhere.WriteProperty(QStringLiteral("A"), 1);
  try {
    elsewhere.Save();
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), automation_errnum::kFileAccess);
  }
  // Reads the first file again to show that the failed save elsewhere left it complete.
  FilePropertyBag again(path());
  again.Load();
  checkSample(again);
}

}  // namespace
}  // namespace velmora
