#pragma once
// Sixteen-byte classifiers for the lexer's, the printer's and the source maps' scans over text:
// each returns a bit mask, bit i for byte p[i]. SSE2 on x86-64, SIMD128 on WebAssembly (the same
// operations one for one); elsewhere a plain loop the compiler can widen.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace jsx::syntax::scan {

inline constexpr size_t kWidth = 16;

/// The bytes that may end a line or widen a column, split for a column count: the line feeds, and
/// the others ('\r' and every byte of 0x80 and above: multi-byte characters, U+2028 and U+2029
/// among them).
struct LineStops {
  uint32_t feeds;
  uint32_t others;
};

inline LineStops lineStops(const char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
  __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
  return {static_cast<uint32_t>(_mm_movemask_epi8(lf)),
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(cr, v)))};
#elif defined(__wasm_simd128__)
  v128_t v = wasm_v128_load(p);
  v128_t lf = wasm_i8x16_eq(v, wasm_i8x16_splat('\n'));
  v128_t cr = wasm_i8x16_eq(v, wasm_i8x16_splat('\r'));
  return {wasm_i8x16_bitmask(lf), wasm_i8x16_bitmask(wasm_v128_or(cr, v))};
#else
  LineStops stops{0, 0};
  for (size_t i = 0; i < kWidth; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    stops.feeds |= static_cast<uint32_t>(c == '\n') << i;
    stops.others |= static_cast<uint32_t>(c == '\r' || c >= 0x80) << i;
  }
  return stops;
#endif
}

/// All of lineStops' bytes in one mask.
inline uint32_t lineSpecials(const char* p) {
  const LineStops stops = lineStops(p);
  return stops.feeds | stops.others;
}

/// Bytes a JSON string cannot hold as they are (below 0x20, '"' and '\\'; bytes of 0x80 and
/// above pass, since JSON keeps UTF-8 text as it is); and the bytes of 0x80 and above (for a
/// line index built in the same pass).
struct JsonMasks {
  uint32_t special;
  uint32_t high;
};

inline JsonMasks jsonMasks(const char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Unsigned c < 0x20 exactly when max(c, 0x1F) == 0x1F.
  __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F));
  __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
  __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
  return {static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, backslash)))),
          static_cast<uint32_t>(_mm_movemask_epi8(v))};
#elif defined(__wasm_simd128__)
  v128_t v = wasm_v128_load(p);
  v128_t control = wasm_u8x16_lt(v, wasm_i8x16_splat(0x20));
  v128_t quote = wasm_i8x16_eq(v, wasm_i8x16_splat('"'));
  v128_t backslash = wasm_i8x16_eq(v, wasm_i8x16_splat('\\'));
  return {wasm_i8x16_bitmask(wasm_v128_or(control, wasm_v128_or(quote, backslash))), wasm_i8x16_bitmask(v)};
#else
  JsonMasks masks{0, 0};
  for (size_t i = 0; i < kWidth; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    masks.special |= static_cast<uint32_t>(c < 0x20 || c == '"' || c == '\\') << i;
    masks.high |= static_cast<uint32_t>(c >= 0x80) << i;
  }
  return masks;
#endif
}

/// Bytes a double-quoted JavaScript string literal is not sure to hold as they are: below 0x20,
/// '"', '\\', 0x7F and every non-ASCII byte.
inline uint32_t stringSpecial(const char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // c - 0x20 (wrapping) is 0x5F or more exactly when c is below 0x20 or 0x7F and above.
  __m128i shifted = _mm_sub_epi8(v, _mm_set1_epi8(0x20));
  __m128i outside = _mm_cmpeq_epi8(_mm_max_epu8(shifted, _mm_set1_epi8(0x5F)), shifted);
  __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
  __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(outside, _mm_or_si128(quote, backslash))));
#elif defined(__wasm_simd128__)
  v128_t v = wasm_v128_load(p);
  v128_t outside = wasm_u8x16_ge(wasm_i8x16_sub(v, wasm_i8x16_splat(0x20)), wasm_i8x16_splat(0x5F));
  v128_t quote = wasm_i8x16_eq(v, wasm_i8x16_splat('"'));
  v128_t backslash = wasm_i8x16_eq(v, wasm_i8x16_splat('\\'));
  return wasm_i8x16_bitmask(wasm_v128_or(outside, wasm_v128_or(quote, backslash)));
#else
  uint32_t mask = 0;
  for (size_t i = 0; i < kWidth; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    mask |= static_cast<uint32_t>(c < 0x20 || c >= 0x7F || c == '"' || c == '\\') << i;
  }
  return mask;
