/* SPDX-License-Identifier: MIT */
/* A preloaded library for fault-injection tests: it makes calls of the program fail from
 * outside the program, as an exhausted or hostile machine would. Each failure is chosen by an
 * environment variable; everything else goes to the C library.
 *   KITTEST_FAIL_SIZE=N     every heap request of exactly N bytes fails (ENOMEM)
 *   KITTEST_FAIL_ABOVE=N    every heap request of more than N bytes fails (ENOMEM)
 *   KITTEST_FAIL_SKIP=K     the first K heap requests that match the two above still succeed
 *   KITTEST_FAIL_THREAD=1   every thread start fails (EAGAIN)
 *   KITTEST_FAIL_DUP_OF=N   every duplication of handle N by fcntl (F_DUPFD, F_DUPFD_CLOEXEC)
 *                           or dup fails (EMFILE)
 *   KITTEST_FAIL_DUP2_TO=N  every dup2 onto handle N fails (EBADF)
 *   KITTEST_FAIL_TRUNCATE=1 every ftruncate fails (EIO)
 *   KITTEST_DELAY_SPAWN_MS=N  every process start by posix_spawn waits N ms first, as on a
 *                           machine too busy to start it at once
 * The library takes itself out of LD_PRELOAD at start, so that only the program it was
 * preloaded into is faulted, not the processes that program starts. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define EXPORTED __attribute__((visibility("default")))

void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
int __fcntl(int fd, int cmd, ...);
int __dup2(int fd, int target);

/* Only the program itself is faulted: the processes it starts run as usual. */
__attribute__((constructor)) static void keep_to_this_process(void) { unsetenv("LD_PRELOAD"); }

static long long setting(const char *name) {
    const char *value = getenv(name);
    return value != NULL && *value != '\0' ? atoll(value) : -1;
}

static int heap_fails(size_t size) {
    static int ready = 0;
    static long long exact = -1;
    static long long above = -1;
    static long long skip = 0;
    if (!ready) {
        exact = setting("KITTEST_FAIL_SIZE");
        above = setting("KITTEST_FAIL_ABOVE");
        skip = setting("KITTEST_FAIL_SKIP");
        ready = 1;
    }
    if ((exact >= 0 && (long long)size == exact) || (above >= 0 && (long long)size > above)) {
        if (skip > 0) {
            --skip;
            return 0;
        }
        errno = ENOMEM;
        return 1;
    }
    return 0;
}

EXPORTED void *malloc(size_t size) { return heap_fails(size) ? NULL : __libc_malloc(size); }

EXPORTED void *calloc(size_t count, size_t size) {
    if (size != 0 && count > (size_t)-1 / size) return __libc_calloc(count, size);
    return heap_fails(count * size) ? NULL : __libc_calloc(count, size);
}

EXPORTED void *realloc(void *block, size_t size) {
    return heap_fails(size) ? NULL : __libc_realloc(block, size);
}

typedef int (*thread_start)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

EXPORTED int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*start)(void *),
                            void *arg) {
    static thread_start real = NULL;
    if (setting("KITTEST_FAIL_THREAD") > 0) return EAGAIN;
    if (real == NULL) {
        void *symbol = dlsym(RTLD_NEXT, "pthread_create");
        memcpy(&real, &symbol, sizeof real);
    }
    return real(thread, attr, start, arg);
}

static int dup_fails(int fd) {
    if (setting("KITTEST_FAIL_DUP_OF") == fd) {
        errno = EMFILE;
        return 1;
    }
    return 0;
}

static int forward_fcntl(int fd, int cmd, va_list args) {
    if ((cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC) && dup_fails(fd)) return -1;
    return __fcntl(fd, cmd, va_arg(args, void *));
}

EXPORTED int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    const int result = forward_fcntl(fd, cmd, args);
    va_end(args);
    return result;
}

/* Programs built with 64-bit file offsets call fcntl by this name. */
EXPORTED int fcntl64(int fd, int cmd, ...) __attribute__((alias("fcntl")));

EXPORTED int dup(int fd) { return dup_fails(fd) ? -1 : __fcntl(fd, F_DUPFD, 0); }

EXPORTED int dup2(int fd, int target) {
    if (setting("KITTEST_FAIL_DUP2_TO") == target) {
        errno = EBADF;
        return -1;
    }
    return __dup2(fd, target);
}

typedef int (*truncate_call)(int, off_t);

EXPORTED int ftruncate(int fd, off_t length) {
    static truncate_call real = NULL;
    if (setting("KITTEST_FAIL_TRUNCATE") > 0) {
        errno = EIO;
        return -1;
    }
    if (real == NULL) {
        void *symbol = dlsym(RTLD_NEXT, "ftruncate");
        memcpy(&real, &symbol, sizeof real);
    }
    return real(fd, length);
}

/* Programs built with 64-bit file offsets call ftruncate by this name. */
EXPORTED int ftruncate64(int fd, off_t length) __attribute__((alias("ftruncate")));

typedef int (*spawn_start)(pid_t *, const char *, const posix_spawn_file_actions_t *,
                           const posix_spawnattr_t *, char *const[], char *const[]);

EXPORTED int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                         const posix_spawnattr_t *attr, char *const argv[], char *const envp[]) {
    static spawn_start real = NULL;
    const long long delay = setting("KITTEST_DELAY_SPAWN_MS");
    if (delay > 0) {
        const struct timespec pause = {(time_t)(delay / 1000), (long)(delay % 1000) * 1000000L};
        nanosleep(&pause, NULL);
    }
    if (real == NULL) {
        void *symbol = dlsym(RTLD_NEXT, "posix_spawn");
        memcpy(&real, &symbol, sizeof real);
    }
    return real(pid, path, actions, attr, argv, envp);
}
