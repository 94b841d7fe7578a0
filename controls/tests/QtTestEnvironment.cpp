// One QApplication for all the tests of this program, on the offscreen
// platform, with a fixed locale so date texts are predictable.
#include "testing/qt/QtApplicationEnvironment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new velmora::testing::QtApplicationEnvironment("qv_controls_tests"));

}  // namespace
