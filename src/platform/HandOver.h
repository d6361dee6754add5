// Qt hands a posted event to the receiving thread under locks of its own; Debian's Qt is not
// built with ThreadSanitizer, which so cannot see that hand-over. HAND_OVER(event) before
// posting and TAKE_OVER(event) where it arrives (or dies undelivered) tell it, so that it checks
// everything else about what the event carries. Both cost nothing in other builds.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define ORVALE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVALE_TSAN 1
#endif
#endif
#ifdef ORVALE_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define HAND_OVER(event) __tsan_release(event)
#define TAKE_OVER(event) __tsan_acquire(event)
#else
#define HAND_OVER(event) (void)(event)
#define TAKE_OVER(event) (void)(event)
#endif
