// Picture decoding: the bytes of one picture file through the probe that
// checks and measures every picture a report embeds.
#include "designer/DesignerError.h"
#include "designer/inhouse/ImageProbe.h"
#include "fuzz/FuzzSupport.h"

using namespace velmora::designer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const inhouse::ImageInfo info = inhouse::ProbeImage(velmora::fuzz::AsBytes(data, size), u"input");
    if (info.widthPixels <= 0 || info.heightPixels <= 0) __builtin_trap();
  } catch (const DesignerError&) {
  }
  return 0;
}
