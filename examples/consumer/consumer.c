/* SPDX-License-Identifier: MIT */
/* A program of someone else's that uses KITLIB: it splits a definition line into tokens,
 * replaces a word and prints the CRC-32 of the result. */
#include <stdio.h>
#include <string.h>

#include <kitlib.h>

int main(void) {
    char line[256] = "  $DefineTextChange 'colour' \"color\"  ;; spelling";
    char token[1001];
    char *cursor;
    char text[256] = "colour, colour everywhere";

    KitParseRemoveTrailingWhiteSpc(NULL, line, ";;");
    cursor = KitParsePointPastWhiteSpace(NULL, line);
    while (KitParseGetNextToken(NULL, token, (int32_t)sizeof token, &cursor) >= 0)
        printf("token [%s]\n", token);
    printf("%d replaced: %s\n", (int)KitReplaceString(text, "colour", "color"), text);
    printf("crc32 %08X\n", (unsigned)KitUpdateCrc32(0, text, (uint32_t)strlen(text)));
    return 0;
}