#endif
}

/// Bytes equal to any of `Bytes`.
template <char... Bytes>
inline uint32_t anyOf(const char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hits = _mm_setzero_si128();
  ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
#elif defined(__wasm_simd128__)
  v128_t v = wasm_v128_load(p);
  v128_t hits = wasm_i8x16_splat(0);
  ((hits = wasm_v128_or(hits, wasm_i8x16_eq(v, wasm_i8x16_splat(Bytes)))), ...);
  return wasm_i8x16_bitmask(hits);
#else
  uint32_t mask = 0;
  for (size_t i = 0; i < kWidth; ++i) mask |= static_cast<uint32_t>(((p[i] == Bytes) || ...)) << i;
  return mask;
#endif
}

/// Bytes of the same byte `c`.
inline uint32_t byteMatches(const char* p, char c) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
#elif defined(__wasm_simd128__)
  return wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(p), wasm_i8x16_splat(c)));
#else
  uint32_t mask = 0;
  for (size_t i = 0; i < kWidth; ++i) mask |= static_cast<uint32_t>(p[i] == c) << i;
  return mask;
#endif
}

/// Whether the classifiers above are real vector operations. Where they are a plain loop, a
/// scan whose stretches are mostly short (a word) does better one byte at a time.
#if defined(__SSE2__) || defined(__wasm_simd128__)
inline constexpr bool kVector = true;
#else
inline constexpr bool kVector = false;
#endif

/// Bytes of an ASCII identifier: letters, digits, '$' and '_', and with `Dash` also '-' (JSX
/// names).
template <bool Dash>
inline uint32_t wordBytes(const char* p) {
#if defined(__SSE2__)
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // A byte is in [lo, lo + n] exactly when (c - lo), wrapping, is at most n: min(x, n) == x.
  auto within = [](__m128i x, char lo, char n) {
    __m128i d = _mm_sub_epi8(x, _mm_set1_epi8(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(n)), d);
  };
  // Setting bit 5 folds capitals onto small letters and no other byte onto one.
  __m128i hits = _mm_or_si128(within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 25), within(v, '0', 9));
  hits = _mm_or_si128(
      hits, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$'))));
  if constexpr (Dash) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
#elif defined(__wasm_simd128__)
  v128_t v = wasm_v128_load(p);
  auto within = [](v128_t x, char lo, char n) {
    return wasm_u8x16_le(wasm_i8x16_sub(x, wasm_i8x16_splat(lo)), wasm_i8x16_splat(n));
  };
  v128_t hits = wasm_v128_or(within(wasm_v128_or(v, wasm_i8x16_splat(0x20)), 'a', 25), within(v, '0', 9));
  hits = wasm_v128_or(
      hits, wasm_v128_or(wasm_i8x16_eq(v, wasm_i8x16_splat('_')), wasm_i8x16_eq(v, wasm_i8x16_splat('$'))));
  if constexpr (Dash) hits = wasm_v128_or(hits, wasm_i8x16_eq(v, wasm_i8x16_splat('-')));
  return wasm_i8x16_bitmask(hits);
#else
  uint32_t mask = 0;
  for (size_t i = 0; i < kWidth; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i] | 0x20);
    bool in = (c >= 'a' && c <= 'z') || (p[i] >= '0' && p[i] <= '9') || p[i] == '_' || p[i] == '$' ||
              (Dash && p[i] == '-');
    mask |= static_cast<uint32_t>(in) << i;
  }
  return mask;
#endif
}

/// A set of stop bytes known when compiled: `mask` tests sixteen bytes, `has` one.
template <char... Bytes>
struct StopBytes {
  static uint32_t mask(const char* p) { return anyOf<Bytes...>(p); }
  static bool has(char c) { return ((c == Bytes) || ...); }
};

/// One stop byte known only when running (a quote, say).
struct StopByte {
  char byte;
  uint32_t mask(const char* p) const { return byteMatches(p, byte); }
  bool has(char c) const { return c == byte; }
};

/// The first byte in [p, end) that `stops` holds, or `end`: sixteen bytes at a time while that
/// many remain, then one at a time. Inlined into every scan so that each keeps its tight loop.
template <typename Stops>
[[gnu::always_inline]] inline const char* skipToStop(const char* p, const char* end, Stops stops) {
  while (end - p >= static_cast<ptrdiff_t>(kWidth)) {
    if (uint32_t hits = stops.mask(p)) return p + std::countr_zero(hits);
    p += kWidth;
  }
  while (p != end && !stops.has(*p)) ++p;
  return p;
}

}  // namespace jsx::syntax::scan
