#pragma once

namespace scribo {

// The pen styles, numbered as the pen settings file stores them.
enum class TSignStyle {
    ssNormal = 0, // pencil: round dots
    ssMaobi = 1,  // brush: a tapering tip whose size follows the pen speed
    ssGangbi = 2, // fountain pen: a slanted nib
};

} // namespace scribo
