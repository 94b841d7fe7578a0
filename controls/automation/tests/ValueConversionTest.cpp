// Conversions between value kinds, and the font text form.
#include <gtest/gtest.h>

#include <QFont>

#include "QvMultiColumn/automation/AutomationError.h"
#include "FontText.h"
#include "QvMultiColumn/automation/ValueConversion.h"

namespace velmora {
namespace {

// Turns the outcome of convertTo into a number: that of the AutomationError it throws, or 0 when
// it returns. An unexpected success therefore shows as 0 against the expected error, and any other
// exception type escapes and fails the test.
std::int32_t errorOf(const QVariant& v, ValueKind k) {
  try {
    convertTo(v, k);
  } catch (const AutomationError& e) {
    return e.number();
  }
  return 0;
}

// The colour rows turn on one 32-bit pattern read two ways: 0x80000005 is 2147483653 unsigned and
// -2147483643 signed, so converting between Int32 and Color keeps the bits rather than refusing
// the sign. True becomes -1 in Int16, while any non-zero number such as 7 becomes true.
TEST(ValueConversion, ConvertsLikeAutomationVariants) {
  const struct {
    QVariant from;
    ValueKind to;
    QVariant expected;
  } cases[] = {
      {QStringLiteral("42"), ValueKind::Int16, QVariant::fromValue<short>(42)},
      {QStringLiteral("&H80000005"), ValueKind::Color, QVariant(0x80000005u)},
      {QStringLiteral("0x00FF00"), ValueKind::Color, QVariant(0x0000FF00u)},
      {-2147483643, ValueKind::Color, QVariant(0x80000005u)},
      {QVariant(0x80000008u), ValueKind::Int32, QVariant(-2147483640)},
      {2.5, ValueKind::Int32, QVariant(2)},   // half to even
      {3.5, ValueKind::Int32, QVariant(4)},
      {true, ValueKind::Int16, QVariant::fromValue<short>(-1)},
      {QStringLiteral("true"), ValueKind::Boolean, QVariant(true)},
      {QStringLiteral("0"), ValueKind::Boolean, QVariant(false)},
      {7, ValueKind::Boolean, QVariant(true)},
      {false, ValueKind::Text, QVariant(QStringLiteral("False"))},
      {8.25f, ValueKind::Text, QVariant(QStringLiteral("8.25"))},
      {QVariant(), ValueKind::Text, QVariant(QString())},
      {QVariant(), ValueKind::Int32, QVariant(0)},
  };
  for (const auto& c : cases) {
    const QVariant got = convertTo(c.from, c.to);
    EXPECT_EQ(got, c.expected) << c.from.toString().toStdString() << " -> " << kindName(c.to);
    // Equality alone is too weak here, because QVariant compares numbers of different types by
    // value: an int 42 would pass where a short 42 is expected.
    EXPECT_EQ(got.metaType(), c.expected.metaType()) << c.from.toString().toStdString();
  }
}

TEST(ValueConversion, RefusesWhatDoesNotConvert) {
  EXPECT_EQ(errorOf(QStringLiteral("abc"), ValueKind::Int32), automation_errnum::kTypeMismatch);
  EXPECT_EQ(errorOf(QStringLiteral("yes"), ValueKind::Boolean), automation_errnum::kTypeMismatch);
  // 40000 is a number but lies above the 16-bit maximum of 32767, so the error is overflow and not
  // type mismatch.
  EXPECT_EQ(errorOf(40000, ValueKind::Int16), automation_errnum::kOverflow);
  EXPECT_EQ(errorOf(QStringLiteral("1e10"), ValueKind::Int32), automation_errnum::kOverflow);
  // Nine hex digits need 33 bits. For a colour text this counts as a type mismatch, unlike the too
  // large decimal text above, which overflows.
  EXPECT_EQ(errorOf(QStringLiteral("&H1FFFFFFFF"), ValueKind::Color), automation_errnum::kTypeMismatch);
  EXPECT_EQ(errorOf(QFont(), ValueKind::Int32), automation_errnum::kTypeMismatch);
  EXPECT_EQ(errorOf(3, ValueKind::Font), automation_errnum::kTypeMismatch);
  EXPECT_EQ(errorOf(QStringList{}, ValueKind::Text), automation_errnum::kTypeMismatch);
}

TEST(ValueConversion, SameValueComparesAcrossNumericKinds) {
  EXPECT_TRUE(sameValue(QVariant::fromValue<short>(1), 1));
  // The cast gives -2147483643, so the two sides are equal only as 32-bit patterns, not as plain
  // numbers.
  EXPECT_TRUE(sameValue(QVariant(0x80000005u), static_cast<int>(0x80000005u)));
  EXPECT_TRUE(sameValue(QString(), QString()));
  EXPECT_FALSE(sameValue(QStringLiteral("a"), QStringLiteral("A")));
  // Text is not parsed for the comparison, although convertTo would turn "1" into the number 1.
  EXPECT_FALSE(sameValue(QStringLiteral("1"), 1));
  EXPECT_FALSE(sameValue(false, 1));
  QFont a(QStringLiteral("DejaVu Sans"));
  a.setPointSizeF(9);
  QFont b = a;
  EXPECT_TRUE(sameValue(a, b));
  b.setBold(true);
  EXPECT_FALSE(sameValue(a, b));
}

TEST(FontText, WritesAndReadsTheDocumentedForm) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(8.25);
  f.setWeight(QFont::Bold);
  f.setItalic(true);
  EXPECT_EQ(fontToText(f),
            "name=Liberation Sans;size=8.25;weight=700;italic=1;underline=0;strikethrough=0");
  const QFont back = fontFromText(fontToText(f));
  EXPECT_EQ(back.family(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(back.pointSizeF(), 8.25);
  EXPECT_TRUE(back.bold());
  EXPECT_TRUE(back.italic());
  EXPECT_FALSE(back.underline());
}

TEST(FontText, EscapesSeparatorsInTheNameAndKeepsFourDecimals) {
  // The name holds both separators and the escape character itself. The percent sign has to be
  // escaped too, or a name that really contains "%3B" would read back with a semicolon.
  QFont f(QStringLiteral("Odd;Name=100%"));
  f.setPointSizeF(7.123456);
  f.setUnderline(true);
  f.setStrikeOut(true);
  const QString text = fontToText(f);
  // 7.123456 is rounded to four decimals, not cut, which gives 7.1235.
  EXPECT_TRUE(text.startsWith(QStringLiteral("name=Odd%3BName%3D100%25;size=7.1235;"))) << text.toStdString();
  const QFont back = fontFromText(text);
  EXPECT_EQ(back.family(), "Odd;Name=100%");
  EXPECT_TRUE(back.underline());
  EXPECT_TRUE(back.strikeOut());
  // Keys in any case and order; missing optional keys read as normal.
  const QFont plain = fontFromText(QStringLiteral("SIZE=10;Name=Mono"));
  EXPECT_EQ(plain.family(), "Mono");
  EXPECT_EQ(plain.weight(), QFont::Normal);
}

TEST(FontText, RefusesTextThatIsNoFont) {
  // In order: no text, no size, no name, an empty name, a zero size, a size that is not a number,
  // a flag other than 0 or 1, a weight above QFont's limit of 1000, and an entry without an equals
  // sign.
  for (const char* bad : {"", "name=Arial", "size=8", "name=;size=8", "name=Arial;size=0",
                          "name=Arial;size=big", "name=Arial;size=8;italic=2", "name=Arial;size=8;weight=2000",
                          "name=Arial;size=8;garbage"}) {
    try {
      fontFromText(QString::fromLatin1(bad));
      // ADD_FAILURE records the failure without leaving the loop, so the remaining texts are still
      // tried.
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), automation_errnum::kInvalidPropertyValue) << bad;
    }
  }
}

}  // namespace
}  // namespace velmora
