#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace medialib {

// The AAC profile an AudioSpecificConfig (ISO/IEC 14496-3, 1.6.2.1) signals for SBR and PS:
// "HE-AAC" for audio object type 5 or a sync extension that says SBR is present, "HE-AACv2"
// for object type 29 or one that says PS is present too; "" where it signals neither (the
// stream may still carry SBR that only decoding finds) or cannot be read.
std::string signalled_he_aac(std::span<const std::uint8_t> config);

} // namespace medialib
