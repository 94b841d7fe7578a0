#include "importer/ReportOrder.h"

#include <cctype>
#include <map>

namespace velmora::importer {
std::string ReportKey(const std::string& name) {
  std::string key;
  for (unsigned char c : name) key.push_back(c <= 32 || c == '"' ? '_' : static_cast<char>(std::tolower(c)));
  return key;
}

namespace {

class Walker {
 public:
  Walker(const std::vector<ReportNode>& nodes, ReportOrder& result) : nodes_(nodes), result_(result) {
    for (std::size_t i = 0; i < nodes.size(); ++i) index_.emplace(ReportKey(nodes[i].name), i);
    state_.assign(nodes.size(), 0);
  }

  void Visit(std::size_t node) {
    // Iterative depth-first walk: deep chains of subreports cannot overflow the stack.
    struct Frame {
      std::size_t node;
      std::size_t next;
    };
    std::vector<Frame> stack{{node, 0}};
    state_[node] = 1;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const ReportNode& current = nodes_[top.node];
      if (top.next < current.subreports.size()) {
        const auto it = index_.find(ReportKey(current.subreports[top.next++]));
        if (it == index_.end()) continue;
        const std::size_t child = it->second;
        if (state_[child] == 0) {
          state_[child] = 1;
          stack.push_back({child, 0});
        } else if (state_[child] == 1) {
          std::string cycle;
          bool inCycle = false;
          for (const Frame& f : stack) {
            if (f.node == child) inCycle = true;
            if (inCycle) cycle += nodes_[f.node].name + " -> ";
          }
          cycle += nodes_[child].name;
          result_.messages.push_back("subreport cycle " + cycle + ": broken where " + current.name + " embeds " +
                                     nodes_[child].name + " (" + nodes_[child].name + " is listed after it)");
        }
        continue;
      }
      state_[top.node] = 2;
      result_.order.push_back(top.node);
      stack.pop_back();
    }
  }

  void Run() {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      if (state_[i] == 0) Visit(i);
    }
  }

 private:
  const std::vector<ReportNode>& nodes_;
  ReportOrder& result_;
  std::multimap<std::string, std::size_t> index_;
  std::vector<int> state_;  // 0 new, 1 on the walk, 2 listed
};

}  // namespace

ReportOrder OrderReports(const std::vector<ReportNode>& nodes) {
  ReportOrder result;
  Walker(nodes, result).Run();
  return result;
}

}  // namespace velmora::importer
