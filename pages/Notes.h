// Notes the page outputs give their caller: a font that stood in for
// another, a picture that does not decode. Each is said once per run.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace velmora::pages {

class Notes {
 public:
  using Sink = std::function<void(const std::string& line)>;
  explicit Notes(Sink sink = {}) : sink_(std::move(sink)) {}
  // Passes line on unless the same line was said before in this run.
  void Once(const std::string& line) {
    if (said_.insert(line).second && sink_) sink_(line);
  }

 private:
  Sink sink_;
  std::set<std::string> said_;
};

}  // namespace velmora::pages
