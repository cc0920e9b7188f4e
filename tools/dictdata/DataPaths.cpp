/*
 * Fills DataPaths from build-time macros by position, so their order must match the fields; two
 * swapped paths would still compile.
 */
#include "tools/dictdata/DataPaths.h"

namespace scribo::dictdata {

DataPaths DataPaths::Default() {
    return {
        SCRIBO_DICTDATA_HANZI_WRITER_DIR, SCRIBO_DICTDATA_HERSHEY_FONT,       SCRIBO_DICTDATA_SYMBOL_STROKES,
        SCRIBO_DICTDATA_SECOND_STROKES,   SCRIBO_DICTDATA_JIEBA_DICT,         SCRIBO_DICTDATA_OPENCC_CHARACTERS,
        SCRIBO_DICTDATA_OPENCC_PHRASES,   SCRIBO_DICTDATA_OPENCC_TRADITIONAL,
    };
}

} // namespace scribo::dictdata
