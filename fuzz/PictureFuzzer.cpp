// Picture decoding: the bytes of one picture file through the probe that
// checks and measures every picture a report embeds. Pictures are limited to
// 4 million pixels here instead of 64 million: a few bytes of GIF can claim
// 25 million pixels, whose (accepted, documented) decoding under the
// sanitizers takes longer than the 5 s an input may take. The decoding code
// is the same at every size.
#include "designer/DesignerError.h"
#include "rpt/ImageProbe.h"
#include "fuzz/FuzzSupport.h"

using namespace velmora::designer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const velmora::rpt::ImageInfo info = velmora::rpt::ProbeImage(velmora::fuzz::AsBytes(data, size), u"input", 4LL << 20);
    if (info.widthPixels <= 0 || info.heightPixels <= 0) __builtin_trap();
  } catch (const DesignerError&) {
  }
  return 0;
}
