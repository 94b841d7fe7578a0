// One run's stream handed on to several sinks, so that several outputs are
// fed from one run of the report.
#pragma once

#include <functional>
#include <vector>

#include "engine/ReportRun.h"

namespace velmora::render {

class FanOutSink final : public engine::RunSink {
 public:
  // Every entry goes to each of sinks, in their order; warnings go to warn
  // (when set) instead, once.
  FanOutSink(std::vector<engine::RunSink*> sinks, std::function<void(const engine::RunWarning&)> warn = {})
      : sinks_(std::move(sinks)), warn_(std::move(warn)) {}
  void BeginReport(const engine::ReportStart& s) override {
    for (auto* sink : sinks_) sink->BeginReport(s);
  }
  void BeginSection(const engine::SectionInstance& s) override {
    for (auto* sink : sinks_) sink->BeginSection(s);
  }
  void BeginSubreport(const engine::SubreportStart& s) override {
    for (auto* sink : sinks_) sink->BeginSubreport(s);
  }
  void EndSubreport(const engine::SubreportStart& s) override {
    for (auto* sink : sinks_) sink->EndSubreport(s);
  }
  void EndSection(const engine::SectionInstance& s) override {
    for (auto* sink : sinks_) sink->EndSection(s);
  }
  void EndReport(const engine::ReportEnd& e) override {
    for (auto* sink : sinks_) sink->EndReport(e);
  }
  void Warning(const engine::RunWarning& w) override {
    if (warn_) warn_(w);
  }

 private:
  std::vector<engine::RunSink*> sinks_;
  std::function<void(const engine::RunWarning&)> warn_;
};

}  // namespace velmora::render
