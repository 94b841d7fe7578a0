// One QApplication for all the tests of this program, on the offscreen platform.
#include "testing/qt/QtApplicationEnvironment.h"

namespace {

using velmora::testing::QtApplicationEnvironment;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new QtApplicationEnvironment("velmora_pages_tests", QtApplicationEnvironment::Locale::System));

}  // namespace
