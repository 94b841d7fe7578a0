/*
 * Turns the texts a block holds for its properties into numbers, codes, truth values and
 * positions. GetPropertyView does the lookup in the block and the defaults, and the other readers
 * that take a context go through it, so fallback and trimming are the same for them. The Read
 * functions throw BuilderError when a text does not convert, whereas GetPosition puts 0 in its
 * place and the code and text tests answer false. RawObjectName reads the block directly.
 */
#include "converter/lookup/PropertyAccess.h"

#include "converter/lookup/BuilderError.h"
#include "base/NumberText.h"

namespace velmora {

namespace {

// Must stay noreturn: ReadWholeNumber, ReadSingleNumber and ReadTruthValue end in this call with
// no return after it.
[[noreturn]] void throwNotA(TextView what, TextView name, TextView value) {
  throw BuilderError(builder_errnum::kTypeMismatch, u"Type mismatch: property " + Text(name) +
                                                        u" is not " + Text(what) + u": '" +
                                                        Text(value) + u"'");
}

}  // namespace

TextView GetPropertyView(const ConversionContext& ctx, const PropertySet& properties, TextView name) {
  const PropertySet::Probe probe(name);
  const Text* value = properties.find(probe);
  if (value == nullptr || value->empty()) value = ctx.Settings().defaultProperties.find(probe);
  if (value == nullptr) return TextView();
  const TextView v = *value;
  std::size_t b = 0, e = v.size();
  while (b < e && v[b] == u' ') ++b;
  while (e > b && v[e - 1] == u' ') --e;
  // The view points into the stored text, so it must not outlive that entry or a change to it;
  // GetProperty makes a copy.
  return v.substr(b, e - b);
}

Text GetProperty(const ConversionContext& ctx, const PropertySet& properties, TextView name) {
  return Text(GetPropertyView(ctx, properties, name));
}

Position GetPosition(const ConversionContext& ctx, const PropertySet& properties) {
  auto read = [&](TextView name) {
    // A number outside the 32-bit range gives 0 here too, where ReadWholeNumber throws an
    // overflow.
    return ToWholeNumber(GetPropertyView(ctx, properties, name)).value_or(0);
  };
  Position p;
  p.top = read(u"Top");
  p.left = read(u"Left");
  p.width = read(u"Width");
  p.height = read(u"Height");
  return p;
}

Text CleanObjectName(TextView name) {
  Text out;
  out.reserve(name.size());
  for (char16_t c : name) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool capital = c >= u'A' && c <= u'Z';
    // Different names can come out equal: "Txt_1" and "Txt 1" both give "Txt1".
    if (digit || capital || c >= 97) out.push_back(c);
  }
  return out;
}

Text RawObjectName(const PropertySet& properties) {
  const Text* name = properties.find(u"Name");
  return name == nullptr ? Text() : *name;
}

std::int32_t ReadWholeNumber(const ConversionContext& ctx, const PropertySet& properties,
                             TextView name) {
  const TextView value = GetPropertyView(ctx, properties, name);
  if (auto v = ToWholeNumber(value)) return *v;
  // ToWholeNumber fails for words and for numbers out of range alike; parsing again tells them
  // apart, so "3000000000" is an overflow and "abc" a type mismatch.
  if (ParseNumber(value)) {
    throw BuilderError(builder_errnum::kOverflow,
                       u"Overflow: property " + Text(name) + u" does not fit: '" + Text(value) + u"'");
  }
  throwNotA(u"a number", name, value);
}

float ReadSingleNumber(const ConversionContext& ctx, const PropertySet& properties,
                       TextView name) {
  const TextView value = GetPropertyView(ctx, properties, name);
  if (auto v = ToSingle(value)) return *v;
  throwNotA(u"a number", name, value);
}

bool ReadTruthValue(const ConversionContext& ctx, const PropertySet& properties, TextView name) {
  const TextView value = GetPropertyView(ctx, properties, name);
  if (auto v = ToTruthValue(value)) return *v;
  throwNotA(u"a truth value", name, value);
}

bool ReadSuppression(const ConversionContext& ctx, const PropertySet& properties) {
  return !ReadTruthValue(ctx, properties, u"Visible");
}

bool CodeIs(const ConversionContext& ctx, const PropertySet& properties, TextView name,
            std::int32_t code) {
  return CodeEquals(GetPropertyView(ctx, properties, name), code);
}

bool CodeIsNot(const ConversionContext& ctx, const PropertySet& properties, TextView name,
               std::int32_t code) {
  const auto v = ParseNumber(GetPropertyView(ctx, properties, name));
  // Compared as double without rounding: "2.5" is not code 2, although ReadWholeNumber reads it as
  // 2.
  return v && *v != static_cast<double>(code);
}

bool TextIs(const ConversionContext& ctx, const PropertySet& properties, TextView name,
            TextView fixed) {
  return equalsIgnoreCase(GetPropertyView(ctx, properties, name), fixed);
}

}  // namespace velmora
