// The report writer's JSON writer must produce the bytes of RapidJSON's
// PrettyWriter (two-space indent), which report files were written with:
// every shape of nesting, empty containers, escapes and raw values, each
// written by both and compared.
#include <gtest/gtest.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <functional>
#include <string>

#include "designer/inhouse/PrettyJsonWriter.h"

namespace velmora::designer::inhouse {
namespace {

// The same sequence of calls, made on either writer.
class Both {
 public:
  // The indent is set on the reference alone; PrettyJsonWriter gets no such option and must indent
  // by two spaces by itself.
  Both() : reference_(buffer_) { reference_.SetIndent(' ', 2); }

  // Each call goes to both writers before it returns, so they stay at the same nesting level, and
  // returning the object lets the shapes below chain their calls.
  Both& StartObject() { ours_.StartObject(); reference_.StartObject(); return *this; }
  Both& EndObject() { ours_.EndObject(); reference_.EndObject(); return *this; }
  Both& StartArray() { ours_.StartArray(); reference_.StartArray(); return *this; }
  Both& EndArray() { ours_.EndArray(); reference_.EndArray(); return *this; }
  Both& Key(const std::string& key) { ours_.Key(key); reference_.Key(key.data(), rapidjson::SizeType(key.size())); return *this; }
  Both& String(const std::string& s) {
    ours_.String(s);
    reference_.String(s.data(), rapidjson::SizeType(s.size()));
    return *this;
  }
  // RapidJSON's Int takes 32 bits, so the reference needs Int64 to receive the same value.
  Both& Int(std::int64_t v) { ours_.Int(v); reference_.Int64(v); return *this; }
  Both& Bool(bool v) { ours_.Bool(v); reference_.Bool(v); return *this; }
  Both& Null() { ours_.Null(); reference_.Null(); return *this; }
  // The type is passed to RapidJSON alone, which asks for it; ours takes just the text.
  Both& Raw(const std::string& json, rapidjson::Type type) {
    ours_.Raw(json);
    reference_.RawValue(json.data(), json.size(), type);
    return *this;
  }

  std::string Ours() const { return text_; }
  std::string Reference() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

 private:
  // The order of the members matters: each writer is constructed on the buffer declared just
  // before it.
  std::string text_;
  PrettyJsonWriter ours_{text_};
  rapidjson::StringBuffer buffer_;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> reference_;
};

struct Shape {
  const char* name;
  std::function<void(Both&)> write;
};

const Shape kShapes[] = {
    {"EmptyObject", [](Both& b) { b.StartObject().EndObject(); }},
    {"EmptyArray", [](Both& b) { b.StartArray().EndArray(); }},
    {"Scalars",
     [](Both& b) {
       // The smallest 64-bit number is written as a difference, because 9223372036854775808
       // without its sign does not fit a long long literal.
       b.StartObject().Key("a").Int(-9223372036854775807LL - 1).Key("b").Int(0).Key("c").Bool(true);
       b.Key("d").Bool(false).Key("e").Null().Key("f").String("text").EndObject();
     }},
    {"NestedEmptyContainers",
     [](Both& b) {
       // Empty containers must close on the line they open, both as the value of a key and, in the
       // next line, as elements of an array.
       b.StartObject().Key("links").StartArray().EndArray().Key("o").StartObject().EndObject();
       b.Key("list").StartArray().StartObject().EndObject().StartArray().EndArray().EndArray().EndObject();
     }},
    {"ArrayOfObjectsOfArrays",
     [](Both& b) {
       b.StartArray();
       // Three rounds give a first, a middle and a last element, so the commas between elements
       // are covered.
       for (int i = 0; i < 3; ++i) {
         b.StartObject().Key("n").Int(i).Key("v").StartArray().Int(i).String("x").Null().EndArray().EndObject();
       }
       b.EndArray();
     }},
    {"DeepNesting",
     [](Both& b) {
       for (int i = 0; i < 40; ++i) b.StartObject().Key("k");
       b.Int(1);
       for (int i = 0; i < 40; ++i) b.EndObject();
     }},
    {"IndentationBeyondOnePiece",
     [](Both& b) {
       // Ninety open arrays at two spaces each put the innermost number behind 180 spaces, so a
       // writer that copies its indent from a fixed run of spaces must go on past the end of that
       // run.
       for (int i = 0; i < 90; ++i) b.StartArray().Int(i);
       for (int i = 0; i < 90; ++i) b.EndArray();
     }},
    {"RawValues",
     [](Both& b) {
       // Raw text is copied as it stands, so a raw string brings its own quotes.
       b.StartObject().Key("size").Raw("8.5", rapidjson::kNumberType).Key("data").Raw("\"QUJD\"", rapidjson::kStringType);
       b.Key("list").StartArray().Raw("1.0", rapidjson::kNumberType).Raw("\"x\"", rapidjson::kStringType).EndArray();
       b.EndObject();
     }},
    {"QuotesBackslashesAndUtf8",
     [](Both& b) {
       // The e is spelled \x65 because a plain e after \x9f would be read as one more hex digit.
       // The slash and the byte 7f must come out unescaped.
       b.StartArray().String("say \"hi\"").String("C:\\\\folder\\\\").String("Gr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac").String("/ \x7f").EndArray();
     }},
};

// GoogleTest calls this to print a parameter, so a failure shows the shape's name.
void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class PrettyJsonWriterShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrettyJsonWriterShapes, WritesTheBytesOfRapidJsonsPrettyWriter) {
  Both both;
  GetParam().write(both);
  EXPECT_EQ(both.Ours(), both.Reference());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrettyJsonWriterShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// Control characters are escaped as the report files always had them: the
// short forms, else \u00xx in lower case (RapidJSON would write upper case).
TEST(PrettyJsonWriter, EscapesControlCharactersInLowerCaseHex) {
  std::string text;
  PrettyJsonWriter writer(text);
  writer.StartArray();
  // The length 17 is given because the text holds a null character, at which a C string would end.
  writer.String(std::string("a\bb\fc\nd\re\tf\x01g\x1fh\0i", 17));
  writer.EndArray();
  EXPECT_EQ(text, "[\n  \"a\\bb\\fc\\nd\\re\\tf\\u0001g\\u001fh\\u0000i\"\n]");
}

// Text held as UTF-16 that is all ASCII is written without a UTF-8 copy:
// the same bytes as String, escapes included.
TEST(PrettyJsonWriter, AsciiStringWritesWhatStringWrites) {
  // The value 7f is the highest ASCII character; the length 5 keeps the null inside the text.
  const std::u16string texts[] = {u"", u"plain", u"say \"hi\"", u"C:\\dir\\", std::u16string(u"a\0\x1f\tz", 5), u"\x7f"};
  for (const std::u16string& text : texts) {
    std::string viaUtf16, viaUtf8;
    {
      PrettyJsonWriter writer(viaUtf16);
      writer.StartArray();
      writer.AsciiString(text);
      writer.EndArray();
    }
    {
      PrettyJsonWriter writer(viaUtf8);
      writer.StartArray();
      // Copying through iterators narrows each UTF-16 unit to one byte, which loses nothing as
      // long as the text is all ASCII.
      writer.String(std::string(text.begin(), text.end()));
      writer.EndArray();
    }
    EXPECT_EQ(viaUtf16, viaUtf8);
  }
}

}  // namespace
}  // namespace velmora::designer::inhouse
