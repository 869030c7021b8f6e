/* A preloaded allocator for fault-injection tests: it makes the program's heap requests fail
 * from outside the program, as an exhausted machine would.
 *   KITTEST_FAIL_SIZE=N   every request of exactly N bytes fails
 *   KITTEST_FAIL_ABOVE=N  every request of more than N bytes fails
 * Everything else goes to the C library's own allocator. */
#define _GNU_SOURCE
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);

static int fails(size_t size) {
    static int ready = 0;
    static long long exact = -1;
    static long long above = -1;
    if (!ready) {
        const char *e = getenv("KITTEST_FAIL_SIZE");
        const char *a = getenv("KITTEST_FAIL_ABOVE");
        exact = e != NULL ? atoll(e) : -1;
        above = a != NULL ? atoll(a) : -1;
        ready = 1;
    }
    return (exact >= 0 && (long long)size == exact) || (above >= 0 && (long long)size > above);
}

__attribute__((visibility("default"))) void *malloc(size_t size) {
    if (fails(size)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_malloc(size);
}

__attribute__((visibility("default"))) void *calloc(size_t count, size_t size) {
    if (size != 0 && count > (size_t)-1 / size) return __libc_calloc(count, size);
    if (fails(count * size)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_calloc(count, size);
}

__attribute__((visibility("default"))) void *realloc(void *block, size_t size) {
    if (fails(size)) {
        errno = ENOMEM;
        return NULL;
    }
    return __libc_realloc(block, size);
}
