// The x86 half of MaskFloatingPointExceptions, for every platform file: the x87 control word
// 0x133F (all six exceptions masked, round to nearest, 64-bit significand), and the same masks
// and rounding in the SSE control register, where x86-64 does its float arithmetic.
#pragma once

inline void MaskX86FloatingPoint()
{
    unsigned short x87 = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(x87));
#if defined(__SSE__)
    unsigned int mxcsr;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr | 0x1F80u) & ~0x6000u;
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
#endif
}
