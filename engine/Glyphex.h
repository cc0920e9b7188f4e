#pragma once

// The recognition engine's C interface: ten functions with C linkage and undecorated names,
// 32-bit integer arguments and results. A client loads the library at run time and resolves
// them by name; the function pointer types below match them.

#include <stdint.h>

#if defined(_WIN32)
#define GLYPHEX_CALL __cdecl
#if defined(GLYPHEX_BUILDING)
#define GLYPHEX_API __declspec(dllexport)
#else
#define GLYPHEX_API
#endif
#else
#define GLYPHEX_CALL
#define GLYPHEX_API __attribute__((visibility("default")))
#endif

// Bits of HSCharRecognize's range, each selecting one group of the dictionary's classes (see
// docs/class-table.md); bits beyond these are ignored. Clients store ranges as these numbers
// (the pen settings file among them), so the values never change.
#define GLYPHEX_RANGE_DIGITS 0x0001            // group 0
#define GLYPHEX_RANGE_UPPER_LETTERS 0x0002     // group 1
#define GLYPHEX_RANGE_LOWER_LETTERS 0x0004     // group 2
#define GLYPHEX_RANGE_PUNCTUATION 0x0008       // group 3
#define GLYPHEX_RANGE_SIMPLIFIED_COMMON 0x0020 // group 4
#define GLYPHEX_RANGE_SIMPLIFIED_RARE 0x0040   // group 5; also puts the one-stroke seeds first
#define GLYPHEX_RANGE_TRADITIONAL 0x0080       // group 6
#define GLYPHEX_RANGE_USER 0x1000              // the characters the user taught
// The sets a user switches on and off together.
#define GLYPHEX_RANGE_LETTERS (GLYPHEX_RANGE_UPPER_LETTERS | GLYPHEX_RANGE_LOWER_LETTERS)
#define GLYPHEX_RANGE_SIMPLIFIED (GLYPHEX_RANGE_SIMPLIFIED_COMMON | GLYPHEX_RANGE_SIMPLIFIED_RARE)
#define GLYPHEX_RANGE_ALL_GROUPS                                                                                       \
    (GLYPHEX_RANGE_DIGITS | GLYPHEX_RANGE_LETTERS | GLYPHEX_RANGE_PUNCTUATION | GLYPHEX_RANGE_SIMPLIFIED |             \
     GLYPHEX_RANGE_TRADITIONAL)

#ifdef __cplusplus
extern "C" {
#endif

// Mode 2: source is a zero-terminated file name; mode 1: source is a dictionary image in memory
// that the caller keeps valid until the engine ends. 1 started, 0 failed.
GLYPHEX_API int32_t GLYPHEX_CALL HSStartCharRecogEngine(const void* source, int32_t mode);
GLYPHEX_API int32_t GLYPHEX_CALL HSEndCharRecogEngine(void);
// Ink: int16 pairs, (-1, 0) after each stroke, a pair with y = -1 at the end. Candidates: room
// for 11 words; receives up to 10 codes and a 0 word. Returns the number of codes.
GLYPHEX_API int32_t GLYPHEX_CALL HSCharRecognize(const int16_t* ink, uint16_t* candidates, int32_t range);

GLYPHEX_API int32_t GLYPHEX_CALL HSInitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath);
// 1 when the changed stores were saved as one commit (all three files written and flushed, then
// renamed, with one generation number that loading checks); 0 when saving failed, and adaptation
// then stays open with everything taught.
GLYPHEX_API int32_t GLYPHEX_CALL HSExitAdaptation(const char* finePath, const char* coarsePath, const char* inkPath);
GLYPHEX_API int32_t GLYPHEX_CALL HSCharacterAdaptation(int32_t code, const int16_t* ink);
GLYPHEX_API int32_t GLYPHEX_CALL HSGetAdaptationCharacterNumber(void);
GLYPHEX_API int32_t GLYPHEX_CALL HSGetAdaptationCharacterBufferLength(int32_t index);
GLYPHEX_API int32_t GLYPHEX_CALL HSGetAdaptationCharacter(int32_t index, int16_t* buffer);
GLYPHEX_API int32_t GLYPHEX_CALL HSDeleteAdaptationCharacter(int32_t index);

typedef int32_t(GLYPHEX_CALL* HSStartCharRecogEngineFn)(const void*, int32_t);
typedef int32_t(GLYPHEX_CALL* HSEndCharRecogEngineFn)(void);
typedef int32_t(GLYPHEX_CALL* HSCharRecognizeFn)(const int16_t*, uint16_t*, int32_t);
typedef int32_t(GLYPHEX_CALL* HSInitAdaptationFn)(const char*, const char*, const char*);
typedef int32_t(GLYPHEX_CALL* HSExitAdaptationFn)(const char*, const char*, const char*);
typedef int32_t(GLYPHEX_CALL* HSCharacterAdaptationFn)(int32_t, const int16_t*);
typedef int32_t(GLYPHEX_CALL* HSGetAdaptationCharacterNumberFn)(void);
typedef int32_t(GLYPHEX_CALL* HSGetAdaptationCharacterBufferLengthFn)(int32_t);
typedef int32_t(GLYPHEX_CALL* HSGetAdaptationCharacterFn)(int32_t, int16_t*);
typedef int32_t(GLYPHEX_CALL* HSDeleteAdaptationCharacterFn)(int32_t);

#ifdef __cplusplus
}
#endif
