/* SPDX-License-Identifier: MIT */
/* A plain C program against the shared library: the header compiles as C and the exported
 * routines answer as documented. Exit code 0 on success. */
#include <stdio.h>
#include <string.h>

#include "kitlib.h"

/* Calls the exported routines one after another from main and counts failed checks instead of
   stopping at the first. Several steps build on earlier ones: the trimmed line feeds the skip,
   which sets the cursor for the token calls. The final count decides the exit code. */
static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    char line[] = "  $DefineTextChange 'a' \"b\" ;; note\n";
    char token[1001];
    char *cursor;
    char text[64] = "aaaa";
    char grouped[16];
    char hidden[] = "Secret";
    const KitParseOptions opts = {" \t", "=", '\\'};
    /* In memory this is k="v\tw" with a separate backslash and t; the tab appears only when the
       token is read. */
    char pair[] = "k=\"v\\tw\"";

    /* The blank before the marker goes too, but the two leading ones stay for the skip below. */
    KitParseRemoveTrailingWhiteSpc(NULL, line, ";;");
    check(strcmp(line, "  $DefineTextChange 'a' \"b\"") == 0, "comment cut");
    cursor = KitParsePointPastWhiteSpace(NULL, line);
    check(cursor == line + 2, "skip white space");
    check(KitParseGetNextToken(NULL, token, sizeof token, &cursor) == KIT_TOKEN_PLAIN, "plain");
    check(strcmp(token, "$DefineTextChange") == 0, "keyword");
    check(KitParseGetNextToken(NULL, token, sizeof token, &cursor) == KIT_TOKEN_QUOTED, "quoted");

    cursor = pair;
    /* The = ends the plain token without being consumed, so the next call returns it as a token of
       its own. */
    check(KitParseGetNextToken(&opts, token, sizeof token, &cursor) == KIT_TOKEN_PLAIN, "k");
    check(KitParseGetNextToken(&opts, token, sizeof token, &cursor) == KIT_TOKEN_SINGLE, "=");
    check(KitParseGetNextToken(&opts, token, sizeof token, &cursor) == KIT_TOKEN_QUOTED, "v");
    check(strcmp(token, "v\tw") == 0, "escape");

    /* Matches never overlap: "aaaa" holds "aa" at 0 and 2, not at 1. */
    check(KitReplaceString(text, "aa", "b") == 2 && strcmp(text, "bb") == 0, "replace");
    check(strcmp(KitAddCommas(grouped, "1234567"), "1,234,567") == 0, "commas");
    check(KitUpdateCrc32(0, "123456789", 9) == 0xCBF43926UL, "crc32");
    check(KitUpdateCrc16(0, "123456789", 9) == 0xBB3D, "crc16");
    KitHidePlainText(5, hidden);
    /* The length check would also catch a NUL written into the hidden text. */
    check(strcmp(hidden, "Secret") != 0 && strlen(hidden) == 6, "hide");
    KitRevealHiddenText(5, hidden);
    check(strcmp(hidden, "Secret") == 0, "reveal");
    KitFree(KitMalloc(16, "CTEST", 1), "CTEST", 2);

    if (failures == 0) printf("kitlib C interface: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
