// The floating-point units' own words, read back by the platforms' tests: x87's control word and
// SSE's control and status register.
#pragma once

#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)
inline unsigned short X87ControlWord()
{
    unsigned short word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}
#endif

#if defined(__SSE__)
inline unsigned int SseControlStatus()
{
    unsigned int mxcsr = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}
#endif

// Every exception masked and rounding to nearest, in each unit the processor has.
inline void ExpectUnitsMaskedToNearest()
{
#if defined(__x86_64__) || defined(__i386__)
    // Bit 6 is reserved and reads back set.
    EXPECT_EQ(X87ControlWord() & ~0x40, 0x133F);
#endif
#if defined(__SSE__)
    EXPECT_EQ(SseControlStatus() & 0x1F80u, 0x1F80u) << "SSE exceptions unmasked";
    EXPECT_EQ(SseControlStatus() & 0x6000u, 0u) << "SSE rounding is not to nearest";
#endif
}
