/* SPDX-License-Identifier: MIT */
/*
 * kitlib.h - KITLIB, the text utilities shared by the build tools.
 *
 * Conventions:
 *  1. Every text is a NUL-terminated string of 8-bit characters in a buffer that the caller
 *     owns. No routine keeps a pointer to a caller's buffer after it returns.
 *  2. No routine keeps state from one call to the next; each may run on several threads at
 *     once, as long as the calls work on distinct buffers.
 *  3. Results come back as return values: 0 or a non-negative value for success, a negative
 *     value (a KIT_TOKEN_ code) for failure. Nothing prints, except the fatal path of
 *     KitMalloc, and nothing is thrown across this interface.
 *  4. Where a routine writes into a caller's buffer without being told its size, the
 *     contract says so ("REQUIRES: ..."): the caller guarantees the room.
 *  5. A NULL options record selects the defaults: white space is space, tab, newline and
 *     carriage return; no single-character tokens; no escapes.
 */
#ifndef KITLIB_H
#define KITLIB_H

#include <stdint.h>

#if defined(KITLIB_BUILD)
#define KIT_API __attribute__((visibility("default")))
#else
#define KIT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Tunes the three parsing routines. The routines only read it. */
typedef struct KitParseOptions {
    const char *WhiteSpace;       /* required when a record is given */
    const char *SingleCharTokens; /* may be NULL */
    char EscapeChar;              /* 0 = no escapes */
} KitParseOptions;

/* Results of KitParseGetNextToken: non-negative is success. */
#define KIT_TOKEN_PLAIN 0              /* a plain (unquoted) token */
#define KIT_TOKEN_QUOTED 1             /* a quoted token, quotes removed, escapes resolved */
#define KIT_TOKEN_SINGLE 2             /* a single-character token */
#define KIT_TOKEN_NONE (-1000)         /* the rest of the line is empty or white space */
#define KIT_TOKEN_TOO_LONG (-1001)     /* the token does not fit the token buffer */
#define KIT_TOKEN_BAD_ESCAPE (-1002)   /* a quoted token holds an escape that is not allowed */
#define KIT_TOKEN_UNTERMINATED (-1003) /* the line ends inside a quoted token */
/* the closing quote is followed by a character that is neither white space nor a
   single-char token */
#define KIT_TOKEN_BAD_AFTER_QUOTE (-1004)

/* ---- Line parsing ---------------------------------------------------------------------- */

/* Returns a pointer to the first character of `text` that is not white space: the
 * terminating NUL when there is nothing else. `text` is not changed. */
KIT_API char *KitParsePointPastWhiteSpace(const KitParseOptions *opts, const char *text);

/* Cuts `text` at the first occurrence of `commentMarker` (a plain substring search: quotes
 * do not protect it; NULL means no cut), then overwrites the white space at its end with NUL.
 * The system's line-oriented files use the marker ";;". */
KIT_API void KitParseRemoveTrailingWhiteSpc(const KitParseOptions *opts, char *text,
                                            const char *commentMarker);

/* Takes the next token from *cursor into `token` and returns its KIT_TOKEN_ code.
 * A token is a plain word (ended by white space or a single-character token), a text in
 * double quotes or apostrophes (closed only by the same quote; with EscapeChar set, the
 * escapes EscapeChar itself, n, r, t, " and ' are resolved), or one single-character token.
 * On success the cursor moves past the token and the white space after it.
 * On every failure `token` becomes the empty string and the cursor does not move.
 * A token holds at most tokenSize - 1 characters: with a tokenSize of 1 only the empty
 * quoted text fits, and every token with a character in it gives KIT_TOKEN_TOO_LONG with
 * `token` empty. A tokenSize below 1, or a NULL `token`, gives KIT_TOKEN_TOO_LONG and writes
 * nothing: there is no byte for the empty string.
 * REQUIRES: `token` holds tokenSize bytes. */
KIT_API int32_t KitParseGetNextToken(const KitParseOptions *opts, char *token, int32_t tokenSize,
                                     char **cursor);

/* ---- String replacement, digit grouping, allocation (module KITSTR01) ------------------ */

/* Replaces every occurrence of `search` in `text` by `replacement`, left to right, never
 * overlapping; inserted text is not searched again. Returns the number of replacements.
 * An empty `search` replaces nothing and returns 0.
 * REQUIRES: `text` has room for the result (the routine is not told its size).
 * A call that finds an occurrence builds the result in a scratch block that it obtains from
 * KitMalloc under the tag "KITSTR01" and line 55, so running out of memory ends the program
 * as KitMalloc says; a call that finds none obtains no block. */
KIT_API int32_t KitReplaceString(char *text, const char *search, const char *replacement);

/* Copies the decimal digits `source` to `dest` with a comma between each group of three
 * digits from the right ("1234567" gives "1,234,567"). Returns `dest`.
 * REQUIRES: `dest` holds strlen(source) + (strlen(source) - 1) / 3 + 1 bytes. */
KIT_API char *KitAddCommas(char *dest, const char *source);

/* Returns a new block of `size` bytes; never returns NULL. When no block can be had, it
 * sounds a tone of 1000 Hz and one of 2000 Hz (1000 ms each), writes
 * "<sourceTag>(<line>): Malloc of <size> bytes failed...\n" to standard error and ends the
 * program with exit code 255. `sourceTag` and `line` name the request in that message. */
KIT_API void *KitMalloc(uint32_t size, const char *sourceTag, int32_t line);

/* Releases a block from KitMalloc and returns 0. The tag and line play no part. */
KIT_API int KitFree(void *block, const char *sourceTag, int32_t line);

/* ---- Checksums and text hiding --------------------------------------------------------- */

/* CRC-32/ISO-HDLC (polynomial 0x04C11DB7, reflected, as zlib and PNG use it), in zlib's
 * chaining form: KitUpdateCrc32(previous, bytes, count) equals zlib's crc32() on the same
 * arguments; start with 0, or chain the result of an earlier call.
 * Check value: KitUpdateCrc32(0, "123456789", 9) == 0xCBF43926.
 * Reads exactly `count` bytes; `bytes` may be NULL when `count` is 0. */
KIT_API uint32_t KitUpdateCrc32(uint32_t previous, const void *bytes, uint32_t count);

/* CRC-16/ARC (reflected polynomial 0xA001, `previous` as the initial value, no final xor).
 * Check value: KitUpdateCrc16(0, "123456789", 9) == 0xBB3D.
 * Reads exactly `count` bytes; `bytes` may be NULL when `count` is 0. */
KIT_API uint16_t KitUpdateCrc16(uint16_t previous, const void *bytes, uint32_t count);

/* Hides `text` in place. The hidden form has the same length and never holds a NUL.
 * The transform: a keystream s is started as s = (uint32_t)key and advanced once per byte
 * by s = s * 1103515245 + 12345 (mod 2^32); with d = s >> 16, a byte c from 32 to 126 becomes
 * 32 + (c - 32 + d) mod 95, so printable text stays printable; every other byte (1 to 31 and
 * 127 to 255, 160 values taken in that order) is moved d places on within that class.
 * It is hiding, not encryption: anyone with the key, or the code, can undo it.
 * REQUIRES: `text` is NUL-terminated and writable. */
KIT_API void KitHidePlainText(int key, char *text);

/* Undoes KitHidePlainText with the same key, in place. */
KIT_API void KitRevealHiddenText(int key, char *text);

#ifdef __cplusplus
}
#endif

#endif /* KITLIB_H */
